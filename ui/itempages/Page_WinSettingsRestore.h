// CPage_WinSettingsRestore: the Windows settings item's restore page: a row per group the backup
// holds, all ticked at first; the ticked ones are restored.
#pragma once

#include "ui/itempages/ItemCheckList.h"
#include "ui/itempages/ItemPage.h"

class CPage_WinSettingsRestore : public CItemPage
{
public:
    CPage_WinSettingsRestore();

    void OnSetActive() override;

    CItemCheckList& GetList() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnCheckAll();
    afx_msg void OnUncheckAll();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CItemCheckList m_list;
    BOOL m_bFilled;
};
