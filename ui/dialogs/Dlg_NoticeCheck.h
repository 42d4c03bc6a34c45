// CDlg_NoticeCheck: a notice with a "do not show again" check (the erase warning of the CD/DVD
// media page). Asked through the prompt layer ("Notice"; unattended: Cancel). The opener sets the
// message and reads the check after IDOK.
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CDlg_NoticeCheck : public CSmallDialog
{
public:
    explicit CDlg_NoticeCheck(CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    CString m_strMessage;
    int m_bDontShowAgain;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
