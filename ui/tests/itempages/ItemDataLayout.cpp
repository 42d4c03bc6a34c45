/*
 * Copies fixture files into the user's real special folders and points two registry places at the
 * copies, so that pages and items find known data where they normally look. Each copied file is
 * held by a scoped object in one list, and the registry changes by two more, so destroying the
 * layout undoes them. The constructor does the whole work and leaves its outcome in the ready
 * flag, which a test must check before relying on the data. The free functions resolve folders and
 * sum files independently of the code under test.
 */
#include "ui/tests/itempages/ItemDataLayout.h"

#include "foundation/AppPaths.h"
#include "items/tests/restore/MailLayout.h"
#include "mfc/testkit/TestFiles.h"

#include <shlobj.h>

using namespace ItemsTest;

namespace ItemPagesTest
{

namespace {

const wchar_t kDesktopSettings[] = L"Control Panel\\Desktop";
const wchar_t kWabFileKey[] = L"Software\\Microsoft\\WAB\\WAB4\\Wab File Name";

}  // namespace

std::string ItemFixture(const std::string& relative)
{
    return TestFixturePath("items\\" + relative);
}

std::string SpecialFolder(int nCsidl)
{
    return (LPCSTR)GetSpecialFolder(nCsidl);
}

std::string WindowsFolder(const std::string& subFolder)
{
    char szWindows[MAX_PATH] = "";
    ::GetWindowsDirectoryA(szWindows, MAX_PATH);
    return std::string(szWindows) + "\\" + subFolder;
}

// The filter gets the path relative to the folder, not the bare file name; without a filter every
// file is taken. A file whose attributes cannot be read is left out of both totals.
FolderTotals SumFolder(const std::string& folder, bool (*pfnTake)(const std::string& name))
{
    FolderTotals totals;
    for (const std::string& name : ::FilesBelow(folder)) {
        if (pfnTake != nullptr && !pfnTake(name))
            continue;
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        if (!::GetFileAttributesExA((folder + "\\" + name).c_str(), GetFileExInfoStandard, &data))
            continue;
        // The high half is widened before the shift, as shifting a 32-bit value by 32 is
        // undefined. A high half of 1 and a low half of 1073741824 give 5368709120 bytes, 5 GiB.
        totals.uSize += ((unsigned long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
        totals.nFiles++;
    }
    return totals;
}

ItemDataLayout::ItemDataLayout()
{
    m_strWallpaper = SpecialFolder(CSIDL_PERSONAL) + "\\zelvo-wallpaper\\zelvo-wall.bmp";
    m_strAddressBook = SpecialFolder(CSIDL_APPDATA) + "\\zelvo-wab\\zelvo.wab";
    // The chain stops at the first fixture folder that yields no files; what was laid until then
    // is still in the list and is removed by the destructor. For the wallpaper and the address
    // book the target is the path up to its last backslash.
    m_bReady = Lay("desktop", SpecialFolder(CSIDL_DESKTOPDIRECTORY)) && Lay("favorites", SpecialFolder(CSIDL_FAVORITES)) &&
               Lay("cookies", SpecialFolder(CSIDL_COOKIES)) && Lay("fonts", SpecialFolder(CSIDL_FONTS)) &&
               Lay("cursors", WindowsFolder("Cursors")) && Lay("media", WindowsFolder("Media")) &&
               Lay("wallpaper", m_strWallpaper.substr(0, m_strWallpaper.rfind('\\'))) &&
               Lay("wab", m_strAddressBook.substr(0, m_strAddressBook.rfind('\\')));
    m_wallpaperValue = std::make_unique<ScopedRegValue>(HKEY_CURRENT_USER, kDesktopSettings, L"Wallpaper");
    m_wallpaperValue->Set(REG_SZ, WideBytes(Widen(m_strWallpaper)));
    // The guard is made before the key is created or written, so it meets the key as the user had
    // it.
    m_wabKey = std::make_unique<ScopedKey>(HKEY_CURRENT_USER, kWabFileKey);
    HKEY hKey = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kWabFileKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr) == ERROR_SUCCESS) {
        std::string bytes = WideBytes(Widen(m_strAddressBook));
        // The path goes into the key's unnamed default value, and its length is given in bytes,
        // not characters. Nothing is written when the files could not be laid.
        m_bReady = m_bReady && ::RegSetValueExW(hKey, nullptr, 0, REG_SZ, (const BYTE*)bytes.data(), (DWORD)bytes.size()) ==
                                   ERROR_SUCCESS;
        ::RegCloseKey(hKey);
    } else {
        m_bReady = false;
    }
}

ItemDataLayout::~ItemDataLayout()
{
    // Last laid first: a folder's files go before the folders made for the first of them.
    while (!m_files.empty())
        m_files.pop_back();
    m_wabKey.reset();
    m_wallpaperValue.reset();
}

// Names come back relative to the fixture folder, so the same subfolders arise below the target.
// An empty or missing fixture folder gives false, which keeps a test from passing on no data.
bool ItemDataLayout::Lay(const std::string& fixture, const std::string& target)
{
    std::string from = ItemFixture(fixture);
    std::vector<std::string> names = ::FilesBelow(from);
    for (const std::string& name : names)
        m_files.push_back(std::make_unique<ScopedFile>(target + "\\" + name, ReadWholeFile(from + "\\" + name)));
    return !names.empty();
}

// The empty file is registered first, so it is removed at the end even when the resizing fails.
bool ItemDataLayout::AddSparseFile(const std::string& path, unsigned long long uSize)
{
    m_files.push_back(std::make_unique<ScopedFile>(path, ""));
    HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    size.QuadPart = (LONGLONG)uSize;
    // Moving the pointer past the end does not change the file; setting the end there does,
    // without any data being written.
    bool bDone = ::SetFilePointerEx(hFile, size, nullptr, FILE_BEGIN) && ::SetEndOfFile(hFile);
    ::CloseHandle(hFile);
    return bDone;
}

}  // namespace ItemPagesTest
