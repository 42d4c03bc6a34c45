// Finding an installed program: the tiny program of the tests (version 5.2.3) installed into a
// temporary folder and registered the ways a definition may look for it (App Paths, a class key's
// icon, a key of its own), then its version against the definition's bounds.
#include "engine/DataApplicationObject.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Detection kind 1 gets only the last part of this path, ZelvoTinyProgram.exe, as its key, so the
// detection has to put the App Paths part in front by itself.
const char g_szAppPaths[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ZelvoTinyProgram.exe";
const char g_szOwnKey[] = "Software\\Zelvo Test\\Detection";
// Serves twice: the test creates it below HKEY_CLASSES_ROOT and hands the same text to detection
// kind 2, which gets no root name, unlike the keys of kind 3.
const char g_szClassKey[] = "ZelvoTiny.Document\\DefaultIcon";

// A registry key the test writes, removed with everything below it at the end.
class TestKey
{
public:
    // RegCreateKeyExA makes the missing keys on the way, or opens a key that is already there.
    // m_hKey starts as null, so the destructor can tell whether there is a handle to close.
    TestKey(HKEY hRoot, const std::string& path) : m_hRoot(hRoot), m_path(path)
    {
        ::RegCreateKeyExA(hRoot, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_hKey, nullptr);
    }
    ~TestKey()
    {
        // The handle is closed before the tree is deleted, because Windows keeps a deleted key
        // half alive until its last handle is closed. A test that creates the same path again in
        // its next pass needs it gone at once.
        if (m_hKey != nullptr)
            ::RegCloseKey(m_hKey);
        ::RegDeleteTreeA(m_hRoot, m_path.c_str());
    }
    // A copy would close the same handle a second time and delete the key while the other object
    // still uses it.
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    // An empty name writes the key's default value. The size counts the terminating null, as
    // REG_SZ data must: an empty string is stored as one byte, not as none.
    void Set(LPCSTR pszName, const std::string& value)
    {
        ::RegSetValueExA(m_hKey, pszName, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1);
    }

private:
    HKEY m_hRoot;
    std::string m_path;
    HKEY m_hKey = nullptr;
};

// Each test gets its own copy of the program and a definition whose bounds, 5.0.0 to 6.0.0,
// enclose the program's 5.2.3. A test writes the registry keys, sets the kind, key and value of
// the detection, calls DetectInstallation and reads the results from the fields of m_program.
// Members are destroyed in reverse order, so m_pentra outlives m_program.
class ProgramDetectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_exe = m_install.PathOf("Tiny.exe");
        // The copy takes the name that m_strMainFileName gives below, since the tests expect the
        // detected main file to be m_exe. A failed ASSERT here keeps the test body from running at
        // all.
        ASSERT_TRUE(::CopyFileA((TestProgramFolder() + "\\TinyProgram.exe").c_str(), m_exe.c_str(), FALSE));
        m_program.m_strName = "Tiny Program";
        m_program.m_strMainFileName = "Tiny.exe";
        m_program.m_strMinVersion = "5.0.0";
        m_program.m_strMaxVersion = "6.0.0";
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_install;
    std::string m_exe;
    CDataApplicationObject m_program;
};

}  // namespace

TEST_F(ProgramDetectionTest, AppPathsGiveTheFolderAndTheProgram)
{
    for (bool bEmptyPath : {false, true}) {
        SCOPED_TRACE(bEmptyPath ? "empty Path" : "Path with a second folder");
        TestKey key(HKEY_LOCAL_MACHINE, g_szAppPaths);
        key.Set("", m_exe);
        // In the first pass Path holds the folder with a trailing backslash and a second entry, of
        // which only the first may be taken, without its backslash. In the second pass Path is
        // empty, and the default value is the only place where the key names the folder.
        key.Set("Path", bEmptyPath ? "" : m_install.Path() + "\\;C:\\windows");
        m_program.m_nDetectionKind = 1;
        m_program.m_strDetectionKey = "ZelvoTinyProgram.exe";
        ASSERT_TRUE(m_program.DetectInstallation());
        EXPECT_EQ(1, m_program.m_bInstalled);
        EXPECT_STREQ(m_install.Path().c_str(), m_program.m_strInstallFolder);
        EXPECT_STREQ(m_exe.c_str(), m_program.m_strMainFilePath);
    }
}

TEST_F(ProgramDetectionTest, AProgramNotThereIsNotInstalled)
{
    // No key is made before this call, so it depends on the other tests having removed theirs.
    m_program.m_nDetectionKind = 1;
    m_program.m_strDetectionKey = "ZelvoTinyProgram.exe";
    EXPECT_FALSE(m_program.DetectInstallation());
    EXPECT_EQ(0, m_program.m_bInstalled);
    {
        // A key that names a folder no longer there.
        TestKey key(HKEY_LOCAL_MACHINE, g_szAppPaths);
        // The key can be read, but the folder Gone was never made, so a registry entry alone must
        // not count as an installation.
        key.Set("", m_install.Path() + "\\Gone\\Tiny.exe");
        key.Set("Path", m_install.Path() + "\\Gone");
        EXPECT_FALSE(m_program.DetectInstallation());
        EXPECT_EQ(0, m_program.m_bInstalled);
    }
    // Detection kind -1 needs no look.
    m_program.m_nDetectionKind = -1;
    // The key is gone again at the end of the block above and the flag is 0 from the last call, so
    // the 1 can only come from this call.
    EXPECT_TRUE(m_program.DetectInstallation());
    EXPECT_EQ(1, m_program.m_bInstalled);
}

