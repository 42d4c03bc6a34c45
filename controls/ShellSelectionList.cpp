/*
 * Carries the ticks of a folder tree to a selection file and back. Saving walks the tree's items
 * into records in m_items and archives them; loading reads the records into m_items and then marks
 * them in the tree one at a time, in stored order. Marking first finds a record's folder and sets
 * its state, then fills the folder and ticks what the record names below it. The dialogs and the
 * entry points that take a window handle end in the same Save and Load.
 */
#include "controls/ShellSelectionList.h"

#include "classlib/ArchiveFile.h"
#include "controls/SelectionStream.h"
#include "controls/ShellFolderRecord.h"
#include "controls/ShellFolderTree.h"
#include "controls/ShellSelectionItem.h"
#include "foundation/RunLog.h"
#include "mfc/ArchiveException.h"
#include "mfc/File.h"
#include "mfc/OwnedObjectReader.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "mfc/WinApp.h"

#include <mbstring.h>

namespace {

const char kOpenFailed[] = "Fail to create or open current playlist file";
// Description and pattern each end in a NUL; the literal's own terminator is the second NUL that
// closes the list.
const char kFilter[] = "Zelvo Backup Selection (*.zbs)\0*.zbs\0";
// The least an object takes in the file: its class or object tag.
const UINT kMinObjectBytes = 2;

// The tree's drawing is off while a selection is marked in it, and on again however that ends.
class CRedrawOff
{
public:
    explicit CRedrawOff(CWnd& wnd) : m_wnd(wnd) { m_wnd.SetRedraw(FALSE); }
    ~CRedrawOff() { m_wnd.SetRedraw(TRUE); }
    // A copy's destructor would turn drawing on again too early.
    CRedrawOff(const CRedrawOff&) = delete;
    CRedrawOff& operator=(const CRedrawOff&) = delete;

private:
    CWnd& m_wnd;
};

CShellFolderTree* TreeOfWindow(HWND hTree)
{
    // Finds only windows that have a permanent CWnd object in this thread's map; NULL and windows
    // of other classes both come out of the cast as NULL.
    CShellFolderTree* pTree = dynamic_cast<CShellFolderTree*>(CWnd::FromHandlePermanent(hTree));
    if (pTree == nullptr)
        LogPrintf("The selection window is not a shell folder tree");
    return pTree;
}

// The dialog of a .zbs file: the chosen path, empty when cancelled.
CString AskSelectionFile(BOOL bSave)
{
    // The empty first character makes the dialog start without a proposed file name.
    char szFile[MAX_PATH] = "";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    CWnd* pMain = AfxGetMainWnd();
    ofn.hwndOwner = pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = szFile;
    ofn.nMaxFile = sizeof(szFile);
    // Added when the user types no extension: "photos" becomes "photos.zbs".
    ofn.lpstrDefExt = "zbs";
    ofn.Flags = bSave ? OFN_EXPLORER | OFN_OVERWRITEPROMPT : OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    BOOL bChosen = bSave ? CPromptLayer::GetSaveFileName(ofn) : CPromptLayer::GetOpenFileName(ofn);
    return bChosen ? CString(szFile) : CString();
}

}  // namespace

CShellSelectionList::~CShellSelectionList()
{
    Clear();
}

