/*
 * Edits the current job's names, description and shortcut choice, and lets a stored job be picked
 * from a list. Typed names go straight into the job so that the summary follows, while
 * m_strStoredName remembers the name the job really has. That name is put back before another job
 * is loaded and before the rename that is done on leaving the page. m_bUpdating is set while the
 * code itself writes to the controls, so that the change handlers do not take its writes for the
 * user's.
 */
#include "ui/wizard/Page_ProjectSettings.h"

#include "classlib/MemDC.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/JobLists.h"
#include "engine/ReportFiles.h"
#include "engine/RunOptions.h"
#include "foundation/BitmapDrawing.h"
#include "foundation/FileUtils.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "mfc/DataExchange.h"
#include "mfc/PaintDC.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/JobsManagerDlg.h"
#include "ui/dialogs/OutputOptionsDlg.h"
#include "ui/dialogs/PlaceholderList.h"
#include "ui/wizard/WizardPages.h"

BEGIN_MESSAGE_MAP(CPage_ProjectSettings, CGPageDlg)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_EN_CHANGE(IDC_PSET_JOB_NAME, OnJobNameChanged)
    ON_EN_CHANGE(IDC_PSET_BACKUP_NAME, OnBackupNameChanged)
    ON_BN_CLICKED(IDC_PSET_NAME_FOLLOWS, OnNameFollowsClicked)
    ON_BN_CLICKED(IDC_PSET_OUTPUT_OPTIONS, OnOutputOptions)
    ON_BN_CLICKED(IDC_PSET_JOBS_MANAGER, OnJobsManager)
    ON_BN_CLICKED(IDC_PSET_REPORT, OnReport)
    ON_BN_CLICKED(IDC_PSET_JOB_HELP, OnJobHelp)
    ON_BN_CLICKED(IDC_PSET_JOBS_HELP, OnJobsHelp)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_PSET_LIST, OnJobItemChanged)
    ON_MESSAGE(WM_USER + 0x79, OnHtmlLink)
END_MESSAGE_MAP()

namespace {

const int kJobsColumnWidth = 350;
// The link mark: right of the job name's box and down from its top.
const int kLinkLeft = 5;
const int kLinkTop = 9;

// A name the job's setters would take without a message: used while the user types.
BOOL IsTakenQuietly(const CString& strName)
{
    // Works on a trimmed copy, so callers must trim again before storing the name. A text of
    // spaces becomes empty and " . " becomes ".", and both are refused.
    CString strTrimmed = strName;
    strTrimmed.Trim();
    return !strTrimmed.IsEmpty() && IsValidFileName(strTrimmed) && strTrimmed != "." && strTrimmed != "..";
}

}  // namespace

CPage_ProjectSettings::CPage_ProjectSettings()
    : CGPageDlg(IDD_PAGE_PROJECT_SETTINGS), m_bNameFollows(FALSE), m_bShortcut(FALSE), m_nSelectedJob(-1),
      m_bUpdating(FALSE), m_bInitialised(FALSE)
{
}

CPage_ProjectSettings::~CPage_ProjectSettings() = default;

void CPage_ProjectSettings::DoDataExchange(CDataExchange* pDX)
{
    CGPageDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PSET_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_PSET_JOB_NAME, m_strJobName);
    DDX_Text(pDX, IDC_PSET_BACKUP_NAME, m_strBackupName);
    DDX_Check(pDX, IDC_PSET_NAME_FOLLOWS, m_bNameFollows);
    DDX_Check(pDX, IDC_PSET_SHORTCUT, m_bShortcut);
}

