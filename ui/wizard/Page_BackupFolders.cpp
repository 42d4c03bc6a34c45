/*
 * Shows the shell's folders as a tree with check boxes beside a list of the selected folder, and
 * restarts the My Files item's size thread when ticks or folder lists change. The job's
 * wordFoldersLoaded flag decides whether activation builds both controls or keeps the ones that
 * exist. Selection in the tree drives the list, through OnTreeSelChanged and ShowFolder. The
 * commands of the row menu take their row from the list's selection when they run. The item is
 * lent the tree's window, so its thread is stopped and the handle withdrawn before the controls
 * are destroyed.
 */
#include "ui/wizard/Page_BackupFolders.h"

#include "classlib/MemDC.h"
#include "controls/Pidl.h"
#include "controls/ShellFileEntry.h"
#include "controls/ShellFileList2.h"
#include "controls/ShellFolderRecord.h"
#include "controls/ShellFolderTree.h"
#include "controls/ShellRowEntry.h"
#include "foundation/Wildcard.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/WildCardFolder.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "foundation/ShellUtils.h"
#include "items/MyFilesItem.h"
#include "mfc/Menu.h"
#include "mfc/PaintDC.h"
#include "mfc/SystemActions.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/FolderListDlg.h"
#include "ui/wizard/WizardPages.h"

namespace {

const DWORD kFolderTreeStyle = 0x50800027;
const DWORD kFileListStyle = 0x5083040D;
// Both command ranges include their last id, hence the minus one. An id's distance from the first
// id of its range is the index that AddFileType gets.
const UINT kIncludeLast = ID_MYFILES_INCLUDE_FIRST + MYFILES_MENU_FOLDERS_MAX - 1;
const UINT kExcludeLast = ID_MYFILES_EXCLUDE_FIRST + MYFILES_MENU_FOLDERS_MAX - 1;
// The places of menu 354's first sub-menu that depend on the row.
const UINT kOpenFilePosition = 3;

// Turns a placeholder control's screen rectangle into page client coordinates, which a child
// window's creation needs.
CRect FolderPagePlace(CWnd* pPage, UINT nID)
{
    CRect rect;
    if (CWnd* pControl = pPage->GetDlgItem(nID)) {
        pControl->GetWindowRect(rect);
        pPage->ScreenToClient(rect);
    }
    return rect;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPage_BackupFolders, CGPageDlg)
    ON_BN_CLICKED(IDC_PAGE_TO_DATA, OnToData)
    ON_BN_CLICKED(IDC_PAGE_TO_APPS, OnToApplications)
    ON_BN_CLICKED(IDC_MYFILES_SELECT, OnSelectAll)
    ON_BN_CLICKED(IDC_MYFILES_UNSELECT, OnUnselectAll)
    ON_BN_CLICKED(IDC_MYFILES_FOLDER_LISTS, OnFolderLists)
    ON_BN_CLICKED(IDC_MYFILES_HELP, OnHelp)
    ON_NOTIFY(CHECK_CHANGE_NOTIFY, IDC_MYFILES_TREE, OnTreeCheckChanged)
    ON_NOTIFY(CHECKLIST_CHANGE_NOTIFY, IDC_MYFILES_LIST, OnListCheckChanged)
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_MYFILES_TREE, OnTreeSelChanged)
    ON_MESSAGE(WM_CHECKLIST_DBLCLK, OnRowDoubleClick)
    ON_MESSAGE(WM_CHECKLIST_RCLICK, OnRowRightClick)
    ON_COMMAND_RANGE(ID_MYFILES_INCLUDE_FIRST, kIncludeLast, OnAddIncludeType)
    ON_COMMAND_RANGE(ID_MYFILES_EXCLUDE_FIRST, kExcludeLast, OnAddExcludeType)
    ON_COMMAND(ID_MYFILES_OPEN_FILE, OnOpenFile)
    ON_COMMAND(ID_MYFILES_EXPLORE, OnExplore)
    ON_COMMAND(ID_MYFILES_OPEN_FOLDER, OnOpenFolder)
    ON_COMMAND(ID_MYFILES_PROPERTIES, OnProperties)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPage_BackupFolders::CPage_BackupFolders() : CGPageDlg(IDD_PAGE_BACKUP_FOLDERS)
{
}

// Defined here because the header only declares the tree and list classes; unique_ptr needs the
// complete types to delete them.
CPage_BackupFolders::~CPage_BackupFolders() = default;

