// CJobsManagerDlg: the saved backup jobs, to delete one or all of them, rename one, put a desktop
// shortcut that runs one, or open its last backup report. It ends with IDOK when a job was
// deleted or renamed (the opener reloads its own lists then) and with IDCANCEL otherwise, however
// it is closed. User-interface thread.
#pragma once

#include "controls/CheckListCtrl.h"
#include "mfc/Dialog.h"
#include "mfc/StringArray.h"
#include "ui/dialogs/StandardButtons.h"

class CJobsManagerDlg : public CDialog
{
public:
    explicit CJobsManagerDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    BOOL HasChangedJobs() const { return m_bJobsChanged; }

protected:
    afx_msg void OnDestroy();
    afx_msg void OnDelete();
    afx_msg void OnDeleteAll();
    afx_msg void OnRename();
    afx_msg void OnShortcut();
    afx_msg void OnReport();
    afx_msg void OnHelp();
    afx_msg void OnItemChanged(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void UpdateButtons();
    // The selected row's job name; empty when no row is selected.
    CString SelectedJob() const;

    CCheckListCtrl m_list;
    CStringArray m_names;
    BOOL m_bJobsChanged;
    CStandardButtons m_buttons;
};
