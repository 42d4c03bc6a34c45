// The favourites manager on a folder laid out by the test: which files it lists, and their number
// and size.
#include "platform/FavoritesManager.h"

#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Writes one test file and makes the folders above it first, so a test can name a nested path at
// once. A failed ASSERT here leaves only this helper; the calling test goes on.
void MakeFile(const std::string& path, const std::string& bytes, DWORD dwAttributes = 0)
{
    // The search starts at index 3, past the backslash of a drive root: for "C:\t\Links\a.url" it
    // creates "C:\t" and then "C:\t\Links". A folder that exists already makes the call fail,
    // which is ignored.
    for (size_t n = path.find('\\', 3); n != std::string::npos; n = path.find('\\', n + 1))
        ::CreateDirectoryA(path.substr(0, n).c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(path, bytes)) << path;
    if (dwAttributes != 0)
        ::SetFileAttributesA(path.c_str(), dwAttributes);
}

// Cuts the folder off each stored path and sorts the rest, so the comparisons do not depend on the
// order in which the manager found the files.
std::vector<std::string> Listed(CFavoritesManager& manager, const std::string& folder)
{
    std::vector<std::string> names;
    CStringArray* pFavorites = manager.GetFavoritesArray();
    for (INT_PTR i = 0; i < pFavorites->GetSize(); ++i) {
        std::string path = (LPCSTR)pFavorites->GetAt(i);
        EXPECT_EQ(0u, path.find(folder + "\\")) << path;
        names.push_back(path.substr(folder.size() + 1));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FavoritesManager, ListsThePlainFilesBelowTheFolder)
{
    TempFolder folder;
    // 61 characters below the folder.
    const std::string longPath = "A folder with a long name\\And another one below\\Zelvo pag.url";
    ASSERT_EQ(61u, longPath.size());
    MakeFile(folder.PathOf("Zelvo.url"), std::string(100, 'z'));
    // The space after \x80 ends the hex escape; with the E right behind it, \x80E would be read as
    // one value.
    MakeFile(folder.PathOf("Links\\\x80 Euro.url"), std::string(50, 'e'));
    MakeFile(folder.PathOf(longPath), std::string(30, 'l'));
    MakeFile(folder.PathOf("desktop.ini"), "[.ShellClassInfo]\r\n", FILE_ATTRIBUTE_HIDDEN);
    MakeFile(folder.PathOf("Links\\system.url"), "system", FILE_ATTRIBUTE_SYSTEM);
    ::CreateDirectoryA(folder.PathOf("Empty").c_str(), nullptr);

    CFavoritesManager manager;
    EXPECT_EQ(1, manager.LoadFolder(folder.Path().c_str()));
    EXPECT_EQ((std::vector<std::string>{longPath, "Links\\\x80 Euro.url", "Zelvo.url"}), Listed(manager, folder.Path()));
    EXPECT_EQ(3, manager.GetFavoritesCount());
    // 100 + 50 + 30 bytes: the hidden file, the system file and the empty folder add nothing.
    EXPECT_EQ(180u, manager.GetFavoritesSize());

    // A second load starts anew.
    ::DeleteFileA(folder.PathOf("Zelvo.url").c_str());
    EXPECT_EQ(1, manager.LoadFolder(folder.Path().c_str()));
    EXPECT_EQ(2, manager.GetFavoritesCount());
    EXPECT_EQ(80u, manager.GetFavoritesSize());
    // No folder: nothing.
    EXPECT_EQ(0, manager.LoadFolder(""));
    EXPECT_EQ(0, manager.GetFavoritesCount());
    // The user's own folder is named by the system.
    EXPECT_EQ(1, manager.Load());
    EXPECT_FALSE(manager.GetFolder().IsEmpty());
}

TEST(FavoritesManager, TheSizeStopsAtItsLargestValue)
{
    TempFolder folder;
    MakeFile(folder.PathOf("small.url"), "small");
    std::string huge = folder.PathOf("huge.url");
    MakeFile(huge, "");
    HANDLE hFile = ::CreateFileA(huge.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    LARGE_INTEGER size;
    // 5 GiB is 5368709120 bytes, more than the 4294967295 an unsigned 32-bit size can hold. Moving
    // the end of the file sets this length without writing the bytes.
    size.QuadPart = 5ll << 30;
    EXPECT_TRUE(::SetFilePointerEx(hFile, size, nullptr, FILE_BEGIN) && ::SetEndOfFile(hFile));
    ::CloseHandle(hFile);
    CFavoritesManager manager;
    ASSERT_EQ(1, manager.LoadFolder(folder.Path().c_str()));
    EXPECT_EQ(2, manager.GetFavoritesCount());
    // Added up in 32 bits, the two files would wrap round to 1073741829 bytes; the total is
    // expected to stay at the top instead.
    EXPECT_EQ(0xFFFFFFFFu, manager.GetFavoritesSize());
}

}  // namespace
