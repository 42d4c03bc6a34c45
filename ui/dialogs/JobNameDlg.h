// CJobNameDlg: asks for the new name of a backup job. The caller sets m_strName before DoModal; on
// IDOK it holds the new name. A name that cannot name a job, or that an existing job has, keeps
// the dialog open with its message. User-interface thread.
#pragma once

#include "mfc/Dialog.h"
#include "ui/dialogs/StandardButtons.h"

class CJobNameDlg : public CDialog
{
public:
    explicit CJobNameDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CString m_strOldName;
    CStandardButtons m_buttons;
};
