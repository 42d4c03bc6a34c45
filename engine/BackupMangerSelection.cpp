// CBackupManger: the main items tree of what a job backs up, the contents tree of an opened
// backup, and the gathering of a run from the checked categories.
#include "engine/BackupManger.h"

#include "classlib/ItemsTreeWnd.h"
#include "engine/BackupTreeItem.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/JobFolders.h"
#include "engine/OEIdentityList.h"
#include "engine/ReportLines.h"
#include "engine/SelectionCategories.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "resources/ResourceIds.h"

#include <algorithm>

namespace {

// Fills the two category trees and gathers a backup run from the first. LoadTreeSelection shows
// what can be backed up and FillBackupContentsTree what an opened backup holds; both tie nodes to
// categories through records made by InsertCategory. PrepareJob empties the results of the last
// run, walks the ticked nodes and has each item gather its files, then takes My Files and the
// programs, ticked or not. Totals, report lines and m_treeItems grow along the way, and the
// contents tree is built from m_treeItems. Any result but itemOk ends the gathering and is
// returned.
const char g_szMainTreeSelection[] = "MainTree.xsel";
const int kIdentityImage = 12;

// A category without an item in the program is locked under every rule. startWhenFound also asks
// that the item found data, while startUnchecked is content with the item being there.
int StartState(const SelectionCategory& category, CBackupItem* pItem)
{
    switch (category.nStart) {
    case SelectionCategory::startWhenFound:
        return pItem != nullptr && pItem->IsDataFound() ? CItemsTreeWnd::STATE_UNCHECKED : CItemsTreeWnd::STATE_LOCKED;
    case SelectionCategory::startUnchecked:
        return pItem != nullptr ? CItemsTreeWnd::STATE_UNCHECKED : CItemsTreeWnd::STATE_LOCKED;
    default:
        // Any other start rule leaves the node locked, whatever its item found.
        return CItemsTreeWnd::STATE_LOCKED;
    }
}

void AddCountLine(CLogText& report, UINT nLabelId, int nCount)
{
    report.Printf("%s %d", (LPCSTR)LoadText(nLabelId), nCount);
}

}  // namespace

// The tree keeps only the bare address of the record; m_categoryRecords owns it. Each record is
// allocated by itself, so its address holds when the vector grows. nIndex means different things
// in the two trees: the number of an identity in the main tree, the position in m_treeItems in the
// contents tree.
HTREEITEM CBackupManger::InsertCategory(CItemsTreeWnd& tree, HTREEITEM hParent, const CString& strText, int nImage,
                                        int nState, DWORD nIndex, DWORD nCode)
{
    HTREEITEM hItem = tree.InsertItem(strText, nImage, nImage, hParent, TVI_LAST);
    // A node that could not be inserted leaves no record behind.
    if (hItem == nullptr)
        return nullptr;
    tree.SetItemState(hItem, INDEXTOSTATEIMAGEMASK(nState), TVIS_STATEIMAGEMASK);
    m_categoryRecords.push_back(std::make_unique<CategoryRecord>(CategoryRecord{nIndex, nCode}));
    tree.SetItemData(hItem, (DWORD_PTR)m_categoryRecords.back().get());
    return hItem;
}

// The item data is only compared with the addresses of the owned records and is not read through,
// so null or data of another kind gives null instead of a wrong record.
const CategoryRecord* CBackupManger::GetCategoryRecord(const CItemsTreeWnd& tree, HTREEITEM hItem) const
{
    const CategoryRecord* pRecord = reinterpret_cast<const CategoryRecord*>(tree.GetItemData(hItem));
    auto found = std::find_if(m_categoryRecords.begin(), m_categoryRecords.end(),
                              [pRecord](const std::unique_ptr<CategoryRecord>& p) { return p.get() == pRecord; });
    return found != m_categoryRecords.end() ? pRecord : nullptr;
}

