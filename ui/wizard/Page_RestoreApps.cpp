#include "ui/wizard/Page_RestoreApps.h"

#include "classlib/MemDC.h"
#include "controls/CheckListCtrl.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/DataApplicationObject.h"
#include "engine/PathChecks.h"
#include "foundation/RunLog.h"
#include "foundation/ShellUtils.h"
#include "items/ProgramsItem.h"
#include "mfc/DataExchange.h"
#include "mfc/PaintDC.h"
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
const int kRestoreAppsIntroduction = 0;
const int kRestoreAppsDetails = 1;

const ProgramColumn kRestoreProgramColumns[] = {
    {IDS_BACKUPAPPS_COLUMN_NAME, 250},
    {IDS_BACKUPAPPS_COLUMN_VERSION, 100},
};

CProgramsItem* RestoreProgramsItem()
{
    return dynamic_cast<CProgramsItem*>(GetBackupManager().GetItem(CBackupManger::slotPrograms));
}

}  // namespace

BEGIN_MESSAGE_MAP(CPage_RestoreApps, CGPageDlg)
    ON_BN_CLICKED(IDC_RAPPS_TO_ITEMS, OnToItems)
    ON_BN_CLICKED(IDC_RAPPS_TO_FOLDERS, OnToFolders)
    ON_BN_CLICKED(IDC_RAPPS_OWN_PLACE, OnPlaceChanged)
    ON_BN_CLICKED(IDC_RAPPS_ELSEWHERE, OnPlaceChanged)
    ON_EN_CHANGE(IDC_RAPPS_FOLDER, OnFolderEdited)
    ON_BN_CLICKED(IDC_RAPPS_BROWSE, OnBrowse)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_RAPPS_LIST, OnItemChanged)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPage_RestoreApps::CPage_RestoreApps()
    : CGPageDlg(IDD_PAGE_RESTORE_APPS), m_nPlace(placeOwn), m_pDetails(nullptr), m_bFilling(FALSE),
      m_bInitialised(FALSE)
{
}

CPage_RestoreApps::~CPage_RestoreApps() = default;

void CPage_RestoreApps::DoDataExchange(CDataExchange* pDX)
{
    CGPageDlg::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_RAPPS_OWN_PLACE, m_nPlace);
    DDX_Text(pDX, IDC_RAPPS_FOLDER, m_strFolder);
}

BOOL CPage_RestoreApps::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    EnableEraseBackground(FALSE);
    m_header.Load(IDB_APPS_HEADER);
    CreateRoadButton(m_toItems, this, IDC_RAPPS_TO_ITEMS, kToRestoreItemsRect, IDB_TO_RESTORE_ITEMS);
    CreateRoadButton(m_toFolders, this, IDC_RAPPS_TO_FOLDERS, kToRestoreFoldersRect, IDB_TO_MYFILES);
    if (m_browse.SubclassDlgItem(IDC_RAPPS_BROWSE, this)) {
        ApplyStandardButtonLook(m_browse);
        CStandardButtons::ShowItemImage(m_browse, kProgramFolderImage);
    }
    if (CreateNestedPages(m_pages, this, IDC_RAPPS_PAGES_PLACE)) {
        m_pages.InsertPage(IDD_PAGE_RESTORE_APP_LIST, new CPage_RestoreAppList, GPAGE_HIDEBAR);
        m_pDetails = new CPage_RestoreAppDetails;
        if (m_pages.InsertPage(IDD_PAGE_RESTORE_APP_DETAILS, m_pDetails, GPAGE_HIDEBAR) < 0)
            m_pDetails = nullptr;
        m_pages.SetPage(kRestoreAppsIntroduction);
    }
    AddAnchor(IDC_RAPPS_LIST_PLACE, CSize(0, 0), CSize(100, 100));
    AddAnchor(IDC_RAPPS_PAGES_PLACE, CSize(100, 0), CSize(100, 100));
    for (UINT nID : {IDC_RAPPS_OWN_PLACE, IDC_RAPPS_ELSEWHERE})
        AddAnchor(nID, CSize(0, 100));
    AddAnchor(IDC_RAPPS_FOLDER, CSize(0, 100), CSize(100, 100));
    AddAnchor(IDC_RAPPS_BROWSE, CSize(100, 100));
    ApplyRestorePageOptions(*this, 0);
    m_bInitialised = TRUE;
    UpdateEnabled();
    return TRUE;
}

