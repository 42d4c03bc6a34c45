/*
 * Edits a copy of the job's proxy settings and writes it back in OnOK after two stages of checks:
 * the port range during the data exchange, then the required texts. UpdateControls enables the
 * fields from the check boxes, once at the start and again on each click on either box.
 */
#include "ui/wizard/Dlg_ProxySettings.h"

#include "engine/CurrentJob.h"
#include "mfc/DataExchange.h"
#include "mfc/MessageMap.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CDlg_ProxySettings, CSmallDialog)
    ON_BN_CLICKED(IDC_PROXY_ON, UpdateControls)
    ON_BN_CLICKED(IDC_PROXY_LOGIN, UpdateControls)
END_MESSAGE_MAP()

CDlg_ProxySettings::CDlg_ProxySettings(CWnd* pParentWnd) : CSmallDialog(IDD_PROXY_SETTINGS, pParentWnd)
{
    const CCurrentJob& job = GetCurrentJob();
    m_bUseProxy = job.m_bUseProxy;
    m_strServer = job.m_strProxyHost;
    m_nPort = job.m_nProxyPort;
    m_bLogin = job.m_bProxyLogin;
    m_strUser = job.m_strProxyUser;
    m_strPassword = job.m_strProxyPassword;
}

void CDlg_ProxySettings::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PROXY_ON, m_bUseProxy);
    DDX_Text(pDX, IDC_PROXY_SERVER, m_strServer);
    DDX_Text(pDX, IDC_PROXY_PORT, m_nPort);
    // Relies on m_bUseProxy having been exchanged above. With the proxy off, a port of 0 passes
    // and is stored; with it on, 0 is refused.
    if (m_bUseProxy)
        DDV_MinMaxInt(pDX, m_nPort, 1, 65535);
    DDX_Check(pDX, IDC_PROXY_LOGIN, m_bLogin);
    DDX_Text(pDX, IDC_PROXY_USER, m_strUser);
    DDX_Text(pDX, IDC_PROXY_PASSWORD, m_strPassword);
}

BOOL CDlg_ProxySettings::OnInitDialog()
{
    CSmallDialog::OnInitDialog();
    // Must follow the base call, which fills the check boxes that UpdateControls reads.
    UpdateControls();
    return TRUE;
}

void CDlg_ProxySettings::UpdateControls()
{
    // Asks the controls, because the members still hold the old state until the next UpdateData.
    BOOL bOn = IsDlgButtonChecked(IDC_PROXY_ON) == BST_CHECKED;
    // A ticked log-in box counts only while the proxy is on; its tick is kept when the proxy goes
    // off.
    BOOL bLogin = bOn && IsDlgButtonChecked(IDC_PROXY_LOGIN) == BST_CHECKED;
    for (int nID : {IDC_PROXY_SERVER, IDC_PROXY_PORT, IDC_PROXY_LOGIN})
        GetDlgItem(nID)->EnableWindow(bOn);
    for (int nID : {IDC_PROXY_USER, IDC_PROXY_PASSWORD})
        GetDlgItem(nID)->EnableWindow(bLogin);
}

void CDlg_ProxySettings::Refuse(UINT nMessageID, int nField)
{
    CPromptLayer::MessageBox(LoadText(nMessageID), nullptr, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
    GotoDlgCtrl(GetDlgItem(nField));
}

void CDlg_ProxySettings::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The first missing entry ends the attempt before anything reaches the job. With the proxy
    // off, incomplete entries are accepted and kept for the next opening.
    if (m_bUseProxy) {
        if (m_strServer.IsEmpty()) {
            Refuse(IDS_PROXY_NO_SERVER, IDC_PROXY_SERVER);
            return;
        }
        if (m_bLogin && m_strUser.IsEmpty()) {
            Refuse(IDS_PROXY_NO_USER, IDC_PROXY_USER);
            return;
        }
        if (m_bLogin && m_strPassword.IsEmpty()) {
            Refuse(IDS_PROXY_NO_PASSWORD, IDC_PROXY_PASSWORD);
            return;
        }
    }
    CCurrentJob& job = GetCurrentJob();
    job.m_bUseProxy = m_bUseProxy;
    job.m_strProxyHost = m_strServer;
    job.m_nProxyPort = m_nPort;
    job.m_bProxyLogin = m_bLogin;
    job.m_strProxyUser = m_strUser;
    job.m_strProxyPassword = m_strPassword;
    EndDialog(IDOK);
}
