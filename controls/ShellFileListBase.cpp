/*
 * Shows one tree folder as rows and carries ticks between the two. FillFromTreeItem copies the
 * folder's children and its record's files into rows, each with an entry that says which tree item
 * or file it stands for. ApplyRowCheck goes the other way, from a row's box through its entry into
 * the tree. CheckAll does this for many rows and then fills the list again, so that the boxes show
 * what the tree accepted.
 */
#include "controls/ShellFileListBase.h"

#include "controls/ShellFolderRecord.h"
#include "foundation/Formatting.h"

#include <shellapi.h>

IMPLEMENT_DYNAMIC(CShellFileListBase, CCheckListCtrl)

BEGIN_MESSAGE_MAP(CShellFileListBase, CCheckListCtrl)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CShellFileListBase::CShellFileListBase(CItemsTreeWnd* pTree, CFolderCheckRules::Kind nKind)
    : m_pTree(pTree), m_nKind(nKind)
{
}

// The window goes first, while this class can still handle WM_DESTROY; the rows' entries are freed
// after it.
CShellFileListBase::~CShellFileListBase()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
    FreeRows();
}

BOOL CShellFileListBase::Create(CWnd* pParentWnd, const RECT& rect, DWORD dwStyle, UINT nID)
{
    if (!CCheckListCtrl::Create(pParentWnd, rect, dwStyle | LVS_SHAREIMAGELISTS, nID))
        return FALSE;
    InitImages();
    return TRUE;
}

void CShellFileListBase::InitImages()
{
    SHFILEINFOA info = {};
    // The system's image list is shared: the list must never destroy it.
    ModifyStyle(0, LVS_SHAREIMAGELISTS);
    // The call is made for its return value, the handle of the system's small image list, in which
    // the rows' icon indexes count.
    HIMAGELIST hImages = (HIMAGELIST)::SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    if (hImages != nullptr)
        SetImageList(hImages, LVSIL_SMALL);
}

// Dereferences m_pTree, so callers test it for null first.
CFolderCheckRules CShellFileListBase::Rules() const
{
    return CFolderCheckRules(*m_pTree, m_nKind);
}

void CShellFileListBase::FreeRows()
{
    m_entries.clear();
}

const CShellRowEntry* CShellFileListBase::GetRowEntry(int nRow) const
{
    return reinterpret_cast<const CShellRowEntry*>(GetItemData(nRow));
}

int CShellFileListBase::AddRow(LPCSTR pszText, int nImage, int nState, std::unique_ptr<CShellRowEntry> pEntry)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
    item.iItem = GetItemCount();
    item.pszText = const_cast<LPSTR>(pszText);
    item.iImage = nImage;
    // The list's image index is one above the check state: state 1 (unchecked) gives index 2,
    // which the macro shifts to 0x2000.
    item.state = INDEXTOSTATEIMAGEMASK(nState + 1);
    item.stateMask = LVIS_STATEIMAGEMASK;
    int nRow = InsertItem(&item);
    if (nRow < 0)
        return -1;
    // The row keeps a bare pointer to the entry. Moving the unique_ptr into m_entries, or that
    // vector growing, does not move the entry itself. If the insertion failed above, the entry is
    // freed on return.
    SetItemData(nRow, reinterpret_cast<DWORD_PTR>(pEntry.get()));
    if (pEntry->nKind == CShellRowEntry::kindFile)
        SetItemText(FormatFileSize(pEntry->uSize), nRow, 1);
    m_entries.push_back(std::move(pEntry));
    return nRow;
}

