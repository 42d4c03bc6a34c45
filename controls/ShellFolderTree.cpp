/*
 * Fills a tree with the folders of the shell namespace, one level at a time. PopulateItem
 * enumerates a folder: sub-folders go to InsertFolder, which hangs a CShellFolderRecord on each
 * new tree item, and files go to AddFileEntry, which keeps them in the parent's record and not in
 * the tree. FindItemByPidl walks down the levels by comparing item ids and fills folders on its
 * way. Check states are left to CFolderCheckRules, and the context menu first selects the clicked
 * item because several of its commands work from the caret.
 */
#include "controls/ShellFolderTree.h"

#include "controls/FolderCheckRules.h"
#include "controls/ShellDesktop.h"
#include "controls/ShellFolderRecord.h"
#include "controls/ShellSelectionList.h"
#include "foundation/ShellUtils.h"
#include "mfc/Menu.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"

#include <shlwapi.h>

#include <memory>

IMPLEMENT_DYNAMIC(CShellFolderTree, CAsyncTreeCtrl)

BEGIN_MESSAGE_MAP(CShellFolderTree, CAsyncTreeCtrl)
    ON_WM_RBUTTONDOWN()
    ON_NOTIFY_REFLECT_EX(TVN_DELETEITEMA, OnDeleteItem)
    ON_COMMAND(ID_SHELL_PROPERTIES, OnProperties)
    ON_COMMAND(ID_SHELL_EXPLORE, OnExplore)
    ON_COMMAND(ID_SHELL_OPEN, OnOpen)
    ON_COMMAND(ID_SHELL_FOLDER_LIST, OnFolderList)
    ON_COMMAND(ID_SHELL_OPEN_SELECTION, OnOpenSelection)
    ON_COMMAND(ID_SHELL_SAVE_SELECTION, OnSaveSelection)
END_MESSAGE_MAP()

namespace {

// The file-system, folder and ancestor bits, and the link, share, read-only and hidden bits.
const DWORD kAskedAttributes = 0x700F0000;

// A COM interface released when the holder goes.
template <class T>
class CReleasing
{
public:
    CReleasing() = default;
    ~CReleasing()
    {
        if (m_p != nullptr)
            m_p->Release();
    }
    CReleasing(const CReleasing&) = delete;
    CReleasing& operator=(const CReleasing&) = delete;
    // Gives out the address for an out parameter without releasing what is held, so use it on an
    // empty holder only.
    T** operator&() { return &m_p; }
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    // Takes a reference of its own, so a borrowed pointer such as the desktop folder can be held
    // and later released. AddRef comes before Release, or setting the pointer already held could
    // destroy it in between.
    void Set(T* p)
    {
        if (p != nullptr)
            p->AddRef();
        if (m_p != nullptr)
            m_p->Release();
        m_p = p;
    }

private:
    T* m_p = nullptr;
};

// The system's error boxes ("drive not ready" and the like) stay away while the shell reads.
class CQuietErrors
{
public:
    // SetErrorMode acts on the whole process and returns the mode it replaces, which the
    // destructor puts back.
    CQuietErrors() : m_nOld(::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    ~CQuietErrors() { ::SetErrorMode(m_nOld); }
    CQuietErrors(const CQuietErrors&) = delete;
    CQuietErrors& operator=(const CQuietErrors&) = delete;

private:
    UINT m_nOld;
};

// The shell may return the name as an allocated string, an offset into the item id or a buffer;
// StrRetToBufA handles each form and frees an allocated string. A failure gives an empty name.
CString DisplayName(IShellFolder* pFolder, LPCITEMIDLIST pidlChild)
{
    STRRET name = {};
    char szName[MAX_PATH] = "";
    if (FAILED(pFolder->GetDisplayNameOf(pidlChild, SHGDN_INFOLDER, &name)) ||
        FAILED(::StrRetToBufA(&name, pidlChild, szName, sizeof(szName))))
        return CString();
    return szName;
}

int SystemIcon(LPCITEMIDLIST pidl, UINT nMore)
{
    SHFILEINFOA info = {};
    // SHGFI_PIDL makes the shell read the first argument as an item id list, hence the cast from a
    // list to a string pointer.
    if (!::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl), 0, &info, sizeof(info),
                          SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | nMore))
        return -1;
    return info.iIcon;
}

