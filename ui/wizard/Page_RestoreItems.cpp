/*
 * Shows what the opened backup holds as a tree and, for the selected row, a restore page in a
 * nested container. Each row's item data points to a CategoryRecord; its code picks the page
 * through FindRestoreItemPage, and its index tells one identity from another. ItemPageSlot makes a
 * page on first need and remembers its slot in m_pageSlots, and MadeItemPage later finds it there,
 * so that MayCheck can read the targets chosen on it. OnSetActive rebuilds tree and pages
 * together, but only while the job's wordRestoreContentsBuilt flag is not set.
 */
#include "ui/wizard/Page_RestoreItems.h"

#include "classlib/MemDC.h"
#include "engine/BackupManger.h"
#include "engine/BackupTreeItem.h"
#include "engine/CategoryRecord.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "items/ProgramsItem.h"
#include "mfc/PaintDC.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/PlaceholderList.h"
#include "ui/dialogs/StandardButtonLook.h"
#include "ui/itempages/Page_DesktopRestore.h"
#include "ui/itempages/Page_OERestore.h"
#include "ui/wizard/Page_Empty.h"
#include "ui/wizard/RestorePageOptions.h"
#include "ui/wizard/RestoreRoadButtons.h"
#include "ui/wizard/WizardPages.h"

BEGIN_MESSAGE_MAP(CPage_RestoreItems, CGPageDlg)
    ON_BN_CLICKED(IDC_RITEMS_TO_FOLDERS, OnToFolders)
    ON_BN_CLICKED(IDC_RITEMS_TO_APPS, OnToApps)
    ON_BN_CLICKED(IDC_RITEMS_BACKUP_INFO, OnBackupInfo)
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_RITEMS_TREE, OnTreeSelChanged)
    ON_NOTIFY(CHECK_CHANGE_NOTIFY, IDC_RITEMS_TREE, OnTreeCheck)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CPage_RestoreItems::CPage_RestoreItems() : CGPageDlg(IDD_PAGE_RESTORE_ITEMS), m_bInitialised(FALSE)
{
}

CPage_RestoreItems::~CPage_RestoreItems() = default;

BOOL CPage_RestoreItems::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    EnableEraseBackground(FALSE);
    // Comes before the tree is created and the anchors are added: the button takes its room from
    // the tree's placeholder, and both steps below use the placeholder's final size.
    if (GetRestorePageOptions().bBackupInfoButton)
        CreateBackupInfoButton();
    // A failure here leaves the page usable without a tree, which is why the other methods test
    // the tree's window handle before using it.
    if (!m_tree.Create(kRestoreTreeStyle, PlaceholderRect(this, IDC_RITEMS_TREE_PLACE), this, IDC_RITEMS_TREE))
        CPromptLayer::MessageBox("Failed to create Tree Control view\n", nullptr, MB_OK, m_hWnd);
    else
        m_tree.Intilize();
    m_header.Load(IDB_RESTORE_ITEMS_HEADER);
    CreateRoadButton(m_toFolders, this, IDC_RITEMS_TO_FOLDERS, kToRestoreFoldersRect, IDB_TO_MYFILES);
    CreateRoadButton(m_toApps, this, IDC_RITEMS_TO_APPS, kToRestoreAppsRect, IDB_TO_PROGRAMS);
    AddAnchor(IDC_RITEMS_TREE_PLACE, CResizableLayout::kTopLeft, CResizableLayout::kBottomLeft);
    AddAnchor(IDC_RITEMS_PAGES_PLACE, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    // The tree and the info button are created in code, so they are anchored by window handle and
    // only if they exist. The tree grows in height alone; the width gained goes to the item pages.
    if (m_tree.GetSafeHwnd() != nullptr)
        AddAnchor(m_tree.m_hWnd, CResizableLayout::kTopLeft, CResizableLayout::kBottomLeft);
    if (m_backupInfo.GetSafeHwnd() != nullptr)
        AddAnchor(m_backupInfo.m_hWnd, CResizableLayout::kBottomLeft, CResizableLayout::kBottomLeft);
    ApplyRestorePageOptions(*this, 0);
    m_bInitialised = TRUE;
    return TRUE;
}

