// CVaultrexDlg: the restore program's main window: a page container over the whole client area
// holding the restore wizard's pages (CRestorePageSet), the About box in the system menu, and a
// question before a running restore is stopped by closing. User-interface thread only.
#pragma once

#include "classlib/GPropertiesPages.h"
#include "mfc/Dialog.h"

class CVaultrexDlg : public CDialog
{
public:
    explicit CVaultrexDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // Creates the container and inserts the pages; FALSE when the container cannot be made.
    BOOL CreatePages();

    CGPropertiesPages m_pages;

protected:
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnClose();
    // The backup's name, date, time and description (the contents page's button).
    afx_msg void OnBackupInfo();
    DECLARE_MESSAGE_MAP()

private:
    HICON m_hIcon;
};
