// CPage_ScheduleJob: the schedule dialog's page of the job to run: the saved jobs in a list, Next
// only while one is chosen, and the options of the scheduled run. The chosen job goes to the
// schedule record when the page is left. User-interface thread.
#pragma once

#include "controls/CheckListCtrl.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/WhitePageDlg.h"

#include <memory>

class CPage_ScheduleJob : public CWhitePageDlg
{
public:
    CPage_ScheduleJob();
    ~CPage_ScheduleJob() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    BOOL OnKillActive() override;

    // NULL when the list could not be made.
    CCheckListCtrl* GetJobList() const { return m_pList.get(); }

protected:
    afx_msg void OnOptions();
    afx_msg void OnJobItemChanged(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    int GetSelectedRow() const;
    void UpdateNext();

    std::unique_ptr<CCheckListCtrl> m_pList;
    CStandardButtons m_buttons;
};