void CBackupManger::LoadTreeSelection()
{
    if (m_pItemsTree == nullptr || m_pItemsTree->GetSafeHwnd() == nullptr)
        return;
    CItemsTreeWnd& tree = *m_pItemsTree;
    tree.DeleteAllItems();
    tree.SetImageList(GetCurrentJob().GetItemImages().GetSafeHandle(), TVSIL_NORMAL);
    HTREEITEM hRoot = InsertCategory(tree, TVI_ROOT, LoadText(kSelectionRoot.nTextId), kSelectionRoot.nImage,
                                     CItemsTreeWnd::STATE_LOCKED, 0, categoryRoot);
    for (int i = 0; i < kSelectionCategoryCount; ++i) {
        const SelectionCategory& category = kSelectionCategories[i];
        // The identities' parent is not inserted like the others: its row only fixes where the
        // branch stands among the categories, and InsertIdentities makes it when there are
        // identities.
        if (category.nCode == categoryOEParent) {
            InsertIdentities(tree, hRoot);
            continue;
        }
        CString strText = LoadText(category.nTextId);
        HTREEITEM hItem = InsertCategory(tree, hRoot, strText, category.nImage,
                                         StartState(category, GetItem((ItemSlot)category.nSlot)), 0, category.nCode);
        if (hItem != nullptr)
            tree.SetCheckStringState(hItem, strText);
    }
    tree.Expand(hRoot, TVE_EXPAND);
    // Comes last because saved ticks can only be put on nodes that already exist.
    tree.LoadCheckStateFromFile(GetProjectFolderPath(g_szMainTreeSelection));
}

void CBackupManger::InsertIdentities(CItemsTreeWnd& tree, HTREEITEM hRoot)
{
    // The count is -1 without an identity list and 0 with an empty one; in both cases no parent
    // node is shown.
    int nCount = GetOEIdentityCount();
    if (nCount < 1)
        return;
    const SelectionCategory& parent = *FindSelectionCategory(categoryOEParent);
    CString strCount;
    strCount.Format(LoadText(IDS_CATEGORY_OE_COUNT), nCount);
    HTREEITEM hParent = InsertCategory(tree, hRoot, LoadText(parent.nTextId) + " " + strCount, parent.nImage,
                                       CItemsTreeWnd::STATE_LOCKED, 0, categoryOEParent);
    if (hParent == nullptr)
        return;
    for (int i = 0; i < nCount; ++i) {
        CString strName = GetOEIdentityName(i);
        // The index stored with the node is the identity's number, from which GatherIdentity later
        // gets its GUID. The list must therefore keep its order as long as this tree is in use.
        HTREEITEM hItem = InsertCategory(tree, hParent, strName, kIdentityImage, CItemsTreeWnd::STATE_UNCHECKED,
                                         (DWORD)i, categoryOEIdentity);
        if (hItem != nullptr)
            tree.SetCheckStringState(hItem, strName);
    }
    tree.Expand(hParent, TVE_EXPAND);
}

// Gives 0 in every case: a branch that could not be filled is only logged, and the root stays in
// the tree.
int CBackupManger::InsertMyFilesTreeRoot(CItemsTreeWnd* pTree)
{
    if (pTree == nullptr || pTree->GetSafeHwnd() == nullptr)
        return 0;
    // No record: the folder tree's items carry the My Files item's folder records, and the root
    // is none of them.
    HTREEITEM hRoot = pTree->InsertItem(m_strBackupName, TVI_ROOT, TVI_LAST);
    if (hRoot == nullptr)
        return 0;
    pTree->SetItemState(hRoot, INDEXTOSTATEIMAGEMASK(CItemsTreeWnd::STATE_LOCKED), TVIS_STATEIMAGEMASK);
    if (CBackupItem* pMyFiles = GetItem(slotMyFiles)) {
        int nResult = pMyFiles->FillRestoreBranch(pTree->m_hWnd, hRoot);
        if (nResult != 0)
            LogPrintf("The My Files branch of the restore tree was not filled : %d", nResult);
    }
    return 0;
}

