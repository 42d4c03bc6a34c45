/*
 * Lets the user choose the saved job to schedule and edit the options of its run. The list is
 * created in code over a placeholder, and its selection drives the Next button through UpdateNext.
 * OnKillActive writes the chosen name to the shared CSchedule record, from which later pages take
 * it. The list may be missing, in which case no row counts as selected and Next stays off.
 */
#include "ui/wizard/Page_ScheduleJob.h"

#include "engine/CurrentJob.h"
#include "engine/JobLists.h"
#include "foundation/RunLog.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/PlaceholderList.h"
#include "ui/dialogs/ScheduleOptionsDlg.h"
#include "ui/wizard/Schedule.h"
#include "ui/wizard/WizardPages.h"

namespace {

const int kScheduleJobImage = 11;
const int kScheduleJobsWidth = 200;

}  // namespace

BEGIN_MESSAGE_MAP(CPage_ScheduleJob, CWhitePageDlg)
    ON_BN_CLICKED(IDC_SJOB_OPTIONS, OnOptions)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_SJOB_LIST, OnJobItemChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPage_ScheduleJob::CPage_ScheduleJob() : CWhitePageDlg(IDD_SCHEDULE_JOB) {}

CPage_ScheduleJob::~CPage_ScheduleJob() = default;

BOOL CPage_ScheduleJob::OnInitDialog()
{
    CWhitePageDlg::OnInitDialog();
    m_buttons.Attach(this, {IDC_SJOB_OPTIONS});
    // The page works without its list when the list cannot be made.
    m_pList.reset(new CCheckListCtrl);
    if (!CreateListOverPlaceholder(*m_pList, this, IDC_SJOB_LIST_PLACE, kDialogListStyle, IDC_SJOB_LIST)) {
        LogPrintf("Failed to create the jobs list of the schedule dialog");
        m_pList.reset();
        return TRUE;
    }
    m_pList->SetImageList(GetCurrentJob().GetItemImages().GetSafeHandle(), LVSIL_SMALL);
    m_pList->InsertColumn(LoadText(IDS_SCHEDULE_JOBS_COLUMN), kScheduleJobsWidth);
    FillJobNameList(m_pList->m_hWnd);
    for (int i = 0; i < m_pList->GetItemCount(); i++)
        SetRowImage(*m_pList, i, kScheduleJobImage);
    return TRUE;
}

void CPage_ScheduleJob::OnDestroy()
{
    // The list's window goes while its parent still exists, before the object that wraps it is
    // released.
    if (m_pList && m_pList->m_hWnd != nullptr)
        m_pList->DestroyWindow();
    m_pList.reset();
    CWhitePageDlg::OnDestroy();
}

int CPage_ScheduleJob::GetSelectedRow() const
{
    // Searching from -1 starts at the first row, and the list itself answers -1 when nothing is
    // selected, so a missing list and an empty selection look the same to callers.
    return m_pList ? (int)::SendMessageA(m_pList->m_hWnd, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED) : -1;
}

void CPage_ScheduleJob::UpdateNext()
{
    if (CGPropertiesPages* pPages = GetPageContainer(this))
        pPages->EnableNextButton(GetSelectedRow() >= 0);
}

void CPage_ScheduleJob::OnSetActive()
{
    CWhitePageDlg::OnSetActive();
    UpdateNext();
}

void CPage_ScheduleJob::OnJobItemChanged(NMHDR* pHeader, LRESULT* pResult)
{
    *pResult = 0;
    const NMLISTVIEW* pView = reinterpret_cast<const NMLISTVIEW*>(pHeader);
    // The notification also comes for changes of focus or image. The exclusive or keeps the bits
    // that flipped: from 3 (focused and selected) to 1 gives 2, the selected bit, and updates
    // Next; from 0 to 1 gives 1 and does not.
    if ((pView->uChanged & LVIF_STATE) != 0 && ((pView->uNewState ^ pView->uOldState) & LVIS_SELECTED) != 0)
        UpdateNext();
}

BOOL CPage_ScheduleJob::OnKillActive()
{
    const int nRow = GetSelectedRow();
    // A row of 0 or more also proves that the list exists. Without a selection the record keeps
    // the name it had.
    if (nRow >= 0)
        GetSchedule().m_strJobName = m_pList->GetItemText(nRow, 0);
    // Leaving for another page must find Next as that page wants it.
    if (CGPropertiesPages* pPages = GetPageContainer(this))
        pPages->EnableNextButton(TRUE);
    return TRUE;
}

void CPage_ScheduleJob::OnOptions()
{
    CSchedule& schedule = GetSchedule();
    CPromptLayer::Ask("ScheduleOptions", "Options of the scheduled job", IDCANCEL, [&] {
        CScheduleOptionsDlg dlg(this);
        // The dialog works on copies, so leaving it without OK keeps the record's options
        // unchanged.
        for (int i = 0; i < CSchedule::kOptionCount; i++)
            dlg.m_nOptions[i] = schedule.m_nOptions[i];
        const int nResult = (int)dlg.DoModal();
        if (nResult == IDOK) {
            for (int i = 0; i < CSchedule::kOptionCount; i++)
                schedule.m_nOptions[i] = dlg.m_nOptions[i];
        }
        return nResult;
    });
}
