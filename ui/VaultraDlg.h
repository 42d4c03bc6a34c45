// CVaultraDlg: the main window of the main program, a modal dialog whose end ends the program.
// Runs on the user-interface thread.
#pragma once

#include "mfc/Dialog.h"

class CVaultraDlg : public CDialog
{
public:
    explicit CVaultraDlg(CWnd* pParent = nullptr);

    // The backup the program was started with (this instance's start argument); empty when none.
    const CString& GetBackupToOpen() const { return m_strBackupToOpen; }

protected:
    BOOL OnInitDialog() override;

private:
    HICON m_hIcon;   // shared: loaded with LoadIcon, never destroyed
    CString m_strBackupToOpen;
};
