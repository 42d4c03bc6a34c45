// CDlg333: asks for a disk holding a file of the backup that was not found where expected. OK takes
// the folder given by the opener (the disk put back in its drive); Browse picks another folder in
// the folder tree dialog and ends this dialog with IDOK as soon as one is chosen.
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CDlg333 : public CSmallDialog
{
public:
    explicit CDlg333(CWnd* pParentWnd = nullptr);

    CString m_strMessage;
    CString m_strTreePrompt;
    CString m_strFolder;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()
};
