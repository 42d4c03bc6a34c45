/*
 * Turns a set of stored settings into a Task Scheduler work item through the mstask COM
 * interfaces. The setters only fill members; Save reads them, removes an item of the same name or
 * refuses, creates a new item with one trigger and writes it to disk. Exists and Delete need only
 * a name. Names pass through one normalising step, so they are accepted with or without the
 * ending. COM must already be initialised on the calling thread.
 */
#include "transfer/TaskJob.h"

#include "foundation/Globals.h"
#include "foundation/WideString.h"
#include "mfc/InterfacePtr.h"

#include <mstask.h>

#include <functional>

namespace {

const char kJobEnding[] = ".job";
const HRESULT kFileExists = HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);
const DWORD kFlagsOnBatteries = TASK_FLAG_DONT_START_IF_ON_BATTERIES | TASK_FLAG_KILL_IF_GOING_ON_BATTERIES;
const DWORD kFlagsNT = TASK_FLAG_INTERACTIVE | TASK_FLAG_RUN_ONLY_IF_LOGGED_ON;

CWideString Wide(LPCSTR pszText)
{
    CWideString text;
    text.Append(pszText);
    return text;
}

// The Task Scheduler service reads a work item's file for a moment after each change; a write or
// delete in that moment fails with a sharing violation and succeeds a little later.
const int kSharedTries = 20;
const DWORD kSharedPauseMs = 50;

// Repeats the call only for sharing and lock violations; another result is returned at once. At
// most 20 calls with 19 pauses of 50 ms, so the calling thread may sleep about 950 ms.
HRESULT WhileShared(const std::function<HRESULT()>& call)
{
    HRESULT hr = call();
    for (int i = 1; i < kSharedTries && (hr == HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION) ||
                                         hr == HRESULT_FROM_WIN32(ERROR_LOCK_VIOLATION));
         i++) {
        ::Sleep(kSharedPauseMs);
        hr = call();
    }
    return hr;
}

HRESULT CreateScheduler(CInterfacePtr<ITaskScheduler>& scheduler)
{
    return ::CoCreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskScheduler,
                              scheduler.ReceiveVoid());
}

}  // namespace

CTaskJob::CTaskJob()
{
    Reset();
}

void CTaskJob::Reset()
{
    // A year of 0 means not set: Save refuses an unset start and gives the trigger no end date for
    // an unset end.
    m_start = SYSTEMTIME();
    m_end = SYSTEMTIME();
    m_nTriggerKind = 0;
    m_strApplication.Empty();
    m_strParameters.Empty();
    m_strWorkingFolder.Empty();
    m_strComment.Empty();
    m_strUser.Empty();
    m_strPassword.Empty();
    m_nBatteryFlag = 0;
    m_nSpareValue = 0;
    m_nWeekDays = 0;
}

void CTaskJob::SetStartTime(const SYSTEMTIME& start)
{
    m_start = start;
    // The trigger takes only hours and minutes.
    m_start.wSecond = 0;
    m_start.wMilliseconds = 0;
}

void CTaskJob::SetEndTime(const SYSTEMTIME& end)
{
    m_end = end;
}

BOOL CTaskJob::SetAccount(LPCSTR pszUser, LPCSTR pszPassword)
{
    m_strUser = pszUser;
    m_strPassword = pszPassword;
    return TRUE;
}

void CTaskJob::SetWeekDay(int nDay)
{
    // Day 1 gives bit 0, Sunday, and day 7 gives 64, Saturday. Another number gives 0, for which
    // Save takes the weekday of the start date.
    m_nWeekDays = nDay >= 1 && nDay <= 7 ? (WORD)(1 << (nDay - 1)) : 0;
}

WORD CTaskJob::GetDayBit(const SYSTEMTIME& time)
{
    // The day of the week of the Gregorian date, 0 for Sunday.
    static const int kMonthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so that a leap day falls at the end of the
    // counted year. For 15 March 2024: 2024 + 506 - 20 + 5 + 2 + 15 = 2532, remainder 5, Friday,
    // bit 32.
    int nYear = time.wYear - (time.wMonth < 3 ? 1 : 0);
    // A month out of range is taken as January, which keeps the index inside the table.
    int nMonth = time.wMonth >= 1 && time.wMonth <= 12 ? time.wMonth : 1;
    int nDay = (nYear + nYear / 4 - nYear / 100 + nYear / 400 + kMonthOffsets[nMonth - 1] + time.wDay) % 7;
    return (WORD)(1 << nDay);
}

CString CTaskJob::WorkItemName(LPCSTR pszName)
{
    CString strName(pszName != nullptr ? pszName : "");
    int nEnding = strName.GetLength() - (int)(sizeof(kJobEnding) - 1);
    // Compared without regard to case, so "Backup.JOB" becomes "Backup". The name ".job" alone
    // stays as it is, since nothing would be left of it.
    if (nEnding > 0 && strName.Mid(nEnding).CompareNoCase(kJobEnding) == 0)
        strName = strName.Left(nEnding);
    return strName;
}

