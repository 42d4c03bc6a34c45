// CPostJobServices: what the steps after a job need of the transfer subsystem, which lies above
// the engine: building a self-extracting program from files and reading its table back, the FTP
// upload dialog and the notification mail. The transfer library installs the real ones (the
// program at start-up, tests around their runs); until then the engine's answer is that none is
// there: every build, upload and mail fails with a message.
//
// BuildSelfExtractor runs on the self-extractor's worker thread; the others on the calling
// thread (the user-interface thread for the upload dialog and the mail).
#pragma once

#include "mfc/StringArray.h"

// Called while a self-extractor is built: the bytes copied so far and the caller's context.
typedef void (*PFN_SFX_PROGRESS)(ULONGLONG nBytes, void* pContext);

// What the FTP upload dialog is given: one local file into the remote folder under its own name.
struct CFtpUploadRequest
{
    CString strServer;
    WORD nPort = 21;
    CString strUserName;        // empty: the dialog's own login stands
    CString strPassword;
    CString strRemoteFolder;
    CString strRemoteName;
    CString strLocalPath;
    BOOL bPassive = FALSE;
    BOOL bUseSystemSettings = FALSE;
    BOOL bAskBeforeReplacing = FALSE;
    BOOL bUseProxy = FALSE;
    CString strProxy;           // "host:port"
    CString strProxyUserName;   // empty: the proxy needs no login
    CString strProxyPassword;
};

// What the notification mail is: the connection (the SMTP client's own method number) and the
// message.
struct CMailRequest
{
    CString strServer;
    int nPort = 25;
    int nAuthMethod = 0;        // the client's: 0 none, 1 CRAM-MD5, 2 LOGIN, 3 PLAIN
    CString strUserName;
    CString strPassword;
    CString strSenderName;
    CString strSenderAddress;   // also the reply address
    CString strRecipients;
    CString strSubject;
    CString strBody;
    CString strAttachments;     // paths separated by "," or ";"; empty: none
};

class CPostJobServices
{
public:
    // The self-extractor builder's results.
    enum { sfxSuccess = 1002, sfxNoFiles = 1004, sfxCannotCreate = 1005 };

    virtual ~CPostJobServices() = default;

    // Builds a self-extracting program from the stub resource of the UI resource library with the
    // files appended in order (a failed build leaves no part of the target). 1002 when built, 1004
    // when no file could be added, other codes of the builder for its other failures.
    virtual int BuildSelfExtractor(UINT nStubId, const CStringArray& files, LPCSTR pszTarget,
                                   PFN_SFX_PROGRESS pfnProgress, void* pContext) = 0;
    // The size of the file of that name that the self-extractor's table holds; FALSE when the
    // table cannot be read or holds no such file.
    virtual BOOL FindSelfExtractorFile(LPCSTR pszExePath, LPCSTR pszName, ULONGLONG& nSize) = 0;
    // Runs the FTP transfer dialog for the upload: TRUE when it ended with OK.
    virtual BOOL UploadFile(const CFtpUploadRequest& request) = 0;
    // Sends the mail, showing a small window while it goes: TRUE when the server accepted it;
    // otherwise FALSE and the reason in strError.
    virtual BOOL SendMail(const CMailRequest& request, CString& strError) = 0;
};

// The installed services, or the engine's answer without them. NULL goes back to that; the
// services must outlive their installation.
CPostJobServices& GetPostJobServices();
void SetPostJobServices(CPostJobServices* pServices);
