// CMyFilesItem: the restore side: the stored files as a folder tree, and the restore list of the
// ticked ones with the place each goes to.
#include "items/MyFilesItem.h"

#include "controls/ShellFolderRecord.h"
#include "engine/CatalogFiles.h"
#include "engine/DiskSpace.h"
#include "engine/EngineDialogs.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "engine/PathChecks.h"
#include "foundation/Globals.h"
#include "items/AttachedTree.h"
#include "resources/ResourceIds.h"

#include <mbstring.h>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// The child of the parent whose text equals the text without regard to case.
HTREEITEM FindChild(CItemsTreeWnd& tree, HTREEITEM hParent, const CString& strText)
{
    for (HTREEITEM hChild = tree.GetChildItem(hParent == TVI_ROOT ? nullptr : hParent); hChild != nullptr;
         hChild = tree.GetNextSiblingItem(hChild)) {
        if (_mbsicmp((const unsigned char*)(LPCSTR)tree.GetItemText(hChild), (const unsigned char*)(LPCSTR)strText) == 0)
            return hChild;
    }
    return nullptr;
}

// The path up to the end of one of its folders, folded to upper case as the tree's comparison
// folds it.
std::string FoldedKey(const CString& strPath, int nLength)
{
    std::string key((LPCSTR)strPath, (size_t)nLength);
    ::CharUpperBuffA(&key[0], (DWORD)key.size());
    return key;
}

}  // namespace

// A backup of many folders would otherwise walk the tree's items, asking the control for each
// one's text, for every folder. Below an item the fill made there is nothing it did not make, so
// a path it does not know there is new.
struct CMyFilesItem::FillIndex
{
    std::unordered_map<std::string, HTREEITEM> items;
    std::unordered_set<HTREEITEM> made;
};

CShellFolderRecord* CMyFilesItem::NewTreeRecord()
{
    m_treeRecords.emplace_back(new CShellFolderRecord(nullptr));
    return m_treeRecords.back().get();
}

HTREEITEM CMyFilesItem::InsertPath(HWND hTree, CString strPath, HTREEITEM hParent, int nLevel)
{
    CAttachedTree tree(hTree);
    HTREEITEM hFolder = hParent;
    int nStart = 0;
    for (int nPart = 0;; ++nPart) {
        int nSlash = strPath.Find('\\', nStart);
        if (nSlash < 0)
            return hFolder;
        CString strPart = strPath.Mid(nStart, nSlash - nStart);
        nStart = nSlash + 1;
        if (nPart < nLevel)
            continue;
        std::string key;
        HTREEITEM hChild = nullptr;
        if (m_pFillIndex != nullptr) {
            key = FoldedKey(strPath, nSlash + 1);
            auto found = m_pFillIndex->items.find(key);
            if (found != m_pFillIndex->items.end())
                hChild = found->second;
        }
        const bool bKnownEmpty = m_pFillIndex != nullptr && m_pFillIndex->made.count(hFolder) != 0;
        if (hChild == nullptr && !bKnownEmpty)
            hChild = FindChild(tree.Get(), hFolder, strPart);
        if (hChild == nullptr) {
            TVINSERTSTRUCTA insert = {};
            insert.hParent = hFolder;
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT | TVIF_STATE | TVIF_PARAM;
            insert.item.pszText = const_cast<LPSTR>((LPCSTR)strPart);
            insert.item.state = INDEXTOSTATEIMAGEMASK(1);
            insert.item.stateMask = TVIS_STATEIMAGEMASK;
            insert.item.lParam = (LPARAM)NewTreeRecord();
            hChild = tree->InsertItem(&insert);
            if (hChild == nullptr)
                return nullptr;
            if (m_pFillIndex != nullptr)
                m_pFillIndex->made.insert(hChild);
        }
        if (m_pFillIndex != nullptr)
            m_pFillIndex->items[key] = hChild;
        hFolder = hChild;
    }
}

int CMyFilesItem::FillTree(HWND hTree, HTREEITEM hParent)
{
    CAttachedTree tree(hTree);
    // A fill of the whole tree, or of the branch below its top-level item (the backup's root),
    // starts anew: the records of an earlier fill go with their items.
    BOOL bAnew = hParent == TVI_ROOT || tree->GetParentItem(hParent) == nullptr;
    if (hParent == TVI_ROOT) {
        tree->DeleteAllItems();
    } else if (bAnew) {
        while (HTREEITEM hChild = tree->GetChildItem(hParent))
            tree->DeleteItem(hChild);
    }
    if (bAnew)
        m_treeRecords.clear();
    FillIndex index;
    // The parent holds nothing after the clearing above.
    if (bAnew)
        index.made.insert(hParent);
    m_pFillIndex = &index;
    struct IndexScope
    {
        FillIndex*& pIndex;
        ~IndexScope() { pIndex = nullptr; }
    } scope{m_pFillIndex};
    // The list holds a folder's files one after the other: the folder found for one file serves
    // the next ones of the same folder without walking the tree again (each step of a walk asks
    // the tree control for its items' texts).
    CString strLastFolder;
    HTREEITEM hFolder = nullptr;
    CShellFolderRecord* pFolder = nullptr;
    int nFolderState = 0;
    for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
        CAddInfo* pRecord = static_cast<CAddInfo*>(m_backupList[i]);
        int nSlash = pRecord->m_strTreePath.ReverseFind('\\');
        CString strFolder = pRecord->m_strTreePath.Left(nSlash + 1);
        if (i == 0 || strFolder != strLastFolder) {
            strLastFolder = strFolder;
            hFolder = InsertPath(hTree, pRecord->m_strTreePath, hParent, 0);
            pFolder = hFolder != nullptr && hFolder != TVI_ROOT
                          ? reinterpret_cast<CShellFolderRecord*>(tree->GetItemData(hFolder))
                          : nullptr;
            nFolderState = pFolder != nullptr ? tree->GetItemCheckState(hFolder) : 0;
        }
        if (pFolder == nullptr)
            continue;
        CString strName = pRecord->m_strTreePath.Mid(nSlash + 1);
        auto pEntry = new CShellFileEntry(hFolder, strName, pRecord->m_strPath, nFolderState);
        pEntry->m_uSize = pRecord->m_nSize;
        pEntry->m_pRecord = pRecord;
        pFolder->AddFileEntry(pEntry);
    }
    return 0;
}

