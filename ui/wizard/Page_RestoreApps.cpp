/*
 * Lets the user tick programs of the opened backup and say where they go, keeping that choice in
 * the program's own CDataApplicationObject, whose pointer is the row's item data. Activation
 * builds the list while a word of the current job is unset. Selecting a row copies the program's
 * place and folder into the controls, and edits of the controls go back to the selected program.
 * Leaving the page checks the folders of the ticked rows. m_bFilling tells the page's own writes
 * to the folder edit from the user's.
 */
#include "ui/wizard/Page_RestoreApps.h"

#include "controls/CheckListCtrl.h"
#include "engine/CurrentJob.h"
#include "engine/DataApplicationObject.h"
#include "engine/PathChecks.h"
#include "foundation/RunLog.h"
#include "foundation/ShellUtils.h"
#include "items/ProgramsItem.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/StandardButtonLook.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/itempages/CheckListCtrlRows.h"
#include "ui/wizard/Page_RestoreAppDetails.h"
#include "ui/wizard/Page_RestoreAppList.h"
#include "ui/wizard/RestorePageOptions.h"
#include "ui/wizard/RestoreRoadButtons.h"
#include "ui/wizard/WizardPages.h"

namespace {

const int kProgramFolderImage = 26;

// OnSetActive derives the column count from the size of this array, so a column added here reaches
// Create without another change.
const ProgramColumn kRestoreProgramColumns[] = {
    {IDS_BACKUPAPPS_COLUMN_NAME, 250},
    {IDS_BACKUPAPPS_COLUMN_VERSION, 100},
};

}  // namespace

BEGIN_MESSAGE_MAP(CPage_RestoreApps, CPage_AppsPage)
    ON_BN_CLICKED(IDC_RAPPS_TO_ITEMS, OnToItems)
    ON_BN_CLICKED(IDC_RAPPS_TO_FOLDERS, OnToFolders)
    ON_BN_CLICKED(IDC_RAPPS_OWN_PLACE, OnPlaceChanged)
    ON_BN_CLICKED(IDC_RAPPS_ELSEWHERE, OnPlaceChanged)
    ON_EN_CHANGE(IDC_RAPPS_FOLDER, OnFolderEdited)
    ON_BN_CLICKED(IDC_RAPPS_BROWSE, OnBrowse)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_RAPPS_LIST, OnItemChanged)
END_MESSAGE_MAP()

CPage_RestoreApps::CPage_RestoreApps()
    : CPage_AppsPage(IDD_PAGE_RESTORE_APPS, IDC_RAPPS_LIST_PLACE, IDC_RAPPS_PAGES_PLACE), m_nPlace(placeOwn),
      m_bFilling(FALSE)
{
}

CPage_RestoreApps::~CPage_RestoreApps() = default;

CPage_RestoreAppDetails* CPage_RestoreApps::GetDetails() const
{
    // The details page is the one this page put into its container.
    return static_cast<CPage_RestoreAppDetails*>(m_pDetails);
}

void CPage_RestoreApps::DoDataExchange(CDataExchange* pDX)
{
    CPage_AppsPage::DoDataExchange(pDX);
    // The radio's position in its group becomes m_nPlace, 0 for the first and 1 for the second, so
    // the tab order must match placeOwn and placeElsewhere.
    DDX_Radio(pDX, IDC_RAPPS_OWN_PLACE, m_nPlace);
    DDX_Text(pDX, IDC_RAPPS_FOLDER, m_strFolder);
}

