/*
 * Checks how a shortcut record travels through an MFC archive and who owns its item-ID list. The
 * fixture stores one object in a temporary file and loads it back from that same file, so Store
 * has to run before Load. One test compares the raw bytes with a stream built by hand, and another
 * compares the fields after a round trip. The last works on copies in memory and needs no file.
 */
#include "classlib/ShellLinkInfo.h"

#include "mfc/Archive.h"
#include "mfc/File.h"
#include "mfc/tests/TempFile.h"

#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

CShellLinkInfo JobRecord()
{
    CShellLinkInfo info;
    info.m_strTarget = "\"C:\\Zelvo\\Vaultra.exe\"";
    info.m_strArguments = "-e -job \"My Job\"";
    info.m_strDescription = "";
    info.m_wHotKey = 0x064A;
    info.m_strIconPath = "C:\\Zelvo\\Vaultra.exe";
    info.m_nIconIndex = 3;
    info.m_nShowCmd = SW_SHOWMINNOACTIVE;
    info.m_strWorkingDir = "C:\\Zelvo";
    info.m_strLinkName = "My Job";
    return info;
}

// Builds a text the way the archive writes a short one: a length byte, then the characters without
// a terminator. "My Job" becomes 06 and six characters. One byte serves only lengths up to 254,
// because MFC uses 0xFF to announce a longer form.
std::vector<BYTE> Counted(const std::string& text)
{
    std::vector<BYTE> bytes(1, (BYTE)text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

class ShellLinkInfoTest : public ::testing::Test
{
protected:
    void Store(const CObject* pObject)
    {
        CFile file(m_file.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        // Inserting through the pointer writes the class tag and name ahead of the fields; a
        // direct call of Serialize would write the fields alone.
        ar << pObject;
        ar.Close();
    }

    // Reads the object back through its class name in the stream. The caller owns the result and
    // has to delete it.
    CShellLinkInfo* Load()
    {
        CFile file(m_file.Path(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        CShellLinkInfo* pInfo = nullptr;
        ar >> pInfo;
        return pInfo;
    }

    TempFile m_file;
};

TEST_F(ShellLinkInfoTest, StoresItsFieldsInOrder)
{
    CShellLinkInfo info = JobRecord();
    Store(&info);

    // Header of a class met for the first time in an archive: the tag 0xFFFF, then schema 0 and
    // name length 14 (0x000E), each a 16-bit word with the low byte first.
    std::vector<BYTE> expected = {0xFF, 0xFF, 0x00, 0x00, 0x0E, 0x00};
    const std::string name = "CShellLinkInfo";
    expected.insert(expected.end(), name.begin(), name.end());
    for (const char* text : {"\"C:\\Zelvo\\Vaultra.exe\"", "-e -job \"My Job\"", ""}) {
        std::vector<BYTE> counted = Counted(text);
        expected.insert(expected.end(), counted.begin(), counted.end());
    }
    // The hot key 0x064A, low byte first.
    expected.push_back(0x4A);
    expected.push_back(0x06);
    std::vector<BYTE> icon = Counted("C:\\Zelvo\\Vaultra.exe");
    expected.insert(expected.end(), icon.begin(), icon.end());
    // The show command takes a single byte. The icon index 3 has no byte at all, neither here nor
    // beside the icon path.
    expected.push_back(SW_SHOWMINNOACTIVE);
    for (const char* text : {"C:\\Zelvo", "My Job"}) {
        std::vector<BYTE> counted = Counted(text);
        expected.insert(expected.end(), counted.begin(), counted.end());
    }
    EXPECT_EQ(expected, m_file.ReadAll());
}

TEST_F(ShellLinkInfoTest, LoadsWithoutIconIndexAndItemIdList)
{
    CShellLinkInfo info = JobRecord();
    info.SetItemIdList(::ILCreateFromPathA("C:\\windows"));
    ASSERT_NE(nullptr, info.GetItemIdList());
    Store(&info);

    std::unique_ptr<CShellLinkInfo> loaded(Load());
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(info.m_strTarget, loaded->m_strTarget);
    EXPECT_EQ(info.m_strArguments, loaded->m_strArguments);
    EXPECT_EQ(info.m_wHotKey, loaded->m_wHotKey);
    EXPECT_EQ(info.m_strIconPath, loaded->m_strIconPath);
    EXPECT_EQ(SW_SHOWMINNOACTIVE, loaded->m_nShowCmd);
    EXPECT_EQ(info.m_strWorkingDir, loaded->m_strWorkingDir);
    EXPECT_EQ("My Job", loaded->m_strLinkName);
    // 0 and not the 3 that was set, since the index never reached the file.
    EXPECT_EQ(0, loaded->m_nIconIndex);
    EXPECT_EQ(nullptr, loaded->GetItemIdList());

    // Loading into a record that had a list drops it as well.
    CFile file(m_file.Path(), CFile::modeRead);
    // Skips the class header, three words and the 14 letters of the name, because Serialize called
    // directly expects to start at the first field.
    file.Seek(6 + 14, CFile::begin);
    CArchive ar(&file, CArchive::load);
    info.Serialize(ar);
    EXPECT_EQ(nullptr, info.GetItemIdList());
    EXPECT_EQ(0, info.m_nIconIndex);
}

TEST(ShellLinkInfo, CopiesOwnTheirItemIdList)
{
    CShellLinkInfo first;
    EXPECT_EQ(SW_SHOW, first.m_nShowCmd);
    first.SetItemIdList(::ILCreateFromPathA("C:\\windows"));
    CShellLinkInfo second(first);
    CShellLinkInfo third;
    third = second;
    // Drops the first record's list; the two copies must still have theirs.
    first.SetItemIdList(nullptr);
    ASSERT_NE(nullptr, second.GetItemIdList());
    ASSERT_NE(nullptr, third.GetItemIdList());
    // Different pointers show that assignment duplicates the list instead of sharing it.
    EXPECT_NE(second.GetItemIdList(), third.GetItemIdList());
    char path[MAX_PATH];
    ASSERT_TRUE(::SHGetPathFromIDListA(third.GetItemIdList(), path));
    EXPECT_STRCASEEQ("C:\\windows", path);
}

} // namespace
