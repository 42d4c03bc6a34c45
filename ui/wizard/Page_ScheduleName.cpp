/*
 * Collects the trigger, the start time and the task's name, and stores them in the shared
 * CSchedule record when the page is left. Values pass between controls and members in
 * DoDataExchange, so handlers call UpdateData(TRUE) before they rely on a member. A refused name
 * makes OnKillActive return FALSE before anything is stored, which keeps the user on the page.
 */
#include "ui/wizard/Page_ScheduleName.h"

#include "engine/ProjectData.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/ComboItems.h"
#include "ui/wizard/Schedule.h"
#include "ui/wizard/WizardPages.h"

#include <commctrl.h>

namespace {

// The time shown first: 01:00 (the date is not used).
SYSTEMTIME InitialStartTime()
{
    SYSTEMTIME time = {};
    // The picker takes a whole date, so the fields have to agree: 1 January 2002 was a Tuesday,
    // day 2 when Sunday is 0.
    time.wYear = 2002;
    time.wMonth = 1;
    time.wDay = 1;
    time.wDayOfWeek = 2;
    time.wHour = 1;
    return time;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPage_ScheduleName, CWhitePageDlg)
    ON_BN_CLICKED(IDC_SNAME_DAILY, OnTriggerChanged)
    ON_BN_CLICKED(IDC_SNAME_WEEKLY, OnTriggerChanged)
    ON_BN_CLICKED(IDC_SNAME_LOGON, OnTriggerChanged)
END_MESSAGE_MAP()

CPage_ScheduleName::CPage_ScheduleName()
    : CWhitePageDlg(IDD_SCHEDULE_NAME), m_nTriggerKind(GetSchedule().m_nTriggerKind),
      m_nWeekDay(CSchedule::ValidWeekDay(GetSchedule().m_nWeekDay)), m_startTime(InitialStartTime())
{
}

void CPage_ScheduleName::DoDataExchange(CDataExchange* pDX)
{
    CWhitePageDlg::DoDataExchange(pDX);
    // The member is the button's place in the group that begins with Daily, so the order of the
    // group must match CSchedule's trigger values.
    DDX_Radio(pDX, IDC_SNAME_DAILY, m_nTriggerKind);
    DDX_CBIndex(pDX, IDC_SNAME_WEEKDAY, m_nWeekDay);
    HWND hTime = ::GetDlgItem(m_hWnd, IDC_SNAME_TIME);
    // The time picker is exchanged by hand, in the direction the exchange object gives.
    if (pDX->m_bSaveAndValidate)
        ::SendMessageA(hTime, DTM_GETSYSTEMTIME, 0, (LPARAM)&m_startTime);
    else
        ::SendMessageA(hTime, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&m_startTime);
    DDX_Text(pDX, IDC_SNAME_NAME, m_strTaskName);
}

BOOL CPage_ScheduleName::OnInitDialog()
{
    CWhitePageDlg::OnInitDialog();
    // Filled before UpdateData(FALSE), which selects the weekday by index and needs the items to
    // be there.
    FillComboFromString(::GetDlgItem(m_hWnd, IDC_SNAME_WEEKDAY), IDS_SCHEDULE_WEEKDAYS);
    // The work item starts on the minute: seconds would only offer a choice that is not kept.
    ::SendMessageA(::GetDlgItem(m_hWnd, IDC_SNAME_TIME), DTM_SETFORMATA, 0, (LPARAM) "h:mm tt");
    UpdateData(FALSE);
    EnableWeekDay();
    return TRUE;
}

void CPage_ScheduleName::EnableWeekDay()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SNAME_WEEKDAY), m_nTriggerKind == CSchedule::triggerWeekly);
}

void CPage_ScheduleName::OnTriggerChanged()
{
    // EnableWeekDay goes by the member, not the radio buttons, so the new choice is read first.
    UpdateData(TRUE);
    EnableWeekDay();
}

void CPage_ScheduleName::OnSetActive()
{
    CWhitePageDlg::OnSetActive();
    // Keeps the trigger, weekday and time the user has set; the name alone starts again from the
    // chosen job.
    UpdateData(TRUE);
    m_strTaskName = GetSchedule().m_strJobName;
    UpdateData(FALSE);
    if (CGPropertiesPages* pPages = GetPageContainer(this))
        pPages->EnableNextButton(TRUE);
}

// A positive answer from JobExists refuses the name; zero or a negative one lets it pass. The name
// is looked up with kJobPrefix in front, the same form OnKillActive stores.
BOOL CPage_ScheduleName::CheckTaskName()
{
    if (!CProjectData::CheckNewName(m_strTaskName))
        return FALSE;
    // Windows refuses a name in use only when the item is saved, and Wine replaces it then.
    if (CSchedule::JobExists(CSchedule::kJobPrefix + m_strTaskName) > 0) {
        CPromptLayer::MessageBox(LoadText(IDS_SCHEDULE_NAME_IN_USE), nullptr, MB_OK | MB_ICONSTOP, m_hWnd);
        return FALSE;
    }
    return TRUE;
}

BOOL CPage_ScheduleName::OnKillActive()
{
    UpdateData(TRUE);
    if (!CheckTaskName()) {
        UpdateData(FALSE);
        if (CWnd* pName = GetDlgItem(IDC_SNAME_NAME))
            pName->SetFocus();
        return FALSE;
    }
    CSchedule& schedule = GetSchedule();
    schedule.m_nTriggerKind = m_nTriggerKind;
    // A combo box with nothing selected gives -1, so the index goes through ValidWeekDay before it
    // reaches the record.
    schedule.m_nWeekDay = CSchedule::ValidWeekDay(m_nWeekDay);
    schedule.m_startTime = m_startTime;
    schedule.m_strJobItemName = CSchedule::kJobPrefix + m_strTaskName;
    UpdateData(FALSE);
    return TRUE;
}