// A removable or CD-ROM drive: the shell of the system may not say so (no SFGAO_REMOVABLE).
BOOL IsRemovableRoot(const CString& strPath)
{
    // A drive root has exactly three characters, as in "D:\"; a longer path is a folder on the
    // drive and is refused here.
    if (strPath.GetLength() != 3 || strPath[1] != ':' || strPath[2] != '\\')
        return FALSE;
    UINT nType = ::GetDriveTypeA(strPath);
    return nType == DRIVE_REMOVABLE || nType == DRIVE_CDROM;
}

}  // namespace

CShellFolderTree::CShellFolderTree() = default;

CShellFolderTree::~CShellFolderTree()
{
    // The items' records are freed by this object's handler: the window goes while it is whole.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void CShellFolderTree::SetSystemImageList()
{
    LPITEMIDLIST pidlDesktop = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &pidlDesktop)))
        pidlDesktop = nullptr;
    CPidl desktop;
    // The shell allocated this list for the caller, so the CPidl takes it over and frees it on
    // return.
    desktop.Attach(pidlDesktop);
    SHFILEINFOA info = {};
    HIMAGELIST hImages = (HIMAGELIST)::SHGetFileInfoA(reinterpret_cast<LPCSTR>(desktop.Get()), 0, &info, sizeof(info),
                                                      SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    if (hImages != nullptr)
        SetImageList(hImages, TVSIL_NORMAL);
}

void CShellFolderTree::Fill(LPCITEMIDLIST pidlRoot, BOOL bShowFiles, BOOL bShowHidden)
{
    m_bShowFiles = bShowFiles;
    m_bShowHidden = bShowHidden;
    // A root list without items means the desktop and is stored as no list, the form PopulateItem
    // and FindItemByPidl test for. The root and both flags are set before Refill because reading
    // the top level depends on them.
    m_pidlRoot.CopyFrom(pidlRoot != nullptr && CPidl::GetItemCount(pidlRoot) > 0 ? pidlRoot : nullptr);
    Refill(TVI_ROOT);
}

CShellFolderRecord* CShellFolderTree::GetRecord(HTREEITEM hItem) const
{
    return CFolderCheckRules(const_cast<CShellFolderTree&>(*this), CFolderCheckRules::kindShellTree).GetRecord(hItem);
}

LPCITEMIDLIST CShellFolderTree::GetItemPidl(HTREEITEM hItem) const
{
    CShellFolderRecord* pRecord = GetRecord(hItem);
    return pRecord != nullptr ? pRecord->GetPidl() : nullptr;
}

LPCITEMIDLIST CShellFolderTree::GetCaretPidl() const
{
    HTREEITEM hCaret = GetSelectedItem();
    return hCaret != nullptr ? GetItemPidl(hCaret) : nullptr;
}

CString CShellFolderTree::GetSelectedPath() const
{
    return CPidl::GetPath(GetCaretPidl());
}

LPITEMIDLIST CShellFolderTree::GetPidlFromPath(LPCSTR pszPath)
{
    return CPidl::ParsePath(pszPath);
}

BOOL CShellFolderTree::RefreshItem(HTREEITEM hItem)
{
    // A folder read before keeps what it holds, the ticks of its files too.
    CShellFolderRecord* pRecord = GetRecord(hItem);
    // PopulateItem sets m_bListed only at its successful end, so a folder that could not be read
    // is tried again on the next call. The TRUE returned below does not tell whether the reading
    // worked.
    if (pRecord != nullptr && pRecord->m_bListed)
        return TRUE;
    BeginPopulate(hItem);
    EndPopulate(hItem);
    return TRUE;
}

BOOL CShellFolderTree::SelectPath(LPCSTR pszPath)
{
    CPidl pidl;
    pidl.Attach(GetPidlFromPath(pszPath));
    if (pidl.IsEmpty())
        return FALSE;
    // TRUE expands the folders on the way and the found one as well.
    HTREEITEM hItem = FindItemByPidl(pidl.Get(), TRUE);
    if (hItem == nullptr)
        return FALSE;
    SelectItem(hItem);
    EnsureVisible(hItem);
    return TRUE;
}

