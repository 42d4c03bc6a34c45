/*
 * Edits a copy of the stored SMTP login: the constructor reads the settings, the data exchange
 * moves the copy to and from the controls, and only OnOK writes it back. The chosen method decides
 * whether the login fields are enabled and whether they must be filled.
 */
#include "ui/dialogs/SmtpAuthDlg.h"

#include "foundation/Globals.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/ComboItems.h"

BEGIN_MESSAGE_MAP(CSmtpAuthDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_SMTP_AUTH_METHOD, OnMethodChanged)
END_MESSAGE_MAP()

CSmtpAuthDlg::CSmtpAuthDlg(CWnd* pParent) : CDialog(IDD_SMTP_AUTH, pParent)
{
    const CSettings& settings = GetGlobals().m_settings;
    // A stored -1 or 4 lies outside 0 to 3 and becomes 0, so the combo box gets an index it can
    // select.
    m_nMethod = settings.m_nSmtpAuthType >= 0 && settings.m_nSmtpAuthType < kMethods ? settings.m_nSmtpAuthType : 0;
    m_strUser = settings.m_strSmtpAuthName;
    m_strPassword = settings.m_strSmtpAuthPass;
}

void CSmtpAuthDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_SMTP_AUTH_METHOD, m_nMethod);
    DDX_Text(pDX, IDC_SMTP_AUTH_USER, m_strUser);
    DDX_Text(pDX, IDC_SMTP_AUTH_PASSWORD, m_strPassword);
}

BOOL CSmtpAuthDlg::OnInitDialog()
{
    // The list must be filled first: the base call runs the data exchange, which selects the row
    // m_nMethod.
    FillComboFromString(::GetDlgItem(m_hWnd, IDC_SMTP_AUTH_METHOD), IDS_SMTP_AUTH_METHODS);
    CDialog::OnInitDialog();
    m_buttons.Attach(this, {IDOK, IDCANCEL});
    EnableLogin();
    return TRUE;
}

void CSmtpAuthDlg::EnableLogin()
{
    BOOL bLogin = m_nMethod >= 1 && m_nMethod < kMethods;
    for (int nID : {IDC_SMTP_AUTH_USER, IDC_SMTP_AUTH_PASSWORD, IDC_SMTP_AUTH_USER_LABEL, IDC_SMTP_AUTH_PASSWORD_LABEL})
        GetDlgItem(nID)->EnableWindow(bLogin);
}

void CSmtpAuthDlg::OnMethodChanged()
{
    // Brings the new selection into m_nMethod, which EnableLogin reads; without it the fields
    // would follow the previous method.
    UpdateData(TRUE);
    EnableLogin();
}

void CSmtpAuthDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Method 0 skips these checks, so whatever the disabled fields hold is stored with it.
    if (m_nMethod >= 1 && m_nMethod < kMethods) {
        UINT nMessage = 0;
        int nFocus = 0;
        // The password is tested first: with both fields empty, the message and the focus are for
        // the password.
        if (m_strPassword.IsEmpty()) {
            nMessage = IDS_SMTP_NO_PASSWORD;
            nFocus = IDC_SMTP_AUTH_PASSWORD;
        } else if (m_strUser.IsEmpty()) {
            nMessage = IDS_SMTP_NO_USER;
            nFocus = IDC_SMTP_AUTH_USER;
        }
        if (nMessage != 0) {
            CString strMessage;
            strMessage.LoadString(nMessage);
            CPromptLayer::MessageBox(strMessage, nullptr, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
            GotoDlgCtrl(GetDlgItem(nFocus));
            return;
        }
    }
    CSettings& settings = GetGlobals().m_settings;
    settings.m_nSmtpAuthType = m_nMethod;
    settings.m_strSmtpAuthName = m_strUser;
    settings.m_strSmtpAuthPass = m_strPassword;
    EndDialog(IDOK);
}
