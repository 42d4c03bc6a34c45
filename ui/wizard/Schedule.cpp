/*
 * Keeps one schedule record, moves it to and from the registry and turns it into a Task Scheduler
 * work item that starts this program with a command line. CreateJob reads the record's public
 * fields as they stand, converts trigger and weekday to the scheduler's numbering and saves the
 * item. Reset comes before Load, since stored values are laid over the defaults. Older items are
 * renamed as files in the Tasks folder, where the listing looks too.
 */
#include "ui/wizard/Schedule.h"

#include "classlib/Registry.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "transfer/TaskJob.h"

namespace {

const char kDefaultJobItemName[] = "ZBM Task";
const char kOlderJobItemName[] = "Vaultra_SC";
const char kOlderJobFile[] = "Vaultra_SC.job";
const char kMigratedJobFile[] = "ZBM_Zelvo Task.job";

const char kValueMode[] = "SC_BMode";
const char kValueType[] = "SC_BType";
const char kValueWeekDay[] = "SC_BWeekDay";
const char kValueJob[] = "SC_JOB";
const char* const kValueOptions[CSchedule::kOptionCount] = {"SC_A1", "SC_A2", "SC_A3", "SC_A4", "SC_A5"};
// Indexed by CSchedule::Option: validating and ending the program are on, the other three off, so
// BuildCommandLine adds no switch for a fresh record.
const int kDefaultOptions[CSchedule::kOptionCount] = {0, 0, 1, 0, 1};

int TaskTriggerOf(int nKind)
{
    switch (nKind) {
    case CSchedule::triggerDaily:
        return CTaskJob::triggerDaily;
    case CSchedule::triggerWeekly:
        return CTaskJob::triggerWeekly;
    case CSchedule::triggerAtLogon:
        return CTaskJob::triggerAtLogon;
    default:
        return 0;   // the Task Scheduler runs it once
    }
}

// 1 present, 0 absent, negative: the scheduler could not be asked.
int ExistsAnswer(HRESULT hr)
{
    // Success of any kind counts as present. Only the two not-found codes prove absence; another
    // failure keeps its negative HRESULT so a caller can tell it from 0.
    if (SUCCEEDED(hr))
        return 1;
    if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND))
        return 0;
    return hr < 0 ? (int)hr : -1;
}

}  // namespace

CSchedule& GetSchedule()
{
    static CSchedule schedule;
    return schedule;
}

CSchedule::CSchedule() : m_nTriggerKind(triggerDaily), m_startTime()
{
    // Reset leaves the trigger kind and start time alone, so they get their first values above:
    // daily, at 0:00.
    Reset();
}

void CSchedule::Reset()
{
    m_nStoredMode = 0;
    m_nStoredType = 0;
    m_nWeekDay = 1;
    m_strJobItemName = kDefaultJobItemName;
    m_strOlderJobItemName = kOlderJobItemName;
    m_strProgramPath.Empty();
    m_strParameters.Empty();
    m_strWorkingFolder.Empty();
    m_strComment.Empty();
    m_strJobName.Empty();
    for (int i = 0; i < kOptionCount; i++)
        m_nOptions[i] = kDefaultOptions[i];
}

void CSchedule::Load()
{
    CRegistry key;
    if (!key.Open(HKEY_CURRENT_USER, GetGlobals().m_settings.m_strScheduleKey, KEY_ALL_ACCESS))
        return;
    key.Read(kValueMode, m_nStoredMode);
    key.Read(kValueType, m_nStoredType);
    key.Read(kValueWeekDay, m_nWeekDay);
    // The registry may hold any number: 9 becomes 1 (Monday) here, while 0 (Sunday) is kept.
    m_nWeekDay = ValidWeekDay(m_nWeekDay);
    key.Read(kValueJob, m_strJobName);
    for (int i = 0; i < kOptionCount; i++)
        key.Read(kValueOptions[i], m_nOptions[i]);
}

BOOL CSchedule::Save()
{
    CRegistry key;
    if (!key.CreateKey(HKEY_CURRENT_USER, GetGlobals().m_settings.m_strScheduleKey)) {
        LogPrintf("Failed to open the schedule key (%ld)", key.GetLastResult());
        return TRUE;
    }
    key.Write(kValueMode, m_nStoredMode);
    key.Write(kValueType, m_nStoredType);
    key.Write(kValueWeekDay, m_nWeekDay);
    key.Write(kValueJob, (LPCSTR)m_strJobName);
    for (int i = 0; i < kOptionCount; i++)
        key.Write(kValueOptions[i], m_nOptions[i]);
    return TRUE;
}

int CSchedule::ValidWeekDay(int nWeekDay)
{
    return nWeekDay >= 0 && nWeekDay <= 6 ? nWeekDay : 1;
}