TEST_F(ProgramDetectionTest, ClassAndOwnKeysNameTheProgramOrItsFolder)
{
    TestKey classKey(HKEY_CLASSES_ROOT, g_szClassKey);
    // The usual form of an icon entry: the path in quotes, then a comma and the icon's index. Both
    // must be stripped before the rest can serve as the path of the program.
    classKey.Set("", "\"" + m_exe + "\",0");
    TestKey ownKey(HKEY_CURRENT_USER, g_szOwnKey);
    ownKey.Set("Program", "\"" + m_exe + "\",1");
    ownKey.Set("Folder", m_install.Path() + "\\");
    // This names neither the program nor the folder, and readme.txt is not created. The folder has
    // to come from the path, and the program from m_strMainFileName in that folder.
    ownKey.Set("Document", m_install.Path() + "\\readme.txt");
    struct Case
    {
        int nKind;
        const char* pszKey;
        const char* pszValue;
    };
    // Kind 3 takes the root's name as part of the key text, and the last case shows that its case
    // does not matter. Kind 2 reads the default value, so its value name stays empty.
    for (const Case& c : {Case{2, g_szClassKey, ""}, Case{3, "HKEY_CURRENT_USER\\Software\\Zelvo Test\\Detection", "Program"},
                          Case{3, "HKEY_CURRENT_USER\\Software\\Zelvo Test\\Detection", "Folder"},
                          Case{3, "hkey_current_user\\Software\\Zelvo Test\\Detection", "Document"}}) {
        SCOPED_TRACE(std::to_string(c.nKind) + " " + c.pszValue);
        m_program.m_nDetectionKind = c.nKind;
        m_program.m_strDetectionKey = c.pszKey;
        m_program.m_strDetectionValue = c.pszValue;
        ASSERT_TRUE(m_program.DetectInstallation());
        EXPECT_STREQ(m_install.Path().c_str(), m_program.m_strInstallFolder);
        EXPECT_STREQ(m_exe.c_str(), m_program.m_strMainFilePath);
    }
}

TEST_F(ProgramDetectionTest, TheVersionAgainstTheBounds)
{
    TestKey key(HKEY_LOCAL_MACHINE, g_szAppPaths);
    key.Set("", m_exe);
    m_program.m_nDetectionKind = 1;
    m_program.m_strDetectionKey = "ZelvoTinyProgram.exe";
    struct Case
    {
        const char* pszMin;
        const char* pszMax;
        int nStatus;
        UINT nTextId;
    };
    // Both bounds are inclusive: 5.2.3 to 5.2.3 still supports 5.2.3. A minimum of 5.2.4 makes the
    // program older (1), a maximum of 5.2.2 newer (2). 5.1.65535 lies below 5.2.3 too, since even
    // the largest third number must not carry into the second.
    for (const Case& c : {Case{"5.0.0", "6.0.0", 0, IDS_VERSION_SUPPORTED}, Case{"5.2.3", "5.2.3", 0, IDS_VERSION_SUPPORTED},
                          Case{"5.2.4", "6.0.0", 1, IDS_VERSION_OLDER}, Case{"4.0.0", "5.2.2", 2, IDS_VERSION_NEWER},
                          Case{"4.9.9", "5.1.65535", 2, IDS_VERSION_NEWER}}) {
        SCOPED_TRACE(std::string(c.pszMin) + " " + c.pszMax);
        m_program.m_strMinVersion = c.pszMin;
        m_program.m_strMaxVersion = c.pszMax;
        ASSERT_TRUE(m_program.DetectInstallation());
        EXPECT_EQ(c.nStatus, m_program.m_nVersionStatus);
        EXPECT_STREQ(LoadText(c.nTextId), m_program.m_strVersionStatus);
        EXPECT_EQ(5, m_program.m_nInstalledVersion[0]);
        EXPECT_EQ(2, m_program.m_nInstalledVersion[1]);
        EXPECT_EQ(3, m_program.m_nInstalledVersion[2]);
    }
    // The word is accepted in either case and switches the comparison off; the text of the
    // installed version then becomes a fixed one.
    m_program.m_strMinVersion = "all";
    m_program.m_strMaxVersion = "ALL";
    ASSERT_TRUE(m_program.DetectInstallation());
    EXPECT_STREQ("All Versions", m_program.m_strInstalledVersion);
    EXPECT_EQ(0, m_program.m_nVersionStatus);
}

TEST(ProgramVersionValue, DotsOrCommas)
{
    int nNumbers[3];
    // Each number takes 16 bits, the first one topmost, so two versions compare as plain integers:
    // 5.2.3 becomes 0x0005000200030000. The fourth number, here 0, leaves the lowest 16 bits at
    // zero.
    EXPECT_EQ((5ull << 48) | (2ull << 32) | (3ull << 16), CDataApplicationObject::VersionValue("5.2.3", nNumbers));
    EXPECT_EQ((5ull << 48) | (2ull << 32) | (3ull << 16), CDataApplicationObject::VersionValue("5, 2, 3, 0", nNumbers));
    // Numbers that are missing count as zero, so "6" equals 6.0.0 and an empty text is the lowest
    // version.
    EXPECT_EQ(6ull << 48, CDataApplicationObject::VersionValue("6", nNumbers));
    EXPECT_EQ(0ull, CDataApplicationObject::VersionValue("", nNumbers));
}