// Matches one item id per level, from the top of the tree down. At each turn folder is the parent
// of the items in hLevel, because a folder's CompareIDs compares ids relative to that folder. NULL
// when a level has no match or a folder cannot be bound.
HTREEITEM CShellFolderTree::FindItemByPidl(LPCITEMIDLIST pidl, BOOL bExpand)
{
    IShellFolder* pDesktop = GetDesktopShellFolder();
    if (pidl == nullptr || pDesktop == nullptr || CPidl::GetItemCount(pidl) == 0)
        return nullptr;
    // A tree filled from a root below the desktop holds only lists that begin with the root's.
    LPCITEMIDLIST pidlRest = pidl;
    CReleasing<IShellFolder> folder;
    folder.Set(pDesktop);
    if (!m_pidlRoot.IsEmpty()) {
        // With a root of 2 items and a list of 5, the first 2 must equal the root; they are then
        // skipped and 3 levels are left to match. A list no longer than the root is refused, as
        // the root itself has no tree item.
        int nRootItems = CPidl::GetItemCount(m_pidlRoot.Get());
        CPidl prefix;
        prefix.Attach(CPidl::CopyFirstItems(pidl, nRootItems));
        if (CPidl::GetItemCount(pidl) <= nRootItems || CompareShellIds(pDesktop, 0, prefix.Get(), m_pidlRoot.Get()) != 0)
            return nullptr;
        for (int i = 0; i < nRootItems; ++i)
            pidlRest = CPidl::GetNextItem(pidlRest);
        CReleasing<IShellFolder> rootFolder;
        if (FAILED(pDesktop->BindToObject(m_pidlRoot.Get(), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&rootFolder))) ||
            rootFolder.Get() == nullptr)
            return nullptr;
        // Set adds a reference, so the folder stays alive when rootFolder releases its own at the
        // end of this block.
        folder.Set(rootFolder.Get());
    }
    HTREEITEM hLevel = GetRootItem();
    for (;;) {
        CPidl step;
        step.Attach(CPidl::CopyFirstItems(pidlRest, 1));
        if (step.IsEmpty())
            return nullptr;
        HTREEITEM hMatch = nullptr;
        for (HTREEITEM hItem = hLevel; hItem != nullptr && hMatch == nullptr; hItem = GetNextSiblingItem(hItem)) {
            // Items without a record (the placeholder) are passed over.
            LPCITEMIDLIST pidlItem = GetItemPidl(hItem);
            // Tree items carry absolute lists; their last id is the part relative to the folder
            // being searched.
            if (pidlItem != nullptr && CompareShellIds(folder.Get(), 0, step.Get(), CPidl::GetLastItem(pidlItem)) == 0)
                hMatch = hItem;
        }
        if (hMatch == nullptr)
            return nullptr;
        // Stepping past the match comes before the test for the last level: with 3 ids to match, 2
        // are left after the first turn and none after the third, which ends the search.
        pidlRest = CPidl::GetNextItem(pidlRest);
        BOOL bLast = CPidl::GetItemCount(pidlRest) == 0;
        // The folders on the way are filled to be searched; the one found only when asked to expand.
        if (bExpand)
            Expand(hMatch, TVE_EXPAND);
        else if (!bLast)
            RefreshItem(hMatch);
        if (bLast)
            return hMatch;
        CReleasing<IShellFolder> next;
        // The matched item's list is absolute, so it is bound from the desktop and not from the
        // current folder.
        if (FAILED(pDesktop->BindToObject(GetItemPidl(hMatch), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&next))) ||
            next.Get() == nullptr)
            return nullptr;
        folder.Set(next.Get());
        // If the match has no child items, hLevel is null and the next turn returns NULL.
        hLevel = GetChildItem(hMatch);
    }
}

BOOL CShellFolderTree::CheckItem(HTREEITEM hItem, CheckType nType)
{
    return CFolderCheckRules(*this, CFolderCheckRules::kindShellTree).CheckItem(hItem, nType);
}

void CShellFolderTree::PropagateToChildren(HTREEITEM hItem)
{
    CFolderCheckRules(*this, CFolderCheckRules::kindShellTree).PropagateToChildren(hItem);
}

// Carries the item's check state down into its branch; a null item is ignored.
void CShellFolderTree::CollectChecked(HTREEITEM hItem)
{
    if (hItem != nullptr)
        PropagateToChildren(hItem);
}

BOOL CShellFolderTree::AllFilesChecked(HTREEITEM hItem) const
{
    return CFolderCheckRules(const_cast<CShellFolderTree&>(*this), CFolderCheckRules::kindShellTree).AllFilesChecked(hItem);
}

