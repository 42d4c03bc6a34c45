/*
 * Shows the number of favourites in the backup, loading the item's list on the first activation
 * that finds the item and writing the number again on later ones.
 */
#include "ui/itempages/Page_FavoritesRestore.h"

#include "items/FavoritesItem.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

CPage_FavoritesRestore::CPage_FavoritesRestore()
    : CItemPage(IDD_ITEM_FAVORITES_RESTORE, 13, TRUE, IDC_ITEM_HELP), m_bFilled(FALSE)
{
}

void CPage_FavoritesRestore::DoDataExchange(CDataExchange* pDX)
{
    CItemPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FAVORITES_COUNT, m_strCount);
}

BOOL CPage_FavoritesRestore::OnInitDialog()
{
    CItemPage::OnInitDialog();
    Anchor({IDC_FAVORITES_COUNT}, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    return TRUE;
}

void CPage_FavoritesRestore::OnSetActive()
{
    RedrawNow();
    CFavoritesItem* pItem = GetItemOf<CFavoritesItem>(CBackupManger::slotFavorites);
    // Returns before m_bFilled is set, so the next activation looks for the item again.
    if (pItem == nullptr)
        return;
    if (!m_bFilled) {
        // The item takes its list of favourites out of the backup.
        pItem->LoadRestoreData();
        m_bFilled = TRUE;
    }
    // GetSize can be wider than int, while %d reads an int, hence the cast.
    m_strCount.Format("%d File(s)", (int)pItem->m_backupList.GetSize());
    UpdateData(FALSE);
}
