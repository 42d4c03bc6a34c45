// CFileErrorDlg: tells the user that a file of the backup cannot be read and asks whether to
// retry or to skip it (dialog 147 of the UI resource library). Retry ends it with 1021, Skip with
// 1016; closing it gives IDCANCEL, which the callers take as cancel. Shown on the thread that
// checks the file.
#pragma once

#include "mfc/Dialog.h"

class CFileErrorDlg : public CDialog
{
public:
    explicit CFileErrorDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    CString m_strShortText;
    CString m_strLongText;
    CString m_strPath;

protected:
    afx_msg void OnRetry();
    afx_msg void OnSkip();
    DECLARE_MESSAGE_MAP()
};

// Shows the dialog for the file and item error code through the prompt layer (unattended runs
// skip the file) and writes the exchange into the job's report. The dialog's result.
int ShowFileError(LPCSTR pszPath, int nCode);