DWORD CShellFolderTree::GetAttributes(IShellFolder* pFolder, LPCITEMIDLIST pidlChild, LPCITEMIDLIST pidlAbsolute)
{
    // GetAttributesOf takes the wanted bits in this variable and replaces them with the bits the
    // item has. A failure returns 0, which has no folder bit, so PopulateItem then treats the
    // object as a file.
    DWORD dwAttributes = kAskedAttributes;
    if (FAILED(pFolder->GetAttributesOf(1, &pidlChild, &dwAttributes)))
        return 0;
    if ((dwAttributes & SFGAO_FOLDER) == 0)
        return dwAttributes;
    // Only what may be a file shown as a folder is looked up on disk.
    CString strPath = CPidl::GetPath(pidlAbsolute);
    LPCSTR pszExtension = ::PathFindExtensionA(strPath);
    BOOL bMayBeFile = (dwAttributes & SFGAO_LINK) != 0 || lstrcmpiA(pszExtension, ".zip") == 0 ||
                      lstrcmpiA(pszExtension, ".lnk") == 0;
    if (bMayBeFile && !strPath.IsEmpty()) {
        DWORD dwFile = ::GetFileAttributesA(strPath);
        // A file "old.zip" that the shell presents as a folder loses the folder bit here and
        // becomes a file entry; a real directory of that name keeps it. When the disk lookup
        // fails, the shell's answer stands.
        if (dwFile != INVALID_FILE_ATTRIBUTES && (dwFile & FILE_ATTRIBUTE_DIRECTORY) == 0)
            dwAttributes &= ~SFGAO_FOLDER;
    }
    return dwAttributes;
}

HTREEITEM CShellFolderTree::InsertFolder(HTREEITEM hParent, IShellFolder* pFolder, LPCITEMIDLIST pidlChild,
                                         LPCITEMIDLIST pidlAbsolute, DWORD)
{
    // The unique_ptr owns the record until the tree item exists, so each early return frees it.
    auto pRecord = std::make_unique<CShellFolderRecord>(pidlAbsolute);
    if (pRecord->GetPidl() == nullptr)
        return nullptr;
    CString strPath = CPidl::GetPath(pidlAbsolute);
    CString strText = DisplayName(pFolder, pidlChild);
    // A removable drive is not read to learn whether it has folders: it shows a button.
    int nChildren = 1;
    // The count stays 1 when the query fails or the item proves removable, so the expand button is
    // shown and the reading waits until the folder is opened. Otherwise an item without
    // sub-folders gets 0 and no button.
    if (!IsRemovableRoot(strPath)) {
        DWORD dwMore = SFGAO_HASSUBFOLDER | SFGAO_REMOVABLE;
        if (SUCCEEDED(pFolder->GetAttributesOf(1, &pidlChild, &dwMore)) && (dwMore & SFGAO_REMOVABLE) == 0)
            nChildren = (dwMore & SFGAO_HASSUBFOLDER) != 0 ? 1 : 0;
    }
    TVINSERTSTRUCTA insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM | TVIF_STATE;
    insert.item.pszText = const_cast<LPSTR>((LPCSTR)strText);
    insert.item.iImage = SystemIcon(pidlAbsolute, 0);
    insert.item.iSelectedImage = SystemIcon(pidlAbsolute, SHGFI_OPENICON);
    insert.item.cChildren = nChildren;
    insert.item.lParam = reinterpret_cast<LPARAM>(pRecord.get());
    // A folder without a file-system path, such as a virtual one, starts locked; one with a path
    // starts unchecked.
    insert.item.state = INDEXTOSTATEIMAGEMASK(strPath.IsEmpty() ? STATE_LOCKED : STATE_UNCHECKED);
    insert.item.stateMask = TVIS_STATEIMAGEMASK;
    HTREEITEM hNew = InsertItem(&insert);
    if (hNew == nullptr)
        return nullptr;
    // From here on the tree item owns the record, and OnDeleteItem frees it through lParam.
    // Keeping it in the unique_ptr would free it twice.
    pRecord.release();
    // A folder ticked before it was read passes its tick on to the children found now: a new child
    // starts unchecked, so the toggle checks it. TVI_ROOT is no real item and has no state to ask
    // for.
    if (hParent != TVI_ROOT && CFolderCheckRules::IsChecked(GetItemCheckState(hParent)))
        CheckItem(hNew, TOGGLE);
    return hNew;
}

