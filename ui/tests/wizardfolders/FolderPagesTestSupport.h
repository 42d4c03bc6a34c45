// What the tests of the folders and applications pages share: points of a tree's and a list's
// rows to click at, and a chooser that picks from the next popup menu by the keyboard, from
// inside the menu's own loop, noting what the menu offered.
#pragma once

#include "mfc/String.h"

#include <commctrl.h>

#include <string>
#include <vector>

// The middle of the item's label; the check box left of its icon.
POINT TreeLabelPoint(HWND hTree, HTREEITEM hItem);
POINT TreeBoxPoint(HWND hTree, HTREEITEM hItem);
// The middle of the row's first text; the check box left of its icon.
POINT ListLabelPoint(HWND hList, int nRow);
POINT ListBoxPoint(HWND hList, int nRow);
// The row of a list whose first column's text is the text; -1 when none is.
int FindListRow(HWND hList, LPCSTR pszText);

// One entry of a popup menu as the chooser read it.
struct MenuEntry
{
    CString strText;
    UINT nID = 0;          // 0 for separators and sub-menus
    bool bEnabled = false;
    std::vector<MenuEntry> children;   // a sub-menu's entries
};

// Chooses from the next popup menu this thread shows: once the menu's loop runs, the keys are
// pressed one after another (mnemonic letters, arrows, Enter; none: Escape closes it), and the
// menu's entries are read first.
class MenuChooser
{
public:
    explicit MenuChooser(std::vector<WORD> keys);
    ~MenuChooser();
    MenuChooser(const MenuChooser&) = delete;
    MenuChooser& operator=(const MenuChooser&) = delete;

    // The entries of the menu shown (empty when none was).
    const std::vector<MenuEntry>& Entries() const { return m_entries; }
    bool Shown() const { return m_bShown; }

private:
    static LRESULT CALLBACK FilterProc(int nCode, WPARAM wParam, LPARAM lParam);
    static std::vector<MenuEntry> ReadMenu(HMENU hMenu);

    std::vector<WORD> m_keys;
    std::vector<MenuEntry> m_entries;
    bool m_bShown = false;
    HHOOK m_hHook = nullptr;
    static MenuChooser* s_pCurrent;
};
