/*
 * Shows how many favourites there are and how large they are. The first activation that finds the
 * item puts a waiting text in both fields, loads the list and sets the summary; later ones write
 * the figures again from what the item already holds.
 */
#include "ui/itempages/Page_FavoritesBackup.h"

#include "foundation/AppPaths.h"
#include "foundation/ShellUtils.h"
#include "items/FavoritesItem.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

#include <shlobj.h>

BEGIN_MESSAGE_MAP(CPage_FavoritesBackup, CItemPage)
    ON_BN_CLICKED(IDC_FAVORITES_OPEN, OnOpenFolder)
END_MESSAGE_MAP()

CPage_FavoritesBackup::CPage_FavoritesBackup()
    : CItemPage(IDD_ITEM_FAVORITES_BACKUP, 13, FALSE, IDC_ITEM_HELP), m_bLoaded(FALSE)
{
}

void CPage_FavoritesBackup::DoDataExchange(CDataExchange* pDX)
{
    CItemPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FAVORITES_COUNT, m_strCount);
    DDX_Text(pDX, IDC_FAVORITES_SIZE, m_strSize);
}

BOOL CPage_FavoritesBackup::OnInitDialog()
{
    CItemPage::OnInitDialog();
    Anchor({IDC_FAVORITES_TEXT, IDC_FAVORITES_COUNT, IDC_FAVORITES_SIZE}, CResizableLayout::kTopLeft,
           CResizableLayout::kTopRight);
    Anchor({IDC_FAVORITES_OPEN}, CResizableLayout::kBottomRight);
    return TRUE;
}

void CPage_FavoritesBackup::OnSetActive()
{
    RedrawNow();
    CFavoritesItem* pItem = GetItemOf<CFavoritesItem>(CBackupManger::slotFavorites);
    // Leaves m_bLoaded FALSE, so a later activation can still load the list.
    if (pItem == nullptr)
        return;
    if (!m_bLoaded) {
        // Reading many favourites takes a while: the notice shows meanwhile.
        m_strCount = m_strSize = LoadText(IDS_FAVORITES_WAIT);
        // Load runs on this same thread, so the text must be in the controls and painted before it
        // starts.
        UpdateData(FALSE);
        RedrawNow();
        pItem->Load();
        m_bLoaded = TRUE;
        SetSummary(m_pInfo->nCategory, pItem->GetFavoritesSize(), (DWORD)pItem->GetFavoritesCount());
    }
    m_strCount.Format("%d %s", pItem->GetFavoritesCount(), (LPCSTR)LoadText(IDS_ITEM_FILES_WORD));
    // The size is a 64-bit number, hence %I64u, the Microsoft runtime's format for it; %d would
    // misread it.
    m_strSize.Format("%I64u %s", pItem->GetFavoritesSize(), (LPCSTR)LoadText(IDS_ITEM_BYTES_WORD));
    UpdateData(FALSE);
}

void CPage_FavoritesBackup::OnOpenFolder()
{
    CString strFolder = GetSpecialFolder(CSIDL_FAVORITES);
    // Without a known folder the click does nothing.
    if (!strFolder.IsEmpty())
        OpenInExplorer(strFolder);
}
