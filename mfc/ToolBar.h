// CToolBar: a small tool bar (the common controls' ToolbarWindow32) holding buttons with images
// from one bitmap strip. The bitmap given to AddReplaceBitmap belongs to the bar from then on.
#pragma once

#include "mfc/Wnd.h"

#include <commctrl.h>

// The styles of a bar docked at the top of its parent; the control id of the main tool bar.
#define CBRS_TOP 0x2800
#define AFX_IDW_TOOLBAR 0xE800

class CToolBar : public CWnd
{
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    // dwStyle: window styles (the high word) and bar styles such as CBRS_TOP (the low word).
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);

    // One button per command id, 0 making a separator; the buttons take the strip's images in
    // turn, separators taking none.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    // The index of the button with the command, or -1.
    int CommandToIndex(UINT nIDFind) const;
    // The bar's image strip, replacing the one it had (which is deleted).
    BOOL AddReplaceBitmap(HBITMAP hbmImageWell);

private:
    HBITMAP m_hbmImageWell;
    SIZE m_sizeImage;
};
