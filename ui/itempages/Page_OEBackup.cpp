/*
 * Adds up what is ticked in one identity's tree and shows details of the selected folder. Ticks
 * are first carried down the tree, then UpdateSummary walks the checked rows and records size and
 * count under the identity. The two folder commands work on the selected row instead, whether it
 * is ticked or not, and share GetSelectedFolder. Rows are told apart by the CTreeItemTag in their
 * item data.
 */
#include "ui/itempages/Page_OEBackup.h"

#include "foundation/Formatting.h"
#include "items/OEData.h"
#include "items/OEFolderEntry.h"
#include "items/OEIdentitiesItem.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/Dlg1222.h"
#include "ui/dialogs/MailViewDlg.h"

BEGIN_MESSAGE_MAP(CPage_OEBackup, COEIdentityPage)
    ON_BN_CLICKED(IDC_ITEM_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_ITEM_UNCHECK_ALL, OnUncheckAll)
    ON_NOTIFY(CHECK_CHANGE_NOTIFY, IDC_ITEM_TREE, OnTreeCheck)
    ON_BN_CLICKED(IDC_OE_VIEW_MAIL, OnViewMail)
    ON_BN_CLICKED(IDC_OE_FOLDER_INFO, OnFolderInfo)
END_MESSAGE_MAP()

namespace {

// The bytes the settings rows count for, by their kinds.
struct OESettingsBytes
{
    int nKind;
    ULONGLONG uBytes;
};
// A kind that is not listed here, such as a folder, gets no fixed bytes, though its ticked row is
// still counted.
const OESettingsBytes kSettingsBytes[] = {
    {COEData::kindAccounts, 416},    {COEData::kindRules, 312},          {COEData::kindSignatures, 181},
    {COEData::kindPreferences, 166}, {COEData::kindBlockedSenders, 123},
};

// The share of the data's size a backup of it takes.
const float kBackupShare = 0.6f;

}  // namespace

CPage_OEBackup::CPage_OEBackup() : COEIdentityPage(IDD_ITEM_OE_BACKUP, FALSE)
{
}

void CPage_OEBackup::DoDataExchange(CDataExchange* pDX)
{
    COEIdentityPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OE_SIZE, m_strSize);
    DDX_Text(pDX, IDC_OE_ESTIMATE, m_strEstimate);
}

BOOL CPage_OEBackup::OnInitDialog()
{
    COEIdentityPage::OnInitDialog();
    Anchor({IDC_ITEM_CHECK_ALL, IDC_ITEM_UNCHECK_ALL}, CResizableLayout::kBottomRight);
    // The anchors are percentages of the page's width and height, so 50, 100 is the middle of the
    // bottom edge. The size field stretches up to that point and the estimate field from it, each
    // taking half of any extra width.
    Anchor({IDC_OE_ESTIMATE_LABEL}, CSize(50, 100));
    Anchor({IDC_OE_SIZE_LABEL, IDC_OE_VIEW_MAIL, IDC_OE_FOLDER_INFO}, CResizableLayout::kBottomLeft);
    Anchor({IDC_OE_SIZE}, CResizableLayout::kBottomLeft, CSize(50, 100));
    Anchor({IDC_OE_ESTIMATE}, CSize(50, 100), CResizableLayout::kBottomRight);
    return TRUE;
}

