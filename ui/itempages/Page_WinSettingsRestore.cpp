/*
 * Hands the rows of the check-list restore page to the Windows settings item, which fills them,
 * and makes the item forget them on release.
 */
#include "ui/itempages/Page_WinSettingsRestore.h"

#include "items/WinSettingsGroups.h"
#include "items/WinSettingsItem.h"
#include "resources/ResourceIds.h"

CPage_WinSettingsRestore::CPage_WinSettingsRestore()
    : CCheckListRestorePage(IDD_ITEM_WIN_SETTINGS_RESTORE, wsCodeItem, kListStyle, IDS_WS_RESTORE_COLUMN)
{
}

BOOL CPage_WinSettingsRestore::FillRows(CCheckListRows* pRows)
{
    CWinSettingsItem* pItem = GetItemOf<CWinSettingsItem>(CBackupManger::slotWinSettings);
    // FALSE tells the base page that nothing was filled.
    if (pItem == nullptr)
        return FALSE;
    pItem->FillPage(pRows);
    return TRUE;
}

void CPage_WinSettingsRestore::ReleaseRows(CCheckListRows* pRows)
{
    CWinSettingsItem* pItem = GetItemOf<CWinSettingsItem>(CBackupManger::slotWinSettings);
    // A pointer to some other list is left as it is.
    if (pItem != nullptr && pItem->m_pList == pRows)
        pItem->m_pList = nullptr;
}
