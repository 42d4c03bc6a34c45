// The registry key tree on the real registry: the roots, a click on a button reading a branch,
// and test keys that are hard to list: a 255-character name after a short one, names outside
// ASCII, a key named like the placeholder, a key that refuses to be opened and one deleted
// before it is expanded.
#include "controls/registryxmlTree.h"

#include "classlib/tests/RegistryTestSupport.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// 255 characters is the longest key name the registry takes.
const std::string kLongName(255, 'L');
// The literal is split because a hex escape runs on through all hex digits: the "be" of "ber"
// would be read as part of \xDC.
const char kLatinName[] = "\xC9t\xE9 \xDC"
                          "ber";   // "Été Über" in code page 1252

// The key and its parents, one level at a time (a path may be longer than one call takes).
void MakeKey(const std::string& path)
{
    HKEY hKey = HKEY_CURRENT_USER;
    // For "a\b" the passes start at 0 and 2; the next start, 4, is past the size of 3 and ends the
    // loop.
    for (size_t nStart = 0; nStart <= path.size();) {
        size_t nEnd = path.find('\\', nStart);
        if (nEnd == std::string::npos)
            nEnd = path.size();
        std::string part = path.substr(nStart, nEnd - nStart);
        HKEY hNext = nullptr;
        LONG nResult = ::RegCreateKeyExA(hKey, part.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hNext, nullptr);
        // The parent is closed as soon as its child has been tried, before the assertion can
        // return. The predefined root was not opened here and is left alone.
        if (hKey != HKEY_CURRENT_USER)
            ::RegCloseKey(hKey);
        ASSERT_EQ(ERROR_SUCCESS, nResult) << part;
        hKey = hNext;
        nStart = nEnd + 1;
    }
    ::RegCloseKey(hKey);
}

// The key's DACL: empty (nobody may open it) or none (everybody may).
void SetOpenToNobody(const std::string& path, bool bNobody)
{
    HKEY hKey = nullptr;
    // WRITE_DAC is all that is asked for, since a key's owner keeps that right even under an empty
    // DACL. That is how a refused key can be opened here again and restored.
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, WRITE_DAC, &hKey));
    SECURITY_DESCRIPTOR sd;
    ::InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    // An ACL must be aligned, which a plain byte array does not promise. With no entries only its
    // header is used, so 64 bytes are plenty.
    alignas(8) BYTE aclBytes[64];
    PACL pAcl = reinterpret_cast<PACL>(aclBytes);
    ::InitializeAcl(pAcl, sizeof(aclBytes), ACL_REVISION);
    ::SetSecurityDescriptorDacl(&sd, TRUE, bNobody ? pAcl : nullptr, FALSE);
    EXPECT_EQ(ERROR_SUCCESS, ::RegSetKeySecurity(hKey, DACL_SECURITY_INFORMATION, &sd));
    ::RegCloseKey(hKey);
}

class RegistryTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, "Registry", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 460, nullptr,
                                    nullptr));
        RECT rc = {4, 4, 400, 420};
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, rc, &m_host, 1007));
    }
    void TearDown() override
    {
        // Destroying the host destroys the tree's window with it, while both C++ objects still
        // exist.
        if (m_host.m_hWnd != nullptr)
            m_host.DestroyWindow();
    }

    HTREEITEM Child(HTREEITEM hParent, const std::string& text) const
    {
        for (HTREEITEM h = m_tree.GetChildItem(hParent); h != nullptr; h = m_tree.GetNextSiblingItem(h)) {
            if (std::string((LPCSTR)m_tree.GetItemText(h)) == text)
                return h;
        }
        return nullptr;
    }
    std::set<std::string> ChildTexts(HTREEITEM hParent) const
    {
        // A set, so the checks do not depend on the order of the keys; two children of the same
        // text would count as one.
        std::set<std::string> texts;
        for (HTREEITEM h = m_tree.GetChildItem(hParent); h != nullptr; h = m_tree.GetNextSiblingItem(h))
            texts.insert((LPCSTR)m_tree.GetItemText(h));
        return texts;
    }

    // Declared first, so it is made before the host and the tree and outlives them.
    CTestResourceModule m_resources{"Pentra.dll"};
    CWnd m_host;
    registryxmlTree m_tree;
};