void CPage_RestoreApps::OnSetActive()
{
    SetRestoreSelectionTargets(this);
    CCurrentJob& job = GetCurrentJob();
    if (!job.GetSelectionWord(CCurrentJob::wordRestoreAppsBuilt)) {
        DestroyList();
        // The list shares the item images: they outlive it.
        if (!m_programs.Create(this, IDC_RAPPS_LIST_PLACE, IDC_RAPPS_LIST, GetCurrentJob().GetItemImages().GetSafeHandle(),
                               kRestoreProgramColumns,
                               (int)(sizeof(kRestoreProgramColumns) / sizeof(kRestoreProgramColumns[0]))))
            DestroyList();
        CProgramsItem* pItem = RestoreProgramsItem();
        if (pItem != nullptr && m_programs.GetRows() != nullptr) {
            int nResult = pItem->LoadPrograms();
            if (nResult != 1)
                LogPrintf("The programs of the backup are not read : %d", nResult);
            pItem->FillProgramList(m_programs.GetRows(), TRUE);
        }
        if (m_pages.GetSafeHwnd() != nullptr)
            m_pages.SetPage(kRestoreAppsIntroduction);
        job.SetSelectionWord(CCurrentJob::wordRestoreAppsBuilt, TRUE);
    }
    UpdateEnabled();
}

BOOL CPage_RestoreApps::OnKillActive()
{
    CCheckListCtrl* pList = m_programs.GetList();
    if (pList == nullptr)
        return TRUE;
    for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow) {
        auto pProgram = reinterpret_cast<const CDataApplicationObject*>(pList->GetItemData(nRow));
        if (pProgram == nullptr || !CCheckListRows::IsChecked(pList->GetCheckState(nRow)) ||
            pProgram->m_bOtherRestoreFolder != placeElsewhere || IsExistingFolder(pProgram->m_strOtherRestoreFolder))
            continue;
        pList->SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        pList->EnsureVisible(nRow);
        CPromptLayer::MessageBox(LoadText(IDS_RESTORE_FOLDER_MISSING), nullptr, MB_OK, m_hWnd);
        SetRestoreSelectionTargets(this);
        return FALSE;
    }
    return TRUE;
}

void CPage_RestoreApps::DestroyList()
{
    m_programs.Destroy(this);
    if (m_pDetails != nullptr)
        m_pDetails->SetProgram(nullptr);
}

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
    const NMLISTVIEW* pView = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    CCheckListCtrl* pList = m_programs.GetList();
    if (pList == nullptr || pView->iItem < 0 || pView->iItem >= pList->GetItemCount() ||
        (pView->uNewState & LVIS_SELECTED) == 0)
        return;
    auto pProgram = reinterpret_cast<CDataApplicationObject*>(pList->GetItemData(pView->iItem));
    if (pProgram == nullptr)
        return;
    m_nPlace = pProgram->m_bOtherRestoreFolder == placeElsewhere ? placeElsewhere : placeOwn;
    m_strFolder = pProgram->m_strOtherRestoreFolder;
    if (m_pDetails != nullptr) {
        m_pDetails->SetProgram(pProgram);
        m_pages.SetPage(kRestoreAppsDetails);
    }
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

void CPage_RestoreApps::OnSize(UINT nType, int cx, int cy)
{
    CGPageDlg::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED && m_bInitialised)
        MoveOverControl(m_pages, this, IDC_RAPPS_PAGES_PLACE);
}

BOOL CPage_RestoreApps::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CPage_RestoreApps::OnPaint()
{
    CPaintDC paint(this);
    CMemDC dc(&paint);
    CRect client;
    GetClientRect(client);
    m_header.Paint(&dc, client);
}

void CPage_RestoreApps::OnDestroy()
{
    DestroyList();
    m_header.Free();
    CGPageDlg::OnDestroy();
}
