/*
 * Shows the tree of backup items beside a nested host whose pages are made on demand. The first
 * activation after the job's selection was reset rebuilds both: the old host is destroyed, the
 * engine fills the tree, and each ticked item gets its page and its summary entry. Selecting an
 * item then leads to ShowItemPage, and ticking one leads to UpdateCategory and CountChecked. The
 * slot vectors tie the two halves together, as they hold page numbers of the current host and lose
 * their meaning when it is destroyed.
 */
#include "ui/wizard/Page_Programs.h"

#include "classlib/MemDC.h"
#include "engine/BackupManger.h"
#include "engine/CategoryRecord.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "engine/SelectionCategories.h"
#include "foundation/BitmapDrawing.h"
#include "foundation/RunLog.h"
#include "mfc/Exception.h"
#include "mfc/PaintDC.h"
#include "mfc/WaitCursor.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/ItemPageTable.h"
#include "ui/wizard/WizardPages.h"

namespace {

// A switch to a page of the main container, asked for while the tree's entries pass the factory.
const UINT WM_PROGRAMS_SWITCH = WM_APP + 0x20;
const DWORD kTreeStyle = 0x50800027;
const int kHeaderSliceLeft = 500;
const int kHeaderSliceWidth = 100;
const int kHeaderHeight = 31;

}  // namespace

BEGIN_MESSAGE_MAP(CPage_Programs, CGPageDlg)
    ON_NOTIFY(TVN_SELCHANGED, IDC_PROGRAMS_TREE, OnSelChanged)
    ON_NOTIFY(CHECK_CHANGE_NOTIFY, IDC_PROGRAMS_TREE, OnCheckChanged)
    ON_BN_CLICKED(IDC_PROGRAMS_TO_FOLDERS, OnToFolders)
    ON_BN_CLICKED(IDC_PROGRAMS_TO_APPS, OnToApplications)
    ON_MESSAGE(WM_PROGRAMS_SWITCH, OnSwitchPage)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPage_Programs::CPage_Programs()
    : CGPageDlg(IDD_PAGE_PROGRAMS), m_pageSlots(kBackupItemPageCount, -1), m_nChecked(0), m_hHeader(nullptr),
      m_bInitialised(FALSE)
{
}

CPage_Programs::~CPage_Programs()
{
    // Covers an object whose window was not destroyed through OnDestroy; after OnDestroy the
    // handle is null and this does nothing.
    FreeHeader();
}

BOOL CPage_Programs::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    EnableEraseBackground(FALSE);
    // Releases a bitmap left from an earlier creation of the window before its handle is
    // overwritten.
    FreeHeader();
    m_hHeader = (HBITMAP)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_PROGRAMS_HEADER), IMAGE_BITMAP, 0, 0,
                                      LR_CREATEDIBSECTION);

    CRect rcTree;
    GetDlgItem(IDC_PROGRAMS_TREE_FRAME)->GetWindowRect(rcTree);
    ScreenToClient(rcTree);
    if (m_tree.Create(kTreeStyle, rcTree, this, IDC_PROGRAMS_TREE))
        m_tree.Intilize();
    else
        AfxMessageBox("Failed to create Tree Control view\n");

    if (!CreateJumpButton(m_toFolders, this, IDC_PROGRAMS_TO_FOLDERS, CRect(112, 6, 195, 23), IDB_TO_MYFILES) ||
        !CreateJumpButton(m_toApplications, this, IDC_PROGRAMS_TO_APPS, CRect(213, 6, 308, 23), IDB_TO_PROGRAMS))
        LogPrintf("Fail to create Libraya fils playlist button");
    // The tree grows downwards with the page, the item pages' place both ways; the hint stays below.
    if (m_tree.GetSafeHwnd() != nullptr)
        AddAnchor(m_tree.m_hWnd, CResizableLayout::kTopLeft, CResizableLayout::kBottomLeft);
    AddAnchor(IDC_PROGRAMS_PAGE_FRAME, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    AddAnchor(IDC_PROGRAMS_HINT, CResizableLayout::kBottomLeft, CResizableLayout::kBottomRight);
    m_bInitialised = TRUE;
    return TRUE;
}

