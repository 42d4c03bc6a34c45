// CPage_OERestore: the restore page of one Outlook Express identity of the backup: what the backup
// holds of it in a check-box tree, the identity of this computer that receives it (an existing one
// no other identity of this restore goes to, or a new one), and the stored mailboxes to view or to
// save under a name of the user's choice. The page owns the identity's data object and hands it to
// the backup manager for the restore while it lives.
#pragma once

#include "ui/itempages/IdentityItemPage.h"
#include "ui/itempages/ItemPage.h"

#include <memory>

class CAddInfo;
class COEData;
class COEIdentitiesItem;

class CPage_OERestore : public CItemPage, public CIdentityItemPage
{
public:
    CPage_OERestore();
    ~CPage_OERestore() override;

    // The identity's key in the backup (its GUID: the name of its data file without ".zdat"; no
    // target chosen yet), its name as the contents tree shows it, then its data read out of the
    // backup and, once the tree is made, its rows filled. The restore run finds the data by that
    // name.
    void SetIdentity(LPCSTR pszKey);
    void SetTitle(LPCSTR pszTitle);
    void LoadIdentity();
    // The same three steps as the host that makes the page takes them.
    void SetIdentity(LPCSTR pszKey, LPCSTR pszTitle) override;
    void LoadIdentityFolders() override;

    void OnSetActive() override;

    CItemsTreeWnd& GetTree() { return m_tree; }
    COEData* GetData() const { return m_pData.get(); }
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
    // The name the restore run looks the identity's data up by: its row's text.
    CString GetRunName() const;
    // The stored mailbox (".dbx") of the tree's selected row, with its file name; NULL for any other
    // row.
    const CAddInfo* GetSelectedMailbox(CString& strFileName);
    // The identity n of this computer takes the data (bExisting: it was there before).
    void SetTarget(COEIdentitiesItem& identities, int nTarget, BOOL bExisting);

    CItemsTreeWnd m_tree;
    CString m_strIdentity;
    CString m_strTitle;
    std::unique_ptr<COEData> m_pData;
    int m_nTarget;
    BOOL m_bTreeMade;
};
