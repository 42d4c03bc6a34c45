/*
 * Edits a copy of the job's FTP settings: the constructor fills the members from the job,
 * DoDataExchange moves them to and from the controls, and OnOK writes them back once that exchange
 * has succeeded. The proxy dialog opened from here stores into the job by itself, so its changes
 * stay even if this dialog is then abandoned.
 */
#include "ui/wizard/Dlg_FtpSettings.h"

#include "engine/CurrentJob.h"
#include "mfc/DataExchange.h"
#include "mfc/MessageMap.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/Dlg_ProxySettings.h"

BEGIN_MESSAGE_MAP(CDlg_FtpSettings, CSmallDialog)
    ON_BN_CLICKED(IDC_FTPSET_PROXY, OnProxy)
END_MESSAGE_MAP()

CDlg_FtpSettings::CDlg_FtpSettings(CWnd* pParentWnd) : CSmallDialog(IDD_FTP_SETTINGS, pParentWnd)
{
    const CCurrentJob& job = GetCurrentJob();
    m_strServer = job.m_strFtpHost;
    m_nPort = job.m_nFtpPort;
    m_strUser = job.m_strFtpUser;
    m_strPassword = job.m_strFtpPassword;
    m_strFolder = job.m_strFtpFolder;
    m_bPassive = job.GetFtpPassive();
    m_bAskBeforeReplacing = job.GetFtpAskBeforeReplacing();
    m_bSystemSettings = job.GetFtpUseSystemSettings();
    m_bKeepLocalFile = job.GetKeepLocalAfterUpload();
}

void CDlg_FtpSettings::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_FTPSET_PASSIVE, m_bPassive);
    DDX_Check(pDX, IDC_FTPSET_SYSTEM_SETTINGS, m_bSystemSettings);
    DDX_Check(pDX, IDC_FTPSET_ASK_REPLACE, m_bAskBeforeReplacing);
    DDX_Check(pDX, IDC_FTPSET_KEEP_LOCAL, m_bKeepLocalFile);
    DDX_Text(pDX, IDC_FTPSET_FOLDER, m_strFolder);
    DDX_Text(pDX, IDC_FTPSET_SERVER, m_strServer);
    DDX_Text(pDX, IDC_FTPSET_PASSWORD, m_strPassword);
    // The range check has to follow this transfer directly, because a failed check returns the
    // focus to the control exchanged last.
    DDX_Text(pDX, IDC_FTPSET_PORT, m_nPort);
    // The upload takes the port as a 16-bit number: anything else would reach another port.
    DDV_MinMaxInt(pDX, m_nPort, 1, 65535);
    DDX_Text(pDX, IDC_FTPSET_USER, m_strUser);
    // Checked only on the way from controls to members, so opening with no server raises no
    // message. PrepareEditCtrl must come first: Fail throws, and UpdateData turns that into FALSE.
    if (pDX->m_bSaveAndValidate && m_strServer.IsEmpty()) {
        CPromptLayer::MessageBox(LoadText(IDS_FTP_NO_SERVER), nullptr, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
        pDX->PrepareEditCtrl(IDC_FTPSET_SERVER);
        pDX->Fail();
    }
}

void CDlg_FtpSettings::OnOK()
{
    // The failed check has already told the user, so the dialog stays open and the job is
    // untouched.
    if (!UpdateData(TRUE))
        return;
    CCurrentJob& job = GetCurrentJob();
    job.m_strFtpHost = m_strServer;
    job.m_nFtpPort = m_nPort;
    job.m_strFtpUser = m_strUser;
    job.m_strFtpPassword = m_strPassword;
    job.m_strFtpFolder = m_strFolder;
    job.SetFtpPassive(m_bPassive);
    job.SetFtpAskBeforeReplacing(m_bAskBeforeReplacing);
    job.SetFtpUseSystemSettings(m_bSystemSettings);
    job.SetKeepLocalAfterUpload(m_bKeepLocalFile);
    EndDialog(IDOK);
}

void CDlg_FtpSettings::OnProxy()
{
    CDlg_ProxySettings dlg(this);
    dlg.DoModal();
}
