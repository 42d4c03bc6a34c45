// CRestoreOptionsDlg: the last word before a restore starts (close other programs first): IDOK
// starts it, IDCANCEL does not. Asked through the prompt layer ("RestoreOptions"; unattended:
// Cancel).
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CRestoreOptionsDlg : public CSmallDialog
{
public:
    explicit CRestoreOptionsDlg(CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;
};