// The flag is the only thing that decides between keeping and rebuilding. The information page
// resets the job's selection whenever it is activated, so passing through it leads to a fresh
// build here.
void CPage_RestoreItems::OnSetActive()
{
    SetRestoreSelectionTargets(this);
    CCurrentJob& job = GetCurrentJob();
    // Coming back from the folders, applications or progress page keeps the tree and its ticks.
    if (job.GetSelectionWord(CCurrentJob::wordRestoreContentsBuilt))
        return;
    if (m_tree.GetSafeHwnd() != nullptr)
        m_tree.DeleteAllItems();
    // The item pages must go along with the rows: identity pages are remembered by record index,
    // and index 2 of the next backup is a different identity.
    RebuildItemPages();
    CBackupManger& engine = GetBackupManager();
    engine.Reset();
    // A programs list of an earlier road names programs of another backup, or of this computer:
    // no program is restored until the applications page lists this backup's.
    if (auto pPrograms = dynamic_cast<CProgramsItem*>(engine.GetItem(CBackupManger::slotPrograms)))
        pPrograms->FillProgramList(nullptr, TRUE);
    engine.ReadProjectHeaderFiles();
    engine.FillBackupContentsTree(m_tree.GetSafeHwnd() != nullptr ? &m_tree : nullptr);
    // Set after the build is complete, so that only a finished tree is kept on the next
    // activation.
    job.SetSelectionWord(CCurrentJob::wordRestoreContentsBuilt, TRUE);
}

// The old window is destroyed before its object is replaced. If the new container cannot be
// created the pointer stays null, and the methods that use it check for that.
void CPage_RestoreItems::RebuildItemPages()
{
    if (m_pItemPages && m_pItemPages->GetSafeHwnd() != nullptr)
        m_pItemPages->DestroyWindow();
    m_pItemPages.reset(new CGPropertiesPages);
    if (!CreateNestedPages(*m_pItemPages, this, IDC_RITEMS_PAGES_PLACE)) {
        m_pItemPages.reset();
        return;
    }
    m_pageSlots.clear();
    // Inserted first so that it gets slot 0, the slot ShowItemPage falls back on.
    m_pItemPages->InsertPage(IDD_PAGE_EMPTY, new CPage_Empty, GPAGE_HIDEBAR);
    m_pItemPages->SetPage(0);
}

int CPage_RestoreItems::ItemPageSlot(const ItemPageEntry& entry, int nIdentity)
{
    BOOL bIdentity = entry.nKind == ItemPageEntry::kindIdentity;
    if (!m_pItemPages || m_pItemPages->GetSafeHwnd() == nullptr || (bIdentity && nIdentity < 0))
        return -1;
    // Identities share one template, so the index keeps them apart: records 4 and 7 give
    // (template, 4) and (template, 7), two pages. Any other kind uses -1 and has a single page per
    // template. MadeItemPage builds the same key, so the two must change together.
    const std::pair<UINT, int> key(entry.nTemplate, bIdentity ? nIdentity : -1);
    auto found = m_pageSlots.find(key);
    if (found != m_pageSlots.end())
        return found->second;
    CGPageDlg* pPage = MakeItemPage(entry);
    int nSlot = m_pItemPages->InsertPage(entry.nTemplate, pPage, GPAGE_HIDEBAR);
    if (nSlot < 0)
        return -1;
    // Remembered before the identity is filled in, so a page whose record turns out to be absent
    // keeps its slot and is not made a second time.
    m_pageSlots[key] = nSlot;
    if (CIdentityItemPage* pIdentityPage = bIdentity ? dynamic_cast<CIdentityItemPage*>(pPage) : nullptr) {
        // The row stands for an identity of the backup (its index is the record's in the backup's
        // tree, not one of this machine's identities): its data file names it, and the run finds
        // its data by the text the row shows.
        const CObArray& records = GetBackupManager().m_treeItems;
        auto pRecord = nIdentity < records.GetSize() ? static_cast<const CBackupTreeItem*>(records[nIdentity]) : nullptr;
        if (pRecord == nullptr)
            return nSlot;
        CString strKey = pRecord->m_strName;
        // The key is the data file's name without its extension, in any letter case: "Main.zdat"
        // has 9 characters and leaves the first 4, "Main". A name that is only ".zdat" is kept
        // whole, since cutting it would leave an empty key.
        if (strKey.GetLength() > 5 && strKey.Right(5).CompareNoCase(".zdat") == 0)
            strKey = strKey.Left(strKey.GetLength() - 5);
        pIdentityPage->SetIdentity(strKey, pRecord->m_strText);
        // An identity's page is therefore already showing when its folders are loaded;
        // ShowItemPage then selects the same slot again.
        m_pItemPages->SetPage(nSlot);
        pIdentityPage->LoadIdentityFolders();
    }
    return nSlot;
}

