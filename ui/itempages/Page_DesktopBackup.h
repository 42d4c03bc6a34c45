// CPage_DesktopBackup: the Desktop item's backup page: the desktop's folders and files in a
// check-box tree, shortcut files left out on request (the preference "ExShortCuts"), and the size
// of what is listed in the selection summary.
#pragma once

#include "ui/itempages/ItemPage.h"

class CDesktopItem;

class CPage_DesktopBackup : public CItemPage
{
public:
    CPage_DesktopBackup();

    void OnSetActive() override;

    CItemsTreeWnd& GetTree() { return m_tree; }

    int m_bExShortCuts;   // check box 1115

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnCheckAll();
    afx_msg void OnUncheckAll();
    afx_msg void OnShortcutsChanged();
    afx_msg void OnTreeCheck(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The tree filled anew by the item, and the summary from what it listed.
    void Fill();

    BOOL m_bFilled;
    CItemsTreeWnd m_tree;
};
