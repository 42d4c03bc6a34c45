// CItemCheckList: the check list of an item page, made over the page's placeholder control, with
// the rows the item fills and reads through. The item keeps a pointer to the rows: Destroy takes it
// back from the item before the list goes. User-interface thread.
#pragma once

#include "controls/CheckListCtrl.h"
#include "ui/itempages/CheckListCtrlRows.h"

#include <memory>

class CGPageDlgBase;

class CItemCheckList
{
public:
    CItemCheckList() = default;
    ~CItemCheckList();
    CItemCheckList(const CItemCheckList&) = delete;
    CItemCheckList& operator=(const CItemCheckList&) = delete;

    // The list in the place of control nPlaceholder with the id and style, its check boxes, the
    // shared item images, one column per (string, width), anchored to grow with the page when
    // asked. FALSE when it cannot be made: there is no list then.
    BOOL Create(CGPageDlgBase* pPage, UINT nPlaceholder, UINT nID, DWORD dwStyle, BOOL bAnchor);
    BOOL AddColumn(UINT nTitleID, int nWidth);
    // The list window gone, and the item's pointer to its rows cleared when it is ours.
    void Destroy(CCheckListRows** ppItemRows = nullptr);

    BOOL Exists() const { return m_pList != nullptr; }
    CCheckListCtrl* List() const { return m_pList.get(); }
    CCheckListRows* Rows() const { return m_pRows.get(); }
    int GetCount() const { return m_pList != nullptr ? m_pList->GetItemCount() : 0; }
    // Every row checked (mode 0) or unchecked (mode 1); nothing without a list.
    void SetAllChecks(int nMode);

private:
    CGPageDlgBase* m_pPage = nullptr;
    std::unique_ptr<CCheckListCtrl> m_pList;
    std::unique_ptr<CCheckListCtrlRows> m_pRows;
};
