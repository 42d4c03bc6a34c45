// registryxmlTree: the registry's keys as a tree: "My Computer" with the five root keys under it,
// each branch read from the registry only when it is first expanded. A key that may have subkeys
// stands with one placeholder child (marked by its item data) until then. Keys that cannot be
// opened show no children and raise no message. The host reads the right-clicked item and flag to
// show its own menu. Used on the thread that created the window.
#pragma once

#include "mfc/ImageList.h"
#include "mfc/TreeCtrl.h"

class registryxmlTree : public CTreeCtrl
{
    DECLARE_DYNCREATE(registryxmlTree)
public:
    registryxmlTree() = default;

    // The root and the root keys, each with its placeholder; bExpand opens the root.
    void InitRoots(BOOL bExpand = TRUE);
    // The key path of an item: its texts below "My Computer", outermost first, joined by "\".
    CString GetItemPath(HTREEITEM hItem) const;
    BOOL IsPlaceholder(HTREEITEM hItem) const;

    HTREEITEM m_hRightClicked = nullptr;
    BOOL m_bRightClicked = FALSE;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // Lists the subkeys of the key at the path under the item.
    void ExpandKey(HTREEITEM hItem, const CString& strPath);
    void AddSubkeys(HTREEITEM hItem, HKEY hKey);

    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnItemExpanding(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnRClick(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM InsertKey(HTREEITEM hParent, LPCSTR pszText, int nImage, int nSelectedImage, LPARAM lParam = 0);
    void AddPlaceholder(HTREEITEM hParent);

    CImageList m_images;
    DWORD m_nSpare1 = 0;
    DWORD m_nSpare2 = 0;
};
