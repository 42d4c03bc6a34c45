/*
 * Lists the desktop folder in a check-box tree, gathers the checked files for a backup and maps
 * checked stored records to restore targets. In backup mode FillTree and ScanFolder put file paths
 * into m_arrPaths and each path's index into its row's tag; BackupChecked goes from the row back
 * to the path through that index. In restore mode the rows' item data is read as CAddInfo records
 * instead, so BackupChecked and BuildRestoreList test the mode before they touch a row. Both
 * depend on an earlier fill: without a tree they gather nothing.
 */
#include "items/DesktopItem.h"

#include "classlib/ItemsTreeWnd.h"
#include "engine/BackupManger.h"
#include "engine/EntryNames.h"
#include "engine/ItemErrors.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "engine/TreeItemPath.h"
#include "foundation/AppPaths.h"
#include "foundation/FileUtils.h"
#include "items/ItemFiles.h"
#include "items/RestoreTargets.h"
#include "mfc/FileFind.h"
#include "resources/ResourceIds.h"

#include <shlobj.h>

#include <algorithm>
#include <vector>

namespace {

// Leads the stored entry names; BuildRestoreList refuses a record whose name does not begin with
// it.
const char kDesktopStored[] = "Desktop\\";
const char kDesktopSelection[] = "desktop.xsel";

}  // namespace

CDesktopItem::CDesktopItem()
{
    m_strDataFile = "Desktop.zdat";
}

int CDesktopItem::Reset()
{
    CBackupItem::Reset();
    m_pTree = nullptr;
    m_nTotalSize = 0;
    return 0;
}

int CDesktopItem::LoadRestoreData()
{
    m_strDesktopFolder = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY);
    m_bUseAlternate = FALSE;
    m_strAlternateFolder.Empty();
    return GetMode() == 1 ? LoadItemDataForRestore(*this) : itemOk;
}

int CDesktopItem::FillTree(HWND hTree, BOOL bNoShortcuts)
{
    m_pTree = TreeForFill(hTree, m_pTree);
    if (m_pTree == nullptr)
        return 0;
    if (GetMode() == 1) {
        CBackupItem::FillTree(hTree, TVI_ROOT);
        for (HTREEITEM hTop = m_pTree->GetRootItem(); hTop != nullptr; hTop = m_pTree->GetNextSiblingItem(hTop)) {
            m_pTree->Expand(hTop, TVE_EXPAND);
            m_pTree->CheckItem(hTop, CItemsTreeWnd::TOGGLE);
            m_pTree->CheckItemChildern(hTop);
        }
        return 0;
    }
    if (GetMode() != 0)
        return 0;
    ClearData();
    // The indices in the row tags count from the start of this array, so a backup-mode fill begins
    // with it empty.
    m_arrPaths.RemoveAll();
    m_nTotalSize = 0;
    if (m_strDesktopFolder.IsEmpty())
        m_strDesktopFolder = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY);
    CString strLabel = LoadText(IDS_DESKTOP_ROOT);
    HTREEITEM hRoot = m_pTree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM, strLabel,
                                          imageRoot, imageRoot, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK,
                                          (LPARAM)AddTreeItemTag(nullptr, groupCode), TVI_ROOT, TVI_LAST);
    if (hRoot == nullptr)
        return 0;
    m_pTree->SetCheckStringState(hRoot, strLabel);
    if (!m_strDesktopFolder.IsEmpty())
        ScanFolder(hRoot, m_strDesktopFolder, bNoShortcuts);
    m_pTree->Expand(hRoot, TVE_EXPAND);
    // The saved selection is applied to rows by their check strings, so it is loaded after the
    // scan has inserted them. If it cannot be loaded, the root and what lies below it are checked
    // instead.
    if (!m_pTree->LoadCheckStateFromFile(GetProjectFolderPath(kDesktopSelection))) {
        m_pTree->CheckItem(hRoot, CItemsTreeWnd::TOGGLE);
        m_pTree->CheckItemChildern(hRoot);
    }
    return 0;
}

