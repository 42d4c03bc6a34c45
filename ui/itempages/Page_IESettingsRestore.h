// CPage_IESettingsRestore: the Internet Explorer settings item's restore page: a row per part the
// backup holds, ticked ones restored.
#pragma once

#include "ui/itempages/ItemCheckList.h"
#include "ui/itempages/ItemPage.h"

class CPage_IESettingsRestore : public CItemPage
{
public:
    CPage_IESettingsRestore();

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
