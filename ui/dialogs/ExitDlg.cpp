/*
 * Asks whether to leave the program; the check box reaches the preferences in OnOK alone, so
 * cancelling leaves the stored value as it was.
 */
#include "ui/dialogs/ExitDlg.h"

#include "foundation/Globals.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

CExitDlg::CExitDlg(CWnd* pParentWnd) : CSmallDialog(IDD_EXIT, pParentWnd), m_bDontAsk(0)
{
}

void CExitDlg::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_EXIT_DONT_ASK, m_bDontAsk);
}

void CExitDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    GetGlobals().m_settings.m_nQuitb = m_bDontAsk ? 1 : 0;
    EndDialog(IDOK);
}
