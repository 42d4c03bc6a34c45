// CSmallDialog: the base of the small modal dialogs: a dialog of the resource library with the
// shared look (CDialogLook), members exchanged with the controls as CDialog does.
#pragma once

#include "mfc/Dialog.h"
#include "ui/dialogs/DialogLook.h"

class CSmallDialog : public CDialog
{
public:
    explicit CSmallDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CDialogLook m_look;
};
