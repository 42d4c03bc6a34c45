#include "ui/tests/mainprogram/ProgramJobSupport.h"

#include "controls/ShellSelectionList.h"
#include "controls/tests/ShellTreeHost.h"
#include "engine/JobFolders.h"
#include "foundation/Settings.h"

bool SaveMyFilesTick(const std::string& folder)
{
    return SaveMyFilesTicks({folder});
}

bool SaveMyFilesTicks(const std::vector<std::string>& folders)
{
    ShellTreeHost host;
    if (!host.Create())
        return false;
    host.m_tree.Fill(nullptr, TRUE, FALSE);
    for (const std::string& folder : folders) {
        CPidl pidl;
        pidl.Attach(CShellFolderTree::GetPidlFromPath(folder.c_str()));
        HTREEITEM hFolder = host.m_tree.FindItemByPidl(pidl.Get(), TRUE);
        if (hFolder == nullptr)
            return false;
        host.m_tree.CheckItem(hFolder, CItemsTreeWnd::CHECK);
    }
    return CShellSelectionList::SaveTreeWindow(host.m_tree.m_hWnd, GetProjectFolderPath("Shell.xsel")) != FALSE;
}

void MakeQuietSettings(CSettings& settings)
{
    settings.Load();
    settings.m_nRunT = 1;
    settings.m_nUpgrade = 0;
    settings.m_nP_ShowBackupLog = 0;
    settings.m_nEnableSound = 0;
}

HWND FindDescendant(HWND hParent, int nID)
{
    struct Search
    {
        int nID;
        HWND hFound;
    } search = {nID, nullptr};
    ::EnumChildWindows(
        hParent,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* pSearch = reinterpret_cast<Search*>(lParam);
            if (::GetDlgCtrlID(hWnd) != pSearch->nID || !::IsWindowVisible(hWnd))
                return TRUE;
            pSearch->hFound = hWnd;
            return FALSE;
        },
        (LPARAM)&search);
    return search.hFound;
}

HWND FindPopupMenu()
{
    HWND hMenu = nullptr;
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            char name[16] = "";
            ::GetClassNameA(hWnd, name, sizeof(name));
            if (lstrcmpA(name, "#32768") != 0 || !::IsWindowVisible(hWnd))
                return TRUE;
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        },
        (LPARAM)&hMenu);
    return hMenu;
}
