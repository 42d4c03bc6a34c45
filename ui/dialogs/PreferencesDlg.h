// CPreferencesDlg: the preferences of the program, seven pages chosen in a tree at the left:
// General (with Sounds beneath it), Backup, CD/DVD, Restore, Mail and Exclusions. The pages edit
// copies of the preferences; OK asks every page to check its values and only when all agree has
// every page store them, so a refusal leaves every preference as it was. Cancel stores nothing
// (apart from what the Sounds page and the authentication dialog store as they go). The values
// reach the registry when the program ends. Runs modally on the user-interface thread.
#pragma once

#include "classlib/GPropertiesPages.h"
#include "classlib/ItemsTreeWnd.h"
#include "controls/CaptionPanel.h"
#include "mfc/Dialog.h"
#include "ui/dialogs/StandardButtons.h"

class CPrefPage;

class CPreferencesDlg : public CDialog
{
public:
    enum Page { pageGeneral, pageBackup, pageDisc, pageRestore, pageMail, pageSounds, pageExclusions, pageCount };

    explicit CPreferencesDlg(CWnd* pParent = nullptr);

    // The page shown first (Page); set before DoModal.
    int m_nStartPage;

    // The page object of a Page while the dialog is open; NULL when it could not be made.
    CPrefPage* GetPage(int nPage) const;
    CItemsTreeWnd& GetTree() { return m_tree; }
    CGPropertiesPages& GetPages() { return m_pages; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnHelp();
    afx_msg void OnTreeSelChanged(NMHDR* pHeader, LRESULT* pResult);
    afx_msg LRESULT OnShowPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnApplyAndClose(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CreatePages();
    void CreateTree();
    // Shows the page and selects its item in the tree.
    void SelectPage(int nPage);
    // Every page's check, then every page's store; FALSE (nothing stored) when a page refused.
    BOOL StorePages();

    CStandardButtons m_buttons;
    CCaptionPanel m_caption;
    CItemsTreeWnd m_tree;
    CGPropertiesPages m_pages;
    CPrefPage* m_apPages[pageCount];   // owned by m_pages
    HTREEITEM m_ahItems[pageCount];
};