BOOL CPage_BackupFolders::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    // OnPaint draws the whole client area through a memory DC, so erasing first would only add
    // flicker.
    EnableEraseBackground(FALSE);
    m_header.Load(IDB_FOLDERS_HEADER);
    m_buttons.Attach(this, {IDC_MYFILES_SELECT, IDC_MYFILES_UNSELECT, IDC_MYFILES_FOLDER_LISTS});
    if (m_help.SubclassDlgItem(IDC_MYFILES_HELP, this))
        SetupImageButton(&m_help, kPageBackground);
    if (!CreateJumpButton(m_toData, this, IDC_PAGE_TO_DATA, CRect(11, 6, 89, 23), IDB_TO_DATA) ||
        !CreateJumpButton(m_toApplications, this, IDC_PAGE_TO_APPS, CRect(213, 6, 308, 23), IDB_TO_PROGRAMS))
        LogPrintf("Fail to create Libraya fils playlist button");
    for (UINT nID : {IDC_MYFILES_SELECT, IDC_MYFILES_UNSELECT})
        AddAnchor(nID, CSize(0, 100));
    // The sizes are percentages of the page for the top left and bottom right corners:
    // (0,0)-(0,100) grows in height, (0,0)-(100,100) both ways. The frames must follow a resize
    // too, as a later rebuild takes the places of the tree and the list from them.
    AddAnchor(IDC_MYFILES_TREE_PLACE, CSize(0, 0), CSize(0, 100));
    AddAnchor(IDC_MYFILES_LIST_PLACE, CSize(0, 0), CSize(100, 100));
    AddAnchor(IDC_MYFILES_FOLDER_LISTS, CSize(100, 100));
    AddAnchor(IDC_MYFILES_HELP, CSize(100, 0));
    return TRUE;
}

void CPage_BackupFolders::OnSetActive()
{
    SetDataPageTargets(this);
    CCurrentJob& job = GetCurrentJob();
    if (job.GetSelectionWord(CCurrentJob::wordFoldersLoaded))
        return;
    BuildTreeAndList();
    // Set whatever BuildTreeAndList achieved, so a control that could not be made is not tried
    // again while the flag stays set.
    job.SetSelectionWord(CCurrentJob::wordFoldersLoaded, TRUE);
    ResumeScan();
}

// The size thread is not stopped here and may go on after the page is left; the backup progress
// page stops it before a run.
BOOL CPage_BackupFolders::OnKillActive()
{
    return TRUE;
}

// The cast gives NULL when the slot holds no item or one of another class, so callers test the
// result.
CMyFilesItem* CPage_BackupFolders::GetMyFilesItem()
{
    return dynamic_cast<CMyFilesItem*>(GetBackupManager().GetItem(CBackupManger::slotMyFiles));
}

void CPage_BackupFolders::ResumeScan()
{
    if (CMyFilesItem* pItem = GetMyFilesItem())
        pItem->StartSizeThread();
}

void CPage_BackupFolders::BuildTreeAndList()
{
    // A rebuild starts from nothing: the old windows use the same control ids, and the size thread
    // may still be using the old tree.
    DestroyTreeAndList();
    if (!CreateTree()) {
        LogPrintf("Failed to create Tree Control view\n");
        m_pTree.reset();
    }
    // The list comes after the tree because CreateList hands it the tree pointer, which is NULL
    // here when the tree failed. Either control may be missing afterwards, so the handlers test
    // both pointers.
    if (!CreateList())
        m_pList.reset();
    CMyFilesItem* pItem = GetMyFilesItem();
    if (pItem != nullptr && m_pTree != nullptr) {
        pItem->SetTreeWnd(m_pTree->m_hWnd);
        pItem->LoadShellSelection();
    }
    // Comes last, so that the list already exists when the selection's notification reaches
    // ShowFolder.
    SelectMyComputer();
}

BOOL CPage_BackupFolders::CreateTree()
{
    m_pTree = std::make_unique<CShellFolderTree>();
    if (!m_pTree->Create(kFolderTreeStyle, FolderPagePlace(this, IDC_MYFILES_TREE_PLACE), this, IDC_MYFILES_TREE) ||
        !m_pTree->Intilize())
        return FALSE;
    m_pTree->SetSystemImageList();
    m_pTree->Fill(nullptr, TRUE, GetGlobals().m_settings.m_nShowHiddenFolders != 0);
    // The tree's own folder-list command, as the page's button: the scan goes on after OK.
    CFolderListDlg::AttachTo(*m_pTree, [] { ResumeScan(); });
    // Anchored by window handle, so DestroyTreeAndList has to remove this anchor before the handle
    // dies.
    AddAnchor(m_pTree->m_hWnd, CSize(0, 0), CSize(0, 100));
    return TRUE;
}

