#include "ui/itempages/Page_WinSettingsRestore.h"

#include "items/WinSettingsGroups.h"
#include "items/WinSettingsItem.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CPage_WinSettingsRestore, CItemPage)
    ON_BN_CLICKED(IDC_ITEM_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_ITEM_UNCHECK_ALL, OnUncheckAll)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {


}  // namespace

CPage_WinSettingsRestore::CPage_WinSettingsRestore()
    : CItemPage(IDD_ITEM_WIN_SETTINGS_RESTORE, wsCodeItem, TRUE, IDC_ITEM_HELP), m_bFilled(FALSE)
{
}

BOOL CPage_WinSettingsRestore::OnInitDialog()
{
    CItemPage::OnInitDialog();
    if (m_list.Create(this, IDC_ITEM_LIST_FRAME, IDC_ITEM_LIST, kListStyle, TRUE))
        m_list.AddColumn(IDS_WS_RESTORE_COLUMN, kListColumnWidth);
    Anchor({IDC_ITEM_UNCHECK_ALL, IDC_ITEM_CHECK_ALL}, CResizableLayout::kBottomRight);
    return TRUE;
}

void CPage_WinSettingsRestore::OnSetActive()
{
    RedrawNow();
    CWinSettingsItem* pItem = GetItemOf<CWinSettingsItem>(CBackupManger::slotWinSettings);
    if (m_bFilled || pItem == nullptr || !m_list.Exists())
        return;
    pItem->FillPage(m_list.Rows());
    m_bFilled = TRUE;
}

void CPage_WinSettingsRestore::OnCheckAll()
{
    m_list.SetAllChecks(0);
}

void CPage_WinSettingsRestore::OnUncheckAll()
{
    m_list.SetAllChecks(1);
}

void CPage_WinSettingsRestore::OnDestroy()
{
    CWinSettingsItem* pItem = GetItemOf<CWinSettingsItem>(CBackupManger::slotWinSettings);
    m_list.Destroy(pItem != nullptr ? &pItem->m_pList : nullptr);
    CItemPage::OnDestroy();
}
