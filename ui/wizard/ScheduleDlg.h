// CScheduleDlg: the modal schedule dialog of the home page. It starts the schedule record afresh
// from its stored values and holds the four scheduler pages in a page container under its header
// picture: the scheduled tasks (shown first, without the Next/Back bar), the job, the task's name
// and times, and the account. The pages end it by sending it WM_CLOSE. User-interface thread.
#pragma once

#include "classlib/GPropertiesPages.h"
#include "mfc/Dialog.h"

class CScheduleDlg : public CDialog
{
public:
    explicit CScheduleDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    CGPropertiesPages& GetPages() { return m_pages; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CGPropertiesPages m_pages;
};