int CBackupManger::FillBackupContentsTree(CItemsTreeWnd* pTree)
{
    if (m_pOEIdentities != nullptr)
        m_pOEIdentities->ResetSelection();
    // Kept before the test, so that a call with null also forgets the earlier tree;
    // PrepareTreeItems then finds no ticked items.
    m_pRestoreTree = pTree;
    if (pTree == nullptr || pTree->GetSafeHwnd() == nullptr)
        return 0;
    CItemsTreeWnd& tree = *pTree;
    tree.DeleteAllItems();
    tree.SetImageList(GetCurrentJob().GetItemImages().GetSafeHandle(), TVSIL_NORMAL);
    HTREEITEM hRoot = InsertCategory(tree, TVI_ROOT, m_strBackupName, kSelectionRoot.nImage,
                                     CItemsTreeWnd::STATE_LOCKED, 0, categoryRoot);
    HTREEITEM hIdentities = nullptr;
    for (INT_PTR p = 0; p < m_treeItems.GetSize(); ++p) {
        const CBackupTreeItem& record = *static_cast<CBackupTreeItem*>(m_treeItems[p]);
        if (record.m_nCode == categoryOEIdentity) {
            // The parent is made at the first identity, so a backup without identities shows no
            // empty branch, and later identities join the same one.
            if (hIdentities == nullptr) {
                const SelectionCategory& parent = *FindSelectionCategory(categoryOEParent);
                hIdentities = InsertCategory(tree, hRoot, LoadText(parent.nTextId), parent.nImage,
                                             CItemsTreeWnd::STATE_LOCKED, 0, categoryOEParent);
            }
            // The node text must stay the identity's name as recorded, because PrepareTreeItems
            // uses it as the key to find the item to restore.
            InsertCategory(tree, hIdentities, record.m_strText, kIdentityImage, CItemsTreeWnd::STATE_UNCHECKED,
                           (DWORD)p, categoryOEIdentity);
            continue;
        }
        // A recorded code that the category table does not know is passed over without a word.
        const SelectionCategory* pCategory = FindSelectionCategory(record.m_nCode);
        // The backup holds the data of these; My Files and the programs come last, in any case.
        if (pCategory == nullptr || pCategory->nHeadingId == 0)
            continue;
        // Every category the backup holds can be ticked, also where its program keeps no data yet:
        // a backup is restored onto a fresh machine too.
        InsertCategory(tree, hRoot, LoadText(pCategory->nTextId), pCategory->nImage, CItemsTreeWnd::STATE_UNCHECKED,
                       (DWORD)p, record.m_nCode);
    }
    // These two are shown locked and without a position in m_treeItems, since StartRestore
    // prepares their items without looking at a tick here.
    for (DWORD nCode : {(DWORD)categoryMyFiles, (DWORD)categoryPrograms}) {
        const SelectionCategory& category = *FindSelectionCategory(nCode);
        InsertCategory(tree, hRoot, LoadText(category.nTextId), category.nImage, CItemsTreeWnd::STATE_LOCKED, 0, nCode);
    }
    tree.Expand(hRoot, TVE_EXPAND);
    if (hIdentities != nullptr)
        tree.Expand(hIdentities, TVE_EXPAND);
    return 0;
}

void CBackupManger::EmptyItemLists()
{
    // A category unchecked since the last run must not bring its old list into this one. The
    // Programs item keeps its definitions: its gathering rebuilds its lists.
    for (int nSlot = 0; nSlot < slotCount; ++nSlot) {
        // Only the file lists go; the items themselves stay and are filled again by their next
        // Backup.
        if (m_items[nSlot] != nullptr && nSlot != slotPrograms)
            m_items[nSlot]->m_backupList.RemoveAll();
    }
    // Identities live in their own map outside the slots, so they need a second walk.
    POSITION pos = m_identities.GetStartPosition();
    while (pos != nullptr) {
        CString strGuid;
        void* pData = nullptr;
        m_identities.GetNextAssoc(pos, strGuid, pData);
        static_cast<CBackupItem*>(pData)->m_backupList.RemoveAll();
    }
}

// Books one gathered item: its record for the contents tree, its share of the totals and its
// report lines. Size and count are added even when there is no data file. pszText carries the name
// of an identity and is empty for the other categories, whose text comes from the category table.
// A nCountLineId of 0 leaves out the count line.
void CBackupManger::AddGatheredCategory(CBackupItem& item, const CString& strDataFile, LPCSTR pszText, DWORD nCode,
                                        UINT nCountLineId, UINT nSizeLineId)
{
    // An item that found nothing to back up names no data file: the backup holds nothing of it.
    if (!strDataFile.IsEmpty())
        m_treeItems.Add(new CBackupTreeItem(strDataFile, pszText, nCode));
    m_nTotalBytes += item.GetBackupSize();
    m_nTotalFiles += item.GetCount();
    if (nCountLineId != 0)
        AddCountLine(m_report, nCountLineId, item.GetCount());
    AddLabelledLine(m_report, nSizeLineId, ByteCountText((ULONGLONG)item.GetBackupSize()));
    m_report.AddLine("");
}

