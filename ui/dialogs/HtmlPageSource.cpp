/*
 * Finds the program's HTML pages and opens them with the shell. The module path set by SetModule
 * decides the source: without one, pages are files in the htmlpages folder of the program; with
 * one, they are resources inside that module. OpenPage builds the address and passes it to
 * OpenAddress, which logs and shows the reason when the shell refuses.
 */
#include "ui/dialogs/HtmlPageSource.h"

#include "foundation/AppPaths.h"
#include "foundation/Formatting.h"
#include "foundation/RunLog.h"
#include "mfc/PromptLayer.h"
#include "mfc/SystemActions.h"
#include "resources/ResourceIds.h"

namespace {

// The shell's reason for a code ShellExecute gives back (32 or less): its own codes named by the
// system's error texts, the others being the system's error codes already.
CString ShellFailureText(INT_PTR nCode)
{
    DWORD dwError = (DWORD)nCode;
    switch (nCode) {
    case 0:
    // Taken as a system code, 0 would read as success, so it is reported as lack of memory.
    case SE_ERR_OOM:
        dwError = ERROR_NOT_ENOUGH_MEMORY;
        break;
    case SE_ERR_SHARE:
        dwError = ERROR_SHARING_VIOLATION;
        break;
    case SE_ERR_ASSOCINCOMPLETE:
    case SE_ERR_NOASSOC:
        dwError = ERROR_NO_ASSOCIATION;
        break;
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
        dwError = ERROR_DDE_FAIL;
        break;
    case SE_ERR_DLLNOTFOUND:
        dwError = ERROR_DLL_NOT_FOUND;
        break;
    default:
        break;
    }
    CString strText = SystemMessageText(dwError);
    // A code without a system text still gives the log and the message a reason.
    if (strText.IsEmpty())
        strText.Format("the shell's error %d", (int)nCode);
    return strText;
}

// The string is created at the first call, so it is ready however early SetModule runs.
CString& Module()
{
    static CString s_strModule;
    return s_strModule;
}

}  // namespace

void CHtmlPageSource::SetModule(LPCSTR pszModulePath)
{
    Module() = pszModulePath;
}

CString CHtmlPageSource::GetLibrary()
{
    return Module().IsEmpty() ? GetAppFilePath("Pagrel.dll") : Module();
}

CString CHtmlPageSource::GetPageAddress(LPCSTR pszName)
{
    if (Module().IsEmpty())
        return GetAppFilePath(CString("htmlpages\\") + pszName);
    return "res://" + Module() + "/" + pszName;
}

BOOL CHtmlPageSource::OpenPage(LPCSTR pszName, HWND hOwner)
{
    return OpenAddress(GetPageAddress(pszName), hOwner);
}

BOOL CHtmlPageSource::OpenAddress(LPCSTR pszAddress, HWND hOwner)
{
    const CString strAddress = pszAddress;
    const INT_PTR nResult =
        (INT_PTR)CSystemActions::Current().ShellExecute(hOwner, "open", strAddress, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success by a value above 32; 32 and below are error codes.
    if (nResult > 32)
        return TRUE;
    const CString strReason = ShellFailureText(nResult);
    LogPrintf("Failed to open the page %s: %s", (LPCSTR)strAddress, (LPCSTR)strReason);
    CString strText;
    AfxFormatString2(strText, IDS_PAGE_NOT_OPENED, strAddress, strReason);
    CPromptLayer::MessageBox(strText, nullptr, MB_OK | MB_ICONEXCLAMATION, hOwner);
    return FALSE;
}
