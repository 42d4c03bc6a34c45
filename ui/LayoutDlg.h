// CLayoutDlg: the first-run dialog in which the user chooses how the wizard guides them (the
// preference Layout: 0 the normal wizard, 1 the easy layout). Runs on the user-interface thread.
#pragma once

#include "mfc/Dialog.h"

class CLayoutDlg : public CDialog
{
public:
    explicit CLayoutDlg(CWnd* pParent = nullptr);

    int m_nLayout;   // the choice; taken from the preference at construction

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Stores the choice in the preference; Cancel leaves the preference alone.
    void OnOK() override;
    afx_msg void OnChoiceClicked();
    DECLARE_MESSAGE_MAP()

private:
    void ShowDescription();
};
