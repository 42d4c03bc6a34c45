/*
 * Shows what the backup holds for Outlook and lets the user choose the folder its PST files are
 * restored to. The tree is filled once, while the folder is checked again at every activation.
 * COutlookItem keeps the folder in static functions, so it does not depend on one item object;
 * SetRestoreFolder writes it there, to m_strFolder and to the control together.
 */
#include "ui/itempages/Page_OutlookRestore.h"

#include "engine/PathChecks.h"
#include "foundation/ShellUtils.h"
#include "items/OutlookItem.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CPage_OutlookRestore, CItemPage)
    ON_BN_CLICKED(IDC_ITEM_BROWSE, OnBrowse)
    ON_NOTIFY(CHECK_CHANGE_NOTIFY, IDC_ITEM_TREE, OnTreeCheck)
END_MESSAGE_MAP()

namespace {

const int kBrowseImage = 26;

}  // namespace

// The member starts with the folder already in force, so OnKillActive has a proper value to write
// back even before SetRestoreFolder has run.
CPage_OutlookRestore::CPage_OutlookRestore()
    : CItemPage(IDD_ITEM_OUTLOOK_RESTORE, 0, TRUE, IDC_ITEM_HELP), m_strFolder(COutlookItem::GetPstRestoreFolder()),
      m_bFilled(FALSE)
{
}

CString CPage_OutlookRestore::GetHelpPane() const
{
    COutlookItem* pItem = GetItemOf<COutlookItem>(CBackupManger::slotOutlook);
    // Unlike the backup page, a missing item leads to the restore help here.
    return pItem != nullptr && pItem->GetMode() != 1 ? "data_ol" : "re_data_ol";
}

BOOL CPage_OutlookRestore::OnInitDialog()
{
    CItemPage::OnInitDialog();
    m_buttons.ShowItemImage(IDC_ITEM_BROWSE, kBrowseImage);
    Anchor({IDC_OUTLOOK_NOT_FOUND}, CSize(50, 50));
    Anchor({IDC_ITEM_TREE_FRAME}, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    Anchor({IDC_OUTLOOK_TEXT}, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    Anchor({IDC_OUTLOOK_PST_LABEL}, CResizableLayout::kBottomLeft);
    Anchor({IDC_ITEM_FOLDER}, CResizableLayout::kBottomLeft, CResizableLayout::kBottomRight);
    Anchor({IDC_ITEM_BROWSE}, CResizableLayout::kBottomRight);
    return TRUE;
}

void CPage_OutlookRestore::OnSetActive()
{
    if (!m_bFilled) {
        COutlookItem* pItem = GetItemOf<COutlookItem>(CBackupManger::slotOutlook);
        BOOL bFound = pItem != nullptr && GetBackupManager().IsOutlookLoaded();
        if (!ShowFoundState({IDC_OUTLOOK_TEXT, IDC_OUTLOOK_PST_LABEL, IDC_ITEM_FOLDER, IDC_ITEM_BROWSE, IDC_ITEM_TREE},
                            IDC_OUTLOOK_NOT_FOUND, bFound))
            return;
        // The rows are loaded only when the tree is created, so the user's ticks are not lost by a
        // second load.
        if (m_tree.m_hWnd == nullptr) {
            if (!CreateItemTree(m_tree))
                return;
            pItem->LoadItemData();
            pItem->FillTree(m_tree.m_hWnd);
        }
        m_bFilled = TRUE;
    }
    // A folder removed meanwhile gives way to the default one (the item makes that when needed).
    CString strFolder = COutlookItem::GetPstRestoreFolder();
    // This check stands outside the m_bFilled block because the folder can disappear between two
    // showings of the page.
    if (!IsExistingFolder(strFolder)) {
        COutlookItem::SetPstRestoreFolder("");
        strFolder = COutlookItem::GetPstRestoreFolder();
    }
    SetRestoreFolder(strFolder);
}

BOOL CPage_OutlookRestore::OnKillActive()
{
    COutlookItem::SetPstRestoreFolder(m_strFolder);
    return TRUE;
}

// The one place that changes the folder while the page is in use. Callers pass a folder that is
// not empty when it comes from browsing; an empty one given to COutlookItem brings back its
// default.
void CPage_OutlookRestore::SetRestoreFolder(const CString& strFolder)
{
    m_strFolder = strFolder;
    COutlookItem::SetPstRestoreFolder(m_strFolder);
    // Shown shortened to the control's width by its own style; the member keeps the whole path.
    SetDlgItemText(IDC_ITEM_FOLDER, m_strFolder);
}

void CPage_OutlookRestore::OnBrowse()
{
    CString strFolder = BrowseForFolder("");
    // An empty result means no folder was picked, and the present one stays.
    if (!strFolder.IsEmpty())
        SetRestoreFolder(strFolder);
}

void CPage_OutlookRestore::OnTreeCheck(NMHDR*, LRESULT*)
{
    // Only the ticks change: this page keeps no size or count to renew.
    CarryCheckDown(m_tree);
}
