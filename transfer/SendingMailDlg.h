// CSendingMailDlg: the small window (template 297) shown, centred on the desktop, while the
// notification mail goes out. Modeless; made and destroyed on the user-interface thread around
// the sending, which blocks that thread.
#pragma once

#include "mfc/Dialog.h"

class CSendingMailDlg : public CDialog
{
public:
    CSendingMailDlg();
    ~CSendingMailDlg() override;
    // Creates the window and draws it at once; FALSE when it cannot be made (the mail still goes).
    BOOL Show();
};