// Gives -1 for no item, no tree window or a row without a record, so callers need only test for a
// negative code.
int CPage_RestoreItems::CodeOf(HTREEITEM hItem) const
{
    if (hItem == nullptr || m_tree.GetSafeHwnd() == nullptr)
        return -1;
    auto pRecord = reinterpret_cast<const CategoryRecord*>(m_tree.GetItemData(hItem));
    return pRecord != nullptr ? (int)pRecord->code : -1;
}

void CPage_RestoreItems::ShowItemPage(HTREEITEM hItem)
{
    if (hItem == nullptr || m_tree.GetSafeHwnd() == nullptr)
        return;
    auto pRecord = reinterpret_cast<const CategoryRecord*>(m_tree.GetItemData(hItem));
    if (pRecord == nullptr)
        return;
    const ItemPageEntry* pEntry = FindRestoreItemPage(pRecord->code);
    // A kind of item this program has no page for leaves the page shown in place.
    if (pEntry == nullptr)
        return;
    // These entries lead to a page of the wizard itself, so the nested container keeps the page it
    // shows.
    if (pEntry->nKind == ItemPageEntry::kindWizard) {
        PostShowPage(this, pEntry->nTemplate);
        return;
    }
    // The group entry, and an item whose page cannot be made, show the placeholder.
    int nSlot = 0;
    if (pEntry->nKind != ItemPageEntry::kindGroup)
        nSlot = ItemPageSlot(*pEntry, (int)pRecord->index);
    // A slot of -1 from ItemPageSlot becomes 0, so a failure shows the placeholder, not the page
    // of the row selected before.
    if (m_pItemPages)
        m_pItemPages->SetPage(nSlot >= 0 ? nSlot : 0);
}

// Only looks up, never makes: null means the user has not yet opened that item's page, or that it
// has no window object. MayCheck relies on this difference.
CGPageDlg* CPage_RestoreItems::MadeItemPage(int nCode, int nIdentity) const
{
    const ItemPageEntry* pEntry = FindRestoreItemPage((DWORD)nCode);
    if (pEntry == nullptr || !m_pItemPages || m_pItemPages->GetSafeHwnd() == nullptr)
        return nullptr;
    auto found = m_pageSlots.find({pEntry->nTemplate, pEntry->nKind == ItemPageEntry::kindIdentity ? nIdentity : -1});
    if (found == m_pageSlots.end())
        return nullptr;
    return dynamic_cast<CGPageDlg*>(CWnd::FromHandlePermanent(m_pItemPages->GetPageHandleWnd(found->second)));
}

BOOL CPage_RestoreItems::MayCheck(HTREEITEM hItem, int nCode)
{
    // The identities' and the Desktop's targets are chosen on their own restore pages; an item
    // whose page was never made has no target to be missing yet.
    if (nCode == codeIdentity) {
        // The record is used without a null test, because the code can be codeIdentity only if
        // CodeOf found a record on this same row. A caller must pass the code that belongs to
        // hItem.
        auto pRecord = reinterpret_cast<const CategoryRecord*>(m_tree.GetItemData(hItem));
        auto pPage = dynamic_cast<CPage_OERestore*>(MadeItemPage(nCode, (int)pRecord->index));
        // For example, an identity whose page was opened but still has target -1 is refused, while
        // one whose page was never opened passes.
        if (pPage != nullptr && pPage->GetTargetIndex() < 0) {
            CPromptLayer::MessageBox(LoadText(IDS_IDENTITY_NO_TARGET), nullptr, MB_OK | MB_ICONSTOP, m_hWnd);
            return FALSE;
        }
    }
    if (nCode == codeDesktop) {
        auto pPage = dynamic_cast<CPage_DesktopRestore*>(MadeItemPage(nCode, -1));
        // Only the choice of another folder needs checking; it must be named and exist at the
        // moment of the tick.
        if (pPage != nullptr && pPage->m_nLocation == CPage_DesktopRestore::locationOther &&
            (pPage->m_strFolder.IsEmpty() || !IsExistingFolder(pPage->m_strFolder))) {
            CPromptLayer::MessageBox(LoadText(IDS_DESKTOP_FOLDER_MISSING), nullptr, MB_OK | MB_ICONSTOP, m_hWnd);
            return FALSE;
        }
    }
    // Eudora's mail goes into Eudora's own folders: without them it has nowhere to go.
    if (nCode == codeEudora && !GetBackupManager().IsEudoraSelected()) {
        CPromptLayer::MessageBox(LoadText(IDS_EUDORA_ABSENT), nullptr, MB_OK, m_hWnd);
        return FALSE;
    }
    return TRUE;
}

