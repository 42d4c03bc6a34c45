/*
 * Supplies the rows of the Internet Explorer restore page: the base class runs the list, and these
 * overrides have the item fill and release its rows.
 */
#include "ui/itempages/Page_IESettingsRestore.h"

#include "items/IESettingsItem.h"
#include "resources/ResourceIds.h"

CPage_IESettingsRestore::CPage_IESettingsRestore()
    : CCheckListRestorePage(IDD_ITEM_IE_SETTINGS_RESTORE, CIESettingsItem::kindSettings, kSortedListStyle,
                            IDS_IE_RESTORE_COLUMN)
{
}

BOOL CPage_IESettingsRestore::FillRows(CCheckListRows* pRows)
{
    CIESettingsItem* pItem = GetItemOf<CIESettingsItem>(CBackupManger::slotIESettings);
    // FALSE tells the caller that no rows were filled.
    if (pItem == nullptr)
        return FALSE;
    pItem->FillRestoreList(pRows);
    return TRUE;
}

void CPage_IESettingsRestore::ReleaseRows(CCheckListRows* pRows)
{
    if (CIESettingsItem* pItem = GetItemOf<CIESettingsItem>(CBackupManger::slotIESettings))
        pItem->ReleaseList(pRows);
}