BOOL CPage_RestoreApps::OnInitDialog()
{
    CPage_AppsPage::OnInitDialog();
    CreateRoadButton(m_toItems, this, IDC_RAPPS_TO_ITEMS, kToRestoreItemsRect, IDB_TO_RESTORE_ITEMS);
    CreateRoadButton(m_toFolders, this, IDC_RAPPS_TO_FOLDERS, kToRestoreFoldersRect, IDB_TO_MYFILES);
    if (m_browse.SubclassDlgItem(IDC_RAPPS_BROWSE, this)) {
        ApplyStandardButtonLook(m_browse);
        CStandardButtons::ShowItemImage(m_browse, kProgramFolderImage);
    }
    CreateInfoPages(IDD_PAGE_RESTORE_APP_LIST, new CPage_RestoreAppList, IDD_PAGE_RESTORE_APP_DETAILS,
                    new CPage_RestoreAppDetails);
    // Anchors are percentages of the page: (0, 100) keeps the radios at the bottom left, while the
    // folder edit below also stretches to the right edge and Browse moves with it.
    for (UINT nID : {IDC_RAPPS_OWN_PLACE, IDC_RAPPS_ELSEWHERE})
        AddAnchor(nID, CSize(0, 100));
    AddAnchor(IDC_RAPPS_FOLDER, CSize(0, 100), CSize(100, 100));
    AddAnchor(IDC_RAPPS_BROWSE, CSize(100, 100));
    ApplyRestorePageOptions(*this, 0);
    m_bInitialised = TRUE;
    // The list is made in OnSetActive, so no program is chosen yet and this disables the radios,
    // the edit and Browse.
    UpdateEnabled();
    return TRUE;
}

void CPage_RestoreApps::OnSetActive()
{
    SetRestoreSelectionTargets(this);
    CCurrentJob& job = GetCurrentJob();
    // While this word is set, the rows, their ticks and the chosen places stay as the user left
    // them.
    if (!job.GetSelectionWord(CCurrentJob::wordRestoreAppsBuilt)) {
        DestroyList();
        // The list shares the item images: they outlive it.
        if (!m_programs.Create(this, IDC_RAPPS_LIST_PLACE, IDC_RAPPS_LIST, GetCurrentJob().GetItemImages().GetSafeHandle(),
                               kRestoreProgramColumns,
                               (int)(sizeof(kRestoreProgramColumns) / sizeof(kRestoreProgramColumns[0]))))
            DestroyList();
        CProgramsItem* pItem = GetProgramsItem();
        if (pItem != nullptr && m_programs.GetRows() != nullptr) {
            // Any result but 1 is a failure; it is only logged, and the list is still filled with
            // what the item holds.
            int nResult = pItem->LoadPrograms();
            if (nResult != 1)
                LogPrintf("The programs of the backup are not read : %d", nResult);
            pItem->FillProgramList(m_programs.GetRows(), TRUE);
        }
        // A fresh list has no chosen program, so the details of an earlier one give way to the
        // introduction.
        if (m_pages.GetSafeHwnd() != nullptr)
            m_pages.SetPage(pageIntroduction);
        job.SetSelectionWord(CCurrentJob::wordRestoreAppsBuilt, TRUE);
    }
    UpdateEnabled();
}

BOOL CPage_RestoreApps::OnKillActive()
{
    CCheckListCtrl* pList = m_programs.GetList();
    if (pList == nullptr)
        return TRUE;
    // Stops at the first row that is ticked, goes elsewhere and has no existing folder. With row 0
    // ticked for its own place, row 1 unticked and row 2 ticked for a missing folder, rows 0 and 1
    // are skipped and row 2 keeps the page.
    for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow) {
        auto pProgram = reinterpret_cast<const CDataApplicationObject*>(pList->GetItemData(nRow));
        if (pProgram == nullptr || !CCheckListRows::IsChecked(pList->GetCheckState(nRow)) ||
            pProgram->m_bOtherRestoreFolder != placeElsewhere || IsExistingFolder(pProgram->m_strOtherRestoreFolder))
            continue;
        // Selecting the row raises the list's change notice, through which OnItemChanged shows
        // this program's folder for correction.
        pList->SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        pList->EnsureVisible(nRow);
        CPromptLayer::MessageBox(LoadText(IDS_RESTORE_FOLDER_MISSING), nullptr, MB_OK, m_hWnd);
        SetRestoreSelectionTargets(this);
        return FALSE;
    }
    return TRUE;
}