BOOL CShellSelectionList::Collect()
{
    if (m_pTree == nullptr || !::IsWindow(m_pTree->GetSafeHwnd()))
        return FALSE;
    Clear();
    CShellFolderTree& tree = *m_pTree;
    for (HTREEITEM hItem = tree.GetRootItem(); hItem != nullptr; hItem = tree.GetNextItemEx(hItem)) {
        CShellFolderRecord* pRecord = tree.GetRecord(hItem);
        if (!tree.IsItemCheckedOrSubChecked(hItem) || pRecord == nullptr)
            continue;
        auto* pItem = new CShellSelectionItem(CPidl::GetPath(pRecord->GetPidl()), tree.GetItemCheckState(hItem));
        m_items.Add(pItem);
        pItem->m_pidl.CopyFrom(pRecord->GetPidl());
        // A button without a child item means the branch was never filled. Its sub-folders get no
        // records of their own in this walk, so the flag has to stand for them.
        if (tree.ItemHasChildren(hItem) && tree.GetChildItem(hItem) == nullptr)
            pItem->m_nChildrenNotListed = 1;
        BOOL bAnyUnchecked = FALSE;
        for (int i = 0; i < pRecord->GetFileCount(); ++i) {
            const CShellFileEntry* pEntry = pRecord->GetFileEntry(i);
            if (pEntry->IsChecked())
                pItem->AddCheckedFile(pEntry->m_strPath, pEntry->m_pidl.Get());
            else
                bAnyUnchecked = TRUE;
        }
        // With three files of which two are ticked, the record keeps two names and stays not
        // whole; with all three ticked the names are dropped and the flag replaces them. A folder
        // without file entries also counts as whole.
        if (!bAnyUnchecked) {
            pItem->m_nWholeFolder = 1;
            pItem->ClearCheckedFiles();
        }
    }
    return TRUE;
}

BOOL CShellSelectionList::Save(LPCSTR pszPath)
{
    CWaitCursor wait;
    if (!Collect())
        return FALSE;
    // Receives the exception of a failed write, which is reported and deleted below.
    CException* pError = nullptr;
    ArchiveFileResult nResult = SaveArchiveFile(pszPath, [this](CArchive& ar) { m_items.Serialize(ar); }, &pError);
    if (nResult == archiveFileSaved)
        return TRUE;
    if (nResult == archiveFileNotCreated) {
        LogPrintf(kOpenFailed);
        return FALSE;
    }
    LogPrintf("The selection file %s could not be written", pszPath);
    if (pError != nullptr) {
        pError->ReportError();
        pError->Delete();
    }
    return FALSE;
}

BOOL CShellSelectionList::Load(LPCSTR pszPath)
{
    Clear();
    CFile file;
    if (!file.Open(pszPath, CFile::modeRead | CFile::shareDenyWrite)) {
        LogPrintf(kOpenFailed);
        return FALSE;
    }
    // Everything is read before anything is marked: a damaged file changes no state.
    try {
        CArchive ar(&file, CArchive::load);
        // CShellSelectionItem::Serialize puts this name into the exception it throws for a bad
        // state.
        ar.m_strFileName = pszPath;
        COwnedObjectReader records(ar, RUNTIME_CLASS(CShellSelectionItem));
        // Refuses a count the rest of the file cannot hold: 100 records need at least 200 bytes.
        DWORD nCount = ReadCountWithin(ar, kMinObjectBytes);
        for (DWORD i = 0; i < nCount; ++i)
            records.Read();
        // Reached only after the last record was read, so m_items is still empty when a read
        // throws.
        records.TakeAll(m_items);
    } catch (CException* e) {
        LogPrintf("The selection file %s could not be read", pszPath);
        e->ReportError();
        e->Delete();
        return FALSE;
    }
    // The archive ended with the try block, so the file can be closed; Apply works from the
    // records in memory.
    file.Close();
    return Apply();
}

