// CPage_Programs: the data selection page of the backup road (template 132). The items tree at
// its left, filled by the backup engine with the backup items and the ticks of MainTree.xsel; at
// its right a nested container showing the page of the item selected, made the first time its
// item is selected or found ticked (ShowItemPage, keyed by the entry's type code, ItemPageTable).
// My Files and the programs entry lead to the folders and applications pages instead, as do
// buttons 1010 and 1015. Every tick sets the entry's category of the selection summary.
// User-interface thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "classlib/GPropertiesPages.h"
#include "classlib/ImageButton.h"
#include "classlib/ItemsTreeWnd.h"

#include <vector>

struct CategoryRecord;

class CPage_Programs : public CGPageDlg
{
public:
    CPage_Programs();
    ~CPage_Programs() override;

    BOOL OnInitDialog() override;
    // Sets the one-shot targets; the first activation after a reset of the job's selection builds
    // the tree, the nested container and the pages of the ticked items.
    void OnSetActive() override;
    // The page is always left.
    BOOL OnKillActive() override;

    // The factory: makes the entry's page when needed; bShow makes it current.
    void ShowItemPage(HTREEITEM hItem, BOOL bShow);
    // The entry's tick into the selection summary; the summary window is repainted.
    void UpdateCategory(HTREEITEM hItem);
    // The checked entries, while the tree shows.
    void CountChecked();
    int GetCheckedCount() const { return m_nChecked; }

    CItemsTreeWnd& GetTree() { return m_tree; }
    CGPropertiesPages& GetItemPages() { return m_pages; }

protected:
    void FillTree();
    BOOL CreatePageContainer();
    void ShowCheckedPages();

    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCheckChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnToFolders();
    afx_msg void OnToApplications();
    afx_msg LRESULT OnSwitchPage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    const CategoryRecord* GetRecord(HTREEITEM hItem) const;
    // Forgets the nested pages: every slot empty again.
    void ClearPageSlots();
    void FreeHeader();

    CItemsTreeWnd m_tree;
    CGPropertiesPages m_pages;
    // The nested page of each entry of the factory table, by its place in the table; -1: not made.
    std::vector<int> m_pageSlots;
    // One slot per Outlook Express identity the engine reported at the last reload.
    std::vector<int> m_identitySlots;
    CImageButton m_toFolders;
    CImageButton m_toApplications;
    int m_nChecked;
    HBITMAP m_hHeader;
    BOOL m_bInitialised;
};
