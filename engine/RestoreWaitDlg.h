// CRestoreWaitDlg: the modeless wait dialog (dialog 374 of the UI resource library) shown, centred
// on the desktop, while a backup is opened for restore; it goes with the object. Only interactive
// runs show it: a test's scripted prompts and unattended jobs show no window. User-interface
// thread.
#pragma once

#include "mfc/Dialog.h"

class CRestoreWaitDlg : public CDialog
{
public:
    CRestoreWaitDlg();
    ~CRestoreWaitDlg() override;
    CRestoreWaitDlg(const CRestoreWaitDlg&) = delete;
    CRestoreWaitDlg& operator=(const CRestoreWaitDlg&) = delete;

    // Shows the dialog and draws it at once, in interactive runs.
    void ShowWhileWorking();
    // Closes it (when shown).
    void Close();
};