TEST_F(RegistryTreeTest, MyComputerHoldsTheFiveRootKeysAndAClickReadsABranch)
{
    HTREEITEM hRoot = m_tree.GetRootItem();
    ASSERT_NE(nullptr, hRoot);
    EXPECT_EQ(CString("My Computer"), m_tree.GetItemText(hRoot));
    std::vector<std::string> roots;
    for (HTREEITEM h = m_tree.GetChildItem(hRoot); h != nullptr; h = m_tree.GetNextSiblingItem(h)) {
        roots.push_back((LPCSTR)m_tree.GetItemText(h));
        // The placeholder is the child that gives an unread branch its button.
        EXPECT_TRUE(m_tree.IsPlaceholder(m_tree.GetChildItem(h))) << roots.back();
    }
    EXPECT_EQ((std::vector<std::string>{"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                        "HKEY_CURRENT_CONFIG"}),
              roots);
    // All four bits (0x20, 4, 2 and 1) must be set; other styles are ignored. SetUp passes none of
    // them, so the tree has to add them itself.
    EXPECT_EQ(0x27u, m_tree.GetStyle() & 0x27u);

    HTREEITEM hUser = Child(hRoot, "HKEY_CURRENT_USER");
    ASSERT_TRUE(ClickTreeButton(m_tree.m_hWnd, hUser));
    PumpPending();
    EXPECT_FALSE(m_tree.IsPlaceholder(m_tree.GetChildItem(hUser)));
    EXPECT_EQ(1u, ChildTexts(hUser).count("Software"));
    EXPECT_EQ(CString("HKEY_CURRENT_USER\\Software"), m_tree.GetItemPath(Child(hUser, "Software")));
    EXPECT_EQ(CString(), m_tree.GetItemPath(hRoot));
    SaveScreenshot(m_host.m_hWnd, "RegistryTree");

    // Collapsed and expanded again, the branch is not read twice.
    HTREEITEM hFirst = m_tree.GetChildItem(hUser);
    m_tree.Expand(hUser, TVE_COLLAPSE);
    m_tree.Expand(hUser, TVE_EXPAND);
    // The same handle shows that the children were kept; a second reading would have inserted new
    // items.
    EXPECT_EQ(hFirst, m_tree.GetChildItem(hUser));
}

TEST_F(RegistryTreeTest, HardKeysAreListedAndNoneRaisesAMessage)
{
    TestRegistryKey key("RegistryTree");
    const std::string base = key.SubKey();
    // MakeKey makes the parents too, so each name followed by "\child" becomes a key with one
    // subkey. Leaf alone has none.
    for (const std::string& sub : {std::string("Leaf"), kLongName + "\\child", std::string(kLatinName) + "\\child",
                                   std::string("faked item\\child"), std::string("Refused\\child"),
                                   std::string("Gone\\child")})
        MakeKey(base + "\\" + sub);
    // Only after the keys are made, because MakeKey could no longer open Refused to put a child in
    // it.
    SetOpenToNobody(base + "\\Refused", true);
    UnattendedPrompts prompts;

    // Down to the test's key, one expansion per level.
    HTREEITEM hItem = Child(m_tree.GetRootItem(), "HKEY_CURRENT_USER");
    // The empty first part expands HKEY_CURRENT_USER itself; each later part is looked up below
    // the item just expanded. The last part is what follows the final backslash of the base path.
    for (const std::string& part : {std::string(), std::string("Software"), std::string("Zelvo-Test"),
                                    base.substr(base.rfind('\\') + 1)}) {
        if (!part.empty()) {
            hItem = Child(hItem, part);
            ASSERT_NE(nullptr, hItem) << part;
        }
        m_tree.Expand(hItem, TVE_EXPAND);
    }
    EXPECT_EQ(CString(("HKEY_CURRENT_USER\\" + base).c_str()), m_tree.GetItemPath(hItem));
    EXPECT_EQ((std::set<std::string>{"Leaf", kLongName, kLatinName, "faked item", "Refused", "Gone"}), ChildTexts(hItem))
        << "a short name first does not end the list at a longer one";

    struct Case
    {
        std::string name;
        bool bButton;                         // a placeholder before the expansion
        std::set<std::string> afterExpanding;
    };
    // Deleted after its parent was listed, so the tree still shows Gone with its placeholder.
    // Expanding it must drop the placeholder and add nothing.
    ASSERT_EQ(ERROR_SUCCESS, ::RegDeleteTreeA(HKEY_CURRENT_USER, (base + "\\Gone").c_str()));
    const Case cases[] = {
        {"Leaf", false, {}},
        {kLongName, true, {"child"}},
        {kLatinName, true, {"child"}},
        {"faked item", true, {"child"}},
        {"Refused", false, {}},
        {"Gone", true, {}},
    };
    for (const Case& c : cases) {
        HTREEITEM hKey = Child(hItem, c.name);
        ASSERT_NE(nullptr, hKey) << c.name;
        // Checked before the expansion, which replaces the placeholder. Refused has a subkey but
        // no button, as it cannot be opened to look for one.
        EXPECT_EQ(c.bButton, m_tree.IsPlaceholder(m_tree.GetChildItem(hKey)) == TRUE) << c.name;
        m_tree.Expand(hKey, TVE_EXPAND);
        EXPECT_EQ(c.afterExpanding, ChildTexts(hKey)) << c.name;
    }
    PumpPending();
    EXPECT_TRUE(prompts.Logged().empty());
    // Access is given back so that the key can be opened and deleted again.
    SetOpenToNobody(base + "\\Refused", false);
}

TEST_F(RegistryTreeTest, ARefusedKeyIsRefusedByTheRegistryItself)
{
    // The test above relies on the registry refusing the key, as Windows does (access denied).
    TestRegistryKey key("RegistryTreeRefused");
    MakeKey(key.SubKey() + "\\child");
    SetOpenToNobody(key.SubKey(), true);
    HKEY hKey = nullptr;
    // The call fails, so there is no handle to close.
    EXPECT_EQ(ERROR_ACCESS_DENIED, ::RegOpenKeyExA(HKEY_CURRENT_USER, key.SubKey().c_str(), 0, KEY_READ, &hKey));
    SetOpenToNobody(key.SubKey(), false);
}

}  // namespace
