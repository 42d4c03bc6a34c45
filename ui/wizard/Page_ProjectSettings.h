// CPage_ProjectSettings: the first page of the backup road in the normal layout (page 154): the
// job's name, description and backup name, the choice of a saved job to change or run again, and
// the ways to the output options, the jobs manager and the last report.
//
// What is typed goes to the fields and the summary at once, unchecked; the names are checked, and
// a saved job's folder renamed, once, when the page is left (a refused name keeps the page, with
// the setter's message). The list's first row is a new job. User-interface thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "controls/BalloonTip.h"
#include "controls/CaptionPanel.h"
#include "controls/CheckListCtrl.h"
#include "mfc/Bitmap.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/HeaderBand.h"

#include <memory>

class CPage_ProjectSettings : public CGPageDlg
{
public:
    CPage_ProjectSettings();
    ~CPage_ProjectSettings() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The jobs list (NULL when it could not be made), and the row of the job chosen (-1: none).
    CCheckListCtrl* GetJobList() const { return m_pList.get(); }
    int GetSelectedJob() const { return m_nSelectedJob; }
    const CBalloonTip& GetTip() const { return m_tip; }

    CString m_strDescription;   // 1043
    CString m_strJobName;       // 1041
    CString m_strBackupName;    // 1031
    int m_bNameFollows;         // 1092
    int m_bShortcut;            // 1093

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnJobNameChanged();
    afx_msg void OnBackupNameChanged();
    afx_msg void OnNameFollowsClicked();
    afx_msg void OnOutputOptions();
    afx_msg void OnJobsManager();
    afx_msg void OnReport();
    afx_msg void OnJobHelp();
    afx_msg void OnJobsHelp();
    afx_msg void OnJobItemChanged(NMHDR* pHeader, LRESULT* pResult);
    afx_msg LRESULT OnHtmlLink(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CreateJobList();
    void FillJobList();
    // The fields from the current job, shown.
    void LoadFields();
    void ShowFields();
    // The chosen row and the report button.
    void RefreshSelectionState();
    // A row was chosen: the first row starts a new job, any other loads the saved job.
    void JobChosen(int nRow);
    // The typed names into the job for the summary, unchecked; the job keeps its own name until
    // the page is left (strName is the typed one, the backup name is derived when it follows).
    void TakeTypedNames(BOOL bFromJobName);

    std::unique_ptr<CCheckListCtrl> m_pList;
    CStandardButtons m_buttons;
    CCaptionPanel m_jobPanel;
    CCaptionPanel m_jobsPanel;
    CBalloonTip m_tip;
    CHeaderBand m_header;   // bitmap 172
    CBitmap m_link;         // bitmap 178, between the two names while they follow each other
    int m_nSelectedJob;
    // The name the job had when it was loaded here: renamed to the typed one on leaving.
    CString m_strStoredName;
    // Set while the page itself writes the controls or the list: their notices are not edits.
    BOOL m_bUpdating;
    BOOL m_bInitialised;
};
