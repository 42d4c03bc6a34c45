// CScheduleOptionsDlg: the five options of a scheduled job, the schedule record's values SC_A1 to
// SC_A5 in this order (0 or 1 each): not on batteries, show the log, validate, wake the computer,
// end the program after the job. The opener copies the record's values into m_nOptions before
// DoModal and back after IDOK; Cancel leaves them as they were.
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CScheduleOptionsDlg : public CSmallDialog
{
public:
    static const int kOptionCount = 5;

    explicit CScheduleOptionsDlg(CWnd* pParentWnd = nullptr);

    int m_nOptions[kOptionCount];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
