// CPrefPage_General: the General preference page: the exit question, the ".zbm" association, the
// automatic update check, the folder for work files and the window layout. Its Look-now button
// stores the preferences as OK does, then asks the main window for an update check and closes
// the preferences. User-interface thread.
#pragma once

#include "ui/dialogs/PrefPage.h"

// Posted to the main window: look for a newer version now.
const UINT WM_CHECK_UPDATE_NOW = WM_USER + 109;
// Sent by the page to the preferences dialog: store every page as OK does and close; FALSE when
// a page refused.
const UINT WM_PREFS_APPLY_AND_CLOSE = WM_USER + 121;

class CPrefPage_General : public CPrefPage
{
public:
    explicit CPrefPage_General(CWnd* pParent = nullptr);

    BOOL CheckValues() override;
    void Apply() override;

    int m_nConfirmExit;   // the inverse of Quitb
    int m_nFileType;
    int m_nUpgrade;
    int m_nTempType;
    CString m_strTempFolder;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnTempTypeClicked();
    afx_msg void OnBrowse();
    afx_msg void OnUpdateNow();
    afx_msg void OnLayout();
    DECLARE_MESSAGE_MAP()

private:
    void EnableTempFolder();
};
