// CDlg176: where to restore files whose backed-up location (a drive this computer does not have)
// is missing. It shows that location and its drive; the user types or browses for the folder to
// restore into instead, and OK is enabled once there is one.
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CDlg176 : public CSmallDialog
{
public:
    explicit CDlg176(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    CString m_strFolder;     // the folder chosen instead
    CString m_strLocation;   // the backed-up location
    CString m_strDrive;      // its drive

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnBrowse();
    afx_msg void OnFolderChanged();
    DECLARE_MESSAGE_MAP()
};
