// CFileExistsDlg: what a restore does with files that already exist (the preference ResFileType:
// 0 keep them, 1 replace those not newer than the backed-up copy, 2 always replace). OK stores the
// choice. Asked through the prompt layer ("FileExists"; unattended: Cancel, nothing stored).
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CFileExistsDlg : public CSmallDialog
{
public:
    explicit CFileExistsDlg(CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;
    void OnOK() override;

    int m_nChoice;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