int CBackupManger::GatherIdentity(CItemsTreeWnd& tree, HTREEITEM hItem, DWORD nIndex)
{
    // The setting is tested first, so with it on the user is not asked at all. A refusal cancels
    // the whole gathering, not just this identity.
    if (!GetGlobals().m_settings.m_nQOXWithoutClose && AskCloseOutlookExpress(TRUE) != 0)
        return itemCancel;
    CString strGuid = GetOEIdentityGuid((int)nIndex);
    // An index without a GUID, or a GUID without an item, is passed over with itemOk so that the
    // other categories are still gathered.
    CBackupItem* pData = strGuid.IsEmpty() ? nullptr : GetIdentityData(strGuid);
    if (pData == nullptr)
        return itemOk;
    CString strName = tree.GetItemText(hItem);
    m_report.AddLineRes(IDS_GATHER_IDENTITY);
    AddLabelledLine(m_report, IDS_GATHER_IDENTITY_NAME, strName);
    CString strDataFile;
    int nResult = pData->Backup(strDataFile);
    if (nResult != itemOk)
        return nResult;
    // Noted only after Backup has succeeded, so a failed identity is not among the selected ones.
    m_selectedIdentities.Add(strGuid);
    AddGatheredCategory(*pData, strDataFile, strName, categoryOEIdentity, IDS_GATHER_IDENTITY_COUNT,
                        IDS_GATHER_IDENTITY_SIZE);
    return itemOk;
}

int CBackupManger::GatherCategory(const SelectionCategory& category)
{
    CBackupItem* pItem = GetItem((ItemSlot)category.nSlot);
    // An item the program does not have finds no data.
    if (pItem == nullptr)
        return itemOk;
    // Outlook is asked to close only for its own category and only while the setting is off; the
    // order of the tests keeps the other categories from touching it.
    if (category.nCode == categoryOutlook && !GetGlobals().m_settings.m_nBOLWithoutClose &&
        CloseOutlookIfRunning() != 0)
        return itemCancel;
    // The heading is written before Backup, so it is in the report even if the gathering of the
    // item fails.
    m_report.AddLineRes(category.nHeadingId);
    CString strDataFile;
    int nResult = pItem->Backup(strDataFile);
    if (nResult != itemOk)
        return nResult;
    AddGatheredCategory(*pItem, strDataFile, "", category.nCode, category.nCountLineId, category.nSizeLineId);
    return itemOk;
}

// Has to run before anything is gathered, because the totals and lists are only added to
// afterwards: without it, a second run would count the files of the first again.
void CBackupManger::ClearGathering()
{
    m_backupList.RemoveAll();
    m_selectedIdentities.RemoveAll();
    m_treeItems.RemoveAll();
    m_nTotalBytes = 0;
    m_nTotalFiles = 0;
    m_nFilesLeftOut = 0;
    m_nOwnLeftOut = 0;
    m_unreadRoots.RemoveAll();
    EmptyItemLists();
}