BOOL CPage_ProjectSettings::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    EnableEraseBackground(FALSE);
    m_header.Load(IDB_PROJECT_HEADER);
    m_link.LoadBitmap(IDB_NAME_LINK);
    m_buttons.Attach(this, {IDC_PSET_JOBS_MANAGER, IDC_PSET_REPORT, IDC_PSET_OUTPUT_OPTIONS});
    SetupSectionPanel(m_jobPanel, this, IDC_PSET_JOB_FRAME, IDS_PSET_JOB_CAPTION, IDC_PSET_JOB_HELP);
    SetupSectionPanel(m_jobsPanel, this, IDC_PSET_JOBS_FRAME, IDS_PSET_JOBS_CAPTION, IDC_PSET_JOBS_HELP);
    m_tip.Create(this);
    CreateJobList();

    AddAnchor(IDC_PSET_JOB_FRAME, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    AddAnchor(IDC_PSET_JOBS_FRAME, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    AddAnchor(IDC_PSET_DESCRIPTION, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    AddAnchor(IDC_PSET_LIST_PLACE, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    if (m_pList)
        AddAnchor(m_pList->m_hWnd, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    for (UINT nID : {IDC_PSET_JOB_HELP, IDC_PSET_JOBS_HELP, IDC_PSET_JOBS_MANAGER, IDC_PSET_REPORT})
        AddAnchor(nID, CResizableLayout::kTopRight, CResizableLayout::kTopRight);
    m_bInitialised = TRUE;
    return TRUE;
}

void CPage_ProjectSettings::CreateJobList()
{
    // The page works without its list when the list cannot be made.
    m_pList.reset(new CCheckListCtrl);
    if (!CreateListOverPlaceholder(*m_pList, this, IDC_PSET_LIST_PLACE, kDialogListStyle, IDC_PSET_LIST)) {
        LogPrintf("Failed to create the jobs list of the project settings page");
        // A null m_pList means there is no list; FillJobList, RefreshSelectionState and the
        // anchoring test for it.
        m_pList.reset();
        return;
    }
    m_pList->SetImageList(GetCurrentJob().GetItemImages().GetSafeHandle(), LVSIL_SMALL);
    m_pList->InsertColumn(LoadText(IDS_PSET_JOBS_COLUMN), kJobsColumnWidth);
}

void CPage_ProjectSettings::OnDestroy()
{
    // The window is destroyed while its C++ object still exists, and the object is freed after it.
    if (m_pList && m_pList->m_hWnd != nullptr)
        m_pList->DestroyWindow();
    m_pList.reset();
    CGPageDlg::OnDestroy();
}

void CPage_ProjectSettings::FillJobList()
{
    if (!m_pList)
        return;
    // Filling the list can send item changes, which OnJobItemChanged would otherwise take for the
    // user choosing a job.
    m_bUpdating = TRUE;
    FillProjectListControl(m_pList->m_hWnd);
    m_bUpdating = FALSE;
}

void CPage_ProjectSettings::OnSetActive()
{
    // The road of a backup starts here: items a restore left in its mode back up again.
    GetBackupManager().SetMode(0);
    CCurrentJob& job = GetCurrentJob();
    // The first visit starts from a job with default settings. The word is set after
    // ResetSelection, since resetting the selection is what brings this branch back, as
    // OnJobsManager does on purpose.
    if (!job.GetSelectionWord(CCurrentJob::wordSettingsSeen)) {
        job.ResetSelection();
        job.ResetToDefaults();
        job.SetSelectionWord(CCurrentJob::wordSettingsSeen, TRUE);
        FillJobList();
    }
    CSettings& settings = GetGlobals().m_settings;
    // The tip appears once: the setting is cleared as soon as it has been shown. An unattended run
    // neither shows it nor uses it up.
    if (settings.m_nShowTip1 && !GetRunOptions().bUnattended) {
        CRect rcButton;
        GetDlgItem(IDC_PSET_JOB_HELP)->GetWindowRect(rcButton);
        CPoint point(rcButton.left + 5, rcButton.top + 5);
        m_tip.Show(LoadText(IDS_PSET_TIP), &point);
        settings.m_nShowTip1 = 0;
    }
    LoadFields();
    RefreshSelectionState();
}

void CPage_ProjectSettings::LoadFields()
{
    const CCurrentJob& job = GetCurrentJob();
    // Kept apart from m_strJobName, which changes with every key typed.
    m_strStoredName = job.m_strName;
    m_strJobName = job.m_strName;
    m_strDescription = job.GetDescription();
    m_strBackupName = job.GetBackupFileName();
    m_bNameFollows = job.GetNameFollowsJob();
    m_bShortcut = job.m_bDesktopShortcut;
    ShowFields();
}

void CPage_ProjectSettings::ShowFields()
{
    // Setting an edit's text sends EN_CHANGE during the call, so the flag has to cover the whole
    // exchange.
    m_bUpdating = TRUE;
    UpdateData(FALSE);
    m_bUpdating = FALSE;
    // The link mark is painted by the page, not by a control, so a changed check box needs a
    // repaint.
    Invalidate(FALSE);
}

void CPage_ProjectSettings::RefreshSelectionState()
{
    // Without a list this is -1, which also disables the report button.
    m_nSelectedJob = m_pList ? m_pList->GetFirstSelected() : -1;
    GetDlgItem(IDC_PSET_REPORT)->EnableWindow(m_nSelectedJob >= 0 && HasBackupSkin(GetCurrentJob()));
    RefreshSummaryWindow();
}

void CPage_ProjectSettings::TakeTypedNames(BOOL bFromJobName)
{
    CCurrentJob& job = GetCurrentJob();
    // SetDlgItemText below triggers the other box's change handler; without the flag the two names
    // would keep rewriting each other.
    m_bUpdating = TRUE;
    if (bFromJobName) {
        GetDlgItemText(IDC_PSET_JOB_NAME, m_strJobName);
        // The text is stored as typed, unchecked, for the summary's sake. OnKillActive and
        // JobChosen undo this with m_strStoredName.
        job.m_strName = m_strJobName;
        if (m_bNameFollows && IsTakenQuietly(m_strJobName)) {
            CString strName = m_strJobName;
            strName.Trim();
            // With the names linked, typing " Docs " gives the job that text with its spaces,
            // while the backup name is built from "Docs" and the second box shows the built
            // result.
            job.m_strBackupFileName = strName;
            job.BuildBackupFileName();
            m_strBackupName = job.GetBackupFileName();
            SetDlgItemText(IDC_PSET_BACKUP_NAME, m_strBackupName);
        }
    } else {
        GetDlgItemText(IDC_PSET_BACKUP_NAME, m_strBackupName);
        // A text that is not yet a valid name stays in the box, and the job keeps the last backup
        // name it accepted. Nothing is reported until the page is left.
        if (IsTakenQuietly(m_strBackupName)) {
            CString strName = m_strBackupName;
            strName.Trim();
            job.m_strBackupFileName = strName;
            job.BuildBackupFileName();
            if (m_bNameFollows) {
                // The job takes the base name of the file name just built, not the text as typed.
                m_strJobName = job.GetBackupBaseName();
                job.m_strName = m_strJobName;
                SetDlgItemText(IDC_PSET_JOB_NAME, m_strJobName);
            }
        }
    }
    m_bUpdating = FALSE;
    RefreshSummaryWindow();
}

void CPage_ProjectSettings::OnJobNameChanged()
{
    // Ignores changes made by the code itself and those sent while the dialog is still being set
    // up.
    if (!m_bUpdating && m_bInitialised)
        TakeTypedNames(TRUE);
}

void CPage_ProjectSettings::OnBackupNameChanged()
{
    if (!m_bUpdating && m_bInitialised)
        TakeTypedNames(FALSE);
}

void CPage_ProjectSettings::OnNameFollowsClicked()
{
    m_bNameFollows = IsDlgButtonChecked(IDC_PSET_NAME_FOLLOWS);
    Invalidate(FALSE);
    // With the box now ticked, this brings the backup name in line with the job name at once.
    // Unticked, it just stores the job name again and leaves the backup name alone.
    TakeTypedNames(TRUE);
}

void CPage_ProjectSettings::JobChosen(int nRow)
{
    CCurrentJob& job = GetCurrentJob();
    // What was typed into the names is not the stored job's: the job gets its own name back.
    job.m_strName = m_strStoredName;
    job.ResetSelection();
    RefreshSummaryWindow();
    // Row 0 stands for a job with default settings; the other rows are loaded by the name in their
    // first column.
    if (nRow == 0) {
        job.ResetToDefaults();
    } else {
        CString strName = m_pList->GetItemText(nRow, 0);
        if (!SelectJob(strName))
            LogPrintf("Failed to load the job %s", (LPCSTR)strName);
        // Starts cleared for every stored job picked, so the previous job's choice does not carry
        // over.
        job.m_bDesktopShortcut = FALSE;
    }
    // ResetSelection came before this. Without the word, the next activation would take the
    // first-visit branch and replace the job just chosen with the defaults.
    job.SetSelectionWord(CCurrentJob::wordSettingsSeen, TRUE);
    LoadFields();
    RefreshSelectionState();
}

void CPage_ProjectSettings::OnJobItemChanged(NMHDR* pHeader, LRESULT* pResult)
{
    *pResult = 0;
    const NMLISTVIEW* pView = reinterpret_cast<const NMLISTVIEW*>(pHeader);
    if (m_bUpdating || !m_pList || pView->iItem < 0 || pView->iItem >= m_pList->GetItemCount())
        return;
    // Lets through only an item that turns from unselected to selected. Moving from row 2 to row 5
    // reports both rows, and only row 5 loads a job.
    if ((pView->uChanged & LVIF_STATE) == 0 || (pView->uNewState & LVIS_SELECTED) == 0 ||
        (pView->uOldState & LVIS_SELECTED) != 0)
        return;
    JobChosen(pView->iItem);
}

BOOL CPage_ProjectSettings::OnKillActive()
{
    UpdateData(TRUE);
    if (m_tip.m_hWnd != nullptr && m_tip.IsWindowVisible())
        m_tip.ShowWindow(SW_HIDE);
    CCurrentJob& job = GetCurrentJob();
    // An unattended run leaves here, before any rename or check that could refuse.
    if (GetRunOptions().bUnattended)
        return TRUE;
    // The job is renamed (its saved folder with it) and the names checked once, here.
    job.m_strName = m_strStoredName;
    // Rename must start from the name the job is saved under, hence the restore above. A refusal
    // keeps the wizard on this page.
    if (!job.Rename(m_strJobName))
        return FALSE;
    // Updated before the backup name is checked: if that is refused, the job has already been
    // renamed, and the next attempt must start from the new name.
    m_strStoredName = job.m_strName;
    if (!job.SetBackupName(m_strBackupName))
        return FALSE;
    // The remaining fields are stored once both names have been accepted.
    job.SetDescription(m_strDescription);
    job.SetNameFollowsJob(m_bNameFollows);
    job.m_bDesktopShortcut = m_bShortcut;
    return TRUE;
}

BOOL CPage_ProjectSettings::PreTranslateMessage(MSG* pMsg)
{
    // The tip sees each message before the base class, which may consume it.
    if (m_tip.m_hWnd != nullptr)
        m_tip.RelayEvent(pMsg);
    return CGPageDlg::PreTranslateMessage(pMsg);
}

void CPage_ProjectSettings::OnOutputOptions()
{
    COutputOptionsDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    CCurrentJob& job = GetCurrentJob();
    // The options may affect the file name, so it is built again and shown with the change handler
    // muted.
    job.BuildBackupFileName();
    m_strBackupName = job.GetBackupFileName();
    m_bUpdating = TRUE;
    SetDlgItemText(IDC_PSET_BACKUP_NAME, m_strBackupName);
    m_bUpdating = FALSE;
    RefreshSelectionState();
}

void CPage_ProjectSettings::OnJobsManager()
{
    CJobsManagerDlg dialog(this);
    dialog.DoModal();
    if (!dialog.HasChangedJobs())
        return;
    // Makes OnSetActive treat this as a first visit, so the list is filled again and the job
    // returns to its defaults. When no job was changed, the page keeps what it shows.
    GetCurrentJob().ResetSelection();
    OnSetActive();
}

void CPage_ProjectSettings::OnReport()
{
    OpenBackupSkinIfExists(GetCurrentJob());
}

void CPage_ProjectSettings::OnJobHelp()
{
    ShowHelpTip(this, IDC_PSET_JOB_HELP, "PROJECTSETTINGS1");
}

void CPage_ProjectSettings::OnJobsHelp()
{
    ShowHelpTip(this, IDC_PSET_JOBS_HELP, "PROJECTSETTINGS2");
}

LRESULT CPage_ProjectSettings::OnHtmlLink(WPARAM, LPARAM lParam)
{
    // The link's text travels in global memory that the receiver frees.
    if (lParam != 0)
        ::GlobalFree((HGLOBAL)lParam);
    return 0;
}

BOOL CPage_ProjectSettings::OnEraseBkgnd(CDC*)
{
    // OnPaint covers the whole client area, so erasing first would only cause flicker.
    return TRUE;
}

void CPage_ProjectSettings::OnSize(UINT nType, int cx, int cy)
{
    CGPageDlg::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED || !m_bInitialised)
        return;
    PlaceSectionPanel(m_jobPanel, this, IDC_PSET_JOB_FRAME);
    PlaceSectionPanel(m_jobsPanel, this, IDC_PSET_JOBS_FRAME);
    Invalidate(FALSE);
}

void CPage_ProjectSettings::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    CMemDC dc(&paint, client);
    dc.FillSolidRect(client, kPageBackground);
    m_jobPanel.Draw(&dc);
    m_jobsPanel.Draw(&dc);
    m_header.Draw(&dc, client.right);
    // Asks the check box itself, because m_bNameFollows is refreshed only by a click or a data
    // exchange. The mark is left out when its bitmap did not load.
    if (IsDlgButtonChecked(IDC_PSET_NAME_FOLLOWS) && m_link.m_hObject != nullptr) {
        CRect rcEdit;
        GetDlgItem(IDC_PSET_JOB_NAME)->GetWindowRect(rcEdit);
        ScreenToClient(rcEdit);
        // An edit box whose right edge is at 300 and top at 60 puts the mark at 305, 69.
        DrawBitmap((HBITMAP)m_link.m_hObject, dc.m_hDC, rcEdit.right + kLinkLeft, rcEdit.top + kLinkTop);
    }
}
