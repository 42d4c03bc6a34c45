// The shell folder tree filled from the desktop: My Computer opened by a click on its button, the
// drives of the test prefix (removable and CD-ROM drives with a button before they are read),
// folders in the shell's own order, virtual folders locked, and the context menu chosen with keys:
// its commands recorded, all of them disabled on a folder without a path.
#include "controls/ShellDesktop.h"
#include "controls/ShellFolderRecord.h"

#include "controls/tests/ShellTreeHost.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The shell tree steering its own context menu from inside the menu's loop: it notes which items
// are enabled, then moves down to the wanted item and chooses it (or closes the menu with Escape).
class CMenuDrivenTree : public CShellFolderTree
{
public:
    int m_nDowns = 0;   // 0: Escape
    std::vector<bool> m_enabled;
    bool m_bKeysSent = false;

protected:
    afx_msg LRESULT OnEnterIdle(WPARAM wParam, LPARAM)
    {
        if (wParam != MSGF_MENU || m_bKeysSent)
            return 0;
        m_bKeysSent = true;
        HWND hPopup = ::FindWindowA("#32768", nullptr);
        HMENU hMenu = hPopup != nullptr ? (HMENU)::SendMessageA(hPopup, MN_GETHMENU, 0, 0) : nullptr;
        for (int i = 0; hMenu != nullptr && i < ::GetMenuItemCount(hMenu); ++i) {
            if (::GetMenuItemID(hMenu, i) != 0)
                m_enabled.push_back((::GetMenuState(hMenu, (UINT)i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0);
        }
        std::vector<WORD> keys((size_t)m_nDowns, VK_DOWN);
        keys.push_back(VK_RETURN);
        QueueKeys(m_nDowns == 0 ? std::vector<WORD>{VK_ESCAPE} : keys);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuDrivenTree, CShellFolderTree)
    ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

class ShellFolderTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::OleInitialize(nullptr);
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, "Shell", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 520, nullptr,
                                    nullptr));
        RECT rc = {4, 4, 400, 480};
        ASSERT_TRUE(m_tree.Create(0x50800027, rc, &m_host, 1006));
        ASSERT_TRUE(m_tree.Intilize());
        m_tree.SetSystemImageList();
        m_tree.Fill(nullptr, FALSE, FALSE);
        PumpPending();
    }
    void TearDown() override
    {
        if (m_host.m_hWnd != nullptr)
            m_host.DestroyWindow();
        ::OleUninitialize();
    }

    HTREEITEM Child(HTREEITEM hParent, const std::string& part) const
    {
        for (HTREEITEM h = m_tree.GetChildItem(hParent); h != nullptr; h = m_tree.GetNextSiblingItem(h)) {
            if (std::string((LPCSTR)m_tree.GetItemText(h)).find(part) != std::string::npos)
                return h;
        }
        return nullptr;
    }
    HTREEITEM Drive(HTREEITEM hComputer, char cLetter) const
    {
        for (HTREEITEM h = m_tree.GetChildItem(hComputer); h != nullptr; h = m_tree.GetNextSiblingItem(h)) {
            CString strPath = m_tree.GetRecord(h) != nullptr ? m_tree.GetRecord(h)->GetPath() : CString();
            if (strPath.GetLength() == 3 && toupper((unsigned char)strPath[0]) == cLetter)
                return h;
        }
        return nullptr;
    }
    POINT LabelPoint(HTREEITEM hItem)
    {
        RECT rc;
        EXPECT_TRUE(m_tree.GetItemRect(hItem, &rc, TRUE));
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    HTREEITEM OpenMyComputer()
    {
        HTREEITEM hComputer = Child(nullptr, "My Computer");
        EXPECT_NE(nullptr, hComputer);
        if (hComputer == nullptr)
            return nullptr;
        EXPECT_TRUE(ClickTreeButton(m_tree.m_hWnd, hComputer));
        PumpUntil([&] { return m_tree.GetChildItem(hComputer) != nullptr; });
        return hComputer;
    }
    // Opens the context menu of the item with a right click and chooses the item nDowns down.
    std::vector<bool> ChooseFromMenu(HTREEITEM hItem, int nDowns)
    {
        m_tree.m_nDowns = nDowns;
        m_tree.m_bKeysSent = false;
        m_tree.m_enabled.clear();
        m_tree.EnsureVisible(hItem);
        // A left click on the empty part of the tree first: two right clicks in a row on one spot
        // would make a double click.
        RECT rcClient;
        m_tree.GetClientRect(&rcClient);
        EXPECT_TRUE(ClickAt(m_tree.m_hWnd, POINT{rcClient.right - 30, rcClient.bottom - 10}));
        EXPECT_TRUE(ClickAt(m_tree.m_hWnd, LabelPoint(hItem), TRUE));
        PumpPending();
        return m_tree.m_enabled;
    }

    CTestResourceModule m_resources{"Pentra.dll"};
    CWnd m_host;
    CMenuDrivenTree m_tree;
};

