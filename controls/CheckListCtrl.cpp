/*
 * Gives each row inserted through this class a heap record with its texts and the caller's value,
 * and keeps the record's address in the row's lParam. Text access, sorting and the user data look
 * the record up through a registry, so a row with a foreign lParam is handled as a row without a
 * record. The check state is kept by the control alone, as the row's state image index. A click on
 * the state icon changes it and notifies the parent. Deletion notifications and the window's
 * destruction free the records.
 */
#include "controls/CheckListCtrl.h"

#include "mfc/Brush.h"
#include "mfc/CommonControls.h"
#include "mfc/DC.h"
#include "mfc/Pen.h"
#include "resources/ResourceIds.h"

#include <mbstring.h>

#include <mutex>
#include <unordered_set>

IMPLEMENT_DYNAMIC(CCheckListCtrl, CListCtrl)

BOOL CCheckListCtrl::s_bSortDescending = FALSE;
HWND CCheckListCtrl::s_hWndSort = nullptr;

namespace {

const int kStateImageWidth = 16;
const COLORREF kStateMask = RGB(255, 0, 255);
const COLORREF kInsertionLine = RGB(255, 0, 0);
// Space between a cell's text and the column's edges.
const int kCellMargin = 2;

// Every record a list made: an lParam is taken for a record only when it is one of them, so a row
// whose lParam was set around the list is never read or freed as a record.
class RecordRegistry
{
public:
    static RecordRegistry& Get()
    {
        // One registry serves every list in the process, which is why it has a lock.
        static RecordRegistry registry;
        return registry;
    }
    CCheckListItem* Create()
    {
        auto* pRecord = new CCheckListItem;
        std::lock_guard<std::mutex> lock(m_lock);
        m_records.insert(pRecord);
        return pRecord;
    }
    void Free(CCheckListItem* pRecord)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Taking the address out first makes a second call, a null or a foreign pointer do
            // nothing. Only the caller that removed it goes on to delete.
            if (m_records.erase(pRecord) == 0)
                return;
        }
        delete pRecord;
    }
    CCheckListItem* Find(LPARAM lParam)
    {
        // The value is only compared as an address and not read through, so any lParam may be
        // passed. The lock ends with the call: the result stays valid only until the row's record
        // is freed.
        auto* pRecord = reinterpret_cast<CCheckListItem*>(lParam);
        std::lock_guard<std::mutex> lock(m_lock);
        return m_records.count(pRecord) != 0 ? pRecord : nullptr;
    }

private:
    std::mutex m_lock;
    std::unordered_set<CCheckListItem*> m_records;
};

