// CVerifyAskDlg: asks after a backup whether to validate it now (IDOK) or not (IDCANCEL). Its
// "do not ask again" check makes the answer the rule: the preference VerifyT becomes 0 (always
// validate) after Validate, 2 (never) after Not Now. Asked through the prompt layer ("Verify";
// unattended: Cancel, nothing stored).
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CVerifyAskDlg : public CSmallDialog
{
public:
    explicit CVerifyAskDlg(CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    afx_msg void OnDontAsk();
    DECLARE_MESSAGE_MAP()

private:
    void StoreRule(int nVerifyT);
};