void CShellFolderTree::AddFileEntry(HTREEITEM hParent, CShellFolderRecord* pRecord, IShellFolder* pFolder,
                                    LPCITEMIDLIST pidlChild, LPCITEMIDLIST pidlAbsolute, DWORD dwAttributes)
{
    // A file the shell cannot name by a whole path is never looked up: another file could match.
    CString strPath = CPidl::GetPath(pidlAbsolute);
    CString strName = strPath.IsEmpty() ? DisplayName(pFolder, pidlChild) : CString(::PathFindFileNameA(strPath));
    // The file starts with the tick its folder has at this moment; without a path it stays
    // unchecked.
    auto pEntry = std::make_unique<CShellFileEntry>(hParent, strName, strPath, GetItemCheckState(hParent));
    pEntry->m_dwAttributes = dwAttributes;
    pEntry->m_pidl.CopyFrom(pidlAbsolute);
    WIN32_FILE_ATTRIBUTE_DATA data;
    // The size comes in two 32-bit halves: a high part of 1 and a low part of 0 make 4294967296
    // bytes. The cast comes before the shift, which would otherwise be done in 32 bits. If the
    // lookup fails, the size stays 0.
    if (!strPath.IsEmpty() && ::GetFileAttributesExA(strPath, GetFileExInfoStandard, &data))
        pEntry->m_uSize = (ULONGLONG)data.nFileSizeHigh << 32 | data.nFileSizeLow;
    // The record takes the entry over and deletes it itself if it cannot store it, so releasing it
    // before the call leaks nothing.
    pRecord->AddFileEntry(pEntry.release());
}

// Reads one level of folders and, where wanted, files. Each FALSE return comes before the old file
// entries are removed and leaves m_bListed alone, so a failed reading loses no ticks and can be
// repeated.
BOOL CShellFolderTree::PopulateItem(HTREEITEM hItem)
{
    CWaitCursor wait;
    CQuietErrors quiet;
    IShellFolder* pDesktop = GetDesktopShellFolder();
    if (pDesktop == nullptr)
        return FALSE;
    BOOL bRoot = hItem == TVI_ROOT;
    CShellFolderRecord* pRecord = bRoot ? nullptr : GetRecord(hItem);
    LPCITEMIDLIST pidlFolder = bRoot ? m_pidlRoot.Get() : pRecord != nullptr ? pRecord->GetPidl() : nullptr;
    // No list means the desktop at the top level, but for an ordinary item it means there is
    // nothing to read.
    if (!bRoot && pidlFolder == nullptr)
        return FALSE;
    CReleasing<IShellFolder> folder;
    if (pidlFolder == nullptr ||
        FAILED(pDesktop->BindToObject(pidlFolder, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))) ||
        folder.Get() == nullptr) {
        if (!bRoot && pidlFolder != nullptr)
            return FALSE;
        // The top level falls back to the desktop.
        folder.Set(pDesktop);
        // The list must match the folder being enumerated: after the fallback, children are joined
        // to no prefix, since a desktop child's id is already absolute.
        pidlFolder = nullptr;
    }
    // Files are asked for only where they become entries: in a folder of the file system. A shell
    // folder without a path (the recycle bin, the Control Panel, the printers) is asked for its
    // folders alone: its other objects could never be backed up, and Wine's recycle bin, asked for
    // them while the trash cannot be read, frees a pointer it never set, which damages the heap
    // the tree's items live in (the tree then loops or crashes on its next redraw).
    BOOL bFiles = m_bShowFiles && pRecord != nullptr && !pRecord->GetPath().IsEmpty();
    // The top level has no record, so bFiles is false there and only folders are asked for,
    // whatever m_bShowFiles says.
    DWORD dwFlags = SHCONTF_FOLDERS | (bFiles ? SHCONTF_NONFOLDERS : 0) | (m_bShowHidden ? SHCONTF_INCLUDEHIDDEN : 0);
    CReleasing<IEnumIDList> objects;
    // The test is for S_OK and not for FAILED, because EnumObjects may return S_FALSE, a success
    // code, without giving an enumerator.
    if (folder->EnumObjects(nullptr, dwFlags, &objects) != S_OK || objects.Get() == nullptr)
        return FALSE;
    // Read again (the whole branch filled anew): each file keeps one entry.
    if (pRecord != nullptr)
        pRecord->RemoveFileEntries();
    SetProgress(0, 0);
    LPITEMIDLIST pidlNext = nullptr;
    ULONG nFetched = 0;
    while (objects->Next(1, &pidlNext, &nFetched) == S_OK && pidlNext != nullptr) {
        CPidl child;
        // Each id fetched belongs to the caller; the CPidl frees it at the end of the turn, also
        // when the object is skipped.
        child.Attach(pidlNext);
        CPidl absolute;
        // The enumerator gives ids relative to the folder, while paths, icons and records need the
        // list from the desktop down.
        absolute.Attach(CPidl::Combine(pidlFolder, child.Get()));
        if (!absolute.IsEmpty()) {
            DWORD dwAttributes = GetAttributes(folder.Get(), child.Get(), absolute.Get());
            if ((dwAttributes & SFGAO_FOLDER) != 0)
                InsertFolder(hItem, folder.Get(), child.Get(), absolute.Get(), dwAttributes);
            else if (bFiles)
                AddFileEntry(hItem, pRecord, folder.Get(), child.Get(), absolute.Get(), dwAttributes);
        }
        AddProgress(1);
    }
    TVSORTCB sort = {};
    sort.hParent = hItem;
    sort.lpfnCompare = CompareItems;
    // The comparison needs the folder whose children are sorted. SendMessage returns only after
    // the sort, so the borrowed pointer outlives its use.
    sort.lParam = reinterpret_cast<LPARAM>(folder.Get());
    SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
    // Set last, so that RefreshItem skips only folders that were read to the end.
    if (pRecord != nullptr)
        pRecord->m_bListed = TRUE;
    return TRUE;
}

