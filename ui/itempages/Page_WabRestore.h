// CPage_WabRestore: the Address Book item's restore page: the name of the book the backup holds,
// a button to open it, and the choice to keep the present book renamed aside (the restore
// preference of the same name, written at once).
#pragma once

#include "ui/itempages/ItemPage.h"

class CPage_WabRestore : public CItemPage
{
public:
    CPage_WabRestore();

    void OnSetActive() override;

    CString m_strName;   // 1025
    int m_bSave;         // 1096

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSaveClicked();
    afx_msg void OnOpenBook();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bFilled;
};
