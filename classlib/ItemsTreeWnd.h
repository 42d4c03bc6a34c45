// CItemsTreeWnd: a tree whose items carry a check state shown as their state image (bits 12-15
// of the item state):
//   0 no check box, 1 unchecked, 2 checked, 3 unchecked with checked items below,
//   4 checked with checked items below, 5 locked (never changed by CheckItem).
// A click on the state image or the space bar toggles an item and the change is carried up to its
// ancestors. The selection is saved to and loaded from .xsel files of CCheckStateString records.
//
// Messages to the parent (all sent):
//   WM_NOTIFY, code CHECK_CHANGE_NOTIFY   the user toggled an item (the header carries the tree)
//   WM_USER+3 (item, item data)           right button on an item, which is selected first
//   WM_USER+4 (new text, item data)       a label edit ended with a non-empty text; the parent
//                                         renames the item itself if it accepts the name
//   WM_USER+5 (0, 0)                      the Delete key
// Used on the thread that created the window.
#pragma once

#include "classlib/CheckStateString.h"
#include "mfc/ImageList.h"
#include "mfc/Map.h"
#include "mfc/ObArray.h"
#include "mfc/TreeCtrl.h"

const UINT CHECK_CHANGE_NOTIFY = 0x401;
const UINT WM_TREE_ITEM_RCLICK = WM_USER + 3;
const UINT WM_TREE_ITEM_RENAMED = WM_USER + 4;
const UINT WM_TREE_DELETE_KEY = WM_USER + 5;

class CItemsTreeWnd : public CTreeCtrl
{
    DECLARE_DYNAMIC(CItemsTreeWnd)
public:
    enum CheckType { CHECK = 0, UNCHECK = 1, TOGGLE = 2, RECOMPUTE = 3 };
    enum { STATE_NONE = 0, STATE_UNCHECKED = 1, STATE_CHECKED = 2, STATE_SUB_CHECKED = 3,
           STATE_CHECKED_SUB_CHECKED = 4, STATE_LOCKED = 5 };

    CItemsTreeWnd();
    ~CItemsTreeWnd() override;

    // Loads the state images (bitmap IDB_CHECK_STATES of the resource module) into the created tree.
    int Intilize();

    // Changes the item's state as the type says and carries the change to its ancestors. Sends no
    // notification. FALSE for a NULL item; a locked item or one without a check box stays as it is.
    virtual BOOL CheckItem(HTREEITEM hItem, CheckType nType);
    BOOL IsItemChecked(HTREEITEM hItem) const;
    BOOL IsItemCheckedOrSubChecked(HTREEITEM hItem) const;
    int GetItemCheckState(HTREEITEM hItem) const;

    // Pre-order walk: first child, else next sibling, else the next sibling of the nearest ancestor.
    HTREEITEM GetNextItemEx(HTREEITEM hItem) const;
    HTREEITEM GetFirstCheckedItem() const;
    HTREEITEM GetNextCheckedItem(HTREEITEM hItem) const;
    // Toggles every unchecked (or every checked) item, in pre-order.
    void CheckAll();
    void UnCheckAll();
    // Gives every descendant the item's checked or unchecked state.
    void CheckItemChildern(HTREEITEM hItem);
    void SendNotifyCheckChange();

    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    void SetItemBold(HTREEITEM hItem, BOOL bBold);
    BOOL IsItemBold(HTREEITEM hItem) const;
    // Drawn in this colour (-1: the system window-text colour) and font instead of the tree's own.
    void SetItemColor(HTREEITEM hItem, COLORREF crText);
    void SetItemFont(HTREEITEM hItem, const LOGFONTA& font);
    // Only items allowed here may have their label edited (F2, or a click on the selected label).
    void EnableItemRename(HTREEITEM hItem, BOOL bEnable);

    // Shows or hides the check boxes.
    void EnableCheckBoxs(BOOL bEnable);
    // Expands the item and everything below it.
    void ExpandBranch(HTREEITEM hItem);

    // An .xsel file names each item by its own name (SetCheckStringState) or else by the labels
    // from the root down, joined by "\". Saving writes every item that has a check box; loading
    // restores the states of the items present now and keeps the records, so that items added
    // later take theirs when they are named. Locked items keep their state. FALSE when the file
    // cannot be written or read or is not a selection file; the tree is then unchanged.
    void SetCheckStringState(HTREEITEM hItem, const CString& strName);
    BOOL SaveCheckStateToFile(const CString& strPath);
    BOOL LoadCheckStateFromFile(const CString& strPath);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, POINT point);
    afx_msg void OnRButtonDown(UINT nFlags, POINT point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam);
    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnDeleteTreeItem(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    struct CTextAttributes
    {
        COLORREF crText = (COLORREF)-1;
        LOGFONTA font = {};
        BOOL bFontSet = FALSE;
    };

    void SetItemCheckState(HTREEITEM hItem, int nState);
    // Whether any, or every, direct child is in state 2, 3 or 4.
    BOOL AnyChildChecked(HTREEITEM hItem) const;
    BOOL AllChildrenChecked(HTREEITEM hItem) const;
    void CarryUncheckUp(HTREEITEM hItem);
    void CarryCheckUp(HTREEITEM hItem);
    void ToggleSubtree(HTREEITEM hItem, BOOL bChecked);
    CString ItemKey(HTREEITEM hItem) const;
    void ApplyRecords(HTREEITEM hOnly);
    void ClearRecords();
    void ForgetItem(HTREEITEM hItem);
    void DrawTextAttributes(HDC hDC);
    // Toggles the selected item and tells the parent, as a click on its check box does.
    void ToggleByUser(HTREEITEM hItem);

    CImageList m_imageState;
    CMap<HTREEITEM, HTREEITEM, int, int> m_mapItems;
    CMap<HTREEITEM, HTREEITEM, CTextAttributes, const CTextAttributes&> m_mapAttributes;
    CObArray m_arrCheckStates;  // owned: records loaded from the last .xsel file
    CMap<HTREEITEM, HTREEITEM, CString, const CString&> m_mapNames;
};
