// CHtmlPages: an HTML page laid out for paper and cut into pages. Lengths are in the layout's
// units, 96 to the inch, on every device: SetPaperMapping maps them onto a device context of any
// resolution, so that the same pages are measured and drawn on a printer, a metafile or a preview.
// A line is never cut: a box that would cross the foot of a page starts the next one.
#pragma once

#include "platform/HtmlLayout.h"

#include <vector>

// The units of the layout per inch.
const int kHtmlUnitsPerInch = 96;

class CHtmlPages
{
public:
    // Lays the document out on hDC (mapped with SetPaperMapping) for pages of sizePage units with
    // the margin on every side.
    void Build(const CHtmlNode& document, HDC hDC, SIZE sizePage, int nMargin, const CHtmlLayout::ImageLoader& loadImage);

    int GetPageCount() const { return (int)m_tops.size(); }
    SIZE GetPageSize() const { return m_sizePage; }
    // Draws page nPage (from 0) on hDC, its top-left corner at the origin; the background is left
    // to the caller.
    void DrawPage(HDC hDC, int nPage) const;
    // The texts drawn on the page, in order (for a look at what a page holds).
    std::vector<CString> GetPageTexts(int nPage) const;

    // Maps the layout's units onto the device of the given pixels per inch (MM_ANISOTROPIC).
    static void SetPaperMapping(HDC hDC, int nDpiX, int nDpiY);

private:
    // The document range [top, bottom) of the page's boxes.
    void PageRange(int nPage, int& nTop, int& nBottom) const;

    CHtmlLayout m_layout;
    SIZE m_sizePage = {0, 0};
    int m_nMargin = 0;
    std::vector<int> m_tops;   // the document coordinate each page starts at
};
