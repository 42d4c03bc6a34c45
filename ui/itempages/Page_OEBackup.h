// CPage_OEBackup: the backup page of one Outlook Express identity: the identity's mail folders and
// settings in a check-box tree, their size and the estimate of the backup's size (60 % of it),
// kept in the summary under the identity; the selected folder can be opened in the mail viewer or
// its properties shown. The page owns the identity's data object and hands it to the backup
// manager for the job while it lives.
#pragma once

#include "ui/itempages/IdentityItemPage.h"
#include "ui/itempages/ItemPage.h"

#include <memory>

class COEData;
class COEFolderEntry;

class CPage_OEBackup : public CItemPage, public CIdentityItemPage
{
public:
    CPage_OEBackup();
    ~CPage_OEBackup() override;

    // The identity's GUID and display name (shown in the caption), then its data read and, once
    // the tree is made, its rows filled.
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
    // The size and count of the ticked rows into the summary and the page's texts.
    void UpdateSummary();

    CString m_strSize;       // 1162
    CString m_strEstimate;   // 1163

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnCheckAll();
    afx_msg void OnUncheckAll();
    afx_msg void OnTreeCheck(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnViewMail();
    afx_msg void OnFolderInfo();
    DECLARE_MESSAGE_MAP()

private:
    // The folder of the tree's selected row; NULL for any other row.
    const COEFolderEntry* GetSelectedFolder();

    CItemsTreeWnd m_tree;
    CString m_strIdentity;
    CString m_strTitle;
    std::unique_ptr<COEData> m_pData;
    BOOL m_bTreeMade;
};