BOOL CPage_BackupFolders::CreateList()
{
    m_pList = std::make_unique<CShellFileList2>();
    if (!m_pList->Create(this, FolderPagePlace(this, IDC_MYFILES_LIST_PLACE), kFileListStyle, IDC_MYFILES_LIST))
        return FALSE;
    m_pList->SetStateImages(1);
    m_pList->SetOwnerTree(m_pTree.get());
    CString strName, strSize;
    strName.LoadString(IDS_MYFILES_COLUMN_NAME);
    strSize.LoadString(IDS_MYFILES_COLUMN_SIZE);
    m_pList->InsertColumn(strName, 220);
    m_pList->InsertColumn(strSize, 100);
    m_pList->InsertColumn("", 100);
    AddAnchor(m_pList->m_hWnd, CSize(0, 0), CSize(100, 100));
    return TRUE;
}

void CPage_BackupFolders::DestroyTreeAndList()
{
    // The size worker reads the tree: it stops before the tree goes.
    CMyFilesItem* pItem = GetMyFilesItem();
    if (pItem != nullptr && m_pTree != nullptr) {
        pItem->StopSizeThread();
        pItem->SetTreeWnd(nullptr);
    }
    // The list goes first because it was given a pointer to the tree. Both tests are needed: a
    // control may never have been made, or its object may exist without a window.
    for (CWnd* pWnd : {static_cast<CWnd*>(m_pList.get()), static_cast<CWnd*>(m_pTree.get())}) {
        if (pWnd != nullptr && pWnd->m_hWnd != nullptr) {
            RemoveAnchor(pWnd->m_hWnd);
            pWnd->DestroyWindow();
        }
    }
    m_pList.reset();
    m_pTree.reset();
}

void CPage_BackupFolders::SelectMyComputer()
{
    if (m_pTree == nullptr)
        return;
    LPITEMIDLIST pidlDrives = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &pidlDrives)))
        return;
    CPidl drives;
    // The shell allocates the id list and leaves freeing it to the caller, so it goes into a CPidl
    // at once.
    drives.Attach(pidlDrives);
    HTREEITEM hComputer = m_pTree->FindItemByPidl(drives.Get(), TRUE);
    if (hComputer != nullptr)
        m_pTree->SelectItem(hComputer);
}

void CPage_BackupFolders::ShowFolder(HTREEITEM hItem)
{
    if (m_pTree == nullptr || hItem == nullptr)
        return;
    CShellFolderRecord* pRecord = m_pTree->GetRecord(hItem);
    if (pRecord == nullptr)
        return;
    // A folder is read here only when it has no children in the tree and was never listed. One
    // that was listed and proved empty is not read again at each visit.
    if (m_pTree->GetChildItem(hItem) == nullptr && !pRecord->m_bListed)
        m_pTree->RefreshItem(hItem);
    if (m_pList != nullptr)
        m_pList->FillFromTreeItem(hItem);
}

void CPage_BackupFolders::OnToData()
{
    PostShowPage(this, IDD_PAGE_PROGRAMS);
}

void CPage_BackupFolders::OnToApplications()
{
    PostShowPage(this, IDD_PAGE_BACKUP_APPS);
}

void CPage_BackupFolders::OnSelectAll()
{
    // State 0 picks the rows to tick, and OnUnselectAll passes 1 for the opposite. A result of
    // zero leaves the running total alone.
    if (m_pList != nullptr && m_pList->SelectByState(0) > 0)
        ResumeScan();
}

void CPage_BackupFolders::OnUnselectAll()
{
    if (m_pList != nullptr && m_pList->SelectByState(1) > 0)
        ResumeScan();
}

void CPage_BackupFolders::OnFolderLists()
{
    CFolderListDlg dialog(this);
    if (m_pTree != nullptr)
        dialog.m_strOffered = m_pTree->GetSelectedPath();
    // Cancel leaves the size thread as it is; OK may have changed the folder lists, so the total
    // has to start again.
    if (dialog.DoModal() == IDOK)
        ResumeScan();
}

void CPage_BackupFolders::OnHelp()
{
    ShowHelpTip(this, IDC_MYFILES_HELP, "data_folders");
}

