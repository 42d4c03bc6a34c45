#include "controls/ShellFileList.h"

#include "controls/FolderTree.h"
#include "controls/ShellFileEntry.h"
#include "foundation/ShellUtils.h"

IMPLEMENT_DYNAMIC(CShellFileList, CShellFileListBase)

CShellFileList::CShellFileList() : CShellFileListBase(nullptr, CFolderCheckRules::kindFolderTree) {}

void CShellFileList::SetOwnerTree(CFolderTree* pTree)
{
    SetTree(pTree);
}

void CShellFileList::InitImages()
{
    CShellFileListBase::InitImages();
    // One icon for every folder row: the stored folders are not on this disk to be asked.
    char szWindows[MAX_PATH] = "";
    ::GetWindowsDirectoryA(szWindows, MAX_PATH);
    m_nFolderImage = GetSystemIconIndex(1, szWindows);
}

int CShellFileList::FolderImage(HTREEITEM) const
{
    return m_nFolderImage;
}

int CShellFileList::FileImage(const CShellFileEntry& entry) const
{
    return entry.m_nImage;
}
