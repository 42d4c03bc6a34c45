/*
 * Runs one FTP upload or download behind a modal dialog. OnInitDialog settles the overwrite
 * question for a local target, copies the settings into a CFtpTransferJob, opens the local file
 * and starts the job. The settings therefore have to be filled in before the dialog is shown, and
 * later changes to them do not reach the job. For an upload the job itself asks about an existing
 * remote file, by sending WM_TRANSFER_OVERWRITE to this window.
 */
#include "transfer/FTPTransferDlg.h"

#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "transfer/FtpTransferJob.h"

CFTPTransferDlg::CFTPTransferDlg(CWnd* pParent)
    : CTransferDlg(IDD_FTP_TRANSFER, g_ftpTransferTexts, pParent), m_bDownload(TRUE),
      m_nPort(INTERNET_DEFAULT_FTP_PORT), m_bBinary(TRUE), m_bPromptOverwrite(TRUE), m_bPasv(FALSE),
      m_bUsePreconfig(TRUE), m_bUseProxy(FALSE), m_dbLimit(0.0), m_nOffset(0), m_bReuseHandles(FALSE),
      m_hInternetSession(nullptr), m_hFTPConnection(nullptr)
{
}

BEGIN_MESSAGE_MAP(CFTPTransferDlg, CTransferDlg)
    ON_MESSAGE(WM_TRANSFER_OVERWRITE, OnAskOverwrite)
END_MESSAGE_MAP()

BOOL CFTPTransferDlg::OnInitDialog()
{
    CTransferDlg::OnInitDialog();
    if (!m_bDownload) {
        CString strTitle;
        strTitle.LoadString(IDS_FTP_UPLOAD_TITLE);
        SetWindowText(strTitle);
    }
    // A resumed download continues the file that is there: nothing is replaced.
    if (m_bDownload && m_bPromptOverwrite && m_nOffset == 0 && ::GetFileAttributesA(m_sLocalFile) != INVALID_FILE_ATTRIBUTES) {
        CString strQuestion;
        AfxFormatString1(strQuestion, IDS_FTP_OVERWRITE, m_sLocalFile);
        if (CPromptLayer::MessageBox(strQuestion, nullptr, MB_YESNO | MB_ICONQUESTION, m_hWnd) != IDYES) {
            m_bFinished = TRUE;
            // Ending the dialog inside OnInitDialog closes it before it is shown, and no job has
            // been created yet.
            EndDialog(IDCANCEL);
            return TRUE;
        }
    }
    CFtpTransferJob* pJob = new CFtpTransferJob;
    pJob->m_bDownload = m_bDownload;
    pJob->m_strServer = m_sServer;
    pJob->m_strRemoteFile = m_sRemoteFile;
    pJob->m_strLocalFile = m_sLocalFile;
    pJob->m_strUserName = m_sUserName;
    pJob->m_strPassword = m_sPassword;
    pJob->m_nPort = m_nPort;
    pJob->m_bBinary = m_bBinary;
    pJob->m_bPromptOverwrite = m_bPromptOverwrite;
    pJob->m_bPassive = m_bPasv;
    pJob->m_bUsePreconfig = m_bUsePreconfig;
    pJob->m_bUseProxy = m_bUseProxy;
    pJob->m_strProxy = m_sProxy;
    pJob->m_strRemoteFolder = m_sRemoteFolder;
    pJob->m_strProxyUserName = m_sProxyUserName;
    pJob->m_strProxyPassword = m_sProxyPassword;
    pJob->m_dLimit = m_dbLimit;
    pJob->m_nOffset = m_nOffset;
    if (m_bReuseHandles)
        pJob->ReuseHandles(m_hInternetSession, m_hFTPConnection);
    // Called after the settings are copied, because it depends on the direction, the offset and
    // the paths. A missing or locked local file is thus reported before any connection is made.
    DWORD dwError = pJob->OpenLocalFile();
    if (dwError != 0) {
        pJob->Release();
        CString strText;
        AfxFormatString1(strText, m_bDownload ? IDS_FTP_LOCAL_CREATE_FAILED : IDS_FTP_LOCAL_OPEN_FAILED,
                         CFtpTransferJob::ErrorArgument(dwError));
        FailAtStart(strText);
        return TRUE;
    }
    CString strLine;
    AfxFormatString2(strLine, m_bDownload ? IDS_FTP_FILE_LINE_DOWNLOAD : IDS_FTP_FILE_LINE_UPLOAD, m_sRemoteFile, m_sServer);
    SetFileLine(strLine);
    // Without a running job nothing would end the dialog later, so it is closed here as cancelled.
    if (!StartJob(pJob)) {
        m_bFinished = TRUE;
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

// Answers the message that PrepareRemoteFolder sends. The job waits in SendMessage until the user
// decides; a nonzero result lets the upload replace the remote file, and 0 ends it as cancelled.
LRESULT CFTPTransferDlg::OnAskOverwrite(WPARAM, LPARAM)
{
    CString strQuestion;
    AfxFormatString1(strQuestion, IDS_FTP_OVERWRITE, m_sRemoteFile);
    return CPromptLayer::MessageBox(strQuestion, nullptr, MB_YESNO | MB_ICONQUESTION, m_hWnd) == IDYES;
}