// After a failure the lists and totals hold what was gathered up to then; the next call clears
// them.
int CBackupManger::PrepareJob()
{
    ClearGathering();
    // Without a tree the run stays empty: My Files and the programs are not gathered either, and
    // the result is still itemOk.
    if (m_pItemsTree == nullptr || m_pItemsTree->GetSafeHwnd() == nullptr)
        return itemOk;
    CItemsTreeWnd& tree = *m_pItemsTree;
    for (HTREEITEM hItem = tree.GetFirstCheckedItem(); hItem != nullptr; hItem = tree.GetNextCheckedItem(hItem)) {
        const CategoryRecord* pRecord = GetCategoryRecord(tree, hItem);
        if (pRecord == nullptr)
            continue;
        int nResult = itemOk;
        if (pRecord->code == categoryOEIdentity) {
            nResult = GatherIdentity(tree, hItem, pRecord->index);
        } else {
            // The Programs item is gathered once, after the walk, whether checked or not.
            const SelectionCategory* pCategory = FindSelectionCategory(pRecord->code);
            // A heading of 0 marks a category that is not gathered in this walk;
            // FillBackupContentsTree applies the same test when it lists what a backup holds.
            if (pCategory != nullptr && pCategory->nHeadingId != 0)
                nResult = GatherCategory(*pCategory);
        }
        if (nResult != itemOk)
            return nResult;
    }

    if (CBackupItem* pMyFiles = GetItem(slotMyFiles)) {
        CString strDataFile;
        int nResult = pMyFiles->Backup(strDataFile);
        if (nResult != itemOk)
            return nResult;
        // Here the heading waits until Backup is done, because My Files is gathered without a tick
        // and a run with no bytes of it should show no section.
        if (pMyFiles->GetBackupSize() > 0) {
            m_report.AddLineRes(IDS_GATHER_MYFILES);
            AddGatheredCategory(*pMyFiles, strDataFile, "", categoryMyFilesRecord, IDS_GATHER_IDENTITY_COUNT,
                                IDS_GATHER_IDENTITY_SIZE);
        }
    }
    if (m_pPrograms != nullptr) {
        int nResult = m_pPrograms->Backup();
        if (nResult != itemOk)
            return nResult;
        CBackupItem* pPrograms = GetItem(slotPrograms);
        // The figures are added by hand instead of through AddGatheredCategory, since the programs
        // get no record in m_treeItems; the contents tree adds their node by itself.
        if (m_pPrograms->GetProgramCount() > 0 && pPrograms != nullptr) {
            m_report.AddLineRes(IDS_GATHER_PROGRAMS);
            m_nTotalBytes += pPrograms->GetBackupSize();
            m_nTotalFiles += pPrograms->GetCount();
            AddCountLine(m_report, IDS_GATHER_PROGRAMS_COUNT, pPrograms->GetCount());
            AddLabelledLine(m_report, IDS_GATHER_PROGRAMS_SIZE, ByteCountText((ULONGLONG)pPrograms->GetBackupSize()));
        }
    }
    return itemOk;
}

// Passes the mode to the items in the slots, to the identities, which are in no slot, and last to
// the manager itself, so that they all work in the same mode.
void CBackupManger::SetMode(int nMode)
{
    for (CBackupItem* pItem : m_items) {
        if (pItem != nullptr)
            pItem->SetMode(nMode);
    }
    POSITION pos = m_identities.GetStartPosition();
    while (pos != nullptr) {
        CString strGuid;
        void* pData = nullptr;
        m_identities.GetNextAssoc(pos, strGuid, pData);
        static_cast<CBackupItem*>(pData)->SetMode(nMode);
    }
    // The class name is needed: a plain call would enter this method again without end.
    CBackupItem::SetMode(nMode);
}

// -1 tells a missing identity list from one that holds no identities.
int CBackupManger::GetOEIdentityCount() const
{
    return m_pOEIdentities != nullptr ? m_pOEIdentities->GetIdentityCount() : -1;
}

// Without a list the GUID is empty, which GatherIdentity takes as no identity.
CString CBackupManger::GetOEIdentityGuid(int nIndex) const
{
    return m_pOEIdentities != nullptr ? m_pOEIdentities->GetIdentityGuid(nIndex) : CString();
}

CString CBackupManger::GetOEIdentityName(int nIndex) const
{
    return m_pOEIdentities != nullptr ? m_pOEIdentities->GetIdentityName(nIndex) : CString();
}

// Tells whether the item exists and found data, not whether Outlook is running.
BOOL CBackupManger::IsOutlookLoaded() const
{
    return m_items[slotOutlook] != nullptr && m_items[slotOutlook]->IsDataFound();
}

// Goes by the data found, not by the tick in the tree.
BOOL CBackupManger::IsEudoraSelected() const
{
    return m_items[slotEudora] != nullptr && m_items[slotEudora]->IsDataFound();
}

// As with Eudora, an unticked category still gives TRUE when its data was found.
BOOL CBackupManger::IsMsnSelected() const
{
    return m_items[slotMsn] != nullptr && m_items[slotMsn]->IsDataFound();
}

// Without a programs object the result is 1; otherwise it is the object's own.
int CBackupManger::LoadPrograms()
{
    return m_pPrograms != nullptr ? m_pPrograms->LoadPrograms() : 1;
}

// Without a programs object the answer is FALSE and both outputs keep the values the caller gave
// them.
BOOL CBackupManger::LoadProgramDefinitions(int& nVersion, CString& strVersion)
{
    return m_pPrograms != nullptr && m_pPrograms->ReadMainZpcVersion(nVersion, strVersion);
}

// Only notes the folder in the current job; no archive is opened or closed here, and the result is
// 0 in every case.
int CBackupManger::SetRestoreSource(LPCSTR pszFolder)
{
    GetCurrentJob().SetRestoreSource(pszFolder);
    return 0;
}
