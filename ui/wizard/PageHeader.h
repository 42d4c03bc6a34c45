// CPageHeader: the picture across the top of the data pages (the data selection, folders and
// applications pages): a bitmap of the UI resource library drawn at the page's top-left corner,
// its last columns repeated to the page's right edge, under the buttons that lead to the other
// data pages. User-interface thread.
#pragma once

#include "mfc/DC.h"
#include "mfc/Rect.h"

class CPageHeader
{
public:
    static const int kHeight = 31;

    CPageHeader() = default;
    ~CPageHeader();
    CPageHeader(const CPageHeader&) = delete;
    CPageHeader& operator=(const CPageHeader&) = delete;

    // The bitmap nBitmapID as a DIB section (one held before is freed first). FALSE when the
    // library has none.
    BOOL Load(UINT nBitmapID);
    // Frees the bitmap; a failure is written to the run log.
    void Free();
    // The page's client area filled white and the header drawn over its top.
    void Paint(CDC* pDC, const CRect& rcClient) const;

private:
    HBITMAP m_hBitmap = nullptr;
};
