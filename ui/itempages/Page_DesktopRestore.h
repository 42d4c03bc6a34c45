// CPage_DesktopRestore: the Desktop item's restore page: the desktop files the backup holds in a
// check-box tree, and where they go: back to the desktop, or into another folder. The item always
// holds what the page shows: the choice and the folder reach it at every change and activation
// (the wizard's Next does not leave this nested page, so nothing may wait for that).
#pragma once

#include "ui/itempages/ItemPage.h"

class CPage_DesktopRestore : public CItemPage
{
public:
    enum { locationOriginal = 0, locationOther = 1 };

    CPage_DesktopRestore();

    void OnSetActive() override;

    CItemsTreeWnd& GetTree() { return m_tree; }

    int m_nLocation;       // radio group 1055/1056
    CString m_strFolder;   // edit 1078

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnCheckAll();
    afx_msg void OnUncheckAll();
    afx_msg void OnLocationClicked();
    afx_msg void OnFolderChanged();
    afx_msg void OnBrowse();
    afx_msg void OnTreeCheck(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // Reads the controls, enables the folder's controls for "another folder", and hands the choice
    // to the item. Another folder without a folder is the desktop: the page then shows the first
    // choice, as the item restores.
    void ApplyLocation();
    // The folder the user picks; FALSE, with nothing changed, when the dialog gives none.
    BOOL BrowseFolder();

    BOOL m_bFilled;
    BOOL m_bApplying;
    CItemsTreeWnd m_tree;
};