// NULL without a list, without its window or without a selected row. The object stays the Programs
// item's.
CDataApplicationObject* CPage_RestoreApps::SelectedProgram() const
{
    CCheckListCtrl* pList = m_programs.GetList();
    if (pList == nullptr || pList->GetSafeHwnd() == nullptr)
        return nullptr;
    int nRow = pList->GetFirstSelected();
    return nRow >= 0 ? reinterpret_cast<CDataApplicationObject*>(pList->GetItemData(nRow)) : nullptr;
}

void CPage_RestoreApps::UpdateEnabled()
{
    BOOL bChosen = SelectedProgram() != nullptr;
    // The clicked radio is not in m_nPlace until the controls are read. This also means new values
    // must be written to the controls before UpdateEnabled is called, or the old ones would come
    // back.
    if (bChosen)
        UpdateData(TRUE);
    BOOL bElsewhere = bChosen && m_nPlace == placeElsewhere;
    for (UINT nID : {IDC_RAPPS_OWN_PLACE, IDC_RAPPS_ELSEWHERE})
        GetDlgItem((int)nID)->EnableWindow(bChosen);
    for (UINT nID : {IDC_RAPPS_FOLDER, IDC_RAPPS_BROWSE})
        GetDlgItem((int)nID)->EnableWindow(bElsewhere);
}

void CPage_RestoreApps::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    CDataApplicationObject* pProgram = ProgramSelectedBy(pNMHDR);
    if (pProgram == nullptr)
        return;
    // Whatever is stored other than placeElsewhere shows as the program's own place.
    m_nPlace = pProgram->m_bOtherRestoreFolder == placeElsewhere ? placeElsewhere : placeOwn;
    m_strFolder = pProgram->m_strOtherRestoreFolder;
    if (m_pDetails != nullptr) {
        m_pDetails->SetProgram(pProgram);
        m_pages.SetPage(pageDetails);
    }
    // Writing the edit raises EN_CHANGE; without the flag OnFolderEdited would take the page's own
    // write for typing.
    m_bFilling = TRUE;
    UpdateData(FALSE);
    m_bFilling = FALSE;
    UpdateEnabled();
}

void CPage_RestoreApps::OnPlaceChanged()
{
    if (CDataApplicationObject* pProgram = SelectedProgram()) {
        UpdateData(TRUE);
        pProgram->m_bOtherRestoreFolder = m_nPlace;
    }
    UpdateEnabled();
}

void CPage_RestoreApps::OnFolderEdited()
{
    // A folder typed in counts as much as one chosen with the browser.
    CDataApplicationObject* pProgram = SelectedProgram();
    if (m_bFilling || pProgram == nullptr)
        return;
    // The trimmed text is stored but the edit is left as typed, so the caret does not jump: "
    // D:\Out " is kept as "D:\Out".
    GetDlgItemText(IDC_RAPPS_FOLDER, m_strFolder);
    m_strFolder.Trim();
    pProgram->m_strOtherRestoreFolder = m_strFolder;
}

void CPage_RestoreApps::OnBrowse()
{
    CString strFolder = BrowseForFolder("");
    if (strFolder.IsEmpty())
        return;
    m_strFolder = strFolder;
    if (CDataApplicationObject* pProgram = SelectedProgram())
        pProgram->m_strOtherRestoreFolder = strFolder;
    m_bFilling = TRUE;
    SetDlgItemText(IDC_RAPPS_FOLDER, strFolder);
    m_bFilling = FALSE;
    // Runs after the edit holds the new folder, because it reads all the controls back into the
    // members.
    OnPlaceChanged();
}

void CPage_RestoreApps::OnToItems()
{
    PostShowPage(this, IDD_PAGE_RESTORE_ITEMS);
}

void CPage_RestoreApps::OnToFolders()
{
    PostShowPage(this, IDD_PAGE_RESTORE_FOLDERS);
}
