/*
 * Supplies neutral defaults for the calls a page host makes, so that a page overrides just those
 * it needs. OnOK and OnCancel are empty because the CDialog versions would end the dialog.
 */
#include "classlib/GPageDlg.h"

#include "mfc/PaintDC.h"

IMPLEMENT_DYNAMIC(CGPageDlg, CGPageDlgBase)

BEGIN_MESSAGE_MAP(CGPageDlg, CGPageDlgBase)
    ON_WM_PAINT()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

CGPageDlg::CGPageDlg(UINT nIDTemplate, CWnd* pParentWnd) : CGPageDlgBase(nIDTemplate, pParentWnd)
{
}

void CGPageDlg::OnSetActive()
{
}

BOOL CGPageDlg::OnKillActive()
{
    return TRUE;
}

BOOL CGPageDlg::CreatePage(UINT nIDTemplate, CWnd* pHost)
{
    return Create(nIDTemplate, pHost);
}

void CGPageDlg::OnCreatePage()
{
}

void CGPageDlg::OnDestroyPage()
{
}

BOOL CGPageDlg::OnInitDialog()
{
    CGPageDlgBase::OnInitDialog();
    return TRUE;
}

void CGPageDlg::OnOK()
{
}

void CGPageDlg::OnCancel()
{
}

BOOL CGPageDlg::PreTranslateMessage(MSG* pMsg)
{
    // GetKeyState is negative while the key is down; FALSE leaves the message untranslated here.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam >= 'A' &&
        pMsg->wParam <= 'Z' && ::GetKeyState(VK_CONTROL) < 0)
        return FALSE;
    return CGPageDlgBase::PreTranslateMessage(pMsg);
}

void CGPageDlg::OnPaint()
{
    // The background is all a page paints itself (WM_ERASEBKGND, from BeginPaint).
    CPaintDC dc(this);
}

// Not passing the message on leaves the frame unpainted.
void CGPageDlg::OnNcPaint()
{
}
