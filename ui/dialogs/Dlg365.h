// CDlg365: picks one of the MSN users (their names as the engine's MSN item lists them, filled in
// by the opener). OK gives the selected index, -1 when none is selected.
#pragma once

#include "mfc/StringArray.h"
#include "ui/dialogs/SmallDialog.h"

class CDlg365 : public CSmallDialog
{
public:
    explicit CDlg365(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CStringArray m_userNames;
    int m_nChosen;
};