CString CSchedule::BuildCommandLine()
{
    // The quotes keep a job name with spaces one argument, and each part ends in a space so the
    // next can follow. For the job Home with the log on, validation off and program end on, the
    // result is -e -job "Home" -showlogfile -novalidate and a trailing space.
    m_strCommandLine = "-e -job \"" + m_strJobName + "\" ";
    if (m_nOptions[optionShowLog] == 1)
        m_strCommandLine += "-showlogfile ";
    if (m_nOptions[optionValidate] == 0)
        m_strCommandLine += "-novalidate ";
    if (m_nOptions[optionEndProgram] == 0)
        m_strCommandLine += "-noexit ";
    return m_strCommandLine;
}

BOOL CSchedule::CreateJob(LPCSTR pszAccount, LPCSTR pszPassword)
{
    // The prefix alone names no task: it would be a work item nobody chose.
    if (m_strJobItemName.CompareNoCase(kJobPrefix) == 0) {
        LogPrintf("No name for the work item");
        return FALSE;
    }
    const CSettings& settings = GetGlobals().m_settings;
    // These three fields are refilled at each call, because Reset empties them and Load does not
    // read them.
    m_strProgramPath = settings.m_strModuleExePath;
    m_strWorkingFolder = settings.m_strModulePath;
    m_strParameters = BuildCommandLine();

    CTaskJob job;
    job.SetApplication(m_strProgramPath);
    job.SetParameters(m_strParameters);
    job.SetWorkingFolder(m_strWorkingFolder);
    job.SetComment(m_strComment);
    SYSTEMTIME start;
    ::GetLocalTime(&start);
    // The date stays today's; just the hour and minute come from the record.
    start.wHour = m_startTime.wHour;
    start.wMinute = m_startTime.wMinute;
    job.SetStartTime(start);
    job.SetTriggerKind(TaskTriggerOf(m_nTriggerKind));
    // The work item counts the days from 1 (Sunday).
    job.SetWeekDay(ValidWeekDay(m_nWeekDay) + 1);
    if (GetGlobals().m_bNT)
        job.SetAccount(pszAccount, pszPassword);
    job.SetSpareValue(m_nOptions[optionSpare]);
    job.SetBatteryFlag(m_nOptions[optionNotOnBatteries]);
    // An item of that name is never replaced: it may be another job's schedule.
    HRESULT hr = job.Save(m_strJobItemName, TRUE);
    if (FAILED(hr)) {
        LogPrintf("Failed to save the work item %s (0x%08lX)", (LPCSTR)m_strJobItemName, (unsigned long)hr);
        return FALSE;
    }
    return TRUE;
}

int CSchedule::JobExists(LPCSTR pszName)
{
    CTaskJob job;
    return ExistsAnswer(job.Exists(pszName));
}

int CSchedule::FindOlderJob()
{
    return JobExists(m_strOlderJobItemName);
}

void CSchedule::MigrateOlderJob()
{
    // A negative answer goes on as well: the file checks below then decide whether there is
    // anything to rename.
    if (FindOlderJob() == 0)
        return;
    const CString strFolder = GetTasksFolder();
    const CString strOlder = strFolder + "\\" + kOlderJobFile;
    const CString strNew = strFolder + "\\" + kMigratedJobFile;
    if (::GetFileAttributesA(strOlder) == INVALID_FILE_ATTRIBUTES)
        return;
    if (::GetFileAttributesA(strNew) != INVALID_FILE_ATTRIBUTES) {
        LogPrintf("The older work item %s stays: %s exists already", (LPCSTR)strOlder, (LPCSTR)strNew);
        return;
    }
    // Both paths lie in the same folder, so this is a plain rename. The new name begins with
    // kJobPrefix, so ListJobs picks the item up afterwards.
    if (!::MoveFileA(strOlder, strNew))
        LogPrintf("Failed to rename %s to %s (%lu)", (LPCSTR)strOlder, (LPCSTR)strNew, ::GetLastError());
}

BOOL CSchedule::DeleteJob(LPCSTR pszName)
{
    CTaskJob job;
    HRESULT hr = job.Delete(pszName);
    if (FAILED(hr))
        LogPrintf("Failed to delete the work item %s (0x%08lX)", pszName, (unsigned long)hr);
    return SUCCEEDED(hr);
}

CString CSchedule::GetTasksFolder()
{
    char szWindows[MAX_PATH] = "";
    ::GetWindowsDirectoryA(szWindows, MAX_PATH);
    CString strFolder = szWindows;
    if (strFolder.IsEmpty() || strFolder[strFolder.GetLength() - 1] != '\\')
        strFolder += "\\";
    return strFolder + "Tasks";
}

BOOL CSchedule::ListJobs(CStringArray& jobs)
{
    jobs.RemoveAll();
    CStringArray files;
    ListFolderEntries(files, GetTasksFolder(), "*.job", TRUE);
    // sizeof counts the closing zero, so 5 - 1 = 4 characters are compared, without regard to
    // case; the *.job pattern alone would let in other programs' items.
    const int nPrefix = (int)sizeof(kJobPrefix) - 1;
    for (int i = 0; i < files.GetSize(); i++) {
        if (files[i].Left(nPrefix).CompareNoCase(kJobPrefix) == 0)
            jobs.Add(files[i]);
    }
    return TRUE;
}
