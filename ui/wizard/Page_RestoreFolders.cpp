/*
 * Shows the backup's folders in a tree beside a list of rows with check boxes, and asks where they
 * are to be restored. Activation builds both controls while a word of the current job is unset.
 * Selecting a tree item fills the list, and ticks made in one control are carried to the other,
 * with the tree as the one the restore reads. The mode and folder live in the global settings:
 * activation loads them, leaving stores them. FreeTree undoes BuildTree, before a rebuild and when
 * the window is destroyed.
 */
#include "ui/wizard/Page_RestoreFolders.h"

#include "classlib/MemDC.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "foundation/Globals.h"
#include "foundation/ShellUtils.h"
#include "items/MyFilesItem.h"
#include "mfc/DataExchange.h"
#include "mfc/PaintDC.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/FileExistsDlg.h"
#include "ui/dialogs/PlaceholderList.h"
#include "ui/dialogs/StandardButtonLook.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/RestorePageOptions.h"
#include "ui/wizard/RestoreRoadButtons.h"
#include "ui/wizard/WizardPages.h"

BEGIN_MESSAGE_MAP(CPage_RestoreFolders, CGPageDlg)
    ON_BN_CLICKED(IDC_RFOLD_TO_ITEMS, OnToItems)
    ON_BN_CLICKED(IDC_RFOLD_TO_APPS, OnToApps)
    ON_BN_CLICKED(IDC_RFOLD_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_RFOLD_FILES_THERE, OnFilesThere)
    ON_BN_CLICKED(IDC_RFOLD_TIP, OnTip)
    ON_CBN_SELCHANGE(IDC_RFOLD_MODE, OnModeChanged)
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_RFOLD_TREE, OnTreeSelChanged)
    ON_NOTIFY(CHECK_CHANGE_NOTIFY, IDC_RFOLD_TREE, OnTreeCheck)
    ON_NOTIFY(CHECKLIST_CHANGE_NOTIFY, IDC_RFOLD_LIST, OnListCheck)
    ON_MESSAGE(WM_CHECKLIST_DBLCLK, OnListDoubleClick)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

const DWORD kListStyle = 0x5083040D;
const int kFolderBrowseImage = 26;
// The order is that of the combo's rows, and DDX_CBIndex uses the row number as m_nMode, so it
// must follow the mode values; a sorted combo would break the match.
const UINT kModeTexts[] = {IDS_RFOLD_MODE_ORIGINAL, IDS_RFOLD_MODE_BELOW, IDS_RFOLD_MODE_INTO};

}  // namespace

CPage_RestoreFolders::CPage_RestoreFolders() : CGPageDlg(IDD_PAGE_RESTORE_FOLDERS), m_nMode(modeOriginal)
{
}

CPage_RestoreFolders::~CPage_RestoreFolders() = default;

void CPage_RestoreFolders::DoDataExchange(CDataExchange* pDX)
{
    CGPageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RFOLD_TIP, m_tip);
    DDX_Control(pDX, IDC_RFOLD_BROWSE, m_browse);
    DDX_Control(pDX, IDC_RFOLD_FILES_THERE, m_filesThere);
    DDX_CBIndex(pDX, IDC_RFOLD_MODE, m_nMode);
    DDX_Text(pDX, IDC_RFOLD_FOLDER, m_strFolder);
}

BOOL CPage_RestoreFolders::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    EnableEraseBackground(FALSE);
    for (UINT nText : kModeTexts)
        SendDlgItemMessage(IDC_RFOLD_MODE, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)LoadText(nText));
    // A row can be selected only once the texts are in the combo, so the transfer comes after the
    // loop.
    UpdateData(FALSE);
    m_header.Load(IDB_RESTORE_FOLDERS_HEADER);
    CreateRoadButton(m_toItems, this, IDC_RFOLD_TO_ITEMS, kToRestoreItemsRect, IDB_TO_RESTORE_ITEMS);
    CreateRoadButton(m_toApps, this, IDC_RFOLD_TO_APPS, kToRestoreAppsRect, IDB_TO_PROGRAMS);
    m_tip.SetFaceColor(kPageBackground);
    m_tip.SetFaceColorHot(kPageBackground);
    m_tip.SetImage((HICON)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_PANEL_BUTTON), IMAGE_ICON, 16, 16, 0));
    ApplyStandardButtonLook(m_browse);
    ApplyStandardButtonLook(m_filesThere);
    // The button destroys the list it holds: it shows a copy of the shared images.
    CStandardButtons::ShowItemImage(m_browse, kFolderBrowseImage);
    // The placeholders are anchored like the controls made over them, so BuildTree can take their
    // place on a page already resized. If the page grows by 100 pixels each way, the tree gets 100
    // taller, and the list 100 taller and 100 wider.
    AddAnchor(IDC_RFOLD_TREE_PLACE, CResizableLayout::kTopLeft, CResizableLayout::kBottomLeft);
    AddAnchor(IDC_RFOLD_LIST_PLACE, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    for (UINT nID : {IDC_RFOLD_MODE_LABEL, IDC_RFOLD_FOLDER_LABEL, IDC_RFOLD_FOLDER, IDC_RFOLD_BROWSE, IDC_RFOLD_FILES_THERE, IDC_RFOLD_MODE,
                     IDC_RFOLD_TIP})
        AddAnchor(nID, CResizableLayout::kBottomLeft);
    ApplyRestorePageOptions(*this, IDC_RFOLD_TIP);
    return TRUE;
}

