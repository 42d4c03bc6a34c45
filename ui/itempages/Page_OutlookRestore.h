// CPage_OutlookRestore: the Outlook item's restore page: what the backup holds in a check-box tree
// and the folder the personal folder files (PST) go to, changed only by browsing and handed to the
// item at once (the text shows it shortened, never read back).
#pragma once

#include "ui/itempages/ItemPage.h"

class COutlookItem;

class CPage_OutlookRestore : public CItemPage
{
public:
    CPage_OutlookRestore();

    void OnSetActive() override;
    BOOL OnKillActive() override;
    CString GetHelpPane() const override;

    CItemsTreeWnd& GetTree() { return m_tree; }
    const CString& GetRestoreFolder() const { return m_strFolder; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnBrowse();
    afx_msg void OnTreeCheck(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void SetRestoreFolder(const CString& strFolder);

    CString m_strFolder;
    CItemsTreeWnd m_tree;
    BOOL m_bFilled;
};