TEST_F(ShellFolderTreeTest, MyComputerOpensOnAClickToTheDrivesOfThePrefix)
{
    HTREEITEM hComputer = OpenMyComputer();
    ASSERT_NE(nullptr, hComputer);
    for (char cLetter : {'C', 'R', 'S', 'Y'})
        EXPECT_NE(nullptr, Drive(hComputer, cLetter)) << cLetter;
    for (char cLetter : {'R', 'S'}) {
        HTREEITEM hDrive = Drive(hComputer, cLetter);
        ASSERT_NE(nullptr, hDrive);
        EXPECT_TRUE(m_tree.ItemHasChildren(hDrive)) << cLetter << ": a button before it is read";
        EXPECT_EQ(nullptr, m_tree.GetChildItem(hDrive)) << cLetter << " is not read";
    }
    EXPECT_EQ(1, m_tree.GetItemCheckState(Drive(hComputer, 'C')));
    SaveScreenshot(m_host.m_hWnd, "ShellTreeMyComputer");

    // Every level is in the order its folder's CompareIDs gives.
    IShellFolder* pDesktop = GetDesktopShellFolder();
    IShellFolder* pComputer = nullptr;
    ASSERT_TRUE(SUCCEEDED(pDesktop->BindToObject(m_tree.GetItemPidl(hComputer), nullptr, IID_IShellFolder,
                                                 reinterpret_cast<void**>(&pComputer))));
    for (HTREEITEM h = m_tree.GetChildItem(hComputer); h != nullptr && m_tree.GetNextSiblingItem(h) != nullptr;
         h = m_tree.GetNextSiblingItem(h)) {
        HTREEITEM hNext = m_tree.GetNextSiblingItem(h);
        EXPECT_LE(CompareShellIds(pComputer, 0, CPidl::GetLastItem(m_tree.GetItemPidl(h)),
                                  CPidl::GetLastItem(m_tree.GetItemPidl(hNext))),
                  0)
            << (LPCSTR)m_tree.GetItemText(h) << " before " << (LPCSTR)m_tree.GetItemText(hNext);
    }
    pComputer->Release();
}

TEST_F(ShellFolderTreeTest, TheShellsLessThanSortsFirst)
{
    TempFolder folder;
    for (const char* pszName : {"b", "a", "c"})
        ASSERT_TRUE(folder.MakeFolder(pszName));
    CPidl pidl;
    pidl.Attach(CPidl::ParsePath(folder.Path().c_str()));
    IShellFolder* pFolder = nullptr;
    ASSERT_TRUE(SUCCEEDED(
        GetDesktopShellFolder()->BindToObject(pidl.Get(), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&pFolder))));
    CPidl a, b;
    a.Attach(CPidl::ParsePath(folder.PathOf("a").c_str()));
    b.Attach(CPidl::ParsePath(folder.PathOf("b").c_str()));
    EXPECT_EQ(-1, CompareShellIds(pFolder, 0, CPidl::GetLastItem(a.Get()), CPidl::GetLastItem(b.Get())));
    EXPECT_EQ(1, CompareShellIds(pFolder, 0, CPidl::GetLastItem(b.Get()), CPidl::GetLastItem(a.Get())));
    EXPECT_EQ(0, CompareShellIds(pFolder, 0, CPidl::GetLastItem(a.Get()), CPidl::GetLastItem(a.Get())));
    pFolder->Release();

    ShellTreeHost host;
    ASSERT_TRUE(host.Create(460, 20));
    ASSERT_TRUE(host.FillFrom(folder.Path()));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), host.ChildTexts(nullptr));
}

