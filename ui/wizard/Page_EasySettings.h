// CPage_EasySettings: the easy layout's one settings page (template 277), in place of the project
// settings, media and backup settings pages: the backup's name and description, the destination
// folder, and a password that protects the backup. Every activation starts from a fresh
// selection; the job takes the easy backup's own name and, once per job, the defaults.
// User-interface thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "classlib/ImageButton.h"
#include "controls/BalloonTip.h"
#include "controls/CaptionPanel.h"

class CPage_EasySettings : public CGPageDlg
{
public:
    CPage_EasySettings();

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    // Stores the name, description and password; refuses a name the job refuses and a password
    // that is missing or not confirmed.
    BOOL OnKillActive() override;
    // Mouse messages go to the balloon tip first.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CString m_strDescription;
    CString m_strBackupName;
    CString m_strFolder;
    CString m_strPassword;
    CString m_strConfirmation;
    int m_bProtect;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnBrowse();
    afx_msg void OnProtect();
    afx_msg void OnNameChanged();
    afx_msg void OnHelp();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void ShowFolder();
    void EnablePassword();
    // Stays on the page: Next and Back keep their targets.
    BOOL Refuse();

    CImageButton m_browse;
    CCaptionPanel m_namePanel;
    CCaptionPanel m_securityPanel;
    CBalloonTip m_tip;
    BOOL m_bInitialised;
};