HRESULT CTaskJob::Save(LPCSTR pszName, BOOL bFailIfExists)
{
    CString strName = WorkItemName(pszName);
    // The settings that cannot be done without are checked before the scheduler is touched.
    if (m_start.wYear == 0 || strName.IsEmpty() || m_strApplication.IsEmpty())
        return E_FAIL;
    CInterfacePtr<ITaskScheduler> scheduler;
    HRESULT hr = CreateScheduler(scheduler);
    if (FAILED(hr))
        return hr;
    CWideString name = Wide(strName);
    CInterfacePtr<ITask> existing;
    // Activate is used only to learn whether an item of this name exists.
    if (SUCCEEDED(scheduler->Activate(name.GetBuffer(), IID_ITask, (IUnknown**)existing.Receive()))) {
        if (bFailIfExists)
            return kFileExists;
        // The reference is given up before the item is deleted.
        existing.Release();
        // The old item is removed rather than edited, so none of its triggers or settings carry
        // over into the new one.
        hr = WhileShared([&] { return scheduler->Delete(name.GetBuffer()); });
        if (FAILED(hr))
            return hr;
    }

    CInterfacePtr<ITask> task;
    // The new item exists only in memory until it is saved at the end; a return before that writes
    // nothing to disk.
    hr = scheduler->NewWorkItem(name.GetBuffer(), CLSID_CTask, IID_ITask, (IUnknown**)task.Receive());
    // Each setter runs only if the one before succeeded, so hr keeps the first error. The
    // temporary wide string lives until the call has returned.
    if (SUCCEEDED(hr))
        hr = task->SetApplicationName(Wide(m_strApplication).GetBuffer());
    if (SUCCEEDED(hr))
        hr = task->SetParameters(Wide(m_strParameters).GetBuffer());
    if (SUCCEEDED(hr))
        hr = task->SetWorkingDirectory(Wide(m_strWorkingFolder).GetBuffer());
    if (SUCCEEDED(hr))
        hr = task->SetComment(Wide(m_strComment).GetBuffer());
    BOOL bNT = GetGlobals().m_bNT;
    if (SUCCEEDED(hr))
        hr = task->SetFlags((m_nBatteryFlag != 0 ? kFlagsOnBatteries : 0) | (bNT ? kFlagsNT : 0));
    // The null password relies on TASK_FLAG_RUN_ONLY_IF_LOGGED_ON, set just before: such a task
    // runs in the user's own session and needs no stored password.
    if (SUCCEEDED(hr) && bNT && !m_strUser.IsEmpty())
        hr = task->SetAccountInformation(Wide(m_strUser).GetBuffer(), nullptr);
    if (FAILED(hr))
        return hr;

    WORD nTrigger = 0;
    CInterfacePtr<ITaskTrigger> trigger;
    hr = task->CreateTrigger(&nTrigger, trigger.Receive());
    if (FAILED(hr))
        return hr;
    // Zeroed so that unused fields and flags are 0; the scheduler needs the structure's size
    // filled in.
    TASK_TRIGGER data = {};
    data.cbTriggerSize = sizeof(data);
    data.wBeginYear = m_start.wYear;
    data.wBeginMonth = m_start.wMonth;
    data.wBeginDay = m_start.wDay;
    data.wStartHour = m_start.wHour;
    data.wStartMinute = m_start.wMinute;
    if (m_end.wYear != 0) {
        data.rgFlags |= TASK_TRIGGER_FLAG_HAS_END_DATE;
        data.wEndYear = m_end.wYear;
        data.wEndMonth = m_end.wMonth;
        data.wEndDay = m_end.wDay;
    }
    switch (m_nTriggerKind) {
    case triggerDaily:
        data.TriggerType = TASK_TIME_TRIGGER_DAILY;
        data.Type.Daily.DaysInterval = 1;
        break;
    case triggerWeekly:
        data.TriggerType = TASK_TIME_TRIGGER_WEEKLY;
        data.Type.Weekly.WeeksInterval = 1;
        // The mask has bit 0 for Sunday, as both SetWeekDay and GetDayBit produce it.
        data.Type.Weekly.rgfDaysOfTheWeek = m_nWeekDays != 0 ? m_nWeekDays : GetDayBit(m_start);
        break;
    case triggerMonthlyDate:
        data.TriggerType = TASK_TIME_TRIGGER_MONTHLYDATE;
        // Bit 0 is the first day of the month, so the 15th gives 1 << 14, or 0x4000.
        data.Type.MonthlyDate.rgfDays = 1ul << (m_start.wDay - 1);
        // Twelve bits, one for each month.
        data.Type.MonthlyDate.rgfMonths = 0xFFF;
        break;
    case triggerAtLogon:
        data.TriggerType = TASK_EVENT_TRIGGER_AT_LOGON;
        break;
    default:
        data.TriggerType = TASK_TIME_TRIGGER_ONCE;
        break;
    }
    // The trigger keeps nothing of the structure until this call hands it over.
    hr = trigger->SetTrigger(&data);
    if (FAILED(hr))
        return hr;

    CInterfacePtr<IPersistFile> file;
    hr = task->QueryInterface(IID_IPersistFile, file.ReceiveVoid());
    // This writes the item with its trigger; the null name means the item's own file.
    return SUCCEEDED(hr) ? WhileShared([&] { return file->Save(nullptr, TRUE); }) : hr;
}

HRESULT CTaskJob::Exists(LPCSTR pszName)
{
    CString strName = WorkItemName(pszName);
    if (strName.IsEmpty())
        return E_FAIL;
    CInterfacePtr<ITaskScheduler> scheduler;
    HRESULT hr = CreateScheduler(scheduler);
    if (FAILED(hr))
        return hr;
    CInterfacePtr<ITask> task;
    // A success code means that the item exists; otherwise the scheduler's error is passed on.
    return scheduler->Activate(Wide(strName).GetBuffer(), IID_ITask, (IUnknown**)task.Receive());
}

HRESULT CTaskJob::Delete(LPCSTR pszName)
{
    CString strName = WorkItemName(pszName);
    if (strName.IsEmpty())
        return E_FAIL;
    CInterfacePtr<ITaskScheduler> scheduler;
    HRESULT hr = CreateScheduler(scheduler);
    // Kept in a local variable because the retried call uses its buffer each time.
    CWideString name = Wide(strName);
    return SUCCEEDED(hr) ? WhileShared([&] { return scheduler->Delete(name.GetBuffer()); }) : hr;
}
