/*
 * Completes a schedule: it shows the job chosen earlier, takes a password and has the shared
 * CSchedule record create the work item. OnSetActive fills in the account and the job name at each
 * activation, so the page follows a job changed on an earlier page. Finish and Cancel both leave
 * through CloseDialog.
 */
#include "ui/wizard/Page_ScheduleAccount.h"

#include "foundation/Globals.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/Schedule.h"
#include "ui/wizard/WizardPages.h"

namespace {

// What Windows 9x has no use for: it keeps no accounts for work items.
const UINT kAccountControls[] = {
    IDC_SACCOUNT_LABEL1, IDC_SACCOUNT_LABEL2, IDC_SACCOUNT_LABEL3, IDC_SACCOUNT_PASSWORD,
    IDC_SACCOUNT_LABEL4, IDC_SACCOUNT_CONFIRM, IDC_SACCOUNT_NOTE,
};
const DWORD kUserNameLength = 256;

}  // namespace

BEGIN_MESSAGE_MAP(CPage_ScheduleAccount, CWhitePageDlg)
    ON_BN_CLICKED(IDC_SACCOUNT_FINISH, OnFinish)
    ON_BN_CLICKED(IDC_SACCOUNT_CANCEL, OnCancelSchedule)
END_MESSAGE_MAP()

CPage_ScheduleAccount::CPage_ScheduleAccount() : CWhitePageDlg(IDD_SCHEDULE_ACCOUNT) {}

void CPage_ScheduleAccount::DoDataExchange(CDataExchange* pDX)
{
    CWhitePageDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SACCOUNT_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_SACCOUNT_CONFIRM, m_strConfirm);
    DDX_Text(pDX, IDC_SACCOUNT_JOB, m_strJobName);
}

BOOL CPage_ScheduleAccount::OnInitDialog()
{
    CWhitePageDlg::OnInitDialog();
    m_buttons.Attach(this, {IDC_SACCOUNT_FINISH, IDC_SACCOUNT_CANCEL});
    if (!GetGlobals().m_bNT) {
        for (UINT nID : kAccountControls)
            ::ShowWindow(::GetDlgItem(m_hWnd, (int)nID), SW_HIDE);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CPage_ScheduleAccount::OnSetActive()
{
    CWhitePageDlg::OnSetActive();
    // Reads what was typed first, so that the UpdateData(FALSE) below writes the password back
    // instead of an older value.
    UpdateData(TRUE);
    if (GetGlobals().m_bNT) {
        char szUser[kUserNameLength + 1] = "";
        DWORD nLength = kUserNameLength;
        // A failed lookup leaves the account empty; outside the NT family it is not filled in
        // here.
        m_strAccount = ::GetUserNameA(szUser, &nLength) ? szUser : "";
    }
    m_strJobName = GetSchedule().m_strJobName;
    UpdateData(FALSE);
}

void CPage_ScheduleAccount::OnFinish()
{
    UpdateData(TRUE);
    CSchedule& schedule = GetSchedule();
    // Stored only with its work item: a schedule the Task Scheduler refused leaves nothing behind.
    const BOOL bCreated = schedule.CreateJob(m_strAccount, m_strPassword);
    if (bCreated)
        schedule.Save();
    CPromptLayer::MessageBox(LoadText(bCreated ? IDS_SCHEDULE_CREATED : IDS_SCHEDULE_NOT_CREATED), nullptr, MB_OK,
                             m_hWnd);
    // The dialog closes after a refusal too, so the message above is where the user learns of it.
    CloseDialog();
}

void CPage_ScheduleAccount::OnCancelSchedule()
{
    CloseDialog();
}

void CPage_ScheduleAccount::CloseDialog()
{
    CGPropertiesPages* pPages = GetPageContainer(this);
    // The dialog is the container's parent. The message is sent, so the close is handled before
    // this returns and callers touch nothing of the page afterwards.
    if (CWnd* pDialog = pPages != nullptr ? pPages->GetParent() : nullptr)
        pDialog->SendMessage(WM_CLOSE);
}
