// The Favorites item on favourites laid out in the user's Favorites folder: the names they are
// stored under, and the restore under their own names into their own sub-folders.
#include "engine/AddInfo.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "foundation/AppPaths.h"
#include "items/FavoritesItem.h"
#include "items/tests/ItemsTestSupport.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <memory>

using namespace ItemsTest;

namespace {

const wchar_t kUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
// 61 characters below the Favorites folder: past what a stored name holds.
const char kLongPath[] = "A folder with a long name\\And another one below\\Zelvo pag.url";
// This path is short but holds a byte outside ASCII, and it too is expected under a GUID name. The
// space after \x80 matters, as it ends the hex escape; a hex digit there would be taken into it.
const char kEuroPath[] = "Links\\\x80 Euro.url";

std::string Favorites()
{
    return (LPCSTR)GetSpecialFolder(CSIDL_FAVORITES);
}

// Works in the user's real Favorites folder, with one ScopedFile for each file laid out. The tests
// expect exactly the four entries of m_favorites, so any other favourite in that folder would
// upset their counts.
class FavoritesItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetCurrentJob().ResetToDefaults();
        for (const auto& file : m_favorites)
            m_files.emplace_back(new ScopedFile(Favorites() + "\\" + file.first, file.second));
        // A hidden file that is no favourite: the count of four in the tests holds only if it is
        // passed over.
        m_files.emplace_back(new ScopedFile(Favorites() + "\\desktop.ini", "[.ShellClassInfo]\r\n", FILE_ATTRIBUTE_HIDDEN));
    }
    void TearDown() override
    {
        // Taken away newest first, the reverse of the order they were made in, which clear() does
        // not promise.
        while (!m_files.empty())
            m_files.pop_back();
        GetCurrentJob().ResetToDefaults();
    }
    // The stored item's favourites into the restore list of a restore-mode item.
    void BackUpAndPrepare(CFavoritesItem& item)
    {
        // The source exists only inside this helper. After StoreBackup the item under test depends
        // on the stored files alone, and LoadRestoreData fills its backup list from them.
        CFavoritesItem source;
        source.SetMode(0);
        source.Reset();
        source.Load();
        ASSERT_EQ(itemOk, source.Backup(nullptr));
        ASSERT_TRUE(m_host.StoreBackup(source, m_host.m_folder.PathOf("backup")));
        item.SetMode(1);
        item.Reset();
        ASSERT_EQ(itemOk, item.LoadRestoreData());
    }

    const std::vector<std::pair<std::string, std::string>> m_favorites = {
        {"Zelvo.url", "[InternetShortcut]\r\nURL=http://zelvo.example/\r\n"},
        {"Links\\News.url", "[InternetShortcut]\r\nURL=http://news.example/\r\n"},
        {kEuroPath, "[InternetShortcut]\r\nURL=http://euro.example/\r\n"},
        {kLongPath, "[InternetShortcut]\r\nURL=http://long.example/\r\n"},
    };
    CTestResourceModule m_pentra{"Pentra.dll"};
    TestHost m_host;
    std::vector<std::unique_ptr<ScopedFile>> m_files;
};