// Works on the selected row, not on one named by the notification. Clearing a tick needs no
// permission, so the rules are asked only when the row ends up ticked.
void CPage_RestoreItems::OnCheckChanged()
{
    HTREEITEM hItem = m_tree.GetSelectedItem();
    if (hItem == nullptr)
        return;
    if (m_tree.ItemHasChildren(hItem))
        m_tree.CheckItemChildern(hItem);
    int nCode = CodeOf(hItem);
    if (nCode < 0 || !m_tree.IsItemChecked(hItem))
        return;
    // The row is known to be ticked at this point, so toggling it takes the refused tick away.
    if (!MayCheck(hItem, nCode))
        m_tree.CheckItem(hItem, CItemsTreeWnd::TOGGLE);
}

void CPage_RestoreItems::OnTreeSelChanged(NMHDR* pHeader, LRESULT* pResult)
{
    // The new selection can be null when the tree loses its selection; ShowItemPage ignores that.
    ShowItemPage(reinterpret_cast<NMTREEVIEWA*>(pHeader)->itemNew.hItem);
    *pResult = 0;
}

void CPage_RestoreItems::OnTreeCheck(NMHDR*, LRESULT* pResult)
{
    OnCheckChanged();
    *pResult = 0;
}

void CPage_RestoreItems::OnToFolders()
{
    PostShowPage(this, IDD_PAGE_RESTORE_FOLDERS);
}

void CPage_RestoreItems::OnToApps()
{
    PostShowPage(this, IDD_PAGE_RESTORE_APPS);
}

void CPage_RestoreItems::CreateBackupInfoButton()
{
    // At the foot of the tree's place, which gives up that room before the tree is made in it:
    // the page's window may be no taller than its template.
    CWnd* pPlace = GetDlgItem(IDC_RITEMS_TREE_PLACE);
    if (pPlace == nullptr)
        return;
    CRect place = PlaceholderRect(this, IDC_RITEMS_TREE_PLACE);
    // A rectangle of 4 by 8 dialog units, mapped to pixels, gives the font's height in
    // unit.bottom, so the sizes below follow the dialog's font.
    CRect unit(0, 0, 4, 8);
    MapDialogRect(unit);
    CRect rect = place;
    // The button is 14 dialog units high with a gap of 6 above it. If 8 units are 16 pixels and
    // the place ends at 300, the button starts at 300 - 28 = 272 and the tree's place now ends at
    // 272 - 12 = 260. Multiplying before dividing keeps the whole-number rounding small.
    rect.top = place.bottom - unit.bottom * 14 / 8;
    place.bottom = rect.top - unit.bottom * 6 / 8;
    pPlace->MoveWindow(place, FALSE);
    const DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    // If this fails the button has no window, and OnInitDialog then skips its anchor.
    if (!m_backupInfo.Create(LoadText(IDS_RITEMS_BACKUP_INFO), kStyle, rect, this, IDC_RITEMS_BACKUP_INFO))
        return;
    m_backupInfo.SetFont(GetFont());
    ApplyStandardButtonLook(m_backupInfo);
}

void CPage_RestoreItems::OnBackupInfo()
{
    // The window the wizard lives in shows it.
    ::SendMessageA(::GetAncestor(m_hWnd, GA_ROOT), WM_COMMAND, IDC_RITEMS_BACKUP_INFO, 0);
}

void CPage_RestoreItems::OnSize(UINT nType, int cx, int cy)
{
    CGPageDlg::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED || !m_bInitialised)
        return;
    // The nested container has no anchor of its own: the base class moves the placeholder first,
    // and the container is then laid over it.
    if (m_pItemPages)
        MoveOverControl(*m_pItemPages, this, IDC_RITEMS_PAGES_PLACE);
    Invalidate(FALSE);
}

BOOL CPage_RestoreItems::OnEraseBkgnd(CDC*)
{
    // OnPaint covers the whole client area, so erasing beforehand would only cause flicker.
    return TRUE;
}

void CPage_RestoreItems::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    CMemDC dc(&paint, client);
    dc.FillSolidRect(client, kPageBackground);
    CRect frame = PlaceholderRect(this, IDC_RITEMS_PAGES_PLACE);
    if (!frame.IsRectEmpty()) {
        // One pixel outside the placeholder, so the nested pages lying on it do not hide the line:
        // a place of (100, 40, 400, 300) gets its frame at (99, 39, 401, 301).
        frame.InflateRect(1, 1);
        dc.FrameRect(frame, CBrush::FromHandle((HBRUSH)::GetStockObject(GRAY_BRUSH)));
    }
    m_header.Draw(&dc, client.right);
}