void CPage_Programs::OnSetActive()
{
    SetDataPageTargets(this);
    CWnd* pMain = AfxGetMainWnd();
    // RDW_UPDATENOW paints at once, because the loading below keeps this thread from handling
    // paint messages.
    if (pMain != nullptr)
        pMain->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);

    CCurrentJob& job = GetCurrentJob();
    // Loading is done once per selection. Later activations skip to the recount, so the ticks and
    // pages made so far survive moving back and forth in the wizard.
    if (!job.GetSelectionWord(CCurrentJob::wordDataLoaded)) {
        CWaitCursor wait;
        m_tree.DeleteAllItems();
        if (m_pages.GetSafeHwnd() != nullptr) {
            // The slots number pages of the host about to go. Kept, they would make ShowItemPage
            // select pages that the new host does not have.
            ClearPageSlots();
            m_pages.DestroyWindow();
        }
        CreatePageContainer();

        CBackupManger& manager = GetBackupManager();
        manager.Reset();
        // Must be sized before FillTree, because ShowItemPage ignores an identity whose index lies
        // outside this vector. Three identities give slots 0 to 2, all -1; a negative count gives
        // an empty vector.
        m_identitySlots.assign(std::max(0, manager.GetOEIdentityCount()), -1);
        FillTree();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // Runs the sibling page's activation code directly, without making it the current page.
        if (CGPageDlg* pFolders = FindSiblingPage(this, IDD_PAGE_BACKUP_FOLDERS))
            pFolders->OnSetActive();
        CGPageDlg* pApplications = FindSiblingPage(this, IDD_PAGE_BACKUP_APPS);
        // The applications page is activated only when there is a saved program selection to go
        // with it; otherwise its selection is reset. If the page does not exist, the cast gives
        // null and nothing happens.
        if (IsExistingFile(GetProjectFolderPath("programs.xsel"))) {
            if (pApplications != nullptr)
                pApplications->OnSetActive();
        } else if (CProgramSelectionReset* pReset = dynamic_cast<CProgramSelectionReset*>(pApplications)) {
            pReset->ResetProgramSelection();
        }
        job.SetSelectionWord(CCurrentJob::wordDataLoaded, TRUE);
        RefreshSummaryWindow();
    }
    CountChecked();
}

BOOL CPage_Programs::OnKillActive()
{
    return TRUE;
}

BOOL CPage_Programs::CreatePageContainer()
{
    if (!CreateNestedPages(m_pages, this, IDC_PROGRAMS_PAGE_FRAME))
        return FALSE;
    // The root entry must be in the table, as the result is dereferenced unchecked. Its page is
    // the first inserted and so takes number 0, which the group items and ShowCheckedPages rely
    // on.
    m_pages.InsertPage(IDD_PAGE_EMPTY, MakeItemPage(*FindBackupItemPage(categoryRoot)), GPAGE_HIDEBAR);
    m_pages.SetPage(0);
    return TRUE;
}

void CPage_Programs::ClearPageSlots()
{
    // This vector keeps its length, one slot per table entry, while the identity slots are emptied
    // and sized anew by OnSetActive.
    std::fill(m_pageSlots.begin(), m_pageSlots.end(), -1);
    m_identitySlots.clear();
    m_nChecked = 0;
}

void CPage_Programs::FillTree()
{
    m_tree.DeleteAllItems();
    CBackupManger& manager = GetBackupManager();
    // The engine fills the tree itself, so it must know the window and the tree before it loads
    // the selection.
    manager.SetOwnerWindow(m_tree.GetSafeHwnd());
    manager.SetItemsTree(&m_tree);
    manager.LoadTreeSelection();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ShowCheckedPages();
}

void CPage_Programs::ShowCheckedPages()
{
    // Hidden during the loop, since every ticked item may make a page and switch to it; the host
    // reappears on page 0.
    if (m_pages.GetSafeHwnd() != nullptr)
        m_pages.ShowWindow(SW_HIDE);
    for (HTREEITEM hItem = m_tree.GetFirstCheckedItem(); hItem != nullptr; hItem = m_tree.GetNextCheckedItem(hItem)) {
        ShowItemPage(hItem, TRUE);
        UpdateCategory(hItem);
    }
    if (m_pages.GetSafeHwnd() != nullptr) {
        m_pages.ShowWindow(SW_SHOW);
        m_pages.SetPage(0);
    }
}

const CategoryRecord* CPage_Programs::GetRecord(HTREEITEM hItem) const
{
    if (hItem == nullptr || m_tree.GetSafeHwnd() == nullptr)
        return nullptr;
    // Item data is read as a pointer to the item's record, so whatever fills the tree must store
    // one there. An item without data gives null, which the callers treat as having no entry.
    return reinterpret_cast<const CategoryRecord*>(m_tree.GetItemData(hItem));
}

