// CBackupManger: the notification mail after a job.
#include "engine/BackupManger.h"

#include "engine/PostJobServices.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "foundation/ShellUtils.h"

namespace {

// The preference SmtpAuthType keeps the numbers of the authentication dialog's list; the mail
// client counts its methods otherwise.
struct SmtpAuthType
{
    int nStored;
    int nClient;
};
const SmtpAuthType kSmtpAuthTypes[] = {
    {0, 0},   // none
    {1, 2},   // LOGIN
    {2, 1},   // CRAM-MD5
    {3, 3},   // LOGIN PLAIN
};

// The publisher's address, sender and reply address of every notification mail.
const char g_szSenderAddress[] = "vaultra@zelvo-soft.com";

BOOL ClientAuthMethod(int nStored, int& nClient)
{
    for (const SmtpAuthType& type : kSmtpAuthTypes) {
        if (type.nStored == nStored) {
            nClient = type.nClient;
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

BOOL CBackupManger::SendNotificationMail(LPCSTR pszServer, int nPort, LPCSTR pszSenderName, LPCSTR pszRecipients,
                                         LPCSTR pszSubject, LPCSTR pszBody, LPCSTR pszAttachments, CString& strError)
{
    const CSettings& settings = GetGlobals().m_settings;
    CMailRequest request;
    if (!ClientAuthMethod(settings.m_nSmtpAuthType, request.nAuthMethod)) {
        strError.Format("Unknown SMTP authentication type %d: choose one in the mail preferences.",
                        settings.m_nSmtpAuthType);
        LogPrintf("%s", (LPCSTR)strError);
        return FALSE;
    }
    if (request.nAuthMethod != 0) {
        request.strUserName = settings.m_strSmtpAuthName;
        request.strPassword = settings.m_strSmtpAuthPass;
    }
    request.strServer = pszServer;
    request.nPort = nPort;
    request.strSenderName = pszSenderName;
    request.strSenderAddress = g_szSenderAddress;
    request.strRecipients = pszRecipients;
    request.strSubject = pszSubject;
    request.strBody = pszBody;
    if (request.strBody.IsEmpty())
        request.strBody = LoadHtmlResource(GetGlobals().m_strResourceDllPath, "Email_Test", "Text");
    request.strAttachments = pszAttachments;
    return GetPostJobServices().SendMail(request, strError);
}
