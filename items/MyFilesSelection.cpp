/*
 * Keeps the shell tree's ticks in a file of the current job and puts them back; both directions
 * build the path from one constant, so a save is what the next load reads.
 */
#include "items/MyFilesItem.h"

#include "controls/ShellSelectionList.h"
#include "engine/JobFolders.h"

namespace {

const char kShellSelectionFile[] = "Shell.xsel";

}  // namespace

BOOL CMyFilesItem::SaveShellSelection()
{
    if (m_hTree == nullptr)
        return TRUE;
    return CShellSelectionList::SaveTreeWindow(m_hTree, GetProjectFolderPath(kShellSelectionFile));
}

BOOL CMyFilesItem::LoadShellSelection()
{
    if (m_hTree == nullptr)
        return FALSE;
    return CShellSelectionList::LoadTreeWindow(m_hTree, GetProjectFolderPath(kShellSelectionFile));
}

BOOL CMyFilesItem::SaveSelection()
{
    return SaveShellSelection();
}
