/*
 * Splits an address by plain string searches: the scheme ends at "://", the server part at the
 * first "/", "?" or "#", and the rest is the object. AfxParseURL works on local copies and fills
 * the outputs only at the end, so an early return leaves them cleared. InternetAgentName gives the
 * name for WinINet sessions.
 */
#include "transfer/InternetUrl.h"

#include "mfc/WinApp.h"

#include <stdlib.h>

namespace {

struct Scheme
{
    const char* pszName;
    DWORD dwService;
    INTERNET_PORT nPort;
};

const Scheme kSchemes[] = {
    {"ftp", INTERNET_SERVICE_FTP, INTERNET_DEFAULT_FTP_PORT},
    {"http", INTERNET_SERVICE_HTTP, INTERNET_DEFAULT_HTTP_PORT},
    {"https", AFX_INET_SERVICE_HTTPS, INTERNET_DEFAULT_HTTPS_PORT},
};

}  // namespace

BOOL AfxParseURL(LPCSTR pszUrl, DWORD& dwServiceType, CString& strServer, CString& strObject, INTERNET_PORT& nPort)
{
    dwServiceType = AFX_INET_SERVICE_UNK;
    strServer.Empty();
    strObject.Empty();
    nPort = 0;
    CString strUrl = pszUrl != nullptr ? pszUrl : "";
    strUrl.Trim();
    int nSchemeEnd = strUrl.Find("://");
    if (nSchemeEnd <= 0)
        return FALSE;
    CString strScheme = strUrl.Left(nSchemeEnd);
    CString strRest = strUrl.Mid(nSchemeEnd + 3);
    int nObject = strRest.FindOneOf("/?#");
    CString strAuthority = nObject < 0 ? strRest : strRest.Left(nObject);
    CString strPath = nObject < 0 ? CString("/") : strRest.Mid(nObject);
    if (strPath.GetLength() > 0 && strPath[0] != '/')
        strPath = "/" + strPath;
    // The last "@" counts, so a password containing one does not spill into the server's name.
    // User and password are dropped.
    int nAt = strAuthority.ReverseFind('@');
    if (nAt >= 0)
        strAuthority = strAuthority.Mid(nAt + 1);
    DWORD dwService = AFX_INET_SERVICE_UNK;
    INTERNET_PORT nSchemePort = 0;
    // An unknown scheme is no failure: the service stays AFX_INET_SERVICE_UNK and the port 0
    // unless the address names one.
    for (const Scheme& scheme : kSchemes) {
        if (strScheme.CompareNoCase(scheme.pszName) == 0) {
            dwService = scheme.dwService;
            nSchemePort = scheme.nPort;
        }
    }
    INTERNET_PORT nUrlPort = nSchemePort;
    int nColon = strAuthority.ReverseFind(':');
    if (nColon >= 0) {
        CString strPort = strAuthority.Mid(nColon + 1);
        strAuthority = strAuthority.Left(nColon);
        char* pszEnd = nullptr;
        long nValue = strtol(strPort, &pszEnd, 10);
        // "server:" fails on the empty port and "server:80a" because strtol stops at the "a".
        if (strPort.IsEmpty() || *pszEnd != '\0' || nValue < 1 || nValue > 65535)
            return FALSE;
        nUrlPort = (INTERNET_PORT)nValue;
    }
    if (strAuthority.IsEmpty())
        return FALSE;
    dwServiceType = dwService;
    strServer = strAuthority;
    strObject = strPath;
    nPort = nUrlPort;
    return TRUE;
}

CString InternetAgentName()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->m_pszAppName != nullptr ? CString(pApp->m_pszAppName) : CString("Zelvo Backup");
}
