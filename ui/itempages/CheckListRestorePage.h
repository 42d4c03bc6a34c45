// CCheckListRestorePage: a restore page that shows what the backup holds of its item as rows of a
// check list (made at initialisation over the list placeholder, one column), filled by the item
// on the first activation; the ticked rows are restored. Uncheck all and check all change the
// rows only.
#pragma once

#include "ui/itempages/ItemCheckList.h"
#include "ui/itempages/ItemPage.h"

class CCheckListRestorePage : public CItemPage
{
public:
    CCheckListRestorePage(UINT nIDTemplate, DWORD nItemCode, DWORD dwListStyle, UINT nColumnTitle);

    void OnSetActive() override;

    CItemCheckList& GetList() { return m_list; }

protected:
    // The item fills the rows with what the backup holds; FALSE without the item.
    virtual BOOL FillRows(CCheckListRows* pRows) = 0;
    // The item forgets the rows (the list is going).
    virtual void ReleaseRows(CCheckListRows* pRows) = 0;

    BOOL OnInitDialog() override;
    afx_msg void OnCheckAll();
    afx_msg void OnUncheckAll();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    DWORD m_dwListStyle;
    UINT m_nColumnTitle;
    CItemCheckList m_list;
    BOOL m_bFilled;
};
