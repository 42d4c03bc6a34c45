// CIdentityDlg: the choice of the Outlook Express identity of this computer that receives a
// restored identity. The opener sets the identities' names and marks (1: the identity already
// receives data of this restore) before DoModal; on IDOK m_nChosen is the chosen identity's index.
// A marked identity is refused with a message and the dialog stays. Button 1091 opens the help
// page on creating an identity. User-interface thread.
#pragma once

#include "controls/CheckListCtrl.h"
#include "mfc/ByteArray.h"
#include "mfc/Dialog.h"
#include "mfc/StringArray.h"
#include "ui/dialogs/StandardButtons.h"

class CIdentityDlg : public CDialog
{
public:
    explicit CIdentityDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CStringArray m_names;
    CByteArray m_marks;
    int m_nChosen;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnHowTo();
    DECLARE_MESSAGE_MAP()

private:
    CCheckListCtrl m_list;
    CStandardButtons m_buttons;
};
