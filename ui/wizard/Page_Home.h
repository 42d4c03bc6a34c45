// CPage_Home: the page the program starts on (page 0 of the main container, no Next/Back bar). Its
// picture buttons start the backup road, the restore road and the schedule dialog; its icon
// buttons open the preferences, the update check, the tour, the layout choice, the test backup
// and the menu of saved jobs, one of which then runs at once. The main dialog's menu and keys
// send it the same commands. Every activation starts from an empty selection. User-interface
// thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "classlib/ImageButton.h"
#include "controls/BalloonTip.h"
#include "mfc/StringArray.h"

class CPage_Home : public CGPageDlg
{
public:
    CPage_Home();
    ~CPage_Home() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The saved jobs' menu: one item per job (command 5200 + its index in names), or the one
    // disabled item of string 477 when there is none. The caller destroys the menu.
    static HMENU BuildJobsMenu(const CStringArray& names);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnBackup();
    afx_msg void OnRestore();
    afx_msg void OnSchedule();
    afx_msg void OnPreferences();
    afx_msg void OnUpdate();
    afx_msg void OnTest();
    afx_msg void OnLayout();
    afx_msg void OnTour();
    afx_msg void OnJobs();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void SetupButtons();
    void LoadPictures();
    void DeletePictures();
    // Sends the command to the main window.
    void SendToMain(UINT nID);

    CImageButton m_backup;
    CImageButton m_restore;
    CImageButton m_schedule;
    CImageButton m_tour;
    CImageButton m_update;
    CImageButton m_preferences;
    CImageButton m_test;
    CImageButton m_layout;
    CImageButton m_jobs;
    CBalloonTip m_tip;
    HBITMAP m_hBanner;
    HBITMAP m_hBottom;
    HBITMAP m_hLeft;
    HBITMAP m_hRight;
};
