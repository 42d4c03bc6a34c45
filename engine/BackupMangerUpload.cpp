// CBackupManger: the upload of a finished backup to the job's FTP server.
#include "engine/BackupManger.h"

#include "engine/BackupParts.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "engine/PostJobServices.h"
#include "engine/ReportLines.h"
#include "foundation/RunLog.h"
#include "resources/ResourceIds.h"

namespace {

// Sends a finished one-file backup, or the self-extracting program that carries it, to the job's
// FTP server. The upload first settles the list of files, then writes the files and their
// destination to the report, and finally transfers them in list order, each with a request built
// from the project's settings. The proxy's host:port text is formed in one place, so the report
// shows the same value that the request uses.
CString ProxyText(const CProjectData& project)
{
    CString strProxy;
    strProxy.Format("%s:%d", (LPCSTR)project.m_strProxyHost, project.m_nProxyPort);
    return strProxy;
}

// Login fields are filled in only when the project has a user name, and proxy fields only when a
// proxy is in use; otherwise they keep the request's defaults. The remote name comes from the
// local file, so each part keeps its own name on the server.
CFtpUploadRequest UploadRequest(const CProjectData& project, const CString& strLocalPath)
{
    CFtpUploadRequest request;
    request.strServer = project.m_strFtpHost;
    request.nPort = (WORD)project.m_nFtpPort;
    if (!project.m_strFtpUser.IsEmpty()) {
        request.strUserName = project.m_strFtpUser;
        request.strPassword = project.m_strFtpPassword;
    }
    request.strRemoteFolder = project.m_strFtpFolder;
    request.strRemoteName = GetFileNamePart(strLocalPath);
    request.strLocalPath = strLocalPath;
    request.bPassive = project.GetFtpPassive();
    request.bUseSystemSettings = project.GetFtpUseSystemSettings();
    request.bAskBeforeReplacing = project.GetFtpAskBeforeReplacing();
    request.bUseProxy = project.m_bUseProxy;
    if (project.m_bUseProxy) {
        request.strProxy = ProxyText(project);
        if (project.m_bProxyLogin) {
            request.strProxyUserName = project.m_strProxyUser;
            request.strProxyPassword = project.m_strProxyPassword;
        }
    }
    return request;
}

}  // namespace

BOOL CBackupManger::UploadBackupByFtp()
{
    const CCurrentJob& project = GetCurrentJob();
    // A volume set is a folder of files with its catalog beside them: the upload takes one backup
    // file and its parts, never a set.
    if (project.m_nStorage != CProjectData::storageOneFile) {
        LogPrintf("No upload of a volume set : %s", (LPCSTR)project.GetOwnBackupPath());
        m_report.AddLine(LoadText(IDS_UPLOAD_VOLUME_SET));
        return FALSE;
    }
    CStringArray files;
    // A checked self-extractor replaces the backup, which RunSelfExtractorJob then deletes, so the
    // program is the file to send. If no parts are listed, the backup's own path is sent.
    if (project.m_bSelfExtracting)
        files.Add(project.GetSelfExtractorPath());
    else if (!ListBackupParts(project.GetBackupFilePath(), files))
        files.Add(project.GetBackupFilePath());

    for (INT_PTR i = 0; i < files.GetSize(); ++i)
        AddLabelledLine(m_report, IDS_UPLOAD_LOCAL_FILE, files[i]);
    AddLabelledLine(m_report, IDS_UPLOAD_SERVER, project.m_strFtpHost);
    if (!project.m_strFtpFolder.IsEmpty())
        AddLabelledLine(m_report, IDS_UPLOAD_FOLDER, project.m_strFtpFolder);
    // The report names the proxy and its user but leaves out the password.
    if (project.m_bUseProxy) {
        AddLabelledLine(m_report, IDS_UPLOAD_PROXY, ProxyText(project));
        if (project.m_bProxyLogin)
            AddLabelledLine(m_report, IDS_UPLOAD_PROXY_USER, project.m_strProxyUser);
    }
    // Every part must arrive: a backup with a part missing on the server cannot be restored.
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        // The first failure ends the upload: if the second of three files fails, the first has
        // already been sent and the third is not tried.
        if (!GetPostJobServices().UploadFile(UploadRequest(project, files[i]))) {
            LogPrintf("The upload of %s failed", (LPCSTR)files[i]);
            return FALSE;
        }
    }
    return TRUE;
}