int CALLBACK CShellFolderTree::CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    auto pFirst = reinterpret_cast<const CShellFolderRecord*>(lParam1);
    auto pSecond = reinterpret_cast<const CShellFolderRecord*>(lParam2);
    if (pFirst == nullptr || pSecond == nullptr)
        return 0;
    // The records hold absolute lists, so the last ids are compared, by the parent folder passed
    // as the sort parameter.
    return CompareShellIds(reinterpret_cast<IShellFolder*>(lParamSort), 0, CPidl::GetLastItem(pFirst->GetPidl()),
                           CPidl::GetLastItem(pSecond->GetPidl()));
}

BOOL CShellFolderTree::OnDeleteItem(NMHDR* pHeader, LRESULT* pResult)
{
    // Frees the record InsertFolder gave to the item; for an item without one, deleting null does
    // nothing. The base handler runs afterwards and must not follow lParam any more.
    delete reinterpret_cast<CShellFolderRecord*>(reinterpret_cast<NMTREEVIEWA*>(pHeader)->itemOld.lParam);
    return OnDeleteTreeItem(pHeader, pResult);
}

void CShellFolderTree::OnRButtonDown(UINT nFlags, POINT point)
{
    UINT nHit = 0;
    HTREEITEM hItem = HitTest(point, &nHit);
    // Only a click on an item's label opens the menu; elsewhere the base class handles the button.
    if (hItem == nullptr || (nHit & TVHT_ONITEMLABEL) == 0) {
        CItemsTreeWnd::OnRButtonDown(nFlags, point);
        return;
    }
    // GetSelectedPath below and the commands that use it read the caret item, so the clicked item
    // must be selected before the menu appears.
    SelectItem(hItem);
    CMenu menu;
    if (!menu.LoadMenu(IDR_SHELL_TREE_MENU))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    if (GetSelectedPath().IsEmpty())
        DisableAllMenuItems(pPopup->m_hMenu);
    // The click arrives in client coordinates, but TrackPopupMenu expects screen coordinates.
    ClientToScreen(&point);
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CShellFolderTree::OnProperties()
{
    // The path only decides whether the command applies; the properties are asked for by item id
    // list.
    if (!GetSelectedPath().IsEmpty())
        ShowShellProperties(m_hWnd, GetCaretPidl());
}

void CShellFolderTree::OnExplore()
{
    CString strPath = GetSelectedPath();
    if (!strPath.IsEmpty())
        ExploreFolder(m_hWnd, strPath, TRUE);
}

void CShellFolderTree::OnOpen()
{
    CString strPath = GetSelectedPath();
    if (!strPath.IsEmpty())
        ExploreFolder(m_hWnd, strPath, FALSE);
}

void CShellFolderTree::OnFolderList()
{
    CString strPath = GetSelectedPath();
    // The handler is optional: until the host sets one, the command does nothing.
    if (!strPath.IsEmpty() && m_folderListHandler)
        m_folderListHandler(strPath);
}

void CShellFolderTree::OnOpenSelection()
{
    // The selection list is a temporary working on this tree, and it lasts until Open returns.
    CShellSelectionList(this).Open();
}

void CShellFolderTree::OnSaveSelection()
{
    CShellSelectionList(this).SaveAs();
}
