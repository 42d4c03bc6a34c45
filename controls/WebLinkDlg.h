// CWebLinkDlg: a modal dialog (IDD_WEB_LINK) about a web page, whose link button opens the page's
// address in the browser; OK and Cancel end it. Asked through the prompt layer: an unattended
// run gets IDCANCEL without a window.
#pragma once

#include "mfc/Dialog.h"

class CWebLinkDlg : public CDialog
{
    DECLARE_DYNAMIC(CWebLinkDlg)
public:
    explicit CWebLinkDlg(LPCSTR lpszAddress = "", CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    CString m_strAddress;

protected:
    afx_msg void OnOpenLink();
    DECLARE_MESSAGE_MAP()
};
