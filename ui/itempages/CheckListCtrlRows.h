// CCheckListCtrlRows: a page's check list as the items see their rows (CCheckListRows): the items
// lie below the controls and fill and read the list through this, and the pages, where the two
// meet, hand it to them. Lives no longer than the list; used on the list's thread.
#pragma once

#include "controls/CheckListCtrl.h"
#include "items/CheckListRows.h"

class CCheckListCtrlRows : public CCheckListRows
{
public:
    explicit CCheckListCtrlRows(CCheckListCtrl& list) : m_list(list) {}

    BOOL DeleteAllItems() override { return m_list.DeleteAllItems(); }
    int InsertItem(LPCSTR pszText, int nImage, int nStateImage) override;
    int GetItemCount() override { return m_list.GetItemCount(); }
    BOOL SetItemData(int nRow, DWORD_PTR dwValue) override { return m_list.SetItemData(nRow, dwValue); }
    DWORD_PTR GetItemData(int nRow) override { return m_list.GetItemData(nRow); }
    int GetCheckState(int nRow) override { return m_list.GetCheckState(nRow); }
    int SetAllChecks(int nMode) override { return m_list.SetAllChecks(nMode); }
    CString GetItemText(int nRow) override { return m_list.GetItemText(nRow, 0); }
    BOOL SetCheck(int nRow, int nMode) override { return m_list.SetCheck(nRow, nMode); }
    BOOL SetItemText(int nRow, int nColumn, LPCSTR pszText) override
    {
        return m_list.SetItemText(pszText, nRow, nColumn) >= 0;
    }
    BOOL SetCheckState(int nRow, int nState) override
    {
        return m_list.SetItemState(nRow, INDEXTOSTATEIMAGEMASK(nState + 1), LVIS_STATEIMAGEMASK);
    }

private:
    CCheckListCtrl& m_list;
};
