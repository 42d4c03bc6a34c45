/*
 * Turns the ticked parts of one MSN user's data into a size, a file count and an estimate of the
 * backup. The list is filled from the item at the first activation that finds it, and again when
 * another user is chosen. After a fill or a change of ticks, UpdateSummary recounts the list from
 * scratch, so no running total has to be kept in step. The page's texts travel through the string
 * members and UpdateData.
 */
#include "ui/itempages/Page_MsnBackup.h"

#include "foundation/Formatting.h"
#include "items/MsnItem.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"
#include "ui/itempages/MsnUserChoice.h"

BEGIN_MESSAGE_MAP(CPage_MsnBackup, CItemPage)
    ON_BN_CLICKED(IDC_MSN_USER, OnChooseUser)
    ON_BN_CLICKED(IDC_ITEM_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_ITEM_UNCHECK_ALL, OnUncheckAll)
    ON_NOTIFY(CHECKLIST_CHANGE_NOTIFY, IDC_ITEM_LIST, OnListCheck)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The share of the data's size a backup of it takes.
const float kEstimateShare = 0.6f;

}  // namespace

CPage_MsnBackup::CPage_MsnBackup()
    : CItemPage(IDD_ITEM_MSN_BACKUP, CMsnItem::pageCode, FALSE, IDC_ITEM_HELP), m_bFilled(FALSE)
{
}

CMsnItem* CPage_MsnBackup::GetMsn()
{
    return GetItemOf<CMsnItem>(CBackupManger::slotMsn);
}

void CPage_MsnBackup::DoDataExchange(CDataExchange* pDX)
{
    CItemPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MSN_ACCOUNT, m_strAccount);
    DDX_Text(pDX, IDC_MSN_SIZE, m_strSize);
    DDX_Text(pDX, IDC_MSN_ESTIMATE, m_strEstimate);
}

BOOL CPage_MsnBackup::OnInitDialog()
{
    CItemPage::OnInitDialog();
    Anchor({IDC_ITEM_LIST_FRAME}, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    Anchor({IDC_MSN_ACCOUNT, IDC_MSN_NOT_FOUND}, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    Anchor({IDC_MSN_USER}, CResizableLayout::kTopRight);
    Anchor({IDC_ITEM_UNCHECK_ALL, IDC_ITEM_CHECK_ALL}, CResizableLayout::kBottomRight);
    Anchor({IDC_MSN_SIZE_LABEL, IDC_MSN_SIZE, IDC_MSN_ESTIMATE_LABEL, IDC_MSN_ESTIMATE}, CResizableLayout::kBottomLeft);
    return TRUE;
}

// m_bFilled is set only after the list is filled, so a missing item or a failed list creation is
// tried again at the next activation. Once it is set, the rows and their ticks are left alone and
// only the summary is renewed.
void CPage_MsnBackup::OnSetActive()
{
    if (!m_bFilled) {
        const std::initializer_list<UINT> controls = {IDC_MSN_ACCOUNT,        IDC_MSN_ACCOUNT_LABEL, IDC_MSN_USER,
                                                      IDC_MSN_ESTIMATE_LABEL, IDC_MSN_SIZE,          IDC_MSN_SIZE_LABEL,
                                                      IDC_MSN_ESTIMATE,       IDC_ITEM_CHECK_ALL,    IDC_ITEM_UNCHECK_ALL,
                                                      IDC_MSN_LIST_LABEL};
        CMsnItem* pItem = GetMsn();
        BOOL bFound = pItem != nullptr && GetBackupManager().IsMsnSelected();
        if (!ShowFoundState(controls, IDC_MSN_NOT_FOUND, bFound))
            return;
        if (!m_list.Exists()) {
            if (!m_list.Create(this, IDC_ITEM_LIST_FRAME, IDC_ITEM_LIST, kListStyle, TRUE))
                return;
            m_list.AddColumn(IDS_MSN_COLUMN, kListColumnWidth);
        }
        FillList(*pItem);
        m_bFilled = TRUE;
    }
    UpdateSummary();
}

// UpdateData(FALSE) writes the size and estimate members too, which are still the old ones here;
// both callers therefore run UpdateSummary right after.
void CPage_MsnBackup::FillList(CMsnItem& item)
{
    item.FillPage(m_list.Rows());
    m_strAccount = item.GetUserName(-1);
    UpdateData(FALSE);
}

// Without an item the loop does not run, and zeros go to the summary and the texts. Example: with
// only the settings and accounts rows ticked, the size is 1298 + 1639 = 2937 bytes, the count 2
// and the estimate 1762 (1762.2 cut down).
void CPage_MsnBackup::UpdateSummary()
{
    CMsnItem* pItem = GetMsn();
    ULONGLONG uSize = 0;
    DWORD nCount = 0;
    for (int nRow = 0; pItem != nullptr && nRow < m_list.GetCount(); ++nRow) {
        // State 2 is the ticked one; a row in any other state is left out.
        if (m_list.List()->GetCheckState(nRow) != 2)
            continue;
        // The row's item data holds its part code. Only the store asks the item for real totals;
        // the other parts add a fixed size and count as one file each.
        switch ((int)m_list.List()->GetItemData(nRow)) {
        case CMsnItem::codeStore:
            uSize += pItem->GetTotalSize();
            nCount += pItem->GetFileCount();
            break;
        case CMsnItem::codeSettings:
            uSize += kSettingsBytes;
            nCount++;
            break;
        case CMsnItem::codeAccounts:
            uSize += kAccountsBytes;
            nCount++;
            break;
        case CMsnItem::codeAddressBook:
            uSize += kAddressBookBytes;
            nCount++;
            break;
        default:
            break;
        }
    }
    SetSummary(m_pInfo->nCategory, uSize, nCount);
    m_strSize = FormatFileSize(uSize);
    m_strEstimate = FormatFileSize((ULONGLONG)((float)uSize * kEstimateShare));
    UpdateData(FALSE);
}

void CPage_MsnBackup::OnChooseUser()
{
    CMsnItem* pItem = GetMsn();
    int nUser = -1;
    if (pItem == nullptr || !ChooseMsnUser(this, *pItem, nUser))
        return;
    // The item must change user before the refill, because FillList takes both the rows and the
    // name from the item. A cancelled choice has already returned, with nothing changed.
    pItem->SetCurrentUser(nUser);
    FillList(*pItem);
    UpdateSummary();
}

void CPage_MsnBackup::OnCheckAll()
{
    m_list.SetAllChecks(0);
    UpdateSummary();
}

void CPage_MsnBackup::OnUncheckAll()
{
    m_list.SetAllChecks(1);
    UpdateSummary();
}

void CPage_MsnBackup::OnListCheck(NMHDR*, LRESULT*)
{
    UpdateSummary();
}

void CPage_MsnBackup::OnDestroy()
{
    CMsnItem* pItem = GetMsn();
    // The list is taken down before the base class handles the message. It gets the address of the
    // item's m_pList, not its value, so that Destroy can change the pointer; without an item it
    // gets null.
    m_list.Destroy(pItem != nullptr ? &pItem->m_pList : nullptr);
    CItemPage::OnDestroy();
}
