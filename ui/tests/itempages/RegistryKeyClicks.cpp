#include "ui/tests/itempages/RegistryKeyClicks.h"

#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace ItemPagesTest
{

void AddKeysByClicks(HWND hDialog, const std::vector<std::vector<std::string>>& paths)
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
        // The tree may still scroll by a line after the key's place was taken (the dialog settles
        // its layout meanwhile), so that the click lands on its neighbour: as a person does, the
        // key is looked for again and clicked until it is the one chosen.
        const auto chosen = [&] { return (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CARET, 0) == hItem; };
        bool bChosen = false;
        for (int nClick = 0; nClick < 3 && !bChosen; ++nClick) {
            ::SendMessageA(hTree, TVM_ENSUREVISIBLE, 0, (LPARAM)hItem);
            RECT rect = {};
            *reinterpret_cast<HTREEITEM*>(&rect) = hItem;
            ASSERT_TRUE(::SendMessageA(hTree, TVM_GETITEMRECT, TRUE, (LPARAM)&rect));
            ASSERT_TRUE(ClickAt(hTree, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}));
            bChosen = PollUntil(chosen, kWindowWaitMs / 4) != FALSE;
        }
        ASSERT_TRUE(bChosen) << "the key was not chosen by its clicks";
        // Add pressed by its message: the key is handed over before the next one is clicked.
        ClickButton(hDialog, IDC_REG_KEY_ADD);
    }
}

}  // namespace ItemPagesTest
