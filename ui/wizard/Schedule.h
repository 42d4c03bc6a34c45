// CSchedule: the schedule being edited by the schedule dialog, one record for the whole program
// (GetSchedule). It keeps its values under the Schedule key of the program's registry branch,
// builds the command line that runs a saved job unattended, and turns itself into a Task
// Scheduler work item named "ZBM_" and the task's name; it lists and deletes those work items too.
// The trigger kind is not stored: it stays as the last dialog left it during the run.
// User-interface thread; the work-item calls need COM on the calling thread.
#pragma once

#include "mfc/String.h"
#include "mfc/StringArray.h"

class CSchedule
{
public:
    enum Trigger
    {
        triggerDaily = 0,
        triggerWeekly = 1,
        triggerAtLogon = 2,
    };
    enum Option
    {
        optionNotOnBatteries = 0,
        optionShowLog = 1,
        optionValidate = 2,
        optionSpare = 3,
        optionEndProgram = 4,
        kOptionCount = 5,
    };

    // Every work item of ours begins with it.
    static constexpr char kJobPrefix[] = "ZBM_";

    CSchedule();

    // The values of a fresh schedule; the trigger kind and the start time stay.
    void Reset();
    // Reads the stored values; a missing key changes nothing.
    void Load();
    // Writes the nine stored values, making the key when missing.
    BOOL Save();
    // Saves the work item of the record (the account is given on the NT family only). FALSE when
    // the Task Scheduler refuses it, the name is only the prefix or a work item of that name
    // exists already (it is kept); the reason is in the run log.
    BOOL CreateJob(LPCSTR pszAccount, LPCSTR pszPassword);
    // "-e -job "<job>" " and a switch for each option that differs from a plain run.
    CString BuildCommandLine();
    // 1 when the older release's work item exists, 0 when it does not, negative when the Task
    // Scheduler cannot tell.
    int FindOlderJob();
    // Unless the older work item is known to be absent, its file becomes "ZBM_Zelvo Task.job";
    // an existing file of that name is kept (the older one stays, the run log says so).
    void MigrateOlderJob();
    // TRUE when the Task Scheduler deleted the work item (a name with or without ".job").
    BOOL DeleteJob(LPCSTR pszName);
    // 1 when a work item of that name exists, 0 when not, negative when the Task Scheduler
    // cannot tell.
    static int JobExists(LPCSTR pszName);
    // The file names of our work items in the Tasks folder, in listing order; always TRUE.
    BOOL ListJobs(CStringArray& jobs);
    // The Windows folder's "Tasks" folder.
    static CString GetTasksFolder();
    // A stored or chosen weekday outside Sunday (0) to Saturday (6) counts as Monday.
    static int ValidWeekDay(int nWeekDay);

    int m_nStoredMode;
    int m_nStoredType;
    int m_nTriggerKind;
    int m_nWeekDay;                 // 0 Sunday ... 6 Saturday
    CString m_strProgramPath;
    CString m_strJobItemName;       // "ZBM_" and the task's name
    CString m_strOlderJobItemName;
    CString m_strParameters;
    CString m_strWorkingFolder;
    CString m_strComment;
    SYSTEMTIME m_startTime;         // hour and minute count
    CString m_strJobName;
    int m_nOptions[kOptionCount];
    CString m_strCommandLine;
};

// The program's one schedule record.
CSchedule& GetSchedule();