void CDesktopItem::ScanFolder(HTREEITEM hParent, LPCSTR pszFolder, BOOL bNoShortcuts)
{
    // Entries are held here until the folder is read to its end, so that they can be sorted before
    // their rows are inserted.
    struct Found
    {
        CString strName;
        ULONGLONG uSize;
    };
    std::vector<Found> folders, files;
    CFileFind finder;
    BOOL bMore = finder.FindFile(CString(pszFolder) + "\\*.*");
    while (bMore) {
        // FindNextFile makes the next entry current and tells whether another follows, so the last
        // entry is handled while bMore is already FALSE.
        bMore = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        CString strName = finder.GetFileName();
        if (finder.IsDirectory()) {
            // A folder link (one to an ancestor included) is not entered.
            if (!finder.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT))
                folders.push_back({strName, 0});
        } else if (!bNoShortcuts || strName.Mid(RemoveExtension(strName).GetLength()).CompareNoCase(".lnk") != 0) {
            files.push_back({strName, finder.GetLength()});
        }
    }
    // Closed before the recursion below, so a deep folder tree does not hold one open search per
    // level.
    finder.Close();
    // Folders first, each group in the order of its names.
    auto byName = [](const Found& a, const Found& b) { return a.strName.CompareNoCase(b.strName) < 0; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    // Measured from the desktop folder, not from pszFolder: with the desktop at "C:\Desk", the
    // nested file "C:\Desk\Work\a.txt" gets the name "Work\a.txt".
    CString strPrefix = m_strDesktopFolder + "\\";
    for (const Found& folder : folders) {
        CString strPath = CString(pszFolder) + "\\" + folder.strName;
        HTREEITEM hFolder = m_pTree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM,
                                                folder.strName, imageFolder, imageFolder, INDEXTOSTATEIMAGEMASK(1),
                                                TVIS_STATEIMAGEMASK, (LPARAM)AddTreeItemTag(nullptr, groupCode), hParent,
                                                TVI_LAST);
        if (hFolder == nullptr)
            continue;
        // Selection records name each row by its path below the desktop, which is unique.
        m_pTree->SetCheckStringState(hFolder, strPath.Mid(strPrefix.GetLength()));
        ScanFolder(hFolder, strPath, bNoShortcuts);
    }
    for (const Found& file : files) {
        CString strPath = CString(pszFolder) + "\\" + file.strName;
        INT_PTR nIndex = m_arrPaths.Add(strPath);
        HTREEITEM hFile = m_pTree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM,
                                              file.strName, imageFile, imageFile, INDEXTOSTATEIMAGEMASK(1),
                                              TVIS_STATEIMAGEMASK, (LPARAM)AddTreeItemTag((void*)nIndex, itemCode), hParent,
                                              TVI_LAST);
        // A path without a row stays in m_arrPaths, so later indices remain right, but it does not
        // count towards the total.
        if (hFile == nullptr)
            continue;
        m_nTotalSize += file.uSize;
        m_pTree->SetCheckStringState(hFile, strPath.Mid(strPrefix.GetLength()));
    }
}

int CDesktopItem::BackupChecked(CString* pDataFile)
{
    m_backupList.RemoveAll();
    CManualEvent& cancel = GetBackupManager().m_evCancel;
    // The rows carry the tags of a backup-mode fill only.
    CItemsTreeWnd* pTree = GetMode() == 0 && m_pTree != nullptr && m_pTree->GetSafeHwnd() != nullptr ? m_pTree : nullptr;
    for (HTREEITEM hRow = pTree != nullptr ? pTree->GetFirstCheckedItem() : nullptr; hRow != nullptr;
         hRow = pTree->GetNextCheckedItem(hRow)) {
        if (cancel.IsSet())
            return itemAbortScan;
        const CTreeItemTag* pTag = reinterpret_cast<const CTreeItemTag*>(pTree->GetItemData(hRow));
        // Folder rows carry a null entry, which reads as index 0. The test of nCode below is what
        // keeps a checked folder from standing for the first file.
        INT_PTR nIndex = pTag != nullptr ? (INT_PTR)pTag->pEntry : -1;
        if (pTag == nullptr || pTag->nCode != itemCode || nIndex < 0 || nIndex >= m_arrPaths.GetSize() ||
            m_arrPaths[nIndex].IsEmpty())
            continue;
        if (cancel.IsSet())
            return itemAbortScan;
        // Only itemCancel ends the walk here; after another result the next checked row follows.
        if (AddFile(m_arrPaths[nIndex], itemCode, hRow) == itemCancel)
            return itemCancel;
    }
    return SaveGathered(pDataFile);
}

