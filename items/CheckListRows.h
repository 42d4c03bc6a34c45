// CCheckListRows: the rows of a page's check list as an item fills and reads them. The page's
// check list control stands behind it; the items, which lie below the controls, know only this.
// Called on the thread of the page that owns the list.
#pragma once

#include "mfc/String.h"

class CCheckListRows
{
public:
    virtual ~CCheckListRows() = default;

    virtual BOOL DeleteAllItems() = 0;
    // A row at the end with the caption, the image and the state image, and the value 0; its
    // index, or -1.
    virtual int InsertItem(LPCSTR pszText, int nImage, int nStateImage) = 0;
    virtual int GetItemCount() = 0;
    // The row's value; FALSE for a row outside the list.
    virtual BOOL SetItemData(int nRow, DWORD_PTR dwValue) = 0;
    virtual DWORD_PTR GetItemData(int nRow) = 0;
    // The row's state image less one: 1 and 3 unchecked, 2 and 4 checked; 0, 5 and -1 fixed.
    virtual int GetCheckState(int nRow) = 0;
    // Every row: 0 checks, 1 unchecks, 2 toggles (fixed rows stay).
    virtual int SetAllChecks(int nMode) = 0;
    // The row's caption; empty for a row outside the list.
    virtual CString GetItemText(int nRow) = 0;
    // One row, as SetAllChecks does each.
    virtual BOOL SetCheck(int nRow, int nMode) = 0;

    // The row's text in a further column; FALSE where the list has no such row or column.
    virtual BOOL SetItemText(int, int, LPCSTR) { return FALSE; }
    // The row's state image less one (1 unchecked, 2 checked); FALSE for a row outside the list.
    virtual BOOL SetCheckState(int, int) { return FALSE; }

    static BOOL IsChecked(int nCheckState) { return nCheckState == 2 || nCheckState == 4; }
};
