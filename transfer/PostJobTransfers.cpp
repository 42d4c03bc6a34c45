/*
 * Carries out the steps that follow a job by handing each request to a short-lived helper object:
 * a builder for self-extractors, a modal dialog for FTP uploads, and a message plus a connection
 * for mail. The service object has no data of its own, so calls share nothing through it. Results
 * come back as return values and out parameters.
 */
#include "transfer/PostJobTransfers.h"

#include "foundation/RunLog.h"
#include "mfc/WaitCursor.h"
#include "transfer/FTPTransferDlg.h"
#include "transfer/SMTPConnection.h"
#include "transfer/SendingMailDlg.h"
#include "transfer/SfxBuilder.h"

namespace {

// The caller's progress function and context, as the builder's context.
struct SfxProgress
{
    PFN_SFX_PROGRESS pfnProgress;
    void* pContext;
};

void ForwardSfxProgress(DWORD nBytesLow, DWORD nBytesHigh, void* pContext)
{
    // Undoes the packing of BuildSelfExtractor, which passes the address of its SfxProgress as the
    // context. The two halves form one 64-bit count: high 1 and low 5 give 4294967301.
    const SfxProgress* pProgress = static_cast<const SfxProgress*>(pContext);
    if (pProgress->pfnProgress != nullptr)
        pProgress->pfnProgress(((ULONGLONG)nBytesHigh << 32) | nBytesLow, pProgress->pContext);
}

}  // namespace

int CPostJobTransfers::BuildSelfExtractor(UINT nStubId, const CStringArray& files, LPCSTR pszTarget,
                                          PFN_SFX_PROGRESS pfnProgress, void* pContext)
{
    CSfxBuilder builder;
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        // A refused file is logged and left out; the build goes on with the rest.
        if (!builder.AddFile(files[i]))
            LogPrintf("The self-extractor cannot take %s", (LPCSTR)files[i]);
    }
    // Lives on this stack frame, which is enough because its address is only handed to the Build
    // call below.
    SfxProgress progress = {pfnProgress, pContext};
    builder.SetProgressCallback(ForwardSfxProgress);
    return builder.Build(nStubId, pszTarget, nullptr, &progress);
}

BOOL CPostJobTransfers::FindSelfExtractorFile(LPCSTR pszExePath, LPCSTR pszName, ULONGLONG& nSize)
{
    CSfxBuilder reader;
    // FALSE stands both for an unreadable table and for a missing name; nSize is written only on a
    // match.
    if (reader.ReadTable(pszExePath) != CSfxBuilder::sfxSuccess)
        return FALSE;
    for (int i = 0; i < reader.GetCount(); ++i) {
        const SfxFileEntry& entry = reader.GetEntry(i);
        // Names are compared without regard to case, and the first match wins.
        if (lstrcmpiA(entry.m_strName, pszName) == 0) {
            nSize = entry.m_nSize;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CPostJobTransfers::UploadFile(const CFtpUploadRequest& request)
{
    CFTPTransferDlg dialog;
    dialog.m_bDownload = FALSE;
    dialog.m_sServer = request.strServer;
    dialog.m_nPort = request.nPort;
    // Without a user name the dialog keeps the name and password it was constructed with.
    if (!request.strUserName.IsEmpty()) {
        dialog.m_sUserName = request.strUserName;
        dialog.m_sPassword = request.strPassword;
    }
    dialog.m_sRemoteFolder = request.strRemoteFolder;
    dialog.m_sRemoteFile = request.strRemoteName;
    dialog.m_sLocalFile = request.strLocalPath;
    dialog.m_bBinary = TRUE;
    dialog.m_bPasv = request.bPassive;
    dialog.m_bUsePreconfig = request.bUseSystemSettings;
    dialog.m_bPromptOverwrite = request.bAskBeforeReplacing;
    dialog.m_bUseProxy = request.bUseProxy;
    dialog.m_sProxy = request.strProxy;
    dialog.m_sProxyUserName = request.strProxyUserName;
    dialog.m_sProxyPassword = request.strProxyPassword;
    return dialog.DoModal() == IDOK;
}

BOOL CPostJobTransfers::SendMail(const CMailRequest& request, CString& strError)
{
    CWaitCursor wait;
    CSendingMailDlg window;
    window.Show();

    CMailMessage message;
    // A MIME message with or without attachments: readers take its declared character set from
    // the text part.
    message.SetMime(TRUE);
    // Switching MIME empties the root of its children, so the switch comes before any attachment
    // is added.
    message.SetCharset("ISO-8859-1");
    message.AddRecipients(request.strRecipients);
    message.m_sSubject = request.strSubject;
    if (!request.strAttachments.IsEmpty())
        message.AddAttachments(request.strAttachments);
    message.SetBodyText(request.strBody);
    message.m_From = CMailAddress(request.strSenderAddress, request.strSenderName);
    message.m_ReplyTo = CMailAddress(request.strSenderAddress, request.strSenderName);

    CSMTPConnection connection;
    if (!connection.Connect(request.strServer, request.nAuthMethod, request.strUserName, request.strPassword,
                            request.nPort)) {
        // Connect restores the error of the step that failed after its own QUIT, so the number
        // shown belongs to that step.
        strError.Format("Couldn't connect to server!, Error:%d", (int)::GetLastError());
        return FALSE;
    }
    if (!connection.SendMessage(message)) {
        // The reply text must be taken before Disconnect, because the reply to QUIT replaces it.
        strError.Format("Couldn't send message!\nResponse:%s", (LPCSTR)connection.GetLastReplyText());
        connection.Disconnect();
        return FALSE;
    }
    // The server has accepted the message by now, so the outcome of QUIT does not change the
    // result.
    connection.Disconnect();
    return TRUE;
}

CPostJobTransfers& GetPostJobTransfers()
{
    static CPostJobTransfers s_transfers;
    return s_transfers;
}
