// CDlg147: a file of the backup cannot be read: the error, its description and the file, with
// Retry (result 1021), Skip (1016) and Stop (IDCANCEL, as the close box). Shown on the thread that
// checks the file.
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CDlg147 : public CSmallDialog
{
public:
    explicit CDlg147(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    CString m_strShortText;
    CString m_strLongText;
    CString m_strPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRetry();
    afx_msg void OnSkip();
    DECLARE_MESSAGE_MAP()
};
