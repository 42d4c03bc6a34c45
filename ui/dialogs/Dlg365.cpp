/*
 * Lists the opener's user names and keeps the row selected when OK is pressed.
 */
#include "ui/dialogs/Dlg365.h"

#include "resources/ResourceIds.h"

CDlg365::CDlg365(CWnd* pParentWnd) : CSmallDialog(IDD_MSN_USERS, pParentWnd), m_nChosen(-1)
{
}

BOOL CDlg365::OnInitDialog()
{
    CSmallDialog::OnInitDialog();
    for (INT_PTR i = 0; i < m_userNames.GetSize(); ++i)
        SendDlgItemMessage(IDC_MSN_USERS, LB_ADDSTRING, 0, (LPARAM)(LPCSTR)m_userNames[i]);
    return TRUE;
}

void CDlg365::OnOK()
{
    m_nChosen = (int)SendDlgItemMessage(IDC_MSN_USERS, LB_GETCURSEL);
    if (m_nChosen < 0)
        m_nChosen = -1;
    // OK closes without a selection too: the opener must check for -1 before using the index.
    EndDialog(IDOK);
}
