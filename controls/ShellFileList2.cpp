/*
 * Supplies the shell's side of the file list: folder icons taken from the owning tree, file icons
 * asked from the shell by item id list, and the comparison that sorts the rows. SetOwnerTree keeps
 * the tree twice, as the typed owner for the icons and as the base class's tree for filling and
 * checking.
 */
#include "controls/ShellFileList2.h"

#include "controls/CheckListItem.h"
#include "controls/ShellDesktop.h"
#include "controls/ShellFileEntry.h"
#include "controls/ShellFolderTree.h"

#include <shellapi.h>

IMPLEMENT_DYNAMIC(CShellFileList2, CShellFileListBase)

CShellFileList2::CShellFileList2() : CShellFileListBase(nullptr, CFolderCheckRules::kindShellTree) {}

void CShellFileList2::SetOwnerTree(CShellFolderTree* pTree)
{
    m_pOwner = pTree;
    SetTree(pTree);
}

void CShellFileList2::InitImages()
{
    CShellFileListBase::InitImages();
    SetSortCallback(CompareRows);
}

int CShellFileList2::FolderImage(HTREEITEM hChild) const
{
    int nImage = 0;
    int nSelected = 0;
    return m_pOwner != nullptr && m_pOwner->GetItemImage(hChild, nImage, nSelected) ? nImage : -1;
}

int CShellFileList2::FileImage(const CShellFileEntry& entry) const
{
    SHFILEINFOA info = {};
    if (entry.m_pidl.IsEmpty() ||
        !::SHGetFileInfoA(reinterpret_cast<LPCSTR>(entry.m_pidl.Get()), 0, &info, sizeof(info),
                          SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_LINKOVERLAY))
        return -1;
    return info.iIcon;
}

int CALLBACK CShellFileList2::CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    const CCheckListItem* pFirstRow = RecordOfSortParam(lParam1);
    const CCheckListItem* pSecondRow = RecordOfSortParam(lParam2);
    if (pFirstRow == nullptr || pSecondRow == nullptr)
        return 0;
    // The row's user value is read as a pointer to its CShellRowEntry; without one the pair
    // compares equal.
    auto pFirst = reinterpret_cast<const CShellRowEntry*>(pFirstRow->m_dwUser);
    auto pSecond = reinterpret_cast<const CShellRowEntry*>(pSecondRow->m_dwUser);
    if (pFirst == nullptr || pSecond == nullptr)
        return 0;
    int nOrder = 0;
    if (lParamSort == 0) {
        nOrder = CompareShellIds(GetDesktopShellFolder(), 0, CPidl::GetLastItem(pFirst->pidl.Get()),
                                 CPidl::GetLastItem(pSecond->pidl.Get()));
    } else if (lParamSort == 1) {
        // The sizes are unsigned 64-bit numbers, so they are compared and not subtracted: a
        // difference could wrap or be cut down to the int result.
        nOrder = pFirst->uSize < pSecond->uSize ? -1 : pFirst->uSize > pSecond->uSize ? 1 : 0;
    }
    return IsSortDescending() ? -nOrder : nOrder;
}
