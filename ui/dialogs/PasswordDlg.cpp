/*
 * Carries the password between the edit control and m_strPassword by data exchange, and replaces
 * the prompt only when one was set.
 */
#include "ui/dialogs/PasswordDlg.h"

#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

CPasswordDlg::CPasswordDlg(CWnd* pParentWnd) : CSmallDialog(IDD_PASSWORD, pParentWnd)
{
}

void CPasswordDlg::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PASSWORD_EDIT, m_strPassword);
}

BOOL CPasswordDlg::OnInitDialog()
{
    CSmallDialog::OnInitDialog();
    if (!m_strPrompt.IsEmpty())
        SetDlgItemText(IDC_PASSWORD_TEXT, m_strPrompt);
    GotoDlgCtrl(GetDlgItem(IDC_PASSWORD_EDIT));
    // FALSE keeps the focus just set; TRUE would let Windows move it to the first control.
    return FALSE;
}