// Example: a ticked folder of 1,000,000 bytes with the accounts and rules rows gives 1,000,000 +
// 416 + 312 = 1,000,728 bytes, a count of 3 and an estimate of 600,436 bytes.
void CPage_OEBackup::UpdateSummary()
{
    ULONGLONG uSize = 0;
    DWORD nCount = 0;
    // A tree that is not created or is hidden counts as having no ticks, so the summary is then
    // set to zero and keeps no earlier totals.
    for (HTREEITEM hItem = m_tree.m_hWnd != nullptr && (m_tree.GetStyle() & WS_VISIBLE) ? m_tree.GetFirstCheckedItem() : nullptr;
         hItem != nullptr; hItem = m_tree.GetNextCheckedItem(hItem)) {
        // Counted before the tag is looked at: a ticked row without a tag raises the count but
        // adds no bytes.
        nCount++;
        const CTreeItemTag* pTag = reinterpret_cast<const CTreeItemTag*>(m_tree.GetItemData(hItem));
        if (pTag == nullptr)
            continue;
        if (pTag->nCode == COEData::kindFolder && pTag->pEntry != nullptr)
            uSize += static_cast<const COEFolderEntry*>(pTag->pEntry)->m_nFileSize;
        for (const OESettingsBytes& row : kSettingsBytes) {
            if (row.nKind == pTag->nCode)
                uSize += row.uBytes;
        }
    }
    SetSummary(m_pInfo->nCategory, uSize, nCount, m_strIdentity);
    m_strSize = FormatFileSize(uSize);
    m_strEstimate = FormatFileSize((ULONGLONG)((float)uSize * kBackupShare));
    // The summary above is recorded even while the page has no window; only the controls need one.
    if (m_hWnd != nullptr)
        UpdateData(FALSE);
}

void CPage_OEBackup::OnCheckAll()
{
    CheckAllItems(m_tree, TRUE);
    UpdateSummary();
}

void CPage_OEBackup::OnUncheckAll()
{
    CheckAllItems(m_tree, FALSE);
    UpdateSummary();
}

void CPage_OEBackup::OnTreeCheck(NMHDR*, LRESULT*)
{
    // The children must take over the parent's tick before the recount, or their old states would
    // be added up.
    CarryCheckDown(m_tree);
    UpdateSummary();
}

// The code is tested before the cast because it alone tells what pEntry points to. The result is
// the tree's own entry, not a copy, and may also be null for a folder row whose tag has no entry.
const COEFolderEntry* CPage_OEBackup::GetSelectedFolder()
{
    HTREEITEM hItem = m_tree.m_hWnd != nullptr ? m_tree.GetSelectedItem() : nullptr;
    const CTreeItemTag* pTag = hItem != nullptr ? reinterpret_cast<const CTreeItemTag*>(m_tree.GetItemData(hItem)) : nullptr;
    if (pTag == nullptr || pTag->nCode != COEData::kindFolder)
        return nullptr;
    return static_cast<const COEFolderEntry*>(pTag->pEntry);
}

void CPage_OEBackup::OnViewMail()
{
    const COEFolderEntry* pFolder = GetSelectedFolder();
    if (pFolder == nullptr)
        return;
    CMailViewDlg dialog(this);
    dialog.m_strText1 = pFolder->m_strFolderName;
    // The same path serves twice: here as a text to show, and below as the file whose messages the
    // dialog opens.
    dialog.m_strText2 = pFolder->m_strFullPath;
    dialog.m_strText3 = FormatFileSize(pFolder->m_nFileSize);
    dialog.m_strFolderFile = pFolder->m_strFullPath;
    CPromptLayer::Ask("MailView", "The messages of a mail folder", IDCANCEL, [&]() { return (int)dialog.DoModal(); });
}

void CPage_OEBackup::OnFolderInfo()
{
    const COEFolderEntry* pFolder = GetSelectedFolder();
    if (pFolder == nullptr)
        return;
    CDlg1222 dialog(this);
    dialog.m_strPath = pFolder->m_strFullPath;
    dialog.m_strFolderName = pFolder->m_strFolderName;
    dialog.m_strSize = FormatFileSize(pFolder->m_nFileSize);
    dialog.m_strFileName = pFolder->m_strDbxFileName;
    dialog.m_nMessages = pFolder->m_nMessageCount;
    CPromptLayer::Ask("FolderInfo", "The properties of a mail folder", IDCANCEL, [&]() { return (int)dialog.DoModal(); });
}
