// The personal data of the item pages' tests laid into this user's folders of the test prefix from
// the files of make-item-fixtures.py (fixtures\items\): the desktop, the favourites, the cookies,
// the fonts, the Windows folder's "Cursors" and "Media", the wallpaper (named by the desktop
// settings) and the address book (named by its key); and files past 4 GiB, sparse, where a test
// asks. Everything laid is taken away again at the end, values and keys put back.
#pragma once

#include "items/tests/ItemsTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace ItemPagesTest
{

// A file or folder of fixtures\items\.
std::string ItemFixture(const std::string& relative);
// This user's special folder; the Windows folder's subfolder.
std::string SpecialFolder(int nCsidl);
std::string WindowsFolder(const std::string& subFolder);

// The bytes and files below a folder as a test sums them (all files, any depth).
struct FolderTotals
{
    unsigned long long uSize = 0;
    unsigned long nFiles = 0;
};
FolderTotals SumFolder(const std::string& folder, bool (*pfnTake)(const std::string& name) = nullptr);

class ItemDataLayout
{
public:
    ItemDataLayout();
    ~ItemDataLayout();
    ItemDataLayout(const ItemDataLayout&) = delete;
    ItemDataLayout& operator=(const ItemDataLayout&) = delete;

    bool IsReady() const { return m_bReady; }
    // Where the pieces went.
    std::string Wallpaper() const { return m_strWallpaper; }
    std::string AddressBook() const { return m_strAddressBook; }
    // A sparse file of the size at the path (made with its folders), removed at the end.
    bool AddSparseFile(const std::string& path, unsigned long long uSize);

private:
    // Every file of the fixture folder below the target folder.
    bool Lay(const std::string& fixture, const std::string& target);

    std::vector<std::unique_ptr<ItemsTest::ScopedFile>> m_files;
    std::unique_ptr<ItemsTest::ScopedRegValue> m_wallpaperValue;
    std::unique_ptr<ItemsTest::ScopedKey> m_wabKey;
    std::string m_strWallpaper;
    std::string m_strAddressBook;
    bool m_bReady = false;
};

}  // namespace ItemPagesTest
