/*
 * Implements the list view calls that need more than a single message: they fill a zeroed LVITEMA
 * or LVCOLUMNA, set the mask bits for the fields in use and send it to the control. The control
 * keeps all item state, so nothing is cached here. The selection walk is built on GetNextItem, and
 * draw requests passed back by the parent enter through OnChildNotify.
 */
#include "mfc/ListCtrl.h"

#include "mfc/OwnerDraw.h"

#include "mfc/CommonControls.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The list view window class must be registered before a window of it can be created.
    AfxInitCommonControls();
    return CWnd::Create(WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem)
{
    // Zeroing leaves iSubItem at 0, which insertion requires: an insert makes a whole row, and
    // SetItemText fills the other columns.
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(&item);
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    return InsertItem(&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // The text has no length query: grow the buffer until it fits.
    for (int nSize = 256;; nSize *= 2) {
        CString text;
        LVITEMA item = {};
        item.iSubItem = nSubItem;
        item.pszText = text.GetBuffer(nSize);
        item.cchTextMax = nSize;
        int nLength = (int)SendMessage(LVM_GETITEMTEXTA, (WPARAM)nItem, (LPARAM)&item);
        text.ReleaseBuffer(nLength);
        // A result of nSize - 1 may mean the text was cut, so it is read again with twice the
        // room. A text of 300 characters gives 255 at size 256, then 300 at 512 and returns.
        // Growth stops at 65536, where whatever fitted is returned.
        if (nLength < nSize - 1 || nSize >= 0x10000)
            return text;
    }
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText)
{
    LVITEMA item = {};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return (BOOL)SendMessage(LVM_SETITEMTEXTA, (WPARAM)nItem, (LPARAM)&item);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // 0 means either that the item could not be read or that its data is 0.
    return GetItem(&item) ? (DWORD_PTR)item.lParam : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = (LPARAM)dwData;
    return SetItem(&item);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEMA item = {};
    // This message goes by stateMask alone, so item.mask stays 0. Only the bits in nMask change,
    // and item -1 applies them to all items.
    item.state = nState;
    item.stateMask = nMask;
    return (BOOL)SendMessage(LVM_SETITEMSTATE, (WPARAM)nItem, (LPARAM)&item);
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    // GetNextItem gives -1 when nothing is selected, and adding 1 turns that into NULL; item 0
    // becomes position 1, so it is not mistaken for the end.
    return reinterpret_cast<POSITION>((INT_PTR)(GetNextItem(-1, LVNI_SELECTED) + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    int nItem = (int)reinterpret_cast<INT_PTR>(pos) - 1;
    // The next item is looked up before returning. With items 2 and 5 selected, position 3 returns
    // 2 and becomes 6, then 6 returns 5 and becomes NULL. Positions are plain indices, so deleting
    // rows during the walk shifts what they refer to. Do not pass in NULL: it would return -1 and
    // start over.
    pos = reinterpret_cast<POSITION>((INT_PTR)(GetNextItem(nItem, LVNI_SELECTED) + 1));
    return nItem;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    // The message reads the wanted part (an LVIR_ code) from left, then overwrites the rectangle
    // with the result.
    lpRect->left = (LONG)nCode;
    return (BOOL)SendMessage(LVM_GETITEMRECT, (WPARAM)nItem, (LPARAM)lpRect);
}

int CListCtrl::HitTest(POINT pt, UINT* pFlags) const
{
    LVHITTESTINFO info = {};
    info.pt = pt;
    int nItem = HitTest(&info);
    if (pFlags != nullptr)
        *pFlags = info.flags;
    return nItem;
}

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = nFormat;
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    // -1 means not given: the mask bit stays clear and the control ignores the field.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return (int)SendMessage(LVM_INSERTCOLUMNA, (WPARAM)nCol, (LPARAM)&column);
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // When the first call handles the message, || stops there and CWnd does not see it.
    return AfxDrawItemChildNotify(this, message, lParam, pResult) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
