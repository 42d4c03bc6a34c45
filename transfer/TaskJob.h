// CTaskJob: one scheduled job, written into the Windows Task Scheduler as a work item (a ".job"
// file in the system's Tasks folder); it also tells whether a work item exists and deletes one.
// Work item names are given without ".job": one such ending, in any case, is removed (Windows
// and Wine name work items without it). Each operation creates its own Task Scheduler object and
// releases every interface it obtained; COM must be started on the calling thread. Results are
// HRESULTs: negative means failure. A save or delete that meets the scheduler service reading the
// file is tried again for up to a second.
#pragma once

#include "mfc/String.h"

class CTaskJob
{
public:
    enum TriggerKind
    {
        triggerOnce = 1,
        triggerDaily = 2,
        triggerWeekly = 3,
        triggerMonthlyDate = 4,
        triggerAtLogon = 5,   // any other kind runs once
    };

    CTaskJob();
    virtual ~CTaskJob() = default;

    // Clears both times, the trigger kind, the texts, the battery flag, the spare value and the
    // week days.
    void Reset();

    // The first run: year, month, day, hour and minute count; seconds and milliseconds are cleared.
    void SetStartTime(const SYSTEMTIME& start);
    // The last day; a year of 0 means no end date.
    void SetEndTime(const SYSTEMTIME& end);
    void SetTriggerKind(int nKind) { m_nTriggerKind = nKind; }
    void SetApplication(LPCSTR pszApplication) { m_strApplication = pszApplication; }
    void SetParameters(LPCSTR pszParameters) { m_strParameters = pszParameters; }
    void SetWorkingFolder(LPCSTR pszFolder) { m_strWorkingFolder = pszFolder; }
    void SetComment(LPCSTR pszComment) { m_strComment = pszComment; }
    // The account to run under (NT family only); the password is kept but never passed on: the
    // account is set without one. Always TRUE.
    BOOL SetAccount(LPCSTR pszUser, LPCSTR pszPassword);
    // Non-zero: the job does not start on batteries and stops when the computer goes on them.
    // The schedule's first option ("do not start on batteries") belongs here.
    void SetBatteryFlag(int nFlag) { m_nBatteryFlag = nFlag; }
    // Kept, never used when saving.
    void SetSpareValue(int nValue) { m_nSpareValue = nValue; }
    // The weekly trigger's day, 1 (Sunday) to 7 (Saturday), as its day bit alone; 0 gives none,
    // which lets the trigger run on the weekday of its start date.
    void SetWeekDay(int nDay);
    // The day bit of the date's day of the week: Sunday 1, Monday 2, ... Saturday 64.
    static WORD GetDayBit(const SYSTEMTIME& time);

    // Writes the work item. E_FAIL without a start year, a name or an application;
    // 0x80070050 when bFailIfExists is set and the item exists (the old one stays); otherwise an
    // existing item is replaced. The HRESULT of the first failing call, else of the save.
    HRESULT Save(LPCSTR pszName, BOOL bFailIfExists);
    // S_OK when the Task Scheduler can open the work item; its error otherwise (0x80070002 when
    // there is none); E_FAIL for an empty name.
    HRESULT Exists(LPCSTR pszName);
    // The Task Scheduler's result of deleting the work item; E_FAIL for an empty name.
    HRESULT Delete(LPCSTR pszName);

    // The work item name of a name given with or without the file's ".job" ending.
    static CString WorkItemName(LPCSTR pszName);

private:
    SYSTEMTIME m_start;
    SYSTEMTIME m_end;
    int m_nTriggerKind;
    CString m_strApplication;
    CString m_strParameters;
    CString m_strWorkingFolder;
    CString m_strComment;
    CString m_strUser;
    CString m_strPassword;
    int m_nBatteryFlag;
    int m_nSpareValue;
    WORD m_nWeekDays;
};
