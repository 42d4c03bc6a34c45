/*
 * Runs the backup road's programs page: it builds the list on activation, refills it when the hide
 * box changes and shows the details of the selected row. The job's wordAppsLoaded flag decides
 * whether an activation builds the list or keeps the present one. ResetProgramSelection takes down
 * the list and detaches the Programs item from it. The hide box passes through m_bHide, read from
 * the settings at construction and written back when the page is left.
 */
#include "ui/wizard/Page_BackupApps.h"

#include "ui/itempages/CheckListCtrlRows.h"
#include "engine/CurrentJob.h"
#include "engine/DataApplicationObject.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "foundation/ShellUtils.h"
#include "items/ProgramsItem.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/HelpTopic.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/Page_AppDetails.h"
#include "ui/wizard/Page_AppList.h"

#include <shellapi.h>

namespace {

// Where the maker keeps the program definitions.
const char kDefinitionsPage[] = "http://www.zelvo-soft.com/products/zbm/programs/default.html";
// The pictures of the shared item images on the help and web page buttons.
const int kAppsHelpImage = 20;
const int kAppsWebImage = 28;

// Each row pairs a heading's string ID with a column width. The column count is computed from this
// array, so a column added here is passed on to the list.
const ProgramColumn kProgramColumns[] = {
    {IDS_BACKUPAPPS_COLUMN_NAME, 240},
    {IDS_BACKUPAPPS_COLUMN_VERSION, 80},
    {IDS_BACKUPAPPS_COLUMN_CATEGORY, 110},
    {IDS_BACKUPAPPS_COLUMN_KIND, 110},
};

}  // namespace

BEGIN_MESSAGE_MAP(CPage_BackupApps, CPage_AppsPage)
    ON_BN_CLICKED(IDC_PAGE_TO_DATA, OnToData)
    ON_BN_CLICKED(IDC_PAGE_TO_FOLDERS, OnToFolders)
    ON_BN_CLICKED(IDC_BACKUPAPPS_HELP, OnHelp)
    ON_BN_CLICKED(IDC_BACKUPAPPS_WEB, OnWebPage)
    ON_BN_CLICKED(IDC_BACKUPAPPS_HIDE, OnHideClicked)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_BACKUPAPPS_LIST, OnItemChanged)
END_MESSAGE_MAP()

CPage_BackupApps::CPage_BackupApps()
    : CPage_AppsPage(IDD_PAGE_BACKUP_APPS, IDC_BACKUPAPPS_LIST_PLACE, IDC_BACKUPAPPS_PAGES_PLACE),
      m_bHide(GetGlobals().m_settings.m_nHidePrograms), m_nDefinitions(0)
{
}

CPage_BackupApps::~CPage_BackupApps() = default;

void CPage_BackupApps::DoDataExchange(CDataExchange* pDX)
{
    CPage_AppsPage::DoDataExchange(pDX);
    // Works in both directions: UpdateData(TRUE) reads the box into m_bHide, and UpdateData(FALSE)
    // sets the box from it.
    DDX_Check(pDX, IDC_BACKUPAPPS_HIDE, m_bHide);
}

BOOL CPage_BackupApps::OnInitDialog()
{
    CPage_AppsPage::OnInitDialog();
    // Pairs each button object with its control ID and its picture, so that both get the same look
    // from one loop.
    const std::pair<CImageButton*, std::pair<UINT, int>> buttons[] = {
        {&m_help, {IDC_BACKUPAPPS_HELP, kAppsHelpImage}}, {&m_webPage, {IDC_BACKUPAPPS_WEB, kAppsWebImage}}};
    for (const auto& button : buttons) {
        CImageButton& imageButton = *button.first;
        // A control that cannot be attached is skipped, because the calls below need a window.
        if (!imageButton.SubclassDlgItem(button.second.first, this))
            continue;
        imageButton.SetVertMargin(2);
        imageButton.SetHorzMargin(4);
        imageButton.SetFaceColor(kPageBackground);
        imageButton.SetFaceColorHot(kPageBackground);
        CStandardButtons::ShowItemImage(imageButton, button.second.second);
        imageButton.SetMouseCursorHand();
    }
    if (!CreateJumpButton(m_toData, this, IDC_PAGE_TO_DATA, CRect(11, 6, 89, 23), IDB_TO_DATA) ||
        !CreateJumpButton(m_toFolders, this, IDC_PAGE_TO_FOLDERS, CRect(112, 6, 195, 23), IDB_TO_MYFILES))
        LogPrintf("Fail to create Libraya fils playlist button");
    // The two new pages are handed over for good; CreateInfoPages deletes them if there is no
    // container to hold them.
    CreateInfoPages(IDD_PAGE_APP_LIST, new CPage_AppList, IDD_PAGE_APP_DETAILS, new CPage_AppDetails);
    AddAnchor(IDC_BACKUPAPPS_HELP, CSize(100, 100));
    AddAnchor(IDC_BACKUPAPPS_HIDE, CSize(0, 100));
    AddAnchor(IDC_BACKUPAPPS_WEB, CSize(100, 100));
    // From here on OnSize moves the container, which the call above has had its chance to create.
    m_bInitialised = TRUE;
    return TRUE;
}