void CPage_Programs::ShowItemPage(HTREEITEM hItem, BOOL bShow)
{
    const CategoryRecord* pRecord = GetRecord(hItem);
    const ItemPageEntry* pEntry = pRecord != nullptr ? FindBackupItemPage(pRecord->code) : nullptr;
    if (pEntry == nullptr)
        return;
    switch (pEntry->nKind) {
    case ItemPageEntry::kindGroup:
        m_pages.SetPage(0);
        break;
    case ItemPageEntry::kindWizard:
        // Handled once this message is done, and only while this page is still current: a tick
        // stored for My Files or the programs must not pull a road that has moved on.
        PostMessage(WM_PROGRAMS_SWITCH, 0, (LPARAM)pEntry->nTemplate);
        break;
    case ItemPageEntry::kindSingle: {
        // The distance from the start of the table is the entry's slot, so the fourth entry uses
        // slot 3. This holds only while FindBackupItemPage returns pointers into kBackupItemPages.
        // The reference lets the assignment below fill the slot itself.
        int& nSlot = m_pageSlots[pEntry - kBackupItemPages];
        // A page that cannot be inserted leaves the slot negative, so the next selection of the
        // item tries again.
        if (nSlot < 0 && m_pages.GetSafeHwnd() != nullptr)
            nSlot = m_pages.InsertPage(pEntry->nTemplate, MakeItemPage(*pEntry), GPAGE_HIDEBAR);
        if (bShow && nSlot >= 0)
            m_pages.SetPage(nSlot);
        break;
    }
    case ItemPageEntry::kindIdentity: {
        int nIdentity = (int)pRecord->index;
        // The index comes from the tree's record, while the vector was sized from the engine's
        // count at the last load; an index that does not fit is dropped.
        if (nIdentity < 0 || nIdentity >= (int)m_identitySlots.size())
            return;
        int& nSlot = m_identitySlots[nIdentity];
        if (nSlot >= 0) {
            if (bShow)
                m_pages.SetPage(nSlot);
            break;
        }
        if (m_pages.GetSafeHwnd() == nullptr)
            break;
        CGPageDlg* pPage = MakeItemPage(*pEntry);
        nSlot = m_pages.InsertPage(pEntry->nTemplate, pPage, GPAGE_HIDEBAR);
        // The host deletes a page it cannot make, so pPage must not be used after a failure.
        if (nSlot < 0)
            break;
        CIdentityItemPage* pIdentityPage = dynamic_cast<CIdentityItemPage*>(pPage);
        CBackupManger& manager = GetBackupManager();
        // The page learns which identity it stands for before it is shown and before its folders
        // are loaded.
        if (pIdentityPage != nullptr)
            pIdentityPage->SetIdentity(manager.GetOEIdentityGuid(nIdentity), manager.GetOEIdentityName(nIdentity));
        if (bShow)
            m_pages.SetPage(nSlot);
        if (pIdentityPage != nullptr)
            pIdentityPage->LoadIdentityFolders();
        break;
    }
    }
}

LRESULT CPage_Programs::OnSwitchPage(WPARAM, LPARAM lParam)
{
    CGPropertiesPages* pMain = GetPageContainer(this);
    if (pMain != nullptr && pMain->GetCurrentPageDlg() == IDD_PAGE_PROGRAMS)
        pMain->SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, lParam);
    return 0;
}

void CPage_Programs::UpdateCategory(HTREEITEM hItem)
{
    const CategoryRecord* pRecord = GetRecord(hItem);
    const ItemPageEntry* pEntry = pRecord != nullptr ? FindBackupItemPage(pRecord->code) : nullptr;
    // A negative category marks an entry that has no place in the summary.
    if (pEntry != nullptr && pEntry->nCategory >= 0) {
        BOOL bChecked = m_tree.IsItemChecked(hItem);
        CString strKey;
        // All identities come from the same kind of entry, so the GUID tells the summary which one
        // is meant.
        if (pEntry->nKind == ItemPageEntry::kindIdentity)
            strKey = GetBackupManager().GetOEIdentityGuid((int)pRecord->index);
        GetCurrentJob().GetSummary().SetCategorySelected(bChecked, pEntry->nCategory, strKey);
    }
    RefreshSummaryWindow();
}

