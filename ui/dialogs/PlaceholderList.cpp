/*
 * Creates a list where a template control marks the place and size, and wraps the list messages
 * for a row's image and selection.
 */
#include "ui/dialogs/PlaceholderList.h"

CRect PlaceholderRect(const CWnd* pDialog, UINT nPlaceholderID)
{
    CRect rect(0, 0, 0, 0);
    HWND hPlace = ::GetDlgItem(pDialog->GetSafeHwnd(), (int)nPlaceholderID);
    // A null source window means screen coordinates, and the rectangle is converted as its two
    // corner points.
    if (hPlace != nullptr && ::GetWindowRect(hPlace, rect))
        ::MapWindowPoints(nullptr, pDialog->GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

BOOL CreateListOverPlaceholder(CCheckListCtrl& list, CWnd* pDialog, UINT nPlaceholderID, DWORD dwStyle, UINT nID)
{
    HWND hPlace = ::GetDlgItem(pDialog->m_hWnd, (int)nPlaceholderID);
    if (hPlace == nullptr)
        return FALSE;
    // The rectangle is taken while the placeholder still exists. A placeholder with another id
    // than the list's is left in the dialog.
    CRect rc = PlaceholderRect(pDialog, nPlaceholderID);
    // The list may take the placeholder's id: the placeholder goes first.
    if (nPlaceholderID == nID)
        ::DestroyWindow(hPlace);
    return list.Create(pDialog, rc, dwStyle, nID);
}

void SetRowImage(CCheckListCtrl& list, int nRow, int nImage)
{
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = nRow;
    item.iImage = nImage;
    list.SendMessage(LVM_SETITEMA, 0, (LPARAM)&item);
}

void SelectListRow(CCheckListCtrl& list, int nRow)
{
    list.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(nRow);
}
