// The Address Book item: which registered book it finds, the name it is stored under, where the
// restore writes it, and the file handed to the viewer.
#include "engine/AddInfo.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "foundation/AppPaths.h"
#include "items/WabItem.h"
#include "items/tests/ItemsTestSupport.h"
#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

#include <shlobj.h>

using namespace ItemsTest;

namespace {

// Checks CWabItem in both directions with small text files standing in as address books. A test
// makes a file the registered book by writing its path to the default value of the WAB4 or WAB5
// key, after which Reset looks it up. The backup side runs in mode 0: Reset, Backup, then
// StoreBackup on the host, which lays the collected files down in a folder. A second item in mode
// 1 reads that folder through FillRestorePage, and only then builds its restore list or hands out
// a file.
const wchar_t kWab4[] = L"Software\\Microsoft\\WAB\\WAB4\\Wab File Name";
const wchar_t kWab5[] = L"Software\\Microsoft\\WAB\\WAB5\\Wab File Name";

class WabItemTest : public ::testing::Test
{
protected:
    void SetUp() override { GetCurrentJob().ResetToDefaults(); }
    void TearDown() override { GetCurrentJob().ResetToDefaults(); }
    // The guard must have been made for the default value (empty name); the path goes in as wide
    // characters because REG_SZ data is passed here as raw bytes.
    static void Register(ScopedRegValue& value, const std::string& path)
    {
        value.Set(REG_SZ, WideBytes(Widen(path)));
    }

    TestHost m_host;
    TempFolder m_books;
    // Fixture members outlive the locals of a test body, so the values and files a test sets up go
    // out of scope while this key guard and the folders still exist.
    ScopedKey m_wabKey{HKEY_CURRENT_USER, L"Software\\Microsoft\\WAB"};
};

TEST_F(WabItemTest, TheWab5BookWinsAndIsStoredUnderWab)
{
    ScopedFile book4(m_books.PathOf("a.wab"), "book of WAB4");
    ScopedFile book5(m_books.PathOf("b.wab"), "book of WAB5");
    ScopedRegValue wab4(HKEY_CURRENT_USER, kWab4, L"");
    Register(wab4, book4.Path());
    // A WAB5 key that names no book leaves it to WAB4.
    ScopedRegValue empty5(HKEY_CURRENT_USER, kWab5, L"");
    empty5.Set(REG_SZ, WideBytes(L""));
    CWabItem item;
    item.SetMode(0);
    EXPECT_EQ(0, item.Reset());
    EXPECT_EQ(book4.Path(), (LPCSTR)item.GetWabPath());
    {
        // This guard covers the same value as empty5 and ends first, so the two unwind in reverse
        // order.
        ScopedRegValue wab5(HKEY_CURRENT_USER, kWab5, L"");
        Register(wab5, book5.Path());
        // The item already holds the WAB4 path, so this second Reset must replace a found path,
        // not just fill an empty one.
        EXPECT_EQ(0, item.Reset());
        EXPECT_EQ(book5.Path(), (LPCSTR)item.GetWabPath());
        EXPECT_STREQ("b.wab", item.m_strWabName);
        CString strDataFile;
        ASSERT_EQ(itemOk, item.Backup(&strDataFile));
        EXPECT_STREQ("wab.zdat", strDataFile);
        ASSERT_EQ(1, item.m_backupList.GetSize());
        EXPECT_STREQ("Wab\\b.wab", static_cast<CAddInfo*>(item.m_backupList.GetAt(0))->m_strEntryName);
    }
}

TEST_F(WabItemTest, TheRestoreGoesOverTheRegisteredBookOrIntoTheAddressBookFolder)
{
    ScopedFile stored(m_books.PathOf("b.wab"), "the stored book");
    ScopedRegValue wab5(HKEY_CURRENT_USER, kWab5, L"");
    Register(wab5, stored.Path());
    CWabItem source;
    source.SetMode(0);
    source.Reset();
    ASSERT_EQ(itemOk, source.Backup(nullptr));
    ASSERT_TRUE(m_host.StoreBackup(source, m_host.m_folder.PathOf("backup")));

    // This user's book has another name: the stored one goes over it.
    ScopedFile mine(m_books.PathOf("mine.wab"), "this user's book");
    // From here the registry says mine.wab while the backup holds b.wab, so the name on the page
    // and the target path can be told apart.
    Register(wab5, mine.Path());
    CWabItem item;
    item.SetMode(1);
    item.Reset();
    ASSERT_EQ(itemOk, item.FillRestorePage());
    EXPECT_STREQ("b.wab", item.m_strRestoredName);
    ASSERT_EQ(itemOk, item.BuildRestoreList());
    ASSERT_EQ(1, item.m_restoreList.GetSize());
    // The target is the registered path whole, file name included: b.wab is written as mine.wab.
    EXPECT_EQ(mine.Path(), (LPCSTR) static_cast<CAddInfo*>(item.m_restoreList.GetAt(0))->m_strTargetPath);
    ASSERT_TRUE(m_host.ExtractRestoreList(item));
    EXPECT_EQ("the stored book", ReadWholeFile(mine.Path()));

    // No book registered here: under its own name into the application data's Address Book.
    HKEY hKey = nullptr;
    // An empty value name means the key's default value; the key itself stays, so the item meets a
    // key without a book.
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, kWab5, 0, KEY_SET_VALUE, &hKey));
    ::RegDeleteValueW(hKey, L"");
    ::RegCloseKey(hKey);
    RunLogCapture log;
    // Without another Reset the item could still hold the path of mine.wab from the first half.
    item.Reset();
    ASSERT_EQ(itemOk, item.FillRestorePage());
    ASSERT_EQ(itemOk, item.BuildRestoreList());
    std::string expected = std::string((LPCSTR)GetSpecialFolder(CSIDL_APPDATA)) + "\\Microsoft\\Address Book\\b.wab";
    ASSERT_EQ(1, item.m_restoreList.GetSize());
    EXPECT_EQ(expected, (LPCSTR) static_cast<CAddInfo*>(item.m_restoreList.GetAt(0))->m_strTargetPath);
    EXPECT_TRUE(log.Contains(expected));
}

TEST_F(WabItemTest, TheViewerGetsTheFileReallyTakenOut)
{
    ScopedFile stored(m_books.PathOf("b.wab"), "the stored book");
    ScopedRegValue wab5(HKEY_CURRENT_USER, kWab5, L"");
    Register(wab5, stored.Path());
    CWabItem source;
    source.SetMode(0);
    source.Reset();
    ASSERT_EQ(itemOk, source.Backup(nullptr));
    ASSERT_TRUE(m_host.StoreBackup(source, m_host.m_folder.PathOf("backup")));
    CWabItem item;
    item.SetMode(1);
    ASSERT_EQ(itemOk, item.FillRestorePage());
    CString strPath;
    // No restore list is built before this call; a filled page is enough.
    CString strReturned = item.GetRestoredFilePath(&strPath);
    EXPECT_STREQ(strReturned, strPath);
    ASSERT_FALSE(strPath.IsEmpty());
    EXPECT_EQ("the stored book", ReadWholeFile((LPCSTR)strPath));
    // A backup that lost the file: nothing to show.
    ::DeleteFileA(strPath);
    ::DeleteFileA(m_host.m_folder.PathOf("backup\\Wab\\b.wab").c_str());
    // Both the copy taken out earlier and the stored file are gone, so neither can satisfy the
    // call. Only the returned string is checked, since strPath still held the old path going in.
    EXPECT_TRUE(item.GetRestoredFilePath(&strPath).IsEmpty());
}

}  // namespace
