#include "ui/tests/mainprogram/ProgramJobSupport.h"

#include "controls/ShellSelectionList.h"
#include "controls/tests/ShellTreeHost.h"
#include "engine/JobFolders.h"
#include "foundation/Settings.h"

bool SaveMyFilesTick(const std::string& folder)
{
    return SaveMyFilesTicks({folder});
}

namespace {

HTREEITEM FindTreeItem(CShellFolderTree& tree, const std::string& path)
{
    CPidl pidl;
    pidl.Attach(CShellFolderTree::GetPidlFromPath(path.c_str()));
    return pidl.IsEmpty() ? nullptr : tree.FindItemByPidl(pidl.Get(), TRUE);
}

// A file is ticked in its folder's file list, as the list beside the tree ticks it.
bool TickFile(CShellFolderTree& tree, const std::string& path)
{
    std::string folder = path.substr(0, path.rfind('\\'));
    if (folder.size() == 2)
        folder += "\\";
    HTREEITEM hFolder = FindTreeItem(tree, folder);
    if (hFolder == nullptr)
        return false;
    tree.RefreshItem(hFolder);
    auto* pRecord = reinterpret_cast<CShellFolderRecord*>(tree.GetItemData(hFolder));
    for (int i = 0; pRecord != nullptr && i < pRecord->GetFileCount(); ++i) {
        CShellFileEntry* pEntry = pRecord->GetFileEntry(i);
        if (pEntry->m_strPath.CompareNoCase(path.c_str()) == 0) {
            pEntry->SetState(CItemsTreeWnd::STATE_CHECKED);
            tree.CheckItem(hFolder, CItemsTreeWnd::RECOMPUTE);
            return true;
        }
    }
    return false;
}

}  // namespace

bool SaveMyFilesTicks(const std::vector<std::string>& paths)
{
    ShellTreeHost host;
    if (!host.Create())
        return false;
    host.m_tree.Fill(nullptr, TRUE, FALSE);
    for (const std::string& path : paths) {
        if ((::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            if (!TickFile(host.m_tree, path))
                return false;
            continue;
        }
        HTREEITEM hItem = FindTreeItem(host.m_tree, path);
        if (hItem == nullptr)
            return false;
        host.m_tree.CheckItem(hItem, CItemsTreeWnd::CHECK);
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
