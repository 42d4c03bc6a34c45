// COEIdentityPage: what the two pages of one Outlook Express identity share. The page is told its
// identity (key and name) by the host and fills its tree from the identity's data object once both
// are there. On the backup road the program keeps one data object per identity for as long as it
// runs (scheduled jobs and identities ticked without opening their page need it): the page works on
// that one and makes its own only where none is kept (then it hands it to the backup manager under
// the identity's key while it lives). On the restore road the page owns the data object read from
// the backup and hands it over under the name its row shows, which the restore run looks it up by.
// User-interface thread.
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
    COEData* GetData() const { return m_pData; }
    const CString& GetIdentity() const { return m_strIdentity; }

protected:
    COEIdentityPage(UINT nIDTemplate, BOOL bRestore);

    BOOL OnInitDialog() override;
    // The rows were filled or the page shown again.
    virtual void OnRowsShown() {}

    CItemsTreeWnd m_tree;
    CString m_strIdentity;
    CString m_strTitle;
    // The data object the page works on: its own (m_pOwnData) or the one the program keeps.
    COEData* m_pData;
    std::unique_ptr<COEData> m_pOwnData;

private:
    // The name the manager keeps the data under on this page's road.
    CString GetRegisteredName() const;
    void Register(COEData* pData);

    BOOL m_bTreeMade;
};
