// CPage_RestoreItems: the second page of the restore road (page 152). The contents of the backup
// opened on the restore information page as a check-box tree; beside it a nested container that
// shows the restore page of the selected item, made on first selection by the item's type code
// (the restore-page factory). The My Files and Programs entries, and the two buttons above the
// tree, lead to the restore folders (153) and applications (251) pages. Next leads to the restore
// progress page (175), Back to the information page (151). The tree, its ticks and the item pages
// are kept while the user moves among the restore pages; opening another backup rebuilds them.
// User-interface thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "classlib/GPropertiesPages.h"
#include "classlib/ImageButton.h"
#include "classlib/ItemsTreeWnd.h"
#include "ui/wizard/HeaderBand.h"
#include "ui/wizard/ItemPageTable.h"

#include <map>
#include <memory>

class CPage_RestoreItems : public CGPageDlg
{
public:
    // The item type codes the page knows of.
    enum {
        codeOutlook = 0, codeIdentity = 2, codeIdentities = 3, codeFavorites = 13, codeWab = 15,
        codePrograms = 22, codeFonts = 24, codeEudora = 29, codeDesktop = 30, codeMyFiles = 48,
        codeRegistry = 51, codeIESettings = 52, codeWinSettings = 55, codeMsn = 72
    };
    CPage_RestoreItems();
    ~CPage_RestoreItems() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    BOOL OnKillActive() override { return TRUE; }

    CItemsTreeWnd& GetTree() { return m_tree; }
    CGPropertiesPages* GetItemPages() const { return m_pItemPages.get(); }

    // The selected tree item's page (ShowItemPage) and its check rules (OnCheckChanged).
    void ShowItemPage(HTREEITEM hItem);
    void OnCheckChanged();

protected:
    afx_msg void OnToFolders();
    afx_msg void OnToApps();
    // The window the wizard lives in shows the backup's description (a program that offers it).
    afx_msg void OnBackupInfo();
    afx_msg void OnTreeSelChanged(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnTreeCheck(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    // The nested container made again, with the placeholder page at index 0; no item page made.
    void RebuildItemPages();
    // The slot of the item's page in the nested container, the page made and inserted on first
    // use (an identity's page told its identity); -1 when it cannot be made.
    int ItemPageSlot(const ItemPageEntry& entry, int nIdentity);
    void CreateBackupInfoButton();
    // The code of the tree item (-1: none).
    int CodeOf(HTREEITEM hItem) const;
    // Whether a check on the item may stay (a message said why not).
    BOOL MayCheck(HTREEITEM hItem, int nCode);

    CItemsTreeWnd m_tree;
    std::unique_ptr<CGPropertiesPages> m_pItemPages;
    // Nested slot of each item page made, by template and identity (-1 for a page of its own).
    std::map<std::pair<UINT, int>, int> m_pageSlots;
    CImageButton m_toFolders;
    CImageButton m_toApps;
    CImageButton m_backupInfo;
    CHeaderBand m_header;
    BOOL m_bInitialised;
};