TEST_F(ShellFolderTreeTest, VirtualFoldersAreLockedAndTheirMenuIsDisabled)
{
    HTREEITEM hComputer = OpenMyComputer();
    ASSERT_NE(nullptr, hComputer);
    HTREEITEM hPanel = Child(hComputer, "Control Panel");
    ASSERT_NE(nullptr, hPanel);
    EXPECT_EQ(5, m_tree.GetItemCheckState(hPanel));
    for (CItemsTreeWnd::CheckType nType : {CItemsTreeWnd::CHECK, CItemsTreeWnd::TOGGLE, CItemsTreeWnd::RECOMPUTE}) {
        m_tree.CheckItem(hPanel, nType);
        EXPECT_EQ(5, m_tree.GetItemCheckState(hPanel));
    }
    SystemActionsRecorder actions;
    std::vector<bool> enabled = ChooseFromMenu(hPanel, 0);
    ASSERT_EQ(6u, enabled.size());
    for (bool bEnabled : enabled)
        EXPECT_FALSE(bEnabled);
    EXPECT_TRUE(actions.Calls().empty());
}

TEST_F(ShellFolderTreeTest, TheMenuCommandsOfAFolderAreRecordedWithItsPathQuoted)
{
    // Blanks and a comma would split the file manager's arguments of an unquoted path.
    TempFolder folder;
    ASSERT_TRUE(folder.MakeFolder("Tax papers, 2023"));
    std::string path = folder.PathOf("Tax papers, 2023");
    ASSERT_TRUE(m_tree.SelectPath(path.c_str()));
    HTREEITEM hFolder = m_tree.GetSelectedItem();
    std::vector<CString> folderLists;
    m_tree.SetFolderListHandler([&](LPCSTR pszPath) { folderLists.push_back(pszPath); });
    SystemActionsRecorder actions;

    std::vector<bool> enabled = ChooseFromMenu(hFolder, 1);   // Open
    ASSERT_EQ(6u, enabled.size());
    for (bool bEnabled : enabled)
        EXPECT_TRUE(bEnabled);
    EXPECT_EQ(6u, ChooseFromMenu(hFolder, 2).size());   // Explore
    EXPECT_EQ(6u, ChooseFromMenu(hFolder, 3).size());   // Folder Lists...
    EXPECT_EQ(6u, ChooseFromMenu(hFolder, 6).size());   // Properties
    std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ(CString("explorer"), calls[0].strTarget);
    EXPECT_EQ(CString("open"), calls[0].strVerb);
    EXPECT_EQ(0, calls[0].strParameters.CompareNoCase(("\"" + path + "\"").c_str())) << (LPCSTR)calls[0].strParameters;
    EXPECT_EQ(CString("explorer"), calls[1].strTarget);
    EXPECT_EQ(0, calls[1].strParameters.CompareNoCase(("/e,\"" + path + "\"").c_str())) << (LPCSTR)calls[1].strParameters;
    EXPECT_EQ(CString("ShellExecuteEx"), calls[2].strAction);
    ASSERT_EQ(1u, folderLists.size());
    EXPECT_EQ(0, folderLists[0].CompareNoCase(path.c_str()));
}

