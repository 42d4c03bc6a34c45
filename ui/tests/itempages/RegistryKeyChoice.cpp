#include "ui/tests/itempages/RegistryKeyChoice.h"

#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace ItemPagesTest
{

void AddKeysByChoosing(HWND hDialog, const std::vector<std::vector<std::string>>& paths)
{
    HWND hTree = TestControl(hDialog, IDC_REG_KEY_TREE);
    ASSERT_NE(nullptr, hTree);
    for (const auto& path : paths) {
        HTREEITEM hItem = FindTreeItem(hTree, nullptr, "My Computer");
        for (const std::string& name : path) {
            ::SendMessageA(hTree, TVM_EXPAND, TVE_EXPAND, (LPARAM)hItem);
            hItem = FindTreeItem(hTree, hItem, name.c_str());
            ASSERT_NE(nullptr, hItem) << name;
        }
        // Chosen by the tree's own message, which tells the dialog as a click does: the dialog may
        // still settle its layout when the script starts, and a click at a place taken a moment
        // before can land on the key's neighbour or outside the tree.
        ::SendMessageA(hTree, TVM_ENSUREVISIBLE, 0, (LPARAM)hItem);
        ASSERT_TRUE(::SendMessageA(hTree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)hItem));
        ASSERT_EQ(hItem, (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CARET, 0)) << "the key is not chosen";
        // Add pressed by its message: the key is handed over before the next one is chosen.
        ClickButton(hDialog, IDC_REG_KEY_ADD);
    }
}

}  // namespace ItemPagesTest