void CPage_BackupFolders::OnTreeCheckChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_pTree == nullptr)
        return;
    // The notification's data is not read. The list shows the folder of the selected item, which
    // need not be the one whose box was clicked, so it is filled again after the ticks are
    // collected.
    HTREEITEM hCaret = m_pTree->GetSelectedItem();
    m_pTree->CollectChecked(hCaret);
    if (hCaret != nullptr && m_pTree->GetRecord(hCaret) != nullptr && m_pList != nullptr)
        m_pList->FillFromTreeItem(hCaret);
    ResumeScan();
}

void CPage_BackupFolders::OnListCheckChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_pList == nullptr)
        return;
    m_pList->ApplyRowCheck(-1);
    ResumeScan();
}

void CPage_BackupFolders::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The new item is NULL when the selection is cleared; ShowFolder returns at once then and the
    // list keeps its rows.
    ShowFolder(reinterpret_cast<NMTREEVIEWA*>(pNMHDR)->itemNew.hItem);
}

// Here lParam is a row index, while OnRowRightClick gets a pointer to the row's record. File rows
// are ignored.
LRESULT CPage_BackupFolders::OnRowDoubleClick(WPARAM, LPARAM lParam)
{
    const CShellRowEntry* pEntry = m_pList != nullptr ? m_pList->GetRowEntry((int)lParam) : nullptr;
    if (pEntry != nullptr && pEntry->nKind == CShellRowEntry::kindFolder && m_pTree != nullptr) {
        m_pTree->SelectItem(pEntry->hItem);
        m_pTree->EnsureVisible(pEntry->hItem);
    }
    return 0;
}

LRESULT CPage_BackupFolders::OnRowRightClick(WPARAM, LPARAM lParam)
{
    auto pRecord = reinterpret_cast<const CCheckListItem*>(lParam);
    // A row without user data has no shell entry behind it, so it gets no menu.
    if (pRecord == nullptr || pRecord->m_dwUser == 0)
        return 0;
    BOOL bFile = reinterpret_cast<const CShellRowEntry*>(pRecord->m_dwUser)->nKind == CShellRowEntry::kindFile;
    CMenu menu;
    if (!menu.LoadMenu(IDR_MYFILES_MENU))
        return 0;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return 0;
    if (!bFile)
        pPopup->EnableMenuItem(kOpenFilePosition, MF_BYPOSITION | MF_GRAYED);
    if (GetCurrentJob().m_mapWildCardFolders.GetCount() > 0) {
        int nFilled = 0;
        // The sub-menus are found by scanning, not by fixed places: the first one met becomes the
        // include list, the second the exclude list, and the scan ends there. Both are greyed for
        // a folder row, which has no file type to add.
        for (int nPosition = 0; nPosition < (int)pPopup->GetMenuItemCount() && nFilled < 2; ++nPosition) {
            HMENU hSubMenu = ::GetSubMenu(pPopup->m_hMenu, nPosition);
            if (hSubMenu == nullptr)
                continue;
            FillFolderMenu(hSubMenu, nFilled == 0 ? ID_MYFILES_INCLUDE_FIRST : ID_MYFILES_EXCLUDE_FIRST, bFile);
            if (!bFile)
                pPopup->EnableMenuItem(nPosition, MF_BYPOSITION | MF_GRAYED);
            ++nFilled;
        }
    }
    POINT pt;
    ::GetCursorPos(&pt);
    // The choice comes back to this page as a command with only its id, so the handlers look the
    // row up again through GetSelectedRow.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
    return 0;
}

void CPage_BackupFolders::FillFolderMenu(HMENU hMenu, UINT nFirstID, BOOL bEnable)
{
    // Deleting position 0 moves the rest up, so the loop empties the menu without skipping
    // entries.
    while (::GetMenuItemCount(hMenu) > 0)
        ::DeleteMenu(hMenu, 0, MF_BYPOSITION);
    CString strFolder;
    // Ends at the id range's limit or past the last folder. The third folder gets nFirstID + 2,
    // and the command handler subtracts the same base to get index 2 back.
    for (int i = 0; i < MYFILES_MENU_FOLDERS_MAX && GetFolderListEntry(i, &strFolder) != nullptr; ++i)
        ::AppendMenuA(hMenu, MF_STRING | (bEnable ? 0 : MF_GRAYED), nFirstID + i, strFolder);
}

// Counts through the map in its own iteration order, so an index stays valid only while the map is
// unchanged between filling the menu and handling the command. A negative or too large index walks
// to the end and gives NULL.
CWildCardFolder* CPage_BackupFolders::GetFolderListEntry(int nIndex, CString* pFolder)
{
    CMapStringToOb& folders = GetCurrentJob().m_mapWildCardFolders;
    POSITION pos = folders.GetStartPosition();
    for (int i = 0; pos != nullptr; ++i) {
        CString strKey;
        CObject* pValue = nullptr;
        folders.GetNextAssoc(pos, strKey, pValue);
        if (i == nIndex) {
            if (pFolder != nullptr)
                *pFolder = strKey;
            return static_cast<CWildCardFolder*>(pValue);
        }
    }
    return nullptr;
}