void CShellFileListBase::FillFromTreeItem(HTREEITEM hItem)
{
    m_hItem = hItem;
    // The rows go before their entries: nothing points at a freed entry.
    DeleteAllItems();
    FreeRows();
    if (m_pTree == nullptr || hItem == nullptr || m_pTree->m_hWnd == nullptr)
        return;
    CFolderCheckRules rules = Rules();
    for (HTREEITEM hChild = m_pTree->GetChildItem(hItem); hChild != nullptr; hChild = m_pTree->GetNextSiblingItem(hChild)) {
        CShellFolderRecord* pChild = rules.GetRecord(hChild);
        // Items without a record (a placeholder) are no folders.
        if (pChild == nullptr)
            continue;
        auto pEntry = std::make_unique<CShellRowEntry>();
        pEntry->hItem = hChild;
        pEntry->nKind = CShellRowEntry::kindFolder;
        pEntry->pidl.CopyFrom(pChild->GetPidl());
        AddRow(m_pTree->GetItemText(hChild), FolderImage(hChild), m_pTree->GetItemCheckState(hChild), std::move(pEntry));
    }
    CShellFolderRecord* pRecord = rules.GetRecord(hItem);
    for (int i = 0; pRecord != nullptr && i < pRecord->GetFileCount(); ++i) {
        CShellFileEntry* pFile = pRecord->GetFileEntry(i);
        auto pEntry = std::make_unique<CShellRowEntry>();
        // The file entry is borrowed from the folder's record, so the list must be filled again
        // when the record drops its files.
        pEntry->pFile = pFile;
        pEntry->nKind = CShellRowEntry::kindFile;
        pEntry->pidl.CopyFrom(pFile->m_pidl.Get());
        pEntry->uSize = pFile->m_uSize;
        AddRow(pFile->m_strName, FileImage(*pFile), pFile->GetState(), std::move(pEntry));
    }
}

void CShellFileListBase::RefillFromTree()
{
    if (m_hItem != nullptr)
        FillFromTreeItem(m_hItem);
}

int CShellFileListBase::ApplyRowCheck(int nRow)
{
    if (nRow < 0) {
        // Without a row given, the loop runs to the end of the selection: with rows 2, 5 and 7
        // selected, row 7 is applied.
        for (int n = GetFirstSelected(); n >= 0; n = GetNextItem(n, LVNI_SELECTED))
            nRow = n;
    }
    const CShellRowEntry* pEntry = nRow >= 0 ? GetRowEntry(nRow) : nullptr;
    if (pEntry == nullptr || m_pTree == nullptr)
        return 0;
    if (pEntry->nKind == CShellRowEntry::kindFile) {
        // The file's own state is set before its folder recomputes, because the folder's state is
        // worked out anew after the change.
        pEntry->pFile->SetState(GetCheckState(nRow));
        m_pTree->CheckItem(pEntry->pFile->m_hFolder, CItemsTreeWnd::RECOMPUTE);
    } else {
        // The folder takes the row's checked-ness (a toggle would turn an unchecked folder with
        // ticks below, unticked by "uncheck all", into a checked one).
        BOOL bChecked = CFolderCheckRules::IsChecked(GetCheckState(nRow));
        m_pTree->CheckItem(pEntry->hItem, bChecked ? CItemsTreeWnd::CHECK : CItemsTreeWnd::UNCHECK);
        Rules().PropagateToChildren(pEntry->hItem);
    }
    return 0;
}

int CShellFileListBase::CheckAll(int nMode)
{
    int nChanged = 0;
    for (int nRow = 0; nRow < GetItemCount(); ++nRow) {
        int nValue = GetCheckState(nRow);
        // Mode 0 leaves states 2 and 4 alone, as they already count as checked; the other mode
        // leaves only state 1 alone.
        BOOL bChange = nMode == 0 ? nValue == 1 || nValue == 3 : nValue == 2 || nValue == 3 || nValue == 4;
        if (!bChange)
            continue;
        SetCheck(nRow, nMode == 0 ? CHECK : UNCHECK);
        ApplyRowCheck(nRow);
        ++nChanged;
    }
    // Filling deletes the rows and their entries, so it waits until the loop is done. A file
    // without a path, which SetState keeps at 1, shows unticked again.
    RefillFromTree();
    return nChanged;
}

void CShellFileListBase::OnDestroy()
{
    DeleteAllItems();
    FreeRows();
    CCheckListCtrl::OnDestroy();
}