int CMyFilesItem::FillPage(HWND hTree, HTREEITEM hRoot)
{
    CItemJobHost& host = GetItemJobHost();
    CStringArray names;
    names.Add(m_strDataFile);
    int nResult = host.ExtractItemForRestore(names, "");
    if (nResult != itemOk)
        return nResult;
    CString strData = host.ExtractBackupFileToTemp(m_strDataFile, "", TRUE);
    m_backupList.RemoveAll();
    if (strData.IsEmpty() || !LoadList(strData))
        return itemExtractError;
    FillTree(hTree, hRoot);
    if (hRoot != TVI_ROOT && hRoot != nullptr)
        ::SendMessageA(hTree, TVM_EXPAND, TVE_EXPAND, (LPARAM)hRoot);
    return itemOk;
}

int CMyFilesItem::FillRestoreBranch(HWND hTree, HTREEITEM hRoot)
{
    SetTreeWnd(hTree);
    return FillPage(hTree, hRoot);
}

int CMyFilesItem::BuildRestoreList()
{
    if (m_hTree == nullptr)
        return itemOk;
    m_restoreList.RemoveAll();
    CAttachedTree tree(m_hTree);
    for (HTREEITEM hItem = tree->GetRootItem(); hItem != nullptr; hItem = tree->GetNextItemEx(hItem)) {
        auto pFolder = reinterpret_cast<CShellFolderRecord*>(tree->GetItemData(hItem));
        if (pFolder == nullptr || !tree->IsItemCheckedOrSubChecked(hItem))
            continue;
        for (int i = 0; i < pFolder->GetFileCount(); ++i) {
            CShellFileEntry* pEntry = pFolder->GetFileEntry(i);
            const CAddInfo* pBackup = static_cast<const CAddInfo*>(pEntry->m_pRecord);
            if (!pEntry->IsChecked() || pBackup == nullptr)
                continue;
            CString strFolder;
            if (GetRestoreFolder(pBackup->m_strPath, strFolder) == itemCancel)
                return itemCancel;
            // Into another folder, an empty one is not skipped: the restore refuses the relative
            // target it gives and counts the file as failed.
            BOOL bChosenFolder = GetGlobals().m_settings.m_nResLocationType != 0;
            if (strFolder.IsEmpty() && !bChosenFolder)
                continue;
            CAddInfo* pRestore = new CAddInfo;
            pRestore->m_strPath = strFolder;
            if (bChosenFolder)
                pRestore->m_strTargetRoot = GetGlobals().m_settings.m_strResLocation;
            pRestore->m_strEntryName = pBackup->m_strEntryName;
            pRestore->m_nSize = pBackup->m_nSize;
            pRestore->m_bDirectory = pBackup->m_bDirectory;
            pRestore->m_nEntryKind = pBackup->m_nEntryKind;
            pRestore->m_strTargetPath = JoinPath(strFolder, GetFileNamePart(pBackup->m_strPath));
            try {
                m_restoreList.Add(pRestore);
            } catch (...) {
                delete pRestore;
                throw;
            }
        }
    }
    return itemOk;
}

int CMyFilesItem::GetRestoreFolder(LPCSTR pszStoredPath, CString& strFolder)
{
    CString strStored = pszStoredPath;
    CString strStoredFolder = strStored.Left(strStored.ReverseFind('\\'));
    CString strRoot = GetPathRoot(strStored);
    CString strBelowRoot = strStoredFolder.Mid(strRoot.GetLength() < strStoredFolder.GetLength()
                                                   ? strRoot.GetLength()
                                                   : strStoredFolder.GetLength());
    const CSettings& settings = GetGlobals().m_settings;
    switch (settings.m_nResLocationType) {
    case 1:
        strFolder = strBelowRoot.IsEmpty() ? settings.m_strResLocation : JoinPath(settings.m_strResLocation, strBelowRoot);
        return itemOk;
    case 2:
        strFolder = settings.m_strResLocation;
        return itemOk;
    default:
        break;
    }
    auto joinRoot = [&strBelowRoot](CString strNewRoot) {
        return strBelowRoot.IsEmpty() ? strNewRoot : JoinPath(strNewRoot, strBelowRoot);
    };
    if (m_knownRoots.Find(strRoot) != nullptr) {
        strFolder = strStoredFolder;
        return itemOk;
    }
    CString strMapped;
    if (m_rootMapping.Lookup(strRoot, strMapped)) {
        strFolder = joinRoot(strMapped);
        return itemOk;
    }
    if (PathExists(strRoot)) {
        m_knownRoots.AddTail(strRoot);
        strFolder = strStoredFolder;
        return itemOk;
    }
    CString strText, strChosen;
    AfxFormatString2(strText, IDS_NEW_LOCATION, pszStoredPath, strRoot);
    if (CEngineDialogs::AskNewLocation(strText, strStoredFolder, strRoot, strChosen) != IDOK)
        return itemCancel;
    m_rootMapping.SetAt(strRoot, strChosen);
    strFolder = joinRoot(strChosen);
    return itemOk;
}