TEST_F(ShellFolderTreeTest, ASelectionIsSavedFromTheMenu)
{
    HTREEITEM hComputer = OpenMyComputer();
    ASSERT_NE(nullptr, hComputer);
    HTREEITEM hDrive = Drive(hComputer, 'C');
    ASSERT_NE(nullptr, hDrive);
    m_tree.CheckItem(hDrive, CItemsTreeWnd::CHECK);
    EXPECT_EQ(5, m_tree.GetItemCheckState(hComputer)) << "a virtual folder stays locked";
    TempFolder files;
    std::string path = files.PathOf("chosen.zbs");
    {
        PromptScript script;
        script.ExpectSaveFile(path.c_str());
        ChooseFromMenu(hDrive, 5);   // Save Selection...
        std::vector<CPromptQuestion> asked = script.Asked();
        ASSERT_EQ(1u, asked.size());
        EXPECT_EQ(CString("zbs"), asked[0].strDefExt);
        EXPECT_NE(-1, asked[0].strFilter.Find("*.zbs"));
    }
    std::string bytes = files.ReadBytes("chosen.zbs");
    EXPECT_NE(std::string::npos, bytes.find("CShellSelectionItem"));
    EXPECT_EQ(1u, (unsigned char)bytes[0]) << "C: alone";

    m_tree.CheckItem(hDrive, CItemsTreeWnd::UNCHECK);
    EXPECT_EQ(1, m_tree.GetItemCheckState(hDrive));
    {
        PromptScript script;
        script.ExpectOpenFile({CString(path.c_str())});
        ChooseFromMenu(hDrive, 4);   // Open Selection...
    }
    EXPECT_EQ(2, m_tree.GetItemCheckState(hDrive));
}

}  // namespace

namespace {

// The folders a person meets first, as the folders page shows them (files listed): the items of the
// top level and of My Computer, the recycle bin and the Control Panel among them.
std::vector<HTREEITEM> FirstLevels(const CShellFolderTree& tree, HTREEITEM hComputer)
{
    std::vector<HTREEITEM> items;
    for (HTREEITEM h = tree.GetChildItem(hComputer); h != nullptr; h = tree.GetNextSiblingItem(h))
        items.push_back(h);
    for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h))
        items.push_back(h);
    return items;
}

}  // namespace

TEST(ShellFolderTreeFiles, EveryFolderOfTheFirstLevelsOpensAndAFolderWithoutAPathListsNoFiles)
{
    ShellTreeHost host;
    ASSERT_TRUE(host.Create());
    CShellFolderTree& tree = host.m_tree;
    tree.Fill(nullptr, TRUE, FALSE);
    PumpPending();
    HTREEITEM hComputer = host.Child(nullptr, "My Computer");
    ASSERT_NE(nullptr, hComputer);
    tree.RefreshItem(hComputer);
    ASSERT_NE(nullptr, host.Child(hComputer, "Control Panel"));
    ASSERT_NE(nullptr, host.Child(nullptr, "Trash"));
    // Chosen as the page chooses a folder: filled when it never was, then expanded.
    for (HTREEITEM hItem : FirstLevels(tree, hComputer)) {
        const std::string text = (LPCSTR)tree.GetItemText(hItem);
        if (text.find("R:") != std::string::npos || text.find("S:") != std::string::npos)
            continue;   // the removable drives: read when a person opens them
        tree.SelectItem(hItem);
        tree.RefreshItem(hItem);
        tree.Expand(hItem, TVE_EXPAND);
        PumpPending();
        CShellFolderRecord* pRecord = tree.GetRecord(hItem);
        ASSERT_NE(nullptr, pRecord) << text;
        EXPECT_TRUE(pRecord->m_bListed) << text;
        if (pRecord->GetPath().IsEmpty()) {
            ASSERT_EQ(0, pRecord->GetFileCount()) << text << ": no entry can be backed up";
        }
    }
    // The tree is whole: every item is reached once going down and its parent going up.
    int nItems = 0;
    for (HTREEITEM h = tree.GetRootItem(); h != nullptr && nItems <= 10000; h = tree.GetNextItemEx(h), ++nItems) {
        for (HTREEITEM hChild = tree.GetChildItem(h); hChild != nullptr; hChild = tree.GetNextSiblingItem(hChild))
            ASSERT_EQ(h, tree.GetParentItem(hChild));
    }
    EXPECT_LT(nItems, 10000);
    EXPECT_EQ((UINT)nItems, tree.GetCount());
    SaveScreenshot(host.m_host.m_hWnd, "ShellTreeFirstLevels");
}
