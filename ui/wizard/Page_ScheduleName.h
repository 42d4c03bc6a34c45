// CPage_ScheduleName: the schedule dialog's page of when the job runs (every day, every week on a
// weekday, or at log-on, at a start time) and the task's name, which starts as the job's name.
// Leaving it checks the name (not empty, a file name, no task of that name yet) and copies the
// values into the schedule record. User-interface thread.
#pragma once

#include "ui/wizard/WhitePageDlg.h"

class CPage_ScheduleName : public CWhitePageDlg
{
public:
    CPage_ScheduleName();

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    BOOL OnKillActive() override;

    int m_nTriggerKind;     // radio group from 245
    int m_nWeekDay;         // 1048, 0 Sunday ... 6 Saturday
    SYSTEMTIME m_startTime; // 246
    CString m_strTaskName;  // 1215

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnTriggerChanged();
    DECLARE_MESSAGE_MAP()

private:
    // The name is refused with the user told why; FALSE then.
    BOOL CheckTaskName();
    void EnableWeekDay();
};
