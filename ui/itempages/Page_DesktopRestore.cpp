/*
 * Lists the desktop entries held in a backup and tells the desktop item where to restore them. The
 * tree is filled once, while the target goes to the item again on later activations, on radio
 * clicks, on typing and after a folder is picked. These roads meet in ApplyLocation. Writing the
 * edit box from code raises the same change notice as typing does, so m_bApplying marks such
 * writes and makes ApplyLocation return at once.
 */
#include "ui/itempages/Page_DesktopRestore.h"

#include "foundation/ShellUtils.h"
#include "items/DesktopItem.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/RestorePageOptions.h"

namespace {

// The folder picture of the shared item images.
const int kBrowseImage = 26;

}  // namespace

BEGIN_MESSAGE_MAP(CPage_DesktopRestore, CItemPage)
    ON_BN_CLICKED(IDC_ITEM_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_ITEM_UNCHECK_ALL, OnUncheckAll)
    ON_BN_CLICKED(IDC_ITEM_LOCATION_ORIGINAL, OnLocationClicked)
    ON_BN_CLICKED(IDC_ITEM_LOCATION_OTHER, OnLocationClicked)
    ON_EN_CHANGE(IDC_ITEM_FOLDER, OnFolderChanged)
    ON_BN_CLICKED(IDC_ITEM_BROWSE, OnBrowse)
    ON_NOTIFY(CHECK_CHANGE_NOTIFY, IDC_ITEM_TREE, OnTreeCheck)
END_MESSAGE_MAP()

CPage_DesktopRestore::CPage_DesktopRestore()
    : CItemPage(IDD_ITEM_DESKTOP_RESTORE, CDesktopItem::itemCode, TRUE, IDC_ITEM_HELP), m_nLocation(locationOriginal),
      m_bFilled(FALSE), m_bApplying(FALSE)
{
}

void CPage_DesktopRestore::DoDataExchange(CDataExchange* pDX)
{
    CItemPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_ITEM_LOCATION_ORIGINAL, m_nLocation);
    DDX_Text(pDX, IDC_ITEM_FOLDER, m_strFolder);
}

BOOL CPage_DesktopRestore::OnInitDialog()
{
    CItemPage::OnInitDialog();
    m_buttons.ShowItemImage(IDC_ITEM_BROWSE, kBrowseImage);
    // Without the flag the edit box's change notice would run ApplyLocation, and with it
    // SetTarget, while the page is still being set up.
    m_bApplying = TRUE;
    UpdateData(FALSE);
    m_bApplying = FALSE;
    Anchor({IDC_ITEM_TREE_FRAME}, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    Anchor({IDC_ITEM_UNCHECK_ALL, IDC_ITEM_CHECK_ALL, IDC_ITEM_BROWSE}, CResizableLayout::kBottomRight);
    Anchor({IDC_ITEM_LOCATION_ORIGINAL, IDC_ITEM_LOCATION_OTHER}, CResizableLayout::kBottomLeft);
    Anchor({IDC_ITEM_FOLDER}, CResizableLayout::kBottomLeft, CResizableLayout::kBottomRight);
    return TRUE;
}

void CPage_DesktopRestore::OnSetActive()
{
    if (!m_bFilled) {
        CDesktopItem* pItem = GetItemOf<CDesktopItem>(CBackupManger::slotDesktop);
        if (m_tree.m_hWnd == nullptr && !CreateItemTree(m_tree))
            return;
        if (pItem != nullptr) {
            // Taking the list out of the backup forgets the item's target: the page's is set below.
            pItem->LoadRestoreData();
            pItem->FillTree(m_tree.m_hWnd, TRUE);
        }
        m_bFilled = TRUE;
    }
    ApplyLocation();
}

// With the other folder chosen and " D:\Old " typed, the item gets TRUE and "D:\Old". With the
// original place chosen it gets FALSE and an empty string, though the typed folder stays in its
// box for a later change of mind.
void CPage_DesktopRestore::ApplyLocation()
{
    if (m_bApplying)
        return;
    m_bApplying = TRUE;
    UpdateData(TRUE);
    // Only the member is trimmed. The box keeps "My " as typed, so the user can go on to "My
    // Files".
    m_strFolder.TrimLeft();
    m_strFolder.TrimRight();
    BOOL bOther = m_nLocation == locationOther;
    // An empty box that has the focus is taken as typing in progress: the choice stays on the
    // other folder and the box stays enabled, while the item gets FALSE and an empty string until
    // there is a name.
    if (bOther && m_strFolder.IsEmpty() && ::GetFocus() != ::GetDlgItem(m_hWnd, IDC_ITEM_FOLDER)) {
        // Nothing typed and nothing chosen: the files go back to the desktop, as the page now says.
        m_nLocation = locationOriginal;
        bOther = FALSE;
        UpdateData(FALSE);
    }
    GetDlgItem(IDC_ITEM_FOLDER)->EnableWindow(bOther);
    GetDlgItem(IDC_ITEM_BROWSE)->EnableWindow(bOther);
    CDesktopItem* pItem = GetItemOf<CDesktopItem>(CBackupManger::slotDesktop);
    if (pItem != nullptr)
        pItem->SetTarget(bOther && !m_strFolder.IsEmpty(), bOther ? (LPCSTR)m_strFolder : "");
    m_bApplying = FALSE;
}

// The folder dialog opens only when the box is empty; a folder entered earlier is used again
// without asking.
void CPage_DesktopRestore::OnLocationClicked()
{
    UpdateData(TRUE);
    // Another folder asks for the folder at once; without one the choice goes back.
    if (m_nLocation == locationOther && m_strFolder.IsEmpty() && !BrowseFolder()) {
        m_nLocation = locationOriginal;
        m_bApplying = TRUE;
        UpdateData(FALSE);
        m_bApplying = FALSE;
    }
    ApplyLocation();
}

void CPage_DesktopRestore::OnFolderChanged()
{
    ApplyLocation();
}

void CPage_DesktopRestore::OnBrowse()
{
    // BrowseFolder writes all the exchanged fields back to the controls, so the current radio
    // choice must be in its member first or an old one would replace it.
    UpdateData(TRUE);
    if (BrowseFolder())
        ApplyLocation();
}

// Puts the picked folder into the member and the edit box but does not tell the item: both callers
// run ApplyLocation afterwards.
BOOL CPage_DesktopRestore::BrowseFolder()
{
    CString strFolder = BrowseForFolder("");
    if (strFolder.IsEmpty())
        return FALSE;
    m_strFolder = strFolder;
    m_bApplying = TRUE;
    UpdateData(FALSE);
    m_bApplying = FALSE;
    return TRUE;
}

void CPage_DesktopRestore::OnCheckAll()
{
    CheckAllItems(m_tree, TRUE);
}

void CPage_DesktopRestore::OnUncheckAll()
{
    CheckAllItems(m_tree, FALSE);
}

void CPage_DesktopRestore::OnTreeCheck(NMHDR*, LRESULT*)
{
    // With the option off, a tick is not carried to the entries below it.
    if (GetRestorePageOptions().bDesktopTicksCarried)
        CarryCheckDown(m_tree);
}
