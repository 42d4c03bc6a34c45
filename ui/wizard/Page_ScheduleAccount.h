// CPage_ScheduleAccount: the schedule dialog's last page (no Next/Back bar): the job to run, the
// password of the user's account (NT family only; the account is the user's own), and the finish
// that stores the schedule and saves its work item. Finish and Cancel close the dialog.
// User-interface thread.
#pragma once

#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/WhitePageDlg.h"

class CPage_ScheduleAccount : public CWhitePageDlg
{
public:
    CPage_ScheduleAccount();

    BOOL OnInitDialog() override;
    void OnSetActive() override;

    CString m_strPassword;   // 252
    CString m_strConfirm;    // 1018, not used by the finish
    CString m_strJobName;    // 1186
    CString m_strAccount;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnFinish();
    afx_msg void OnCancelSchedule();
    DECLARE_MESSAGE_MAP()

private:
    void CloseDialog();

    CStandardButtons m_buttons;
};
