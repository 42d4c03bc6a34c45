/*
 * Fills the page's client area with white through the virtual PaintPage, which OnPaint calls with
 * a memory DC, so that a derived page can add its drawing in the same pass.
 */
#include "ui/wizard/WhitePageDlg.h"

#include "classlib/MemDC.h"
#include "mfc/PaintDC.h"

BEGIN_MESSAGE_MAP(CWhitePageDlg, CGPageDlg)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

const COLORREF kWhitePageColor = RGB(255, 255, 255);

}  // namespace

BOOL CWhitePageDlg::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kWhitePageColor, TRUE);
    EnableEraseBackground(FALSE);
    return TRUE;
}

void CWhitePageDlg::PaintPage(CDC* pDC)
{
    CRect rect;
    GetClientRect(rect);
    pDC->FillSolidRect(rect, kWhitePageColor);
}

void CWhitePageDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(rect);
    CMemDC memDC(&dc, rect);
    PaintPage(&memDC);
}

BOOL CWhitePageDlg::OnEraseBkgnd(CDC*)
{
    // TRUE reports the erase as done, leaving the background to OnPaint.
    return TRUE;
}
