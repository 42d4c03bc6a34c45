// CFolderBrowseDlg: the folder the folder list dialog adds: every folder (the entry "<All
// folders>", string 418), the folder offered by the opener, or another folder typed or browsed,
// which must exist. Runs modally on the user-interface thread.
#pragma once

#include "mfc/Dialog.h"
#include "ui/dialogs/StandardButtons.h"

class CFolderBrowseDlg : public CDialog
{
public:
    enum Choice { choiceAll = 0, choiceOffered = 1, choicePath = 2 };

    CFolderBrowseDlg(LPCSTR pszOffered, CWnd* pParent = nullptr);

    // The list entry the choice stands for.
    CString GetChosenFolder() const;

    CString m_strOffered;
    CString m_strPath;
    int m_nChoice;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    CStandardButtons m_buttons;
};
