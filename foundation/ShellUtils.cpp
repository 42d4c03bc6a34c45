/*
 * Wraps Windows shell, menu and resource calls in independent helpers that keep no state between
 * calls. What starts something outside the program, such as Explorer, a property sheet or a web
 * page, goes through CSystemActions::Current(), while the queries call Windows directly. Failures
 * mostly come back as an empty string, a negative index or FALSE; a browser window that fails to
 * open is written to the run log.
 */
#include "foundation/ShellUtils.h"

#include "classlib/ImageButton.h"
#include "foundation/RunLog.h"
#include "mfc/FolderDialog.h"
#include "mfc/SystemActions.h"
#include "mfc/WinThread.h"
#include "resources/ResourceIds.h"

#include <shellapi.h>

namespace {

// Differs from kNoIcon so that the caller can tell an unknown mode from a lookup that failed.
const int kOtherMode = -2;
const int kNoIcon = -1;
const UINT kBrowseTitleId = 599;
const int kIconButtonSize = 20;
const int kIconButtonImageSize = 16;

// A library loaded for reading its resources only, freed on every path.
class ResourceLibrary
{
public:
    explicit ResourceLibrary(LPCSTR pszPath) : m_h(::LoadLibraryExA(pszPath, nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~ResourceLibrary()
    {
        if (m_h != nullptr)
            ::FreeLibrary(m_h);
    }
    // A copy would free the same library handle a second time.
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    HMODULE Get() const { return m_h; }

private:
    HMODULE m_h;
};

void SetAllMenuItems(HMENU hMenu, UINT nFlags)
{
    int nCount = ::GetMenuItemCount(hMenu);
    // An invalid menu gives a count of -1, so the loop does not run. Going by position also
    // reaches items without a command ID; the items inside submenus are not changed.
    for (int i = 0; i < nCount; i++)
        ::EnableMenuItem(hMenu, (UINT)i, MF_BYPOSITION | nFlags);
}

}

CString LoadHtmlResource(LPCSTR pszLibraryPath, LPCSTR pszResourceName, LPCSTR pszType)
{
    ResourceLibrary library(pszLibraryPath);
    if (library.Get() == nullptr)
        return CString();
    // "RT_HTML" is the name of a constant, not a type name stored in the library, so it is turned
    // into the number FindResourceA expects. Other type names pass unchanged.
    LPCSTR pszResourceType = lstrcmpiA(pszType, "RT_HTML") == 0 ? MAKEINTRESOURCEA(23) : pszType;
    HRSRC hResource = ::FindResourceA(library.Get(), pszResourceName, pszResourceType);
    HGLOBAL hData = hResource == nullptr ? nullptr : ::LoadResource(library.Get(), hResource);
    const char* pData = hData == nullptr ? nullptr : static_cast<const char*>(::LockResource(hData));
    if (pData == nullptr)
        return CString();
    DWORD nSize = ::SizeofResource(library.Get(), hResource);
    DWORD nLength = 0;
    // Resource data need not end in a null, so the size is the limit; a null before it ends the
    // text early. Ten bytes holding "<p>Hi</p>" and a null give nine characters.
    while (nLength < nSize && pData[nLength] != '\0')
        nLength++;
    // pData points into the loaded library, so the text must be copied before the library object
    // frees it on return.
    return CString(pData, (int)nLength);
}

int GetSystemIconIndex(int nMode, LPCSTR pszPath)
{
    if (nMode != 0 && nMode != 1)
        return kOtherMode;
    SHFILEINFOA info = {};
    // Mode 0 asks for the icon of drive C and ignores pszPath; mode 1 asks for the icon of
    // pszPath.
    if (::SHGetFileInfoA(nMode == 0 ? "C:\\" : pszPath, 0, &info, sizeof(info), SHGFI_SYSICONINDEX) == 0)
        return kNoIcon;
    return info.iIcon;
}

void EnableAllMenuItems(HMENU hMenu)
{
    SetAllMenuItems(hMenu, MF_ENABLED);
}

void DisableAllMenuItems(HMENU hMenu)
{
    SetAllMenuItems(hMenu, MF_DISABLED | MF_GRAYED);
}

void SetupImageButton(CImageButton* pButton, COLORREF clrFace, UINT nIconID)
{
    if (pButton == nullptr || !::IsWindow(pButton->m_hWnd))
        return;
    LPCSTR lpszIcon = MAKEINTRESOURCEA(nIconID != 0 ? nIconID : IDI_VAULTRA);
    HICON hIcon = (HICON)::LoadImageA(AfxFindResourceHandle(lpszIcon, (LPCSTR)RT_GROUP_ICON), lpszIcon, IMAGE_ICON,
                                      kIconButtonImageSize, kIconButtonImageSize, 0);
    // Without its icon the button still takes its colours, cursor and size.
    if (hIcon != nullptr)
        pButton->SetImage(hIcon, TRUE);
    pButton->SetFaceColor(clrFace);
    pButton->SetFaceColorHot(clrFace);
    pButton->SetMouseCursorHand();
    // SWP_NOMOVE makes Windows ignore the two zeros for the position, so only the size changes.
    pButton->SetWindowPos(nullptr, 0, 0, kIconButtonSize, kIconButtonSize, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CString BrowseForFolder(LPCSTR pszTitle)
{
    CString strTitle = pszTitle;
    // A null title makes an empty string too, so both take the title from the resources.
    if (strTitle.IsEmpty())
        strTitle.LoadString(kBrowseTitleId);
    CFolderDialog dialog(strTitle, nullptr, BIF_RETURNONLYFSDIRS);
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

// Decides by the text alone, without asking the disk: a dot after the last backslash marks a file,
// whose folder is opened. "C:\a\b.txt" opens "C:\a", while "C:\a.b\c" is opened as it is. The TRUE
// says nothing about whether Explorer started.
BOOL OpenInExplorer(LPCSTR pszPath)
{
    CString strFolder = pszPath;
    int nSlash = strFolder.ReverseFind('\\');
    if (strFolder.ReverseFind('.') > nSlash && nSlash >= 0)
        strFolder = strFolder.Left(nSlash);
    ExploreFolder(nullptr, strFolder, FALSE);
    return TRUE;
}

void ShowShellProperties(HWND hOwner, LPCITEMIDLIST pidl)
{
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    // The "properties" verb comes from the item's shortcut menu handler, which ShellExecuteEx
    // reaches only with this flag; it also makes lpIDList count.
    info.fMask = SEE_MASK_INVOKEIDLIST;
    info.hwnd = hOwner;
    info.lpVerb = "properties";
    info.lpIDList = const_cast<LPITEMIDLIST>(pidl);
    info.nShow = SW_SHOWNORMAL;
    CSystemActions::Current().ShellExecuteEx(info);
}

void ExploreFolder(HWND hOwner, LPCSTR pszFolder, BOOL bFolderPane)
{
    // The quotes keep a folder with blanks in one piece: with the folder pane the parameters read
    // /e,"C:\My Files".
    CString strParameters = CString(bFolderPane ? "/e," : "") + "\"" + pszFolder + "\"";
    CSystemActions::Current().ShellExecute(hOwner, "open", "explorer", strParameters, nullptr, SW_SHOWNORMAL);
}

void OpenWebPage(LPCSTR pszAddress, BOOL bUseShell)
{
    if (bUseShell) {
        CSystemActions::Current().ShellExecute(nullptr, "open", pszAddress, nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    if (FAILED(CSystemActions::Current().OpenBrowserWindow(pszAddress))) {
        LogPrintf("Failed to get IWebBrowser2 interface. HRESULT");
        LogPrintf("Line number : %d File : %s", __LINE__, __FILE__);
    }
}

// The thread object must still exist, since its handle is read from it; a null pointer counts as
// not alive.
BOOL IsThreadAlive(const CWinThread* pThread)
{
    return pThread != nullptr && IsThreadAlive(pThread->m_hThread);
}

BOOL IsThreadAlive(HANDLE hThread)
{
    DWORD dwExitCode = 0;
    // STILL_ACTIVE is an ordinary exit code, 259, so a thread tested here must not end with that
    // value. A null handle or a failed query counts as not alive.
    return hThread != nullptr && ::GetExitCodeThread(hThread, &dwExitCode) && dwExitCode == STILL_ACTIVE;
}
