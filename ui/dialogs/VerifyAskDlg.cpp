/*
 * Puts the validation question through the prompt layer and can turn either answer into the stored
 * preference. Both closing handlers call StoreRule before the base handler, while the check box
 * can still be read.
 */
#include "ui/dialogs/VerifyAskDlg.h"

#include "foundation/Globals.h"
#include "mfc/MessageMap.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CVerifyAskDlg, CSmallDialog)
    ON_BN_CLICKED(IDC_VERIFY_DONT_ASK, OnDontAsk)
END_MESSAGE_MAP()

CVerifyAskDlg::CVerifyAskDlg(CWnd* pParentWnd) : CSmallDialog(IDD_VERIFY_ASK, pParentWnd)
{
}

INT_PTR CVerifyAskDlg::DoModal()
{
    // The dialog itself runs inside the callback, so it appears only when the prompt layer calls
    // it.
    return CPromptLayer::Ask("Verify", "Validate the backup now?", IDCANCEL,
                             [this] { return (int)CSmallDialog::DoModal(); });
}

void CVerifyAskDlg::OnDontAsk()
{
    UpdateData(TRUE);
}

void CVerifyAskDlg::StoreRule(int nVerifyT)
{
    // An unticked box leaves the preference as it was.
    if (IsDlgButtonChecked(IDC_VERIFY_DONT_ASK) == BST_CHECKED)
        GetGlobals().m_settings.m_nVerifyT = nVerifyT;
}

void CVerifyAskDlg::OnOK()
{
    StoreRule(0);
    CSmallDialog::OnOK();
}

void CVerifyAskDlg::OnCancel()
{
    StoreRule(2);
    CSmallDialog::OnCancel();
}
