// CPage_BackupSettings: how the backup is written (template 135, after the data selection page):
// the backup type, the protection with its password, the storage kind with its compression, and
// the mail and test after the job. What the media pages stored forces or greys some choices: a
// split disc is always backed up whole, a self-extractor or an FTP upload needs one archive file.
// User-interface thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "classlib/ImageButton.h"
#include "controls/CaptionPanel.h"
#include "platform/GGroup.h"

class CPage_BackupSettings : public CGPageDlg
{
public:
    CPage_BackupSettings();

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    // Stores the choices; refuses a protection whose password is missing or not confirmed.
    BOOL OnKillActive() override;
    // The preferences changed while the page shows: what they govern follows them (the mail
    // choices); what the person chose and typed on the page stays.
    void OnPreferencesChanged() { UpdateControls(); }

    CString m_strPassword;
    CString m_strConfirmation;
    int m_nCompression;
    int m_nBackupType;
    int m_nStorage;
    int m_nProtection;
    int m_bMail;
    int m_nMailChoice;
    int m_bValidate;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChoiceChanged();
    afx_msg void OnPreferences();
    afx_msg void OnTypeHelp();
    afx_msg void OnSecurityHelp();
    afx_msg void OnCompressionHelp();
    afx_msg void OnAdvancedHelp();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // The enable rules of the choices, after reading them from the controls.
    void UpdateControls();
    void Enable(UINT nID, BOOL bEnable);
    void AnchorControls();

    CImageButton m_preferences;
    CGGroup m_mailGroup;
    CCaptionPanel m_typePanel;
    CCaptionPanel m_securityPanel;
    CCaptionPanel m_compressionPanel;
    CCaptionPanel m_advancedPanel;
    BOOL m_bInitialised;
};
