#include "transfer/UpdateCheck.h"

#include "foundation/AppPaths.h"
#include "foundation/RunLog.h"
#include "mfc/CriticalSection.h"
#include "mfc/SingleLock.h"
#include "mfc/Wnd.h"
#include "transfer/MHttpDownload.h"

namespace {

const char kUpdateDescriptionUrl[] = "http://www.zelvo-soft.com/products/zbm/v40_922/data/update.xml";
// Content length, Last-Modified and two more bits: never 0 after those, so the body is always
// downloaded.
const DWORD kQueryFlags = 1602;

struct UpdateUrl
{
    CCriticalSection lock;
    CString strUrl = kUpdateDescriptionUrl;
};

UpdateUrl& GetUpdateUrl()
{
    static UpdateUrl url;
    return url;
}

}  // namespace

CString GetUpdateDescriptionUrl()
{
    UpdateUrl& url = GetUpdateUrl();
    CSingleLock lock(&url.lock, TRUE);
    return url.strUrl;
}

void SetUpdateDescriptionUrl(LPCSTR pszUrl)
{
    UpdateUrl& url = GetUpdateUrl();
    CSingleLock lock(&url.lock, TRUE);
    url.strUrl = pszUrl;
}

UINT UpdateCheckThreadProc(LPVOID pParam)
{
    HWND hMainDialog = static_cast<CWnd*>(pParam)->m_hWnd;
    BOOL bFetched = FALSE;
    try {
        MHttpDownload download;
        download.m_strURL = GetUpdateDescriptionUrl();
        download.m_strLocalFile = GetCacheFolder("update.xml");
        LogPrintf("Start Downloading Using Http Request");
        if (download.Download(kQueryFlags)) {
            download.WaitForEnd();
            // Only a complete description is read: a failure after its length was known leaves no
            // file, or an old one.
            bFetched = download.m_dwContentLength != 0 && download.IsComplete();
        }
        if (!download.m_strError.IsEmpty())
            LogPrintf("MHttpDownload : %s", (LPCSTR)download.m_strError);
    } catch (...) {
        bFetched = FALSE;
    }
    ::PostMessageA(hMainDialog, bFetched ? WM_UPDATE_DOWNLOADED : WM_UPDATE_NOT_FETCHED, ::GetCurrentThreadId(), 0);
    return 0;
}
