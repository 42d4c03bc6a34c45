// CPage_ScheduledTasks: the first page of the schedule dialog (no Next/Back bar): a new task (to
// the job page), deleting one of our work items chosen from a menu, the Tasks folder in the file
// manager, and closing the dialog. Opening it renames the older release's single work item into
// our naming. User-interface thread.
#pragma once

#include "classlib/ImageButton.h"
#include "mfc/StringArray.h"
#include "ui/wizard/WhitePageDlg.h"

class CPage_ScheduledTasks : public CWhitePageDlg
{
public:
    CPage_ScheduledTasks();

    BOOL OnInitDialog() override;
    void OnSetActive() override;

    // The delete menu: one item per work item file, named without "ZBM_" and ".job", command
    // ID_SCHEDULE_TASK_FIRST + its position. The caller destroys it.
    static HMENU BuildTasksMenu(const CStringArray& jobs);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnNewTask();
    afx_msg void OnDeleteTask();
    afx_msg void OnOpenFolder();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void SetupButtons();
    // Greys the delete button when there is no work item of ours.
    void CheckList();

    CImageButton m_new;
    CImageButton m_delete;
    CImageButton m_folder;
    CImageButton m_close;
};
