// CPage_EudoraBackup: the Eudora item's backup page: its mailboxes and data groups in a check-box
// tree with the size and count of the ticked entries in the summary, a notice while Eudora is not
// found (looked for again at each activation), and the choice of the inbox file where Eudora keeps
// its mail elsewhere (stored in the preference "EudoraStorePath"). The summary is counted again
// after every change of the ticks or of the tree.
#pragma once

#include "ui/itempages/Page_EudoraTree.h"

class CPage_EudoraBackup : public CPage_EudoraTree
{
public:
    CPage_EudoraBackup();

    void OnSetActive() override;

    // The size and count of the ticked entries into the summary.
    void UpdateSummary();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnCheckAll();
    afx_msg void OnUncheckAll();
    afx_msg void OnLocateInbox();
    afx_msg void OnTreeCheck(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
