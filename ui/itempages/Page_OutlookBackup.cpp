/*
 * Offers the files and settings of an Outlook profile in a check-box tree and reports the ticked
 * ones to the summary. The first activation that finds Outlook fills the profile combo, creates
 * the tree and loads it. LoadTree is the one way rows get in, used again when the profile changes,
 * and it ends in UpdateSummary. A change of ticks leads there too, after being carried down the
 * tree.
 */
#include "ui/itempages/Page_OutlookBackup.h"

#include "engine/CurrentJob.h"
#include "foundation/FileUtils.h"
#include "items/OutlookFileEntry.h"
#include "items/OutlookItem.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/HelpTopic.h"

BEGIN_MESSAGE_MAP(CPage_OutlookBackup, CItemPage)
    ON_CBN_SELCHANGE(IDC_OUTLOOK_PROFILE, OnProfileChanged)
    ON_NOTIFY(CHECK_CHANGE_NOTIFY, IDC_ITEM_TREE, OnTreeCheck)
    ON_BN_CLICKED(IDC_OUTLOOK_HELP_TOPIC, OnHelpTopic)
END_MESSAGE_MAP()

namespace {

const int kHelpTopicImage = 20;

}  // namespace

CPage_OutlookBackup::CPage_OutlookBackup()
    : CItemPage(IDD_ITEM_OUTLOOK_BACKUP, 0, FALSE, IDC_ITEM_HELP), m_bFilled(FALSE)
{
}

COutlookItem* CPage_OutlookBackup::GetOutlook()
{
    return GetItemOf<COutlookItem>(CBackupManger::slotOutlook);
}

CString CPage_OutlookBackup::GetHelpPane() const
{
    COutlookItem* pItem = GetOutlook();
    // Mode 1 takes the restore help; any other mode, or no item at all, takes the backup help.
    return pItem != nullptr && pItem->GetMode() == 1 ? "re_data_ol" : "data_ol";
}

BOOL CPage_OutlookBackup::OnInitDialog()
{
    // The help topic button has a flat look of its own: subclassed before the standard buttons.
    m_helpTopic.SubclassDlgItem(IDC_OUTLOOK_HELP_TOPIC, this);
    CItemPage::OnInitDialog();
    m_helpTopic.SetFaceColor(0xFFFFFF);
    m_helpTopic.SetFaceColorHot(0xFFFFFF);
    m_helpTopic.SetVertMargin(2);
    m_helpTopic.SetHorzMargin(4);
    m_helpTopic.SetMouseCursorHand();
    // These are COLORREF values with blue in the high byte: the text is blue, and red while hot.
    m_helpTopic.SetTextColor(0xFF0000);
    m_helpTopic.SetTextColorHot(0x0000FF);
    // A button frees the list it is given: it gets a copy of the shared one, which the trees use.
    CStandardButtons::ShowItemImage(m_helpTopic, kHelpTopicImage);
    Anchor({IDC_OUTLOOK_NOT_FOUND}, CSize(50, 50));
    Anchor({IDC_ITEM_TREE_FRAME}, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    Anchor({IDC_OUTLOOK_TEXT}, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    Anchor({IDC_OUTLOOK_HELP_TOPIC}, CResizableLayout::kBottomLeft);
    return TRUE;
}

// Once filled, the page does nothing more here, so the profile, the ticks and the summary stay as
// they were. The flag is set only after the tree exists, so a missing Outlook or a failed creation
// is tried again next time.
void CPage_OutlookBackup::OnSetActive()
{
    if (m_bFilled)
        return;
    COutlookItem* pItem = GetOutlook();
    BOOL bFound = pItem != nullptr && GetBackupManager().IsOutlookLoaded();
    if (!ShowFoundState({IDC_OUTLOOK_TEXT, IDC_OUTLOOK_PROFILE, IDC_OUTLOOK_PROFILE_LABEL, IDC_OUTLOOK_HELP_TOPIC, IDC_ITEM_TREE},
                        IDC_OUTLOOK_NOT_FOUND, bFound))
        return;
    // The combo is filled before the tree is loaded, because the rows depend on the profile
    // chosen.
    pItem->FillProfileCombo(::GetDlgItem(m_hWnd, IDC_OUTLOOK_PROFILE));
    if (m_tree.m_hWnd == nullptr && !CreateItemTree(m_tree))
        return;
    m_bFilled = TRUE;
    LoadTree(*pItem);
}

// The data must be loaded before the tree is filled from it; doing only the second step after a
// profile change would show rows of the earlier load.
void CPage_OutlookBackup::LoadTree(COutlookItem& item)
{
    item.LoadItemData();
    item.FillTree(m_tree.m_hWnd);
    UpdateSummary();
}

// Example: a ticked store of 5,000 bytes, a ticked signature file that no longer exists and the
// accounts row give a count of 2 and 5,000 + 1,067 = 6,067 bytes.
void CPage_OutlookBackup::UpdateSummary()
{
    ULONGLONG uSize = 0;
    DWORD nCount = 0;
    // A hidden or uncreated tree is treated as having nothing ticked.
    for (HTREEITEM hItem = m_tree.m_hWnd != nullptr && (m_tree.GetStyle() & WS_VISIBLE) ? m_tree.GetFirstCheckedItem() : nullptr;
         hItem != nullptr; hItem = m_tree.GetNextCheckedItem(hItem)) {
        const CTreeItemTag* pTag = reinterpret_cast<const CTreeItemTag*>(m_tree.GetItemData(hItem));
        if (pTag == nullptr)
            continue;
        switch (pTag->nCode) {
        case COutlookItem::codeLocalFile:
        case COutlookItem::codeRoamingFile:
        case COutlookItem::codeFormFile:
        case COutlookItem::codeStationeryFile:
        case COutlookItem::codeSignatureFile:
        case COutlookItem::codeStore: {
            // The codes above are the ones whose tag carries a COutlookFileEntry, so a new file
            // code must carry one as well before it joins them. A file is measured on disk at this
            // moment, and a missing one is neither counted nor sized.
            const COutlookFileEntry* pEntry = static_cast<const COutlookFileEntry*>(pTag->pEntry);
            if (pEntry != nullptr && ::GetFileAttributesA(pEntry->m_strPath) != INVALID_FILE_ATTRIBUTES) {
                nCount++;
                uSize += GetFileSize64(pEntry->m_strPath);
            }
            break;
        }
        case COutlookItem::codeAccounts:
        case COutlookItem::codeOptions:
        case COutlookItem::codeCategories:
            // Settings have no file to measure, so each such row counts as one and adds the same
            // fixed size.
            nCount++;
            uSize += kSettingsBytes;
            break;
        default:
            break;
        }
    }
    SetSummary(m_pInfo->nCategory, uSize, nCount);
}

void CPage_OutlookBackup::OnProfileChanged()
{
    // Another profile has other stores: the tree and the summary follow at once.
    COutlookItem* pItem = GetOutlook();
    if (pItem != nullptr && m_tree.m_hWnd != nullptr)
        LoadTree(*pItem);
}

void CPage_OutlookBackup::OnTreeCheck(NMHDR*, LRESULT*)
{
    // Has to come before the recount, which reads the tick of each row and not that of its parent.
    CarryCheckDown(m_tree);
    UpdateSummary();
}

void CPage_OutlookBackup::OnHelpTopic()
{
    ShowHelpTopic("Outlook2000XPData.html", ::GetDesktopWindow());
}
