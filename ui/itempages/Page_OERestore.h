// CPage_OERestore: the restore page of one Outlook Express identity of the backup: what the backup
// holds of it in a check-box tree, the identity of this computer that receives it (an existing one
// no other identity of this restore goes to, or a new one), and the stored mailboxes to view or to
// save under a name of the user's choice.
#pragma once

#include "ui/itempages/OEIdentityPage.h"

class CAddInfo;
class COEIdentitiesItem;

class CPage_OERestore : public COEIdentityPage
{
public:
    CPage_OERestore();

    // The index of this computer's identity the data goes to; -1 before one is chosen.
    int GetTargetIndex() const { return m_nTarget; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnChooseTargetIdentity();
    afx_msg void OnViewMailbox();
    afx_msg void OnSaveMailboxAs();
    afx_msg void OnTreeCheck(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    static COEIdentitiesItem* GetIdentities();
    // The stored mailbox (".dbx") of the tree's selected row, with its file name; NULL for any other
    // row.
    const CAddInfo* GetSelectedMailbox(CString& strFileName);
    // The identity n of this computer takes the data (bExisting: it was there before).
    void SetTarget(COEIdentitiesItem& identities, int nTarget, BOOL bExisting);

    int m_nTarget;
};