const CShellRowEntry* CPage_BackupFolders::GetSelectedRow() const
{
    if (m_pList == nullptr)
        return nullptr;
    int nRow = m_pList->GetFirstSelected();
    return nRow >= 0 ? m_pList->GetRowEntry(nRow) : nullptr;
}

CString CPage_BackupFolders::GetSelectedRowFolder() const
{
    const CShellRowEntry* pEntry = GetSelectedRow();
    if (pEntry == nullptr)
        return CString();
    CString strPath = CPidl::GetPath(pEntry->pidl.Get());
    if (pEntry->nKind == CShellRowEntry::kindFile) {
        // For "C:\Docs\a.txt" the last backslash is at 7 and the result is "C:\Docs"; for
        // "C:\a.txt" it is at 2 and the result is "C:\". Without a backslash the result is empty,
        // and the callers then do nothing.
        int nSlash = strPath.ReverseFind('\\');
        // A file at a drive's root keeps the root's backslash.
        strPath = nSlash == 2 ? strPath.Left(3) : strPath.Left(nSlash > 0 ? nSlash : 0);
    }
    return strPath;
}

void CPage_BackupFolders::AddFileType(int nEntry, BOOL bExclude)
{
    CWildCardFolder* pFolder = GetFolderListEntry(nEntry);
    const CShellRowEntry* pEntry = GetSelectedRow();
    if (pFolder == nullptr || pEntry == nullptr || pEntry->nKind != CShellRowEntry::kindFile || pEntry->pFile == nullptr)
        return;
    // A reference into the job's own folder entry, so the pattern is added to the job directly,
    // with no later copying back.
    CString& strList = bExclude ? pFolder->m_strFilter2 : pFolder->m_strFilter;
    if (AddPatternToList(strList, FileTypePattern(pEntry->pFile->m_strPath)))
        ResumeScan();
}

void CPage_BackupFolders::OnAddIncludeType(UINT nID)
{
    AddFileType((int)(nID - ID_MYFILES_INCLUDE_FIRST), FALSE);
}

void CPage_BackupFolders::OnAddExcludeType(UINT nID)
{
    AddFileType((int)(nID - ID_MYFILES_EXCLUDE_FIRST), TRUE);
}

void CPage_BackupFolders::OnOpenFile()
{
    const CShellRowEntry* pEntry = GetSelectedRow();
    if (pEntry == nullptr || pEntry->nKind != CShellRowEntry::kindFile || pEntry->pFile == nullptr ||
        pEntry->pFile->m_strPath.IsEmpty())
        return;
    CSystemActions::Current().ShellExecute(m_hWnd, nullptr, "\"" + pEntry->pFile->m_strPath + "\"", nullptr, nullptr,
                                           SW_SHOWNORMAL);
}

void CPage_BackupFolders::OnExplore()
{
    CString strFolder = GetSelectedRowFolder();
    if (!strFolder.IsEmpty())
        ExploreFolder(m_hWnd, strFolder, TRUE);
}

void CPage_BackupFolders::OnOpenFolder()
{
    CString strFolder = GetSelectedRowFolder();
    if (!strFolder.IsEmpty())
        ExploreFolder(m_hWnd, strFolder, FALSE);
}

void CPage_BackupFolders::OnProperties()
{
    const CShellRowEntry* pEntry = GetSelectedRow();
    // Works from the id list, not from pFile, so folder rows have properties as well as file rows.
    if (pEntry != nullptr && !pEntry->pidl.IsEmpty())
        ShowShellProperties(m_hWnd, pEntry->pidl.Get());
}

BOOL CPage_BackupFolders::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CPage_BackupFolders::OnPaint()
{
    CPaintDC paint(this);
    // Declared after the paint DC, so it is destroyed first, while the DC it was built on still
    // exists.
    CMemDC dc(&paint);
    CRect client;
    GetClientRect(client);
    m_header.Paint(&dc, client);
}

void CPage_BackupFolders::OnDestroy()
{
    // Runs before the base class handles the message, so the size thread has stopped and let go of
    // the tree while the page can still take its children down in order.
    DestroyTreeAndList();
    m_header.Free();
    CGPageDlg::OnDestroy();
}
