/*
 * Watches the list's messages in WindowProc and keeps the horizontal extent at the widest text. An
 * added entry can only widen the list, so it is measured alone; after a deletion or a font change
 * MeasureAll goes through the whole list again.
 */
#include "platform/HListBox.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CHListBox, CListBox)

namespace {

const int kTextMargin = 4;

}  // namespace

CHListBox::CHListBox() : m_nWidest(0)
{
}

void CHListBox::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    // Entries may be there already (a list filled before it was taken).
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        MeasureAll();
}

int CHListBox::TextWidth(LPCSTR lpszText) const
{
    HDC hDC = ::GetDC(m_hWnd);
    if (hDC == nullptr)
        return 0;
    HGDIOBJ hOldFont = nullptr;
    // A null answer means the list uses the system font, which a fresh DC already holds.
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    if (hFont != nullptr)
        hOldFont = ::SelectObject(hDC, hFont);
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, lpszText, lstrlenA(lpszText), &size);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(m_hWnd, hDC);
    // A text 50 pixels wide counts as 58.
    return size.cx + 2 * kTextMargin;
}

BOOL CHListBox::KeepsStrings() const
{
    DWORD dwStyle = GetStyle();
    return (dwStyle & LBS_HASSTRINGS) || !(dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
}

void CHListBox::MeasureAll()
{
    int nWidest = 0;
    int nCount = KeepsStrings() ? GetCount() : 0;
    for (int i = 0; i < nCount; ++i) {
        CString strText;
        GetText(i, strText);
        nWidest = std::max(nWidest, TextWidth(strText));
    }
    SetWidest(nWidest);
}

void CHListBox::SetWidest(int nWidest)
{
    m_nWidest = nWidest;
    SetHorizontalExtent(nWidest);
}

LRESULT CHListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The list handles the message first, so the code below measures its contents and font as they
    // are after the change.
    LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
        // Lists that keep no strings hand item data in lParam.
        if (lResult >= 0 && KeepsStrings() && lParam != 0)
            SetWidest(std::max(m_nWidest, TextWidth(reinterpret_cast<LPCSTR>(lParam))));
        break;
    // The deleted entry may have been the widest, and the next widest is not remembered.
    case LB_DELETESTRING:
    case WM_SETFONT:
        if (lResult != LB_ERR)
            MeasureAll();
        break;
    case LB_RESETCONTENT:
        SetWidest(0);
        break;
    default:
        break;
    }
    return lResult;
}
