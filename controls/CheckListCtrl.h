// CCheckListCtrl: the report list with check boxes of the pages and dialogs. Each row keeps its
// column texts and the host's value in a record of its own (CCheckListItem), so sorting and
// drawing need nothing from the host. Check boxes are state images (IDB_CHECKLIST_STATES); the
// check value of a row is its state image index - 1:
//   1 and 3 unchecked, 2 and 4 their checked forms; 0, 5 and -1 (no state image) never change.
// A click on a row's box toggles it; a click on a column header sorts the rows by that column,
// the first click after a list is constructed descending, then alternating (one direction for
// every list of the process). Lists made with LVS_OWNERDRAWFIXED are drawn by DrawItem.
//
// Messages to the parent (all sent):
//   WM_NOTIFY, code CHECKLIST_CHANGE_NOTIFY   the user toggled a row's box (the header carries the
//                                             list's window and control id; wParam is the code)
//   WM_CHECKLIST_DBLCLK (0, row index)        double click on a row
//   WM_CHECKLIST_RCLICK (0, the row's record) right click on a row
// Clicks outside the rows send nothing. Used on the thread that created the window.
#pragma once

#include "controls/CheckListItem.h"
#include "mfc/ImageList.h"
#include "mfc/ListCtrl.h"
#include "mfc/Rect.h"

const UINT CHECKLIST_CHANGE_NOTIFY = 0x401;
const UINT WM_CHECKLIST_DBLCLK = WM_USER + 50;
const UINT WM_CHECKLIST_RCLICK = WM_USER + 51;

class CCheckListCtrl : public CListCtrl
{
    DECLARE_DYNAMIC(CCheckListCtrl)
public:
    enum CheckMode { CHECK = 0, UNCHECK = 1, TOGGLE = 2 };

    // Also sets the process-wide sort direction back to ascending, so the next sort is descending.
    CCheckListCtrl();
    ~CCheckListCtrl() override;

    // A "SysListView32" child with dwStyle plus WS_VSCROLL and full-row selection. FALSE when the
    // window cannot be made.
    BOOL Create(CWnd* pParentWnd, const RECT& rect, DWORD dwStyle, UINT nID);

    // A left-aligned column after the last one (nWidth <= 0: the list's default width); its index.
    int InsertColumn(LPCSTR lpszHeading, int nWidth);

    // Rows. AddItem appends a row holding the text and the host's value, without a state image;
    // InsertItem inserts the caller's item with a record of text and value 0 (its lParam is the
    // record's place: set the value with SetItemData). Both return the index, or -1.
    int AddItem(LPCSTR lpszText, DWORD_PTR dwUser);
    int InsertItem(const LVITEMA* pItem);
    // -1 when the row is not in the list, else 0.
    int SetItemText(LPCSTR lpszText, int nRow, int nColumn);
    // The whole text, from the row's record (from the window for a row without one).
    CString GetItemText(int nRow, int nColumn) const;
    // The row's record; NULL for a row outside the list or one without a record.
    CCheckListItem* GetItemParam(int nRow) const;
    // The host's value; 0 for a row without a record. SetItemData: FALSE for such a row.
    DWORD_PTR GetItemData(int nRow) const;
    BOOL SetItemData(int nRow, DWORD_PTR dwUser);

    // Selection.
    int GetFirstSelected() const { return GetNextItem(-1, LVNI_SELECTED); }
    BOOL IsItemSelected(int nRow) const { return GetItemState(nRow, LVIS_SELECTED) != 0; }
    // Selects the row and scrolls it into view.
    BOOL EnsureVisible(int nRow);

    // Check boxes. SetStateImages loads the state images and keeps nMode for the host.
    BOOL SetStateImages(int nMode);
    int GetCheckBoxMode() const { return m_nCheckBoxMode; }
    int GetCheckState(int nRow) const;
    // Applies the transition of nMode (CheckMode) to the row's value; always TRUE.
    BOOL SetCheck(int nRow, int nMode);
    // SetCheck on every row; the number of rows.
    int SetAllChecks(int nMode);

    // Sorting. Column clicks sort while sorting is enabled; a callback set here compares the rows
    // instead of their texts (it gets the two records and the column).
    void EnableSorting(BOOL bEnable) { m_bSortEnabled = bEnable; }
    void SetSortCallback(PFNLVCOMPARE pfnCompare) { m_pfnCompare = pfnCompare; }
    // Reverses the process-wide direction, then sorts by the column; always TRUE.
    BOOL SortByColumn(int nColumn);
    // The texts of the column, without regard to case, in the process-wide direction; rows lacking
    // the column compare equal.
    static int CALLBACK CompareColumnTexts(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    static BOOL IsSortDescending() { return s_bSortDescending; }
    // The record a sort callback is handed as lParam1 or lParam2; NULL for anything else.
    static CCheckListItem* RecordOfSortParam(LPARAM lParam);
    // The list created last in the process.
    static HWND GetSortWindow() { return s_hWndSort; }

    // Drawing of owner-drawn lists: the marked row (a dotted square and a pointer at its left), the
    // row above which an insertion line is drawn, "n. " before each first text, and the colours of
    // selected rows (-1: the text colour stays, the row is not filled).
    void SetMarkedItem(int nRow) { m_nMarkedItem = nRow; }
    void SetInsertionItem(int nRow) { m_nInsertionItem = nRow; }
    void SetNumbered(BOOL bNumbered) { m_bNumbered = bNumbered; }
    void SetSelectionColors(COLORREF clrText, COLORREF clrBack);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnDblClick(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnRightClick(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnColumnClick(NMHDR* pHeader, LRESULT* pResult);
    afx_msg BOOL OnDeleteItem(NMHDR* pHeader, LRESULT* pResult);
    afx_msg BOOL OnDeleteAllItems(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // Frees every row's record and clears the rows' lParam.
    void FreeAllItemData();
    void SendCheckChange();
    // The row a notification's click concerns, or -1 outside the rows.
    int ClickedRow(const NMHDR* pHeader) const;
    // Where a row's check box lies: the state image's width left of its icon.
    CRect StateBoxRect(const CRect& rcIcon) const;
    void DrawMarkedSign(CDC* pDC, const CRect& rcRow, COLORREF clrText) const;
    void DrawInsertionLine(CDC* pDC, const CRect& rcRow) const;

    BOOL m_bSortEnabled;
    int m_nInsertionItem;
    int m_nMarkedItem;
    int m_nColumnCount;
    COLORREF m_clrSelText;
    COLORREF m_clrSelBack;
    BOOL m_bNumbered;
    PFNLVCOMPARE m_pfnCompare;
    CImageList m_imlState;
    int m_nCheckBoxMode;

    static BOOL s_bSortDescending;
    static HWND s_hWndSort;
};
