/*
 * Asks the Address Book item for the path of its file at each activation, shows it and puts its
 * size into the summary. The two buttons work on the path found then, and do nothing when it is
 * empty.
 */
#include "ui/itempages/Page_WabBackup.h"

#include "foundation/FileUtils.h"
#include "foundation/ShellUtils.h"
#include "items/WabItem.h"
#include "mfc/DataExchange.h"
#include "mfc/SystemActions.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CPage_WabBackup, CItemPage)
    ON_BN_CLICKED(IDC_WAB_OPEN, OnOpenBook)
    ON_BN_CLICKED(IDC_WAB_OPEN_FOLDER, OnOpenFolder)
END_MESSAGE_MAP()

CPage_WabBackup::CPage_WabBackup() : CItemPage(IDD_ITEM_WAB_BACKUP, 15, FALSE, IDC_ITEM_HELP) {}

void CPage_WabBackup::DoDataExchange(CDataExchange* pDX)
{
    CItemPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_WAB_PATH, m_strPath);
}

BOOL CPage_WabBackup::OnInitDialog()
{
    CItemPage::OnInitDialog();
    Anchor({IDC_WAB_TEXT, IDC_WAB_LABEL, IDC_WAB_PATH}, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    Anchor({IDC_WAB_OPEN, IDC_WAB_OPEN_FOLDER}, CResizableLayout::kTopRight);
    return TRUE;
}

void CPage_WabBackup::OnSetActive()
{
    RedrawNow();
    CWabItem* pItem = GetItemOf<CWabItem>(CBackupManger::slotWab);
    // Without the item the path becomes empty, which also clears a path shown earlier.
    m_strPath = pItem != nullptr ? pItem->GetWabPath() : CString();
    // A missing book still counts as the one file the item looks for.
    SetSummary(m_pInfo->nCategory, GetFileSize64(m_strPath), 1);
    // Comes after the path is set, as it copies m_strPath into the control.
    UpdateData(FALSE);
}

void CPage_WabBackup::OnOpenBook()
{
    if (!m_strPath.IsEmpty())
        CSystemActions::Current().ShellExecute(m_hWnd, "open", m_strPath, nullptr, nullptr, SW_SHOWNORMAL);
}

void CPage_WabBackup::OnOpenFolder()
{
    if (!m_strPath.IsEmpty())
        OpenInExplorer(m_strPath);
}
