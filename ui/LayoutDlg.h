// CLayoutDlg: the dialog in which the user chooses how the wizard guides them (the preference
// Layout: 0 the normal wizard, 1 the easy layout), with a picture and a description of each.
// Shown on the first run and from the preferences. Runs on the user-interface thread.
#pragma once

#include "mfc/Dialog.h"
#include "ui/dialogs/StandardButtons.h"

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
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void ShowChoice();
    CRect PictureRect() const;

    CStandardButtons m_buttons;
};
