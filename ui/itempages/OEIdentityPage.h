// COEIdentityPage: what the two pages of one Outlook Express identity share. The page is told its
// identity (key and name) by the host, owns the identity's data object and hands it to the backup
// manager for the job while it lives (on the backup road under the identity's key, on the restore
// road under the name its row shows, which the restore run looks it up by), and fills its tree from
// it once both are there. User-interface thread.
#pragma once

#include "ui/itempages/IdentityItemPage.h"
#include "ui/itempages/ItemPage.h"

#include <memory>

class COEData;

class COEIdentityPage : public CItemPage, public CIdentityItemPage
{
public:
    ~COEIdentityPage() override;

    // The identity's key (its GUID; on the restore road the name of its data file in the backup
    // without ".zdat") and its name (shown in the caption), then its data read and, once the tree
    // is made, its rows filled.
    void SetIdentity(LPCSTR pszKey);
    void SetTitle(LPCSTR pszTitle);
    void LoadIdentity();
    // The same three steps as the host that makes the page takes them.
    void SetIdentity(LPCSTR pszKey, LPCSTR pszTitle) override;
    void LoadIdentityFolders() override;

    void OnSetActive() override;

    CItemsTreeWnd& GetTree() { return m_tree; }
    COEData* GetData() const { return m_pData.get(); }
    const CString& GetIdentity() const { return m_strIdentity; }

protected:
    COEIdentityPage(UINT nIDTemplate, BOOL bRestore);

    BOOL OnInitDialog() override;
    // The rows were filled or the page shown again.
    virtual void OnRowsShown() {}

    CItemsTreeWnd m_tree;
    CString m_strIdentity;
    CString m_strTitle;
    std::unique_ptr<COEData> m_pData;

private:
    // The name the manager keeps the data under on this page's road.
    CString GetRegisteredName() const;
    void Register(COEData* pData);

    BOOL m_bTreeMade;
};