// Can be called with nothing built: missing controls are skipped. The My Files item is told first,
// so that it does not keep a pointer to a tree about to go.
void CPage_RestoreFolders::FreeTree()
{
    if (CMyFilesItem* pMyFiles = dynamic_cast<CMyFilesItem*>(GetBackupManager().GetItem(CBackupManger::slotMyFiles)))
        pMyFiles->SetTreeWnd(nullptr);
    // The list goes before the tree, since it was given a pointer to that tree as its owner.
    for (CWnd* pWnd : {static_cast<CWnd*>(m_pList.get()), static_cast<CWnd*>(m_pTree.get())}) {
        if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) {
            // The anchor is keyed by the window handle, so it is removed while the handle is still
            // valid.
            RemoveAnchor(pWnd->m_hWnd);
            pWnd->DestroyWindow();
        }
    }
    m_pList.reset();
    m_pTree.reset();
}

void CPage_RestoreFolders::BuildTree()
{
    FreeTree();
    m_pTree.reset(new CFolderTree);
    // The My Files item owns the folder records it puts into the tree.
    m_pTree->SetRecordsOwned(FALSE);
    // On failure both pointers stay null, which is why the handlers test them before use.
    if (!m_pTree->Create(kRestoreTreeStyle, PlaceholderRect(this, IDC_RFOLD_TREE_PLACE), this, IDC_RFOLD_TREE)) {
        CPromptLayer::MessageBox("Failed to create Tree Control view\n", nullptr, MB_OK, m_hWnd);
        m_pTree.reset();
        return;
    }
    m_pTree->Intilize();
    AddAnchor(m_pTree->m_hWnd, CResizableLayout::kTopLeft, CResizableLayout::kBottomLeft);
    m_pList.reset(new CShellFileList);
    if (m_pList->Create(this, PlaceholderRect(this, IDC_RFOLD_LIST_PLACE), kListStyle, IDC_RFOLD_LIST)) {
        // Boxes on the rows: single files can be left out of the restore.
        m_pList->SetStateImages(1);
        m_pList->SetOwnerTree(m_pTree.get());
        m_pList->InsertColumn(LoadText(IDS_RFOLD_NAME_COLUMN), 220);
        m_pList->InsertColumn(LoadText(IDS_RFOLD_SIZE_COLUMN), 100);
        m_pList->InsertColumn("", 100);
        AddAnchor(m_pList->m_hWnd, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    } else {
        // The tree stays usable without the list.
        m_pList.reset();
    }
    // The root goes in last, so a selection notice raised while the tree fills finds the list
    // ready.
    GetBackupManager().InsertMyFilesTreeRoot(m_pTree.get());
}

void CPage_RestoreFolders::OnSetActive()
{
    CWaitCursor wait;
    SetRestoreSelectionTargets(this);
    // Paints the main window and its children at once, because building the tree below can hold up
    // the message loop.
    if (CWnd* pMain = AfxGetMainWnd())
        ::RedrawWindow(pMain->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CCurrentJob& job = GetCurrentJob();
    if (!job.GetSelectionWord(CCurrentJob::wordRestoreFoldersBuilt)) {
        BuildTree();
        job.SetSelectionWord(CCurrentJob::wordRestoreFoldersBuilt, TRUE);
    }
    const CSettings& settings = GetGlobals().m_settings;
    // A stored mode outside modeOriginal to modeInto, such as -1 from a combo with no selection,
    // falls back to modeOriginal.
    m_nMode = settings.m_nResLocationType >= modeOriginal && settings.m_nResLocationType <= modeInto
                  ? settings.m_nResLocationType : modeOriginal;
    m_strFolder = settings.m_strResLocation;
    UpdateData(FALSE);
    // Comes after the transfer to the controls, because it reads them back first.
    ShowFolderControls();
}

BOOL CPage_RestoreFolders::OnKillActive()
{
    UpdateData(TRUE);
    m_strFolder.Trim();
    CSettings& settings = GetGlobals().m_settings;
    // Both values are stored before the check, so a refused leave keeps them as well. The folder
    // is already trimmed: one of three spaces is stored as empty and is refused below in any mode
    // but modeOriginal.
    settings.m_nResLocationType = m_nMode;
    settings.m_strResLocation = m_strFolder;
    // Another folder with none named would write the files to wherever the program runs, or
    // nowhere at all.
    if (m_nMode != modeOriginal && m_strFolder.IsEmpty()) {
        CPromptLayer::MessageBox(LoadText(IDS_RESTORE_FOLDER_MISSING), nullptr, MB_OK, m_hWnd);
        // The page stays, so the targets set on activation are set again.
        SetRestoreSelectionTargets(this);
        return FALSE;
    }
    return TRUE;
}

void CPage_RestoreFolders::ShowFolderControls()
{
    // When the combo reports a change, m_nMode still holds the earlier row until the controls are
    // read.
    UpdateData(TRUE);
    int nShow = m_nMode != modeOriginal ? SW_SHOW : SW_HIDE;
    // The combo keeps its own label: only what names the other folder goes.
    for (UINT nID : {IDC_RFOLD_FOLDER_LABEL, IDC_RFOLD_FOLDER, IDC_RFOLD_BROWSE})
        GetDlgItem((int)nID)->ShowWindow(nShow);
}

void CPage_RestoreFolders::OnModeChanged()
{
    ShowFolderControls();
}

void CPage_RestoreFolders::OnBrowse()
{
    // An empty result leaves the edit alone. A chosen folder goes only to the edit here;
    // m_strFolder takes it at the next UpdateData(TRUE), at the latest in OnKillActive.
    CString strFolder = BrowseForFolder("");
    if (!strFolder.IsEmpty())
        SetDlgItemText(IDC_RFOLD_FOLDER, strFolder);
}

void CPage_RestoreFolders::OnFilesThere()
{
    CFileExistsDlg dialog(AfxGetMainWnd());
    dialog.DoModal();
}

void CPage_RestoreFolders::OnTip()
{
    if (!GetRestorePageOptions().bHelp)
        return;
    ShowHelpTip(this, IDC_RFOLD_TIP, "re_data_folders");
}

void CPage_RestoreFolders::OnToItems()
{
    PostShowPage(this, IDD_PAGE_RESTORE_ITEMS);
}

void CPage_RestoreFolders::OnToApps()
{
    PostShowPage(this, IDD_PAGE_RESTORE_APPS);
}

void CPage_RestoreFolders::OnTreeSelChanged(NMHDR* pHeader, LRESULT* pResult)
{
    if (m_pList)
        m_pList->FillFromTreeItem(reinterpret_cast<NMTREEVIEWA*>(pHeader)->itemNew.hItem);
    *pResult = 0;
}

void CPage_RestoreFolders::OnTreeCheck(NMHDR*, LRESULT* pResult)
{
    // The tick goes down to the folders and files below the ticked one.
    if (m_pTree) {
        // The order matters: the tick is spread downwards, the states are settled, and only then
        // is the list refilled, so its rows show the final ticks.
        m_pTree->PropagateToChildren(m_pTree->GetSelectedItem());
        m_pTree->SettleStates();
    }
    if (m_pList)
        m_pList->RefillFromTree();
    *pResult = 0;
}

void CPage_RestoreFolders::OnListCheck(NMHDR*, LRESULT* pResult)
{
    // The list's tick goes into the tree, whose ticks the restore reads.
    if (m_pList)
        m_pList->ApplyRowCheck(-1);
    // Settled after the list's ticks have reached the tree, or the states would be worked out from
    // the old ones. The list needs no refill, being the source.
    if (m_pTree)
        m_pTree->SettleStates();
    *pResult = 0;
}

LRESULT CPage_RestoreFolders::OnListDoubleClick(WPARAM, LPARAM lParam)
{
    if (!m_pList || !m_pTree)
        return 0;
    // lParam is the row number. Rows that are not folders, or have no tree item, are ignored; for
    // a folder, selecting its tree item raises the notice that makes OnTreeSelChanged show its
    // contents.
    const CShellRowEntry* pEntry = m_pList->GetRowEntry((int)lParam);
    if (pEntry != nullptr && pEntry->nKind == CShellRowEntry::kindFolder && pEntry->hItem != nullptr)
        m_pTree->SelectItem(pEntry->hItem);
    return 0;
}

void CPage_RestoreFolders::OnDestroy()
{
    // WM_DESTROY arrives while the child windows still exist, so their anchors and handles can be
    // released in order before the base class finishes.
    FreeTree();
    CGPageDlg::OnDestroy();
}

BOOL CPage_RestoreFolders::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased without drawing: OnPaint fills the whole client area
    // itself, and erasing first would flicker.
    return TRUE;
}

void CPage_RestoreFolders::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    // Declared after paint, so it is destroyed before the device context it was made from.
    CMemDC dc(&paint, client);
    dc.FillSolidRect(client, kPageBackground);
    m_header.Draw(&dc, client.right);
}
