// COutputOptionsDlg: how the current job names its backups and which older ones it removes: a date
// in the file name and its format, and, for dated backups, keep them all, keep only the newest (a
// number, 1 to 30) or delete those older than a number of days (1 to 60). OK refuses a number out
// of its range with the standard message and stores nothing; otherwise the five values go to the
// job. Without the date everything below it is disabled, and each choice enables its own number.
#pragma once

#include "ui/dialogs/SmallDialog.h"

class COutputOptionsDlg : public CSmallDialog
{
public:
    explicit COutputOptionsDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nDateFormat;
    int m_nDays;       // first number: the age limit in days
    int m_nKeep;       // second number: how many backups are kept
    int m_nChoice;     // 0 keep all, 1 keep the newest, 2 by age
    int m_bDateStamp;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChoiceClicked();
    afx_msg void OnSpinDelta(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void EnableByChoice();
};
