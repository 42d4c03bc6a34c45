// A page in small for the items that fill a check-box tree: a window on the screen holding a
// CItemsTreeWnd (needs the UI resource library as the resource module, for the state images),
// with the tree read back as lines and items found by their path of texts.
#pragma once

#include "classlib/ItemsTreeWnd.h"

#include <string>
#include <vector>

class CheckTreeWindow
{
public:
    CheckTreeWindow();
    ~CheckTreeWindow();
    CheckTreeWindow(const CheckTreeWindow&) = delete;
    CheckTreeWindow& operator=(const CheckTreeWindow&) = delete;

    HWND GetHwnd() const { return m_tree.GetSafeHwnd(); }
    CItemsTreeWnd& Tree() { return m_tree; }
    CWnd& Window() { return m_window; }

    // Every item in pre-order as "<depth> <text> <check state>", depth 1 for top items.
    std::vector<std::string> Lines() const;
    // The item at the path of texts joined by "\" from a top item; NULL when there is none.
    HTREEITEM Find(const std::string& path) const;
    // Ticks or unticks the item as a click on its box does, its descendants following it.
    void SetChecked(const std::string& path, bool bChecked);

private:
    CWnd m_window;
    CItemsTreeWnd m_tree;
};
