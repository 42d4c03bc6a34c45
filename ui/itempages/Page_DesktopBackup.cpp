/*
 * Lists the desktop's entries for a backup and keeps the shortcut preference. The first activation
 * that gets a tree window has the desktop item fill it; later activations leave the tree and its
 * ticks alone. A click on the shortcut box fills the tree again, and the box's last state goes to
 * the global settings when the page is destroyed.
 */
#include "ui/itempages/Page_DesktopBackup.h"

#include "foundation/Globals.h"
#include "items/DesktopItem.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CPage_DesktopBackup, CItemPage)
    ON_BN_CLICKED(IDC_ITEM_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_ITEM_UNCHECK_ALL, OnUncheckAll)
    ON_BN_CLICKED(IDC_DESKTOP_NO_SHORTCUTS, OnShortcutsChanged)
    ON_NOTIFY(CHECK_CHANGE_NOTIFY, IDC_ITEM_TREE, OnTreeCheck)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPage_DesktopBackup::CPage_DesktopBackup()
    : CItemPage(IDD_ITEM_DESKTOP_BACKUP, CDesktopItem::itemCode, FALSE, IDC_ITEM_HELP),
      m_bExShortCuts(GetGlobals().m_settings.m_nExShortCuts != 0 ? 1 : 0), m_bFilled(FALSE)
{
}

void CPage_DesktopBackup::DoDataExchange(CDataExchange* pDX)
{
    CItemPage::DoDataExchange(pDX);
    // Starts as 0 or 1: the constructor turns any nonzero setting, say 5, into 1.
    DDX_Check(pDX, IDC_DESKTOP_NO_SHORTCUTS, m_bExShortCuts);
}

BOOL CPage_DesktopBackup::OnInitDialog()
{
    CItemPage::OnInitDialog();
    UpdateData(FALSE);
    Anchor({IDC_ITEM_TREE_FRAME}, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    Anchor({IDC_ITEM_UNCHECK_ALL, IDC_ITEM_CHECK_ALL}, CResizableLayout::kBottomRight);
    Anchor({IDC_DESKTOP_NO_SHORTCUTS}, CResizableLayout::kBottomLeft);
    return TRUE;
}

void CPage_DesktopBackup::OnSetActive()
{
    if (m_bFilled)
        return;
    // When no tree can be made, m_bFilled stays FALSE and the next activation tries again.
    if (m_tree.m_hWnd == nullptr && !CreateItemTree(m_tree))
        return;
    Fill();
    m_bFilled = TRUE;
}

void CPage_DesktopBackup::Fill()
{
    CDesktopItem* pItem = GetItemOf<CDesktopItem>(CBackupManger::slotDesktop);
    if (pItem == nullptr || m_tree.m_hWnd == nullptr)
        return;
    pItem->LoadRestoreData();
    pItem->FillTree(m_tree.m_hWnd, m_bExShortCuts);
    // These figures cover what is listed, not what is ticked.
    SetSummary(m_pInfo->nCategory, pItem->GetListedSize(), m_tree.GetCount());
}

void CPage_DesktopBackup::OnCheckAll()
{
    CheckAllItems(m_tree, TRUE);
}

void CPage_DesktopBackup::OnUncheckAll()
{
    CheckAllItems(m_tree, FALSE);
}

void CPage_DesktopBackup::OnShortcutsChanged()
{
    // Fill uses the member, not the box, so the box has to be read first.
    UpdateData(TRUE);
    Fill();
}

void CPage_DesktopBackup::OnTreeCheck(NMHDR*, LRESULT*)
{
    CarryCheckDown(m_tree);
}

void CPage_DesktopBackup::OnDestroy()
{
    // WM_DESTROY reaches the page before its child windows are destroyed, so the box can still be
    // read here.
    UpdateData(TRUE);
    GetGlobals().m_settings.m_nExShortCuts = m_bExShortCuts;
    CItemPage::OnDestroy();
}