void CPage_Programs::CountChecked()
{
    // Reset before the test, so a hidden tree counts as 0 instead of keeping the last figure.
    // IsWindowVisible is also false while a parent window is hidden.
    m_nChecked = 0;
    if (m_tree.GetSafeHwnd() == nullptr || !m_tree.IsWindowVisible())
        return;
    for (HTREEITEM hItem = m_tree.GetFirstCheckedItem(); hItem != nullptr; hItem = m_tree.GetNextCheckedItem(hItem))
        ++m_nChecked;
}

void CPage_Programs::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    ShowItemPage(reinterpret_cast<NMTREEVIEWA*>(pNMHDR)->itemNew.hItem, TRUE);
    *pResult = 0;
}

void CPage_Programs::OnCheckChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The item comes from the tree's selection; the notification's own data is not used.
    HTREEITEM hItem = m_tree.GetSelectedItem();
    if (hItem == nullptr)
        return;
    if (m_tree.ItemHasChildren(hItem))
        m_tree.CheckItemChildern(hItem);
    const CategoryRecord* pRecord = GetRecord(hItem);
    // Eudora cannot be ticked without its data: a tick, or a click on its locked box, says why.
    if (pRecord != nullptr && pRecord->code == categoryEudora && !GetBackupManager().IsEudoraSelected() &&
        m_tree.GetItemCheckState(hItem) != CItemsTreeWnd::STATE_UNCHECKED) {
        AfxMessageBox(IDS_EUDORA_NOT_FOUND);
        // TOGGLE reverses the present state, so it is applied only to a box that is really ticked.
        // UpdateCategory below then reads the state after the reversal.
        if (m_tree.IsItemChecked(hItem))
            m_tree.CheckItem(hItem, CItemsTreeWnd::TOGGLE);
    }
    UpdateCategory(hItem);
    CountChecked();
}

void CPage_Programs::OnToFolders()
{
    PostShowPage(this, IDD_PAGE_BACKUP_FOLDERS);
}

void CPage_Programs::OnToApplications()
{
    PostShowPage(this, IDD_PAGE_BACKUP_APPS);
}

void CPage_Programs::OnSize(UINT nType, int cx, int cy)
{
    CGPageDlg::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED && m_bInitialised)
        MoveOverControl(m_pages, this, IDC_PROGRAMS_PAGE_FRAME);
}

BOOL CPage_Programs::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased without drawing, because OnPaint fills the whole client
    // area.
    return TRUE;
}

void CPage_Programs::OnPaint()
{
    CPaintDC paint(this);
    CMemDC dc(&paint);
    CRect client;
    GetClientRect(client);
    dc.FillSolidRect(client, kPageBackground);
    if (CWnd* pFrame = GetDlgItem(IDC_PROGRAMS_PAGE_FRAME)) {
        CRect rcFrame;
        pFrame->GetWindowRect(rcFrame);
        ScreenToClient(rcFrame);
        // One pixel outwards on each side, so the line runs around the nested host that covers the
        // frame control and is not hidden by it.
        rcFrame.InflateRect(1, 1);
        ::FrameRect(dc.m_hDC, rcFrame, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    }
    if (m_hHeader != nullptr) {
        DrawBitmap(m_hHeader, dc.m_hDC, 0, 0);
        // Repeats columns 500 to 599 of the header to fill a wide page, starting at x = 600. With
        // a client width of 850 the slices land at 600, 700 and 800.
        for (int x = kHeaderSliceLeft + kHeaderSliceWidth; x < client.right; x += kHeaderSliceWidth)
            DrawBitmapPart(m_hHeader, dc.m_hDC, x, 0, kHeaderSliceLeft, 0, kHeaderSliceWidth, kHeaderHeight);
    }
}

void CPage_Programs::OnDestroy()
{
    CBackupManger& manager = GetBackupManager();
    // The engine keeps a bare pointer to the tree, which must not outlive it. The test leaves
    // alone a tree that someone else has set since.
    if (manager.GetItemsTree() == &m_tree)
        manager.SetItemsTree(nullptr);
    FreeHeader();
    CGPageDlg::OnDestroy();
}

void CPage_Programs::FreeHeader()
{
    // DeleteObject fails while the bitmap is selected into a device context. The handle is dropped
    // even then, so a second call does nothing.
    if (m_hHeader != nullptr && !::DeleteObject(m_hHeader))
        LogPrintf("Fail to delete GDI Object,Lock Object");
    m_hHeader = nullptr;
}
