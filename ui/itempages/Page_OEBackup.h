// CPage_OEBackup: the backup page of one Outlook Express identity: the identity's mail folders and
// settings in a check-box tree, their size and the estimate of the backup's size (60 % of it),
// kept in the summary under the identity; the selected folder can be opened in the mail viewer or
// its properties shown.
#pragma once

#include "ui/itempages/OEIdentityPage.h"

class COEFolderEntry;

class CPage_OEBackup : public COEIdentityPage
{
public:
    CPage_OEBackup();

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
    void OnRowsShown() override { UpdateSummary(); }
    DECLARE_MESSAGE_MAP()

private:
    // The folder of the tree's selected row; NULL for any other row.
    const COEFolderEntry* GetSelectedFolder();
};
