// CBackupInfoDlg: the job's name, date, time and description as the opened backup's header file
// "maindata.ini" in the temporary folder holds them. User-interface thread.
#pragma once

#include "mfc/Dialog.h"

class CBackupInfoDlg : public CDialog
{
public:
    explicit CBackupInfoDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    // The folder of the header file (the current job's temporary folder unless set).
    CString m_strFolder;
};
