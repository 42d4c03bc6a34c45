/*
 * Turns rows of trees and lists into points a test can click, and drives popup menus from inside
 * their modal loop. The point helpers ask the control for a rectangle and, for check boxes, let
 * SearchLeft probe with the control's own hit test. MenuChooser hooks the thread's menu messages:
 * the first one that finds an open popup has its entries read and then its keys queued. It must
 * exist before the menu opens, and only one can be active at a time, because the hook finds it
 * through one static pointer.
 */
#include "ui/tests/wizardfolders/FolderPagesTestSupport.h"

#include "mfc/testkit/InputDriver.h"

#include <gtest/gtest.h>

// A hook procedure gets no argument of its own, so this is how it reaches the chooser.
MenuChooser* MenuChooser::s_pCurrent = nullptr;

namespace {

// A point left of the text where the control's hit test finds the wanted part.
template <class HitTest>
POINT SearchLeft(RECT rcText, HitTest hits)
{
    // Starts one pixel left of the text at half its height. With the text at 60 it tries 59, 58
    // and so on; without a hit it records a failure and returns x as -1.
    POINT pt = {rcText.left - 1, (rcText.top + rcText.bottom) / 2};
    for (; pt.x >= 0; --pt.x) {
        if (hits(pt))
            return pt;
    }
    ADD_FAILURE() << "no check box left of the text";
    return pt;
}

}  // namespace

POINT TreeLabelPoint(HWND hTree, HTREEITEM hItem)
{
    // TVM_GETITEMRECT reads the item handle from the start of the same rectangle it then fills;
    // TRUE asks for the text part only.
    RECT rc = {};
    *reinterpret_cast<HTREEITEM*>(&rc) = hItem;
    EXPECT_TRUE(::SendMessageA(hTree, TVM_GETITEMRECT, TRUE, (LPARAM)&rc));
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

POINT TreeBoxPoint(HWND hTree, HTREEITEM hItem)
{
    RECT rc = {};
    *reinterpret_cast<HTREEITEM*>(&rc) = hItem;
    EXPECT_TRUE(::SendMessageA(hTree, TVM_GETITEMRECT, TRUE, (LPARAM)&rc));
    return SearchLeft(rc, [&](POINT pt) {
        TVHITTESTINFO hit = {};
        hit.pt = pt;
        return (HTREEITEM)::SendMessageA(hTree, TVM_HITTEST, 0, (LPARAM)&hit) == hItem &&
               (hit.flags & TVHT_ONITEMSTATEICON) != 0;
    });
}

POINT ListLabelPoint(HWND hList, int nRow)
{
    RECT rc = {};
    // The message reads the wanted part from left before it overwrites the rectangle.
    rc.left = LVIR_LABEL;
    EXPECT_TRUE(::SendMessageA(hList, LVM_GETITEMRECT, (WPARAM)nRow, (LPARAM)&rc));
    // The point lies 12 pixels in from the label's left edge, however wide the label is.
    return POINT{rc.left + 12, (rc.top + rc.bottom) / 2};
}

POINT ListBoxPoint(HWND hList, int nRow)
{
    RECT rc = {};
    rc.left = LVIR_ICON;
    EXPECT_TRUE(::SendMessageA(hList, LVM_GETITEMRECT, (WPARAM)nRow, (LPARAM)&rc));
    return SearchLeft(rc, [&](POINT pt) {
        LVHITTESTINFO hit = {};
        hit.pt = pt;
        // LVHT_ONITEM covers icon, label and state icon together, so the masked value must equal
        // the state icon's flag; a plain bit test against the mask would accept the others.
        return ::SendMessageA(hList, LVM_HITTEST, 0, (LPARAM)&hit) == nRow && (hit.flags & LVHT_ONITEM) == LVHT_ONITEMSTATEICON;
    });
}

int FindListRow(HWND hList, LPCSTR pszText)
{
    int nCount = (int)::SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0);
    for (int nRow = 0; nRow < nCount; ++nRow) {
        char szText[MAX_PATH] = "";
        LVITEMA item = {};
        item.iSubItem = 0;
        item.pszText = szText;
        item.cchTextMax = sizeof(szText);
        ::SendMessageA(hList, LVM_GETITEMTEXTA, (WPARAM)nRow, (LPARAM)&item);
        if (lstrcmpA(szText, pszText) == 0)
            return nRow;
    }
    return -1;
}

MenuChooser::MenuChooser(std::vector<WORD> keys) : m_keys(std::move(keys))
{
    s_pCurrent = this;
    m_hHook = ::SetWindowsHookExA(WH_MSGFILTER, FilterProc, nullptr, ::GetCurrentThreadId());
}

MenuChooser::~MenuChooser()
{
    if (m_hHook != nullptr)
        ::UnhookWindowsHookEx(m_hHook);
    s_pCurrent = nullptr;
}

std::vector<MenuEntry> MenuChooser::ReadMenu(HMENU hMenu)
{
    std::vector<MenuEntry> entries;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        MenuEntry entry;
        char szText[MAX_PATH] = "";
        ::GetMenuStringA(hMenu, (UINT)i, szText, sizeof(szText), MF_BYPOSITION);
        entry.strText = szText;
        UINT nState = ::GetMenuState(hMenu, (UINT)i, MF_BYPOSITION);
        entry.bEnabled = (nState & (MF_GRAYED | MF_DISABLED)) == 0;
        // An entry with a sub-menu is read recursively and keeps the id 0.
        if (HMENU hSub = ::GetSubMenu(hMenu, i))
            entry.children = ReadMenu(hSub);
        else
            entry.nID = ::GetMenuItemID(hMenu, i);
        entries.push_back(entry);
    }
    return entries;
}

LRESULT CALLBACK MenuChooser::FilterProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    MenuChooser* pThis = s_pCurrent;
    // The hook runs for every message of the menu's loop; m_bShown limits the reading and the keys
    // to one time.
    if (nCode == MSGF_MENU && pThis != nullptr && !pThis->m_bShown) {
        // "#32768" is the window class of popup menus. While no such window is found, the next
        // message tries again.
        HWND hPopup = ::FindWindowA("#32768", nullptr);
        HMENU hMenu = hPopup != nullptr ? (HMENU)::SendMessageA(hPopup, MN_GETHMENU, 0, 0) : nullptr;
        if (hMenu != nullptr) {
            pThis->m_bShown = true;
            pThis->m_entries = ReadMenu(hMenu);
            // Without keys Escape is sent, as otherwise the menu's loop would wait on.
            QueueKeys(pThis->m_keys.empty() ? std::vector<WORD>{VK_ESCAPE} : pThis->m_keys);
        }
    }
    return ::CallNextHookEx(pThis != nullptr ? pThis->m_hHook : nullptr, nCode, wParam, lParam);
}
