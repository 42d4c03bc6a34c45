// CPage_EudoraRestore: the Eudora item's restore page: the entries the backup holds in a check-box
// tree, shown or hidden by the choice (the ticks stay and are what is restored either way), and a
// notice while Eudora is not found on this computer (looked for again at each activation).
#pragma once

#include "controls/ColorLabel.h"
#include "platform/GGroup.h"
#include "ui/itempages/Page_EudoraTree.h"

class CPage_EudoraRestore : public CPage_EudoraTree
{
public:
    enum { choiceShowTree = 0, choiceHideTree = 1 };

    CPage_EudoraRestore();

    void OnSetActive() override;

    int m_nChoice;   // radio group 1055/1056

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnChoice();
    afx_msg void OnCheckAll();
    afx_msg void OnUncheckAll();
    afx_msg void OnTreeCheck(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // Shows what the choice says: the tree with its buttons, or neither; and the message of it.
    void ApplyChoice();

    CGGroup m_group;
    CColorLabel m_message;
};
