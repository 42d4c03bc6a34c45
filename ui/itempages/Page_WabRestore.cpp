/*
 * Shows the name of the address book in the backup, opens that book on request and keeps the save
 * preference in the global settings. The name is fetched from the item once, while the preference
 * is read again at each activation and written at each click.
 */
#include "ui/itempages/Page_WabRestore.h"

#include "foundation/Globals.h"
#include "items/WabItem.h"
#include "mfc/DataExchange.h"
#include "mfc/SystemActions.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CPage_WabRestore, CItemPage)
    ON_BN_CLICKED(IDC_WAB_SAVE, OnSaveClicked)
    ON_BN_CLICKED(IDC_WAB_OPEN, OnOpenBook)
END_MESSAGE_MAP()

CPage_WabRestore::CPage_WabRestore() : CItemPage(IDD_ITEM_WAB_RESTORE, 15, TRUE, IDC_ITEM_HELP), m_bSave(1), m_bFilled(FALSE)
{
}

void CPage_WabRestore::DoDataExchange(CDataExchange* pDX)
{
    CItemPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_WAB_PATH, m_strName);
    DDX_Check(pDX, IDC_WAB_SAVE, m_bSave);
}

BOOL CPage_WabRestore::OnInitDialog()
{
    CItemPage::OnInitDialog();
    Anchor({IDC_WAB_TEXT, IDC_WAB_LABEL, IDC_WAB_PATH}, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    Anchor({IDC_WAB_OPEN}, CResizableLayout::kTopRight);
    return TRUE;
}

void CPage_WabRestore::OnSetActive()
{
    RedrawNow();
    CWabItem* pItem = GetItemOf<CWabItem>(CBackupManger::slotWab);
    // While there is no item m_bFilled stays FALSE, so the next activation tries again.
    // FillRestorePage comes before the name is read from the item.
    if (!m_bFilled && pItem != nullptr) {
        pItem->FillRestorePage();
        m_strName = pItem->m_strRestoredName;
        m_bFilled = TRUE;
    }
    // A check box takes 0 or 1, so another nonzero setting shows as ticked.
    m_bSave = GetGlobals().m_settings.m_nR_Wab_Save != 0 ? 1 : 0;
    UpdateData(FALSE);
}

void CPage_WabRestore::OnSaveClicked()
{
    // Brings the new state of the box into m_bSave; without it the old value would be stored.
    UpdateData(TRUE);
    GetGlobals().m_settings.m_nR_Wab_Save = m_bSave;
}

void CPage_WabRestore::OnOpenBook()
{
    CWabItem* pItem = GetItemOf<CWabItem>(CBackupManger::slotWab);
    CString strPath;
    if (pItem != nullptr && !pItem->GetRestoredFilePath(&strPath).IsEmpty())
        CSystemActions::Current().ShellExecute(m_hWnd, "open", "wab", "\"" + strPath + "\"", nullptr, SW_SHOWNORMAL);
}