TEST_F(FavoritesItemTest, EachFavouriteIsStoredByItsPathOrAGuidName)
{
    CFavoritesItem item;
    item.SetMode(0);
    item.Reset();
    EXPECT_EQ(1, item.Load());
    EXPECT_EQ(1, item.Load());   // loaded once per reset
    ASSERT_EQ(4, item.GetFavoritesCount());
    CString strDataFile;
    ASSERT_EQ(itemOk, item.Backup(&strDataFile));
    EXPECT_STREQ("favorites.zdat", strDataFile);
    std::vector<std::string> plain, guid;
    for (INT_PTR i = 0; i < item.m_backupList.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<CAddInfo*>(item.m_backupList.GetAt(i));
        std::string name = (LPCSTR)record.m_strEntryName;
        // An empty tree path means that the entry name is itself the path below the folder.
        // Otherwise the entry name is a generated one, and the tree path holds the real one.
        if (record.m_strTreePath.IsEmpty()) {
            plain.push_back(name);
            continue;
        }
        // Fav\{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}.lnk, the path kept as the record's text.
        EXPECT_EQ(4u + 38u + 4u, name.size()) << name;
        EXPECT_EQ(0u, name.find("Fav\\{")) << name;
        EXPECT_EQ(name.size() - 4, name.rfind(".lnk")) << name;
        guid.push_back((LPCSTR)record.m_strTreePath);
    }
    std::sort(plain.begin(), plain.end());
    std::sort(guid.begin(), guid.end());
    EXPECT_EQ((std::vector<std::string>{"Fav\\Links\\News.url", "Fav\\Zelvo.url"}), plain);
    // The kept paths include the "Fav\" prefix. After sorting, the long path comes first because
    // "A" sorts before "L".
    EXPECT_EQ((std::vector<std::string>{std::string("Fav\\") + kLongPath, std::string("Fav\\") + kEuroPath}), guid);
}

TEST_F(FavoritesItemTest, TheRestoreKeepsNamesAndSubFolders)
{
    CFavoritesItem item;
    BackUpAndPrepare(item);
    TempFolder target;
    // Set after the backup is loaded and before the list is built, so that the files go into the
    // temporary folder and not over the user's favourites.
    item.m_strFavoritesFolder = target.Path().c_str();
    ASSERT_EQ(itemOk, item.BuildRestoreList());
    ASSERT_EQ(4, item.m_restoreList.GetSize());
    ASSERT_TRUE(m_host.ExtractRestoreList(item));
    // Looked up by the original path, so the two entries stored under GUID names pass only if the
    // restore gave them their own names and sub-folders back.
    for (const auto& file : m_favorites)
        EXPECT_EQ(file.second, ReadWholeFile(target.PathOf(file.first))) << file.first;
}

TEST_F(FavoritesItemTest, WithoutTheFavoritesValueTheSystemFolderIsTaken)
{
    // Made before the value is deleted, while there is still something for it to hold; the
    // deletion below works on the user's real registry.
    ScopedRegValue value(HKEY_CURRENT_USER, kUserShellFolders, L"Favorites");
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, kUserShellFolders, 0, KEY_SET_VALUE, &hKey));
    ::RegDeleteValueW(hKey, L"Favorites");
    ::RegCloseKey(hKey);
    CFavoritesItem item;
    EXPECT_EQ(1, item.GetFavoritesFolder());
    EXPECT_FALSE(item.m_strFavoritesFolder.IsEmpty());
    // Compared without regard to case, as Windows paths that differ only in case name the same
    // folder.
    EXPECT_STRCASEEQ(Favorites().c_str(), item.m_strFavoritesFolder);
}

TEST_F(FavoritesItemTest, RecordsLeavingTheFolderAreRefused)
{
    CFavoritesItem item;
    BackUpAndPrepare(item);
    TempFolder target;
    item.m_strFavoritesFolder = target.Path().c_str();
    // Each pair is an entry name and a tree path. The first leaves the folder by its entry name;
    // the other two have a harmless entry name and leave by the tree path, so both strings have to
    // be checked. With three of four records refused, one remains to be restored.
    const char* const escapes[][2] = {{"Fav\\..\\..\\escaped.url", ""}, {"Fav\\Zelvo.url", "Fav\\C:\\escaped\\x.url"},
                                      {"Fav\\Zelvo.url", "Fav\\..\\x.url"}};
    for (INT_PTR i = 0; i < 3; ++i) {
        CAddInfo& record = *static_cast<CAddInfo*>(item.m_backupList.GetAt(i));
        record.m_strEntryName = escapes[i][0];
        record.m_strTreePath = escapes[i][1];
    }
    ASSERT_EQ(itemOk, item.BuildRestoreList());
    EXPECT_EQ(1, item.m_restoreList.GetSize());
    // Position 0 means that the report has to begin with this message, not merely contain it.
    EXPECT_EQ(0, m_host.m_report.GetText().Find("Favorites: not restored"));
}

}  // namespace