void CPage_BackupApps::OnSetActive()
{
    // Done on every activation, ahead of the early return below.
    SetDataPageTargets(this);
    CCurrentJob& job = GetCurrentJob();
    // Coming back to the page keeps the list, and with it the ticks and the selection, as long as
    // the flag is set.
    if (job.GetSelectionWord(CCurrentJob::wordAppsLoaded))
        return;
    // Any earlier list goes first, so that the Programs item holds no rows of it while the new one
    // is made.
    ResetProgramSelection();
    SHFILEINFOA info = {};
    // With these flags the call returns the system's small image list, which is shared and must
    // not be destroyed. The path merely gives the shell something to look up; the icon index in
    // info is not used.
    HIMAGELIST hIcons = (HIMAGELIST)::SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    if (!m_programs.Create(this, IDC_BACKUPAPPS_LIST_PLACE, IDC_BACKUPAPPS_LIST, hIcons, kProgramColumns,
                           (int)(sizeof(kProgramColumns) / sizeof(kProgramColumns[0]))))
        DestroyList();
    if (CProgramsItem* pItem = GetProgramsItem()) {
        pItem->LoadPrograms();
        // The argument is the opposite of the box: with the box ticked, !m_bHide is FALSE and the
        // programs that are not installed are left out.
        pItem->FillProgramList(m_programs.GetRows(), !m_bHide);
        m_nDefinitions = pItem->GetDefinitionCount();
        int nVersion = 0;
        pItem->ReadMainZpcVersion(nVersion, m_strDefinitionsVersion);
    }
    // Puts the stored preference into the box, to match the list just filled.
    UpdateData(FALSE);
    m_pages.SetPage(pageIntroduction);
    // Set at the end, whether or not a list could be made, so the next attempt comes after the
    // flag has been cleared.
    job.SetSelectionWord(CCurrentJob::wordAppsLoaded, TRUE);
}

BOOL CPage_BackupApps::OnKillActive()
{
    // Reads the box first, as the preference is taken from m_bHide.
    UpdateData(TRUE);
    GetGlobals().m_settings.m_nHidePrograms = m_bHide;
    return TRUE;
}

void CPage_BackupApps::ResetProgramSelection()
{
    DestroyList();
    // A null row target detaches the item from the destroyed list; without it, the item would
    // still refer to rows that no longer exist.
    if (CProgramsItem* pItem = GetProgramsItem())
        pItem->FillProgramList(nullptr, TRUE);
}

void CPage_BackupApps::OnToData()
{
    PostShowPage(this, IDD_PAGE_PROGRAMS);
}

void CPage_BackupApps::OnToFolders()
{
    PostShowPage(this, IDD_PAGE_BACKUP_FOLDERS);
}

void CPage_BackupApps::OnHelp()
{
    ShowHelpTopic("Scrivo/introduction.html", ::GetDesktopWindow());
}

void CPage_BackupApps::OnWebPage()
{
    OpenWebPage(kDefinitionsPage, FALSE);
}

void CPage_BackupApps::OnHideClicked()
{
    // The click has changed the box but not yet m_bHide, which the refill below depends on.
    UpdateData(TRUE);
    CProgramsItem* pItem = GetProgramsItem();
    if (pItem != nullptr && m_programs.GetRows() != nullptr) {
        // The program on show may be among those about to be hidden, so the details page lets go
        // of it and the introduction returns before the rows are replaced.
        if (m_pDetails != nullptr)
            m_pDetails->SetProgram(nullptr);
        m_pages.SetPage(pageIntroduction);
        pItem->FillProgramList(m_programs.GetRows(), !m_bHide);
    }
}

void CPage_BackupApps::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Moving the selection from row 2 to row 5 sends a notice for each: the one for row 2 gives
    // NULL and is ignored, the one for row 5 gives its program.
    CDataApplicationObject* pProgram = ProgramSelectedBy(pNMHDR);
    if (pProgram == nullptr || m_pDetails == nullptr)
        return;
    // The program is set before the page is switched, so the details appear with the right texts.
    m_pDetails->SetProgram(pProgram);
    m_pages.SetPage(pageDetails);
}
