// CExitDlg: asks before the program closes. Exit stores the "do not ask again" check in the
// preference Quitb (1: the program closes without asking) and ends with IDOK; Cancel keeps the
// program open.
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CExitDlg : public CSmallDialog
{
public:
    explicit CExitDlg(CWnd* pParentWnd = nullptr);

    void OnOK() override;

    int m_bDontAsk;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
