// CPage_MsnRestore: the MSN item's restore page: the parts the backup holds in a check list, and
// the choice between the ticked parts and everything (the first choice shown), handed to the item
// at every activation and change. The user button shows the MSN users of this computer; the data
// goes to the current one whatever is chosen there.
#pragma once

#include "ui/itempages/ItemCheckList.h"
#include "ui/itempages/ItemPage.h"

class CMsnItem;

class CPage_MsnRestore : public CItemPage
{
public:
    enum { choiceTicked = 0, choiceEverything = 1 };

    CPage_MsnRestore();

    void OnSetActive() override;

    CItemCheckList& GetList() { return m_list; }

    CString m_strAccount;   // 1208
    int m_nChoice;          // radio group 1209/1056

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnChoice();
    afx_msg void OnChooseUser();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    static CMsnItem* GetMsn();
    // Shows the list for the ticked parts only, and tells the item what to restore.
    void ApplyChoice();

    CGGroup m_group;
    CColorLabel m_message;
    CItemCheckList m_list;
    BOOL m_bFilled;
};
