/*
 * Puts a check-box tree into a real window, so that tests can fill it, read it back as text and
 * tick items by path. Find turns a path of texts into an item, and SetChecked builds on it.
 */
#include "items/tests/CheckTreeWindow.h"

#include <gtest/gtest.h>

CheckTreeWindow::CheckTreeWindow()
{
    // Fatal assertions need a function that returns void and cannot stand in a constructor, so a
    // failure here is recorded and the test goes on.
    EXPECT_TRUE(m_window.CreateEx(0, nullptr, "Items", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 420, 460, nullptr, nullptr));
    RECT rc = {8, 8, 396, 410};
    EXPECT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, rc,
                              &m_window, 1006));
    m_tree.Intilize();
}

CheckTreeWindow::~CheckTreeWindow()
{
    // The child goes first, as destroying the parent would take the tree's window with it.
    m_tree.DestroyWindow();
    m_window.DestroyWindow();
}

std::vector<std::string> CheckTreeWindow::Lines() const
{
    std::vector<std::string> lines;
    for (HTREEITEM hItem = m_tree.GetRootItem(); hItem != nullptr; hItem = m_tree.GetNextItemEx(hItem)) {
        int nDepth = 0;
        // The count includes the item itself, which gives a top item depth 1.
        for (HTREEITEM hUp = hItem; hUp != nullptr; hUp = m_tree.GetParentItem(hUp))
            ++nDepth;
        lines.push_back(std::to_string(nDepth) + " " + (LPCSTR)m_tree.GetItemText(hItem) + " " +
                        std::to_string(m_tree.GetItemCheckState(hItem)));
    }
    return lines;
}

// Goes down one level for each part: "Mail Folders\Inbox" is looked up among the top items, then
// among the children of the match. The first sibling with the text wins, and an item whose text
// contains a backslash cannot be found.
HTREEITEM CheckTreeWindow::Find(const std::string& path) const
{
    HTREEITEM hParent = nullptr;
    size_t nStart = 0;
    for (;;) {
        size_t nEnd = path.find('\\', nStart);
        std::string part = path.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
        HTREEITEM hItem = hParent == nullptr ? m_tree.GetRootItem() : m_tree.GetChildItem(hParent);
        while (hItem != nullptr && part != (LPCSTR)m_tree.GetItemText(hItem))
            hItem = m_tree.GetNextSiblingItem(hItem);
        if (hItem == nullptr || nEnd == std::string::npos)
            return hItem;
        hParent = hItem;
        nStart = nEnd + 1;
    }
}

void CheckTreeWindow::SetChecked(const std::string& path, bool bChecked)
{
    HTREEITEM hItem = Find(path);
    ASSERT_NE(nullptr, hItem) << path;
    // A toggle on an item that already has the wanted state would undo it. The descendants are
    // brought into line below in both cases.
    if ((m_tree.IsItemChecked(hItem) != FALSE) != bChecked)
        m_tree.CheckItem(hItem, CItemsTreeWnd::TOGGLE);
    m_tree.CheckItemChildern(hItem);
}
