#include "ui/itempages/Page_IESettingsRestore.h"

#include "items/IESettingsItem.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CPage_IESettingsRestore, CItemPage)
    ON_BN_CLICKED(IDC_ITEM_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_ITEM_UNCHECK_ALL, OnUncheckAll)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {


}  // namespace

CPage_IESettingsRestore::CPage_IESettingsRestore()
    : CItemPage(IDD_ITEM_IE_SETTINGS_RESTORE, CIESettingsItem::kindSettings, TRUE, IDC_ITEM_HELP), m_bFilled(FALSE)
{
}

BOOL CPage_IESettingsRestore::OnInitDialog()
{
    CItemPage::OnInitDialog();
    if (m_list.Create(this, IDC_ITEM_LIST_FRAME, IDC_ITEM_LIST, kSortedListStyle, TRUE))
        m_list.AddColumn(IDS_IE_RESTORE_COLUMN, kListColumnWidth);
    Anchor({IDC_ITEM_UNCHECK_ALL, IDC_ITEM_CHECK_ALL}, CResizableLayout::kBottomRight);
    return TRUE;
}

void CPage_IESettingsRestore::OnSetActive()
{
    RedrawNow();
    CIESettingsItem* pItem = GetItemOf<CIESettingsItem>(CBackupManger::slotIESettings);
    if (m_bFilled || pItem == nullptr || !m_list.Exists())
        return;
    pItem->FillRestoreList(m_list.Rows());
    m_bFilled = TRUE;
}

void CPage_IESettingsRestore::OnCheckAll()
{
    m_list.SetAllChecks(0);
}

void CPage_IESettingsRestore::OnUncheckAll()
{
    m_list.SetAllChecks(1);
}

void CPage_IESettingsRestore::OnDestroy()
{
    if (CIESettingsItem* pItem = GetItemOf<CIESettingsItem>(CBackupManger::slotIESettings))
        pItem->ReleaseList(m_list.Rows());
    m_list.Destroy();
    CItemPage::OnDestroy();
}
