// CPasswordDlg: asks for the password of a protected backup. The opener may set the prompt (the
// template's text otherwise) and reads the password after IDOK; an empty password is an answer too.
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CPasswordDlg : public CSmallDialog
{
public:
    explicit CPasswordDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    CString m_strPrompt;
    CString m_strPassword;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
