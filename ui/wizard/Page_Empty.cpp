/*
 * Paints one fixed picture on the plain page background, drawing through a CMemDC laid over the
 * paint DC, with background erasing switched off so that OnPaint alone fills the window.
 */
#include "ui/wizard/Page_Empty.h"

#include "classlib/MemDC.h"
#include "foundation/BitmapDrawing.h"
#include "mfc/PaintDC.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/WizardPages.h"

namespace {

const int kPictureWidth = 217;
const int kPictureTop = 67;

}  // namespace

BEGIN_MESSAGE_MAP(CPage_Empty, CGPageDlg)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CPage_Empty::CPage_Empty() : CGPageDlg(IDD_PAGE_EMPTY)
{
}

BOOL CPage_Empty::CreatePage(UINT, CWnd* pHost)
{
    return Create(IDD_PAGE_EMPTY, pHost);
}

BOOL CPage_Empty::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    EnableEraseBackground(FALSE);
    return TRUE;
}

BOOL CPage_Empty::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CPage_Empty::OnPaint()
{
    CPaintDC paint(this);
    CMemDC dc(&paint);
    CRect client;
    GetClientRect(client);
    dc.FillSolidRect(client, kPageBackground);
    // A client 617 wide puts the picture at x = (617 - 217) / 2 = 200; one narrower than 217 gives
    // a negative x, which cuts both sides alike.
    DrawBitmapResource(IDB_PAGE_EMPTY, dc.m_hDC, (client.Width() - kPictureWidth) / 2, kPictureTop);
}
