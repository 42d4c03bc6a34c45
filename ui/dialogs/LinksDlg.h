// CLinksDlg: a program's details with its web site and mail address as links (a click opens the
// site, or a new mail to the address). The opener sets the three texts and the two addresses; an
// empty address leaves its link as the template has it.
#pragma once

#include "classlib/HLinkCtrl.h"
#include "ui/dialogs/SmallDialog.h"

class CLinksDlg : public CSmallDialog
{
public:
    explicit CLinksDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    CString m_strName;
    CString m_strAuthor;
    CString m_strNotes;
    CString m_strWebAddress;
    CString m_strMailAddress;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CHLinkCtrl m_linkMail;
    CHLinkCtrl m_linkWeb;
};