// The check value a transition gives; 0, 5 and -1 never change.
int NextCheckValue(int nValue, int nMode)
{
    if (nValue < 1 || nValue > 4)
        return nValue;
    // The values form two pairs, 1/2 and 3/4, with the even one checked. A transition stays within
    // its pair: TOGGLE turns 4 into 3, and CHECK turns 3 into 4 and leaves 2 alone.
    BOOL bChecked = nValue == 2 || nValue == 4;
    int nBase = nValue <= 2 ? 1 : 3;
    switch (nMode) {
    case CCheckListCtrl::CHECK:
        return nBase + 1;
    case CCheckListCtrl::UNCHECK:
        return nBase;
    case CCheckListCtrl::TOGGLE:
        return bChecked ? nBase : nBase + 1;
    default:
        return nValue;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CCheckListCtrl, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
    ON_NOTIFY_REFLECT_EX(LVN_DELETEITEM, OnDeleteItem)
    ON_NOTIFY_REFLECT_EX(LVN_DELETEALLITEMS, OnDeleteAllItems)
END_MESSAGE_MAP()

CCheckListCtrl::CCheckListCtrl()
    : m_bSortEnabled(TRUE),
      m_nInsertionItem(-1),
      m_nMarkedItem(-1),
      m_nColumnCount(0),
      m_clrSelText(::GetSysColor(COLOR_HIGHLIGHTTEXT)),
      m_clrSelBack(::GetSysColor(COLOR_HIGHLIGHT)),
      m_bNumbered(FALSE),
      m_pfnCompare(nullptr),
      m_nCheckBoxMode(0)
{
    // The direction is static, so all lists share it and constructing one resets it. SortByColumn
    // flips it before sorting, so the next sort runs descending.
    s_bSortDescending = FALSE;
}

CCheckListCtrl::~CCheckListCtrl()
{
    // The window goes first, with its records, while this object still handles its messages.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

BOOL CCheckListCtrl::Create(CWnd* pParentWnd, const RECT& rect, DWORD dwStyle, UINT nID)
{
    AfxInitCommonControls();
    if (!CWnd::Create(WC_LISTVIEWA, "", dwStyle | WS_VSCROLL, rect, pParentWnd, nID))
        return FALSE;
    SetExtendedStyle(LVS_EX_FULLROWSELECT);
    s_hWndSort = m_hWnd;
    return TRUE;
}

int CCheckListCtrl::InsertColumn(LPCSTR lpszHeading, int nWidth)
{
    // Columns are appended in call order. A width of 0 or less is passed as -1, which MFC takes as
    // no width given.
    int nColumn = CListCtrl::InsertColumn(m_nColumnCount, lpszHeading, LVCFMT_LEFT, nWidth > 0 ? nWidth : -1);
    m_nColumnCount++;
    return nColumn;
}

int CCheckListCtrl::AddItem(LPCSTR lpszText, DWORD_PTR dwUser)
{
    CCheckListItem* pRecord = RecordRegistry::Get().Create();
    // The first column's text is element 0 of the record; SetItemText adds the others at their
    // column index.
    pRecord->m_texts.Add(lpszText);
    pRecord->m_dwUser = dwUser;
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    item.iItem = GetItemCount();
    item.pszText = const_cast<LPSTR>(lpszText);
    item.lParam = reinterpret_cast<LPARAM>(pRecord);
    int nRow = CListCtrl::InsertItem(&item);
    // A row that was not inserted brings no deletion notification, so its record is freed here.
    if (nRow < 0)
        RecordRegistry::Get().Free(pRecord);
    return nRow;
}

int CCheckListCtrl::InsertItem(const LVITEMA* pItem)
{
    // A text the list asks the host for later (LPSTR_TEXTCALLBACK) is no text to keep.
    BOOL bHasText = (pItem->mask & LVIF_TEXT) != 0 && pItem->pszText != nullptr && pItem->pszText != LPSTR_TEXTCALLBACKA;
    CCheckListItem* pRecord = RecordRegistry::Get().Create();
    pRecord->m_texts.Add(bHasText ? CString(pItem->pszText) : CString());
    // The change is made in a copy, leaving the caller's structure as it was. The caller's own
    // lParam is not kept; a value for the row goes in through SetItemData.
    LVITEMA item = *pItem;
    item.mask |= LVIF_PARAM;
    item.lParam = reinterpret_cast<LPARAM>(pRecord);
    int nRow = CListCtrl::InsertItem(&item);
    if (nRow < 0)
        RecordRegistry::Get().Free(pRecord);
    return nRow;
}

int CCheckListCtrl::SetItemText(LPCSTR lpszText, int nRow, int nColumn)
{
    if (nRow < 0 || nRow >= GetItemCount() || nColumn < 0)
        return -1;
    CListCtrl::SetItemText(nRow, nColumn, lpszText);
    // SetAtGrow fills any gap with empty strings: setting column 3 on a record that has only
    // column 0 makes it four texts long, with 1 and 2 empty.
    if (CCheckListItem* pRecord = GetItemParam(nRow))
        pRecord->m_texts.SetAtGrow(nColumn, lpszText);
    return 0;
}

CString CCheckListCtrl::GetItemText(int nRow, int nColumn) const
{
    CCheckListItem* pRecord = GetItemParam(nRow);
    // The record's text comes first. The control is asked only for a row without a record or a
    // column the record does not reach yet.
    if (pRecord != nullptr && nColumn >= 0 && nColumn < pRecord->m_texts.GetSize())
        return pRecord->m_texts[nColumn];
    return CListCtrl::GetItemText(nRow, nColumn);
}

CCheckListItem* CCheckListCtrl::GetItemParam(int nRow) const
{
    if (nRow < 0)
        return nullptr;
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nRow;
    // A row past the end fails here and gives null, as does an lParam that is not a registered
    // record.
    if (!GetItem(&item))
        return nullptr;
    return RecordRegistry::Get().Find(item.lParam);
}

DWORD_PTR CCheckListCtrl::GetItemData(int nRow) const
{
    CCheckListItem* pRecord = GetItemParam(nRow);
    // 0 stands both for a stored 0 and for a row without a record.
    return pRecord != nullptr ? pRecord->m_dwUser : 0;
}

BOOL CCheckListCtrl::SetItemData(int nRow, DWORD_PTR dwUser)
{
    CCheckListItem* pRecord = GetItemParam(nRow);
    if (pRecord == nullptr)
        return FALSE;
    pRecord->m_dwUser = dwUser;
    return TRUE;
}

BOOL CCheckListCtrl::EnsureVisible(int nRow)
{
    // Besides scrolling, this selects the row. OnLButtonDown depends on it, because it keeps the
    // click from the control.
    SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
    return CListCtrl::EnsureVisible(nRow, TRUE);
}

BOOL CCheckListCtrl::SetStateImages(int nMode)
{
    CImageList images;
    // On failure the images and the mode stay as they were.
    if (!images.Create(IDB_CHECKLIST_STATES, kStateImageWidth, 1, kStateMask))
        return FALSE;
    SetImageList(images, LVSIL_STATE);
    // The list shows the new images before the old ones go.
    m_imlState.Attach(images.Detach());
    m_nCheckBoxMode = nMode;
    InvalidateRect(nullptr, FALSE);
    return TRUE;
}

int CCheckListCtrl::GetCheckState(int nRow) const
{
    // The state image index sits in bits 12 to 15 and is one more than the check value: state
    // 0x3000 is index 3, value 2. A row without a state image gives -1.
    return (int)(GetItemState(nRow, LVIS_STATEIMAGEMASK) >> 12) - 1;
}

BOOL CCheckListCtrl::SetCheck(int nRow, int nMode)
{
    int nValue = GetCheckState(nRow);
    int nNext = NextCheckValue(nValue, nMode);
    // The reverse of GetCheckState: value 2 is stored as index 3. An unchanged value is not
    // written. The parent gets no CHECKLIST_CHANGE_NOTIFY from here; OnLButtonDown sends it.
    if (nNext != nValue)
        SetItemState(nRow, INDEXTOSTATEIMAGEMASK(nNext + 1), LVIS_STATEIMAGEMASK);
    return TRUE;
}

int CCheckListCtrl::SetAllChecks(int nMode)
{
    int nCount = GetItemCount();
    for (int nRow = 0; nRow < nCount; nRow++)
        SetCheck(nRow, nMode);
    // The number of rows gone through, whether or not their value changed.
    return nCount;
}

BOOL CCheckListCtrl::SortByColumn(int nColumn)
{
    // Flipped on every sort, also when the column differs from the last one. The comparison is a
    // static callback whose one parameter carries the column, so the direction reaches it through
    // the static member.
    s_bSortDescending = !s_bSortDescending;
    SortItems(m_pfnCompare != nullptr ? m_pfnCompare : CompareColumnTexts, (DWORD_PTR)nColumn);
    return TRUE;
}

int CALLBACK CCheckListCtrl::CompareColumnTexts(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    CCheckListItem* pFirst = RecordRegistry::Get().Find(lParam1);
    CCheckListItem* pSecond = RecordRegistry::Get().Find(lParam2);
    int nColumn = (int)lParamSort;
    // Rows that lack a record or a text for this column compare as equal to any other.
    if (pFirst == nullptr || pSecond == nullptr || nColumn < 0 || nColumn >= pFirst->m_texts.GetSize() ||
        nColumn >= pSecond->m_texts.GetSize())
        return 0;
    const CString& strFirst = pFirst->m_texts[nColumn];
    const CString& strSecond = pSecond->m_texts[nColumn];
    const auto* pszFirst = reinterpret_cast<const unsigned char*>((LPCSTR)strFirst);
    const auto* pszSecond = reinterpret_cast<const unsigned char*>((LPCSTR)strSecond);
    // Case is ignored and multibyte characters are compared whole. Descending order comes from
    // swapping the operands.
    return s_bSortDescending ? _mbsicmp(pszSecond, pszFirst) : _mbsicmp(pszFirst, pszSecond);
}

CCheckListItem* CCheckListCtrl::RecordOfSortParam(LPARAM lParam)
{
    return RecordRegistry::Get().Find(lParam);
}

void CCheckListCtrl::SetSelectionColors(COLORREF clrText, COLORREF clrBack)
{
    m_clrSelText = clrText;
    m_clrSelBack = clrBack;
}

void CCheckListCtrl::OnLButtonDown(UINT, CPoint point)
{
    LVHITTESTINFO hit = {};
    hit.pt = point;
    int nRow = HitTest(&hit);
    // LVHT_ONITEM combines the icon, label and state icon flags, so the masked value equals
    // LVHT_ONITEMSTATEICON only for a hit on the check box. Other clicks get the control's normal
    // handling.
    if (nRow < 0 || (hit.flags & LVHT_ONITEM) != LVHT_ONITEMSTATEICON) {
        Default();
        return;
    }
    EnsureVisible(nRow);
    SetCheck(nRow, TOGGLE);
    // Sent after the new state is set, so the parent reads the new value. It is sent even if the
    // row's value is one that TOGGLE leaves alone.
    SendCheckChange();
}

void CCheckListCtrl::SendCheckChange()
{
    // The header carries no row number. It can live on the stack because SendMessage returns only
    // after the parent has handled it.
    NMHDR hdr = {};
    hdr.hwndFrom = m_hWnd;
    hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
    hdr.code = CHECKLIST_CHANGE_NOTIFY;
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, CHECKLIST_CHANGE_NOTIFY, (LPARAM)&hdr);
}

int CCheckListCtrl::ClickedRow(const NMHDR* pHeader) const
{
    // The list says which row was clicked; a point outside the rows gives -1.
    int nRow = reinterpret_cast<const NMITEMACTIVATE*>(pHeader)->iItem;
    return nRow >= 0 && nRow < GetItemCount() ? nRow : -1;
}

void CCheckListCtrl::OnDblClick(NMHDR* pHeader, LRESULT* pResult)
{
    *pResult = 0;
    int nRow = ClickedRow(pHeader);
    if (nRow >= 0)
        ::SendMessageA(::GetParent(m_hWnd), WM_CHECKLIST_DBLCLK, 0, nRow);
}

void CCheckListCtrl::OnRightClick(NMHDR* pHeader, LRESULT* pResult)
{
    *pResult = 0;
    int nRow = ClickedRow(pHeader);
    // The parent gets the record itself, unlike the double click, which passes the row number. It
    // is null for a row without a record.
    if (nRow >= 0)
        ::SendMessageA(::GetParent(m_hWnd), WM_CHECKLIST_RCLICK, 0, reinterpret_cast<LPARAM>(GetItemParam(nRow)));
}

void CCheckListCtrl::OnColumnClick(NMHDR* pHeader, LRESULT* pResult)
{
    *pResult = 0;
    if (m_bSortEnabled)
        SortByColumn(reinterpret_cast<NMLISTVIEW*>(pHeader)->iSubItem);
}

BOOL CCheckListCtrl::OnDeleteItem(NMHDR* pHeader, LRESULT* pResult)
{
    *pResult = 0;
    // Find gives null for an lParam that is no record, and Free ignores null. The record is
    // already gone when the parent sees this notification, which FALSE passes on to it.
    RecordRegistry::Get().Free(RecordRegistry::Get().Find(reinterpret_cast<NMLISTVIEW*>(pHeader)->lParam));
    return FALSE;
}

BOOL CCheckListCtrl::OnDeleteAllItems(NMHDR*, LRESULT* pResult)
{
    FreeAllItemData();
    // The notifications of each row follow; they find no records left.
    *pResult = FALSE;
    return FALSE;
}

void CCheckListCtrl::OnDestroy()
{
    // Must run while the rows still exist, since the records are reached through them.
    FreeAllItemData();
    // The list would destroy its state images with itself; they are this object's.
    SetImageList(nullptr, LVSIL_STATE);
    Default();
}

void CCheckListCtrl::FreeAllItemData()
{
    int nCount = GetItemCount();
    for (int nRow = 0; nRow < nCount; nRow++) {
        CCheckListItem* pRecord = GetItemParam(nRow);
        if (pRecord == nullptr)
            continue;
        LVITEMA item = {};
        item.mask = LVIF_PARAM;
        item.iItem = nRow;
        // The row's lParam is cleared before the record is freed, so no row points at a deleted
        // record. Rows with a foreign lParam keep it.
        SetItem(&item);
        RecordRegistry::Get().Free(pRecord);
    }
}

CRect CCheckListCtrl::StateBoxRect(const CRect& rcIcon) const
{
    int cx = kStateImageWidth;
    int cy = kStateImageWidth;
    if (HIMAGELIST hState = GetImageList(LVSIL_STATE))
        ImageList_GetIconSize(hState, &cx, &cy);
    // The box lies directly left of the icon: an icon starting at x = 20 with 16-pixel state
    // images gives 4 to 20. The size set above stands if there is no state list.
    return CRect(rcIcon.left - cx, rcIcon.top, rcIcon.left, rcIcon.bottom);
}

void CCheckListCtrl::DrawMarkedSign(CDC* pDC, const CRect& rcRow, COLORREF clrText) const
{
    CPen penDotted(PS_DOT, 1, clrText);
    CPen* pOldPen = pDC->SelectObject(&penDotted);
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(CRect(rcRow.left + 3, rcRow.top + 2, rcRow.left + 10, rcRow.top + 10));
    CPen penSolid(PS_SOLID, 1, clrText);
    CBrush brush(clrText);
    pDC->SelectObject(&penSolid);
    pDC->SelectObject(&brush);
    // A filled triangle pointing right: a row from y = 0 to 20 starting at x = 0 gives (0, 2), (8,
    // 10) and (0, 18).
    POINT corners[3] = {{rcRow.left, rcRow.top + 2},
                        {rcRow.left + 8, (rcRow.top + rcRow.bottom) / 2},
                        {rcRow.left, rcRow.bottom - 2}};
    ::Polygon(pDC->m_hDC, corners, 3);
    // The old pen and brush go back before the local ones are destroyed, as GDI does not delete an
    // object that is still selected.
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

void CCheckListCtrl::DrawInsertionLine(CDC* pDC, const CRect& rcRow) const
{
    // A pen this wide draws solid whatever its style.
    CPen pen(PS_DOT, 3, kInsertionLine);
    CPen* pOldPen = pDC->SelectObject(&pen);
    // The line is centred three pixels above the row's bottom, so its full width stays inside the
    // row: with a bottom of 20 it covers y = 16 to 18.
    pDC->MoveTo(rcRow.left, rcRow.bottom - 3);
    pDC->LineTo(rcRow.right, rcRow.bottom - 3);
    pDC->SelectObject(pOldPen);
}

void CCheckListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    // Saves the colours and background mode set below, so that RestoreDC hands the DC back as it
    // came.
    int nSaved = pDC->SaveDC();
    int nRow = (int)lpDrawItemStruct->itemID;

    CString strText = GetItemText(nRow, 0);
    if (m_bNumbered) {
        CString strNumbered;
        strNumbered.Format("%d. %s", nRow + 1, (LPCSTR)strText);
        strText = strNumbered;
    }
    LVITEMA item = {};
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.iItem = nRow;
    item.stateMask = 0xFFFF;
    GetItem(&item);
    // Without the focus, a selection shows only if the list has LVS_SHOWSELALWAYS. A drop target
    // is highlighted in either case.
    BOOL bSelected = (item.state & LVIS_SELECTED) != 0 &&
                     (::GetFocus() == m_hWnd || (GetStyle() & LVS_SHOWSELALWAYS) != 0);
    BOOL bHighlight = (item.state & LVIS_DROPHILITED) != 0 || bSelected;

    CRect rcBounds;
    CRect rcLabel;
    CRect rcIcon;
    GetItemRect(nRow, rcBounds, LVIR_BOUNDS);
    GetItemRect(nRow, rcLabel, LVIR_LABEL);
    GetItemRect(nRow, rcIcon, LVIR_ICON);

    COLORREF clrText = (COLORREF)SendMessage(LVM_GETTEXTCOLOR);
    if (!bHighlight) {
        pDC->SetTextColor(clrText);
        CBrush brush((COLORREF)SendMessage(LVM_GETBKCOLOR));
        pDC->FillRect(rcBounds, &brush);
    } else {
        // A colour of -1 means leave it: the DC's own text colour stays, or the background is not
        // filled.
        if (m_clrSelText != (COLORREF)-1)
            pDC->SetTextColor(m_clrSelText);
        if (m_clrSelBack != (COLORREF)-1)
            pDC->FillSolidRect(rcBounds, m_clrSelBack);
    }
    pDC->SetBkMode(TRANSPARENT);

    if (nRow == m_nMarkedItem)
        DrawMarkedSign(pDC, rcBounds, clrText);
    if (nRow == m_nInsertionItem)
        DrawInsertionLine(pDC, rcBounds);

    HIMAGELIST hSmall = GetImageList(LVSIL_SMALL);
    BOOL bHasImage = hSmall != nullptr && item.iImage >= 0;
    CRect rcText = rcLabel;
    if (bHasImage)
        rcText.left += 2;
    // DT_NOPREFIX shows an ampersand as it is, and text too long for its cell ends in dots.
    const UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    pDC->DrawText(strText, rcText, nFormat);
    if (bHasImage)
        ImageList_Draw(hSmall, item.iImage, pDC->m_hDC, rcIcon.left, rcIcon.top, ILD_TRANSPARENT);
    int nStateImage = (int)((item.state & LVIS_STATEIMAGEMASK) >> 12);
    HIMAGELIST hState = GetImageList(LVSIL_STATE);
    if (nStateImage > 0 && hState != nullptr) {
        CRect rcBox = StateBoxRect(rcIcon);
        // State image indexes count from 1 and image lists from 0, so check value 2, held as index
        // 3, draws image 2.
        ImageList_Draw(hState, nStateImage - 1, pDC->m_hDC, rcBox.left, rcBox.top, ILD_TRANSPARENT);
    }

    // The other columns follow the first one's width, each aligned as its header says.
    CRect rcCell(rcBounds.left, rcBounds.top, rcBounds.left + GetColumnWidth(0), rcBounds.bottom);
    for (int nColumn = 1;; nColumn++) {
        LVCOLUMNA column = {};
        column.mask = LVCF_FMT | LVCF_WIDTH;
        // Asking the control until it has no more columns also covers columns not added through
        // this class.
        if (!SendMessage(LVM_GETCOLUMNA, (WPARAM)nColumn, (LPARAM)&column))
            break;
        // Moved along before the empty-text test, so an empty cell still takes up its width.
        // Widths of 100, 50 and 80 put column 1 at 100 to 150 and column 2 at 150 to 230, counted
        // from the row's left edge.
        rcCell.left = rcCell.right;
        rcCell.right = rcCell.left + column.cx;
        CString strCell = GetItemText(nRow, nColumn);
        if (strCell.IsEmpty())
            continue;
        UINT nAlign = (column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? DT_RIGHT
                      : (column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? DT_CENTER
                                                                           : DT_LEFT;
        CRect rcCellText = rcCell;
        rcCellText.DeflateRect(kCellMargin, 0);
        pDC->DrawText(strCell, rcCellText, nFormat | nAlign);
    }
    pDC->RestoreDC(nSaved);
}