BOOL CShellSelectionList::Apply()
{
    // No window means nothing to mark, which is not an error: Load passes this TRUE on.
    if (m_pTree == nullptr || !::IsWindow(m_pTree->GetSafeHwnd()))
        return TRUE;
    CWaitCursor wait;
    CShellFolderTree& tree = *m_pTree;
    CRedrawOff redraw(tree);
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
        const auto* pItem = static_cast<const CShellSelectionItem*>(m_items[i]);
        // On return the item already carries the record's state; the rest of the loop deals with
        // its files and unlisted sub-folders.
        HTREEITEM hItem = FindItem(pItem->m_strPath, pItem->m_nCheckState, pItem->m_pidl.Get());
        if (hItem == nullptr || tree.GetItemCheckState(hItem) == CItemsTreeWnd::STATE_LOCKED)
            continue;
        // A folder whose sub-folders were never listed took them all with it. Ticked whole, it
        // stays unlisted as it was saved (nothing is loaded below it to follow its tick); partly
        // ticked, it is listed so that its sub-folders are ticked and its files take their ticks.
        if (pItem->AreChildrenNotListed() && pItem->IsWholeFolder())
            continue;
        // Must come before the loops below: an item never filled has no child items to tick and no
        // file entries to match.
        tree.RefreshItem(hItem);
        if (pItem->AreChildrenNotListed()) {
            for (HTREEITEM hChild = tree.GetChildItem(hItem); hChild != nullptr; hChild = tree.GetNextSiblingItem(hChild))
                tree.CheckItem(hChild, CItemsTreeWnd::CHECK);
        }
        CShellFolderRecord* pRecord = tree.GetRecord(hItem);
        for (int nFile = 0; pRecord != nullptr && nFile < pRecord->GetFileCount(); ++nFile) {
            CShellFileEntry* pEntry = pRecord->GetFileEntry(nFile);
            if (pItem->IsWholeFolder())
                pEntry->SetState(CItemsTreeWnd::STATE_CHECKED);
        }
        // The conditions in the loop head make this a no-op for a whole folder or an item without
        // a record.
        for (INT_PTR nName = 0; !pItem->IsWholeFolder() && pRecord != nullptr && nName < pItem->m_checkedNames.GetSize();
             ++nName) {
            const auto* pszName = reinterpret_cast<const unsigned char*>((LPCSTR)pItem->m_checkedNames[nName]);
            for (int nFile = 0; nFile < pRecord->GetFileCount(); ++nFile) {
                CShellFileEntry* pEntry = pRecord->GetFileEntry(nFile);
                // Paths are compared without regard to case and by multibyte characters, so
                // "C:\Data\A.TXT" finds "c:\data\a.txt". A saved name that matches no entry is
                // passed over without a message.
                if (_mbsicmp(reinterpret_cast<const unsigned char*>((LPCSTR)pEntry->m_strPath), pszName) == 0) {
                    pEntry->SetState(CItemsTreeWnd::STATE_CHECKED);
                    break;
                }
            }
        }
    }
    return TRUE;
}

HTREEITEM CShellSelectionList::FindItem(const CString& strPath, DWORD nCheckState, LPCITEMIDLIST pidl)
{
    // Owns the list made from the path. It stands at function scope because pidl may point into it
    // until the search is done.
    CPidl parsed;
    if (pidl == nullptr) {
        parsed.Attach(CShellFolderTree::GetPidlFromPath(strPath));
        pidl = parsed.Get();
    }
    // Also the way out when the record has no id list and its path no longer exists.
    if (pidl == nullptr || m_pTree == nullptr)
        return nullptr;
    // FALSE fills the branches on the way without expanding them, so marking does not unfold the
    // tree.
    HTREEITEM hItem = m_pTree->FindItemByPidl(pidl, FALSE);
    if (hItem == nullptr) {
        LogPrintf("The selection of %s matches no folder of the tree", (LPCSTR)strPath);
        return nullptr;
    }
    if (m_pTree->GetItemCheckState(hItem) != CItemsTreeWnd::STATE_LOCKED)
        m_pTree->SetItemState(hItem, INDEXTOSTATEIMAGEMASK(nCheckState), TVIS_STATEIMAGEMASK);
    return hItem;
}

int CShellSelectionList::SaveAs()
{
    CString strPath = AskSelectionFile(TRUE);
    if (!strPath.IsEmpty())
        Save(strPath);
    return 0;
}

int CShellSelectionList::Open()
{
    CString strPath = AskSelectionFile(FALSE);
    // A cancelled dialog must not reach Load, which empties the list before it opens anything.
    if (!strPath.IsEmpty())
        Load(strPath);
    return 0;
}

BOOL CShellSelectionList::SaveTreeWindow(HWND hTree, LPCSTR pszPath)
{
    CShellFolderTree* pTree = TreeOfWindow(hTree);
    // The temporary list frees its records when the statement ends; a NULL tree stops the
    // expression before one is built.
    return pTree != nullptr && CShellSelectionList(pTree).Save(pszPath);
}

BOOL CShellSelectionList::LoadTreeWindow(HWND hTree, LPCSTR pszPath)
{
    CShellFolderTree* pTree = TreeOfWindow(hTree);
    // TRUE means the file was read, even if some of its records matched no folder.
    return pTree != nullptr && CShellSelectionList(pTree).Load(pszPath);
}
