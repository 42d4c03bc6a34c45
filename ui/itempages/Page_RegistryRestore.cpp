/*
 * Shows the backup's registry files as rows that the registry item fills in, and opens or saves
 * the file of the selected row. Each row's item data points to the CAddInfo record of its file,
 * and from there both buttons get the stored name. Without a selected file that name is empty and
 * the buttons do nothing.
 */
#include "ui/itempages/Page_RegistryRestore.h"

#include "engine/AddInfo.h"
#include "items/ItemFiles.h"
#include "items/RegistryItem.h"
#include "mfc/PromptLayer.h"
#include "mfc/SystemActions.h"
#include "resources/ResourceIds.h"
#include "ui/itempages/StoredFileSave.h"

BEGIN_MESSAGE_MAP(CPage_RegistryRestore, CCheckListRestorePage)
    ON_BN_CLICKED(IDC_REG_VIEW, OnViewInNotepad)
    ON_BN_CLICKED(IDC_REG_EXPORT, OnExportFile)
END_MESSAGE_MAP()

namespace {

// May be NULL, so the callers test the result before they use it.
CRegistryItem* GetRegistry()
{
    return CItemPage::GetItemOf<CRegistryItem>(CBackupManger::slotRegistry);
}

}  // namespace

CPage_RegistryRestore::CPage_RegistryRestore()
    : CCheckListRestorePage(IDD_ITEM_REGISTRY_RESTORE, CRegistryItem::itemCode, kListStyle, IDS_REG_RESTORE_COLUMN)
{
}

BOOL CPage_RegistryRestore::OnInitDialog()
{
    CCheckListRestorePage::OnInitDialog();
    Anchor({IDC_REG_VIEW, IDC_REG_EXPORT}, CResizableLayout::kBottomLeft);
    return TRUE;
}

BOOL CPage_RegistryRestore::FillRows(CCheckListRows* pRows)
{
    CRegistryItem* pItem = GetRegistry();
    if (pItem == nullptr)
        return FALSE;
    pItem->FillPage(pRows);
    return TRUE;
}

void CPage_RegistryRestore::ReleaseRows(CCheckListRows* pRows)
{
    CRegistryItem* pItem = GetRegistry();
    // Cleared only while the item still points to these rows, so a pointer to another list is left
    // alone.
    if (pItem != nullptr && pItem->m_pList == pRows)
        pItem->m_pList = nullptr;
}

CString CPage_RegistryRestore::GetSelectedStoredName()
{
    CCheckListCtrl* pList = GetList().List();
    // -1 stands for a missing list as well as for no selection, so the test of nRow below also
    // keeps a null pList from being used.
    int nRow = pList != nullptr ? pList->GetFirstSelected() : -1;
    const CAddInfo* pRecord = nRow >= 0 ? reinterpret_cast<const CAddInfo*>(pList->GetItemData(nRow)) : nullptr;
    return pRecord != nullptr ? pRecord->m_strEntryName : CString();
}

void CPage_RegistryRestore::OnViewInNotepad()
{
    CString strStored = GetSelectedStoredName();
    if (strStored.IsEmpty())
        return;
    CString strPath = GetStoredFileCopy(strStored);
    // The quotes keep a path with spaces together as one argument.
    if (!strPath.IsEmpty())
        CSystemActions::Current().ShellExecute(m_hWnd, "open", "notepad", "\"" + strPath + "\"", nullptr, SW_SHOWNORMAL);
}

void CPage_RegistryRestore::OnExportFile()
{
    CString strStored = GetSelectedStoredName();
    if (strStored.IsEmpty())
        return;
    // The literal's own closing NUL is the second of the two that end the filter.
    CString strChosen =
        AskSaveFileName("Registry Files (*.reg)\0*.reg\0", "Export Registry File", ".reg", "");
    // Cancelling and a successful save both end here; only a failed save goes on to the message.
    if (strChosen.IsEmpty() || SaveStoredFileAs(strStored, strChosen))
        return;
    CString strText;
    strText.Format(LoadText(IDS_REG_EXPORT_FAILED), (LPCSTR)strChosen);
    CPromptLayer::MessageBox(strText, nullptr, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
}
