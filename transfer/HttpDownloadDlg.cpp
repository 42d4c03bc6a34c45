/*
 * Builds the job when the dialog opens: credentials and address go in first, then the local file
 * is created, then StartJob takes the job over. Until StartJob has it, each failure releases the
 * job here. A bad address closes the dialog at once, while a local file that cannot be created is
 * reported through FailAtStart.
 */
#include "transfer/HttpDownloadDlg.h"

#include "resources/ResourceIds.h"
#include "transfer/HttpDownloadJob.h"

CHttpDownloadDlg::CHttpDownloadDlg(CWnd* pParent) : CTransferDlg(IDD_HTTP_DOWNLOAD, g_httpDownloadTexts, pParent)
{
}

BOOL CHttpDownloadDlg::OnInitDialog()
{
    CTransferDlg::OnInitDialog();
    CHttpDownloadJob* pJob = new CHttpDownloadJob;
    pJob->SetCredentials(m_sUserName, m_sPassword);
    pJob->SetPasswordOwner(m_hWnd);
    if (!pJob->SetUrl(m_sURL)) {
        pJob->Release();
        m_bFinished = TRUE;
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // The address has to be set before this call, because the job takes the file's name from the
    // parsed address.
    DWORD dwError = pJob->CreateLocalFile(m_sFileToDownloadInto);
    if (dwError != 0) {
        pJob->Release();
        CString strCode;
        strCode.Format("%d", (int)dwError);
        CString strText;
        AfxFormatString1(strText, IDS_HTTP_LOCAL_CREATE_FAILED, strCode);
        FailAtStart(strText);
        return TRUE;
    }
    CString strLine;
    AfxFormatString2(strLine, IDS_HTTP_FILE_LINE, pJob->GetFetch().GetFileName(), pJob->GetFetch().m_strServer);
    SetFileLine(strLine);
    if (!StartJob(pJob)) {
        m_bFinished = TRUE;
        EndDialog(IDCANCEL);
    }
    return TRUE;
}