int CDesktopItem::AddFile(LPCSTR pszPath, int nCode, HTREEITEM hRow)
{
    // The 1 added skips the backslash after the folder: for "C:\Desk" (7 characters),
    // "C:\Desk\Work\a.txt" is cut at 8 and gives "Work\a.txt".
    CString strRelative = CString(pszPath).Mid(m_strDesktopFolder.GetLength() + 1);
    return AddCheckedFile(*this, pszPath, nCode, kDesktopStored + EscapeEntryName(strRelative),
                          GetTreeItemPath(m_pTree->GetSafeHwnd(), hRow));
}

BOOL CDesktopItem::SaveSelection()
{
    // With nothing listed, or the tree window gone, the earlier selection file is left alone and
    // the call still succeeds.
    if (GetCount() > 0 && m_pTree != nullptr && m_pTree->GetSafeHwnd() != nullptr)
        return m_pTree->SaveCheckStateToFile(GetProjectFolderPath(kDesktopSelection));
    return TRUE;
}

void CDesktopItem::SetTarget(BOOL bUseAlternate, LPCSTR pszFolder)
{
    m_bUseAlternate = bUseAlternate;
    m_strAlternateFolder = pszFolder;
}

int CDesktopItem::BuildRestoreList()
{
    m_restoreList.RemoveAll();
    // The alternate folder comes first if it is switched on and named, then the desktop folder
    // already found, and last a new lookup.
    CString strRoot = m_bUseAlternate && !m_strAlternateFolder.IsEmpty() ? m_strAlternateFolder : m_strDesktopFolder;
    if (strRoot.IsEmpty())
        strRoot = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY);
    // The rows carry the stored records of a restore-mode fill only.
    if (m_pTree == nullptr || m_pTree->GetSafeHwnd() == nullptr || GetMode() != 1 || strRoot.IsEmpty())
        return 0;
    for (HTREEITEM hRow = m_pTree->GetFirstCheckedItem(); hRow != nullptr; hRow = m_pTree->GetNextCheckedItem(hRow)) {
        const CAddInfo* pRecord = reinterpret_cast<const CAddInfo*>(m_pTree->GetItemData(hRow));
        if (pRecord == nullptr || pRecord->m_nEntryKind != itemCode)
            continue;
        // The prefix and containment checks run on the unescaped name, because that is the text
        // joined to the root.
        CString strStored = UnescapeEntryName(pRecord->m_strEntryName);
        // sizeof counts the NUL, hence the 1 taken off: 8 characters go, and "Desktop\Work\a.txt"
        // leaves "Work\a.txt".
        CString strRelative = strStored.Mid(sizeof(kDesktopStored) - 1);
        if (strStored.Left(sizeof(kDesktopStored) - 1).CompareNoCase(kDesktopStored) != 0 || !IsContainedPath(strRelative)) {
            ReportRefusedRecord("Desktop", pRecord->m_strEntryName);
            continue;
        }
        CString strTarget = strRoot + "\\" + strRelative;
        // Taken from the whole target rather than the root, so the file's sub-folders are created
        // too.
        CString strFolder = strTarget.Left(strTarget.ReverseFind('\\'));
        CreateFolderPath(strFolder);
        AddRestoreRecord(*this, *pRecord, strFolder, strTarget);
    }
    return 0;
}

HTREEITEM CDesktopItem::InsertPath(HWND hTree, CString strPath, HTREEITEM hParent, int nLevel)
{
    // The loop climbs from the entry the base class returns and stops below hParent. If hParent is
    // TVI_ROOT the climb ends at null instead, since a top-level item has no parent.
    HTREEITEM hLast = CBackupItem::InsertPath(hTree, strPath, hParent, nLevel);
    // Every entry of the restore tree shows the file image.
    for (HTREEITEM hItem = hLast; hItem != nullptr && hItem != hParent; hItem = TreeView_GetParent(hTree, hItem)) {
        TVITEMA item = {};
        item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        item.hItem = hItem;
        item.iImage = item.iSelectedImage = imageFile;
        ::SendMessageA(hTree, TVM_SETITEMA, 0, (LPARAM)&item);
    }
    return hLast;
}
