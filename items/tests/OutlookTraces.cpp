/*
 * Lays out registry keys and files under the current user that look like an Outlook installation,
 * and reads back which path a store entry names. The constructor writes the version keys,
 * Outlook's own keys and, on request, the files of both folders; tests then add profiles' stores
 * and further files. Both ways of adding a store end in AddStoreAt, and both ways of reading one
 * in StorePathAt, so writer and reader share one key layout and one pair of value names. The
 * static readers need no object and see whatever the registry holds at the call, including changes
 * a restore made.
 */
#include "items/tests/OutlookTraces.h"

#include "foundation/AppPaths.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <stdlib.h>

namespace ItemsTest
{

namespace {

// Sits between the profile name and the entry name in a store's key; the leading backslash lets it
// follow the profile name directly.
const wchar_t kAccounts[] = L"\\9375CFF0413111d3B88A00104B2A6676";

}  // namespace

OutlookTraces::OutlookTraces(const std::vector<std::string>& versions, bool bFolders)
{
    for (const std::string& version : versions) {
        std::wstring key = L"Software\\Microsoft\\Office\\" + Widen(version);
        m_keys.emplace_back(new ScopedKey(HKEY_CURRENT_USER, key));
        SetValue(HKEY_CURRENT_USER, key, L"Mark", REG_SZ, WideBytes(L"traces"));
    }
    // Outlook's own keys lie below its version's key up to 11.0, and below Office itself after it.
    std::wstring outlook = L"Software\\Microsoft\\Office\\Outlook";
    int nNewest = 0;
    for (const std::string& version : versions) {
        // A name without a leading number, such as "Common", gives 0 and is passed over. From
        // "8.0", "9.0", "11.0" and "Common" the choice ends at 11, so the keys go below
        // Office\11.0\Outlook.
        int nVersion = atoi(version.c_str());
        if (nVersion >= 8 && nVersion <= 11 && nVersion > nNewest) {
            nNewest = nVersion;
            outlook = L"Software\\Microsoft\\Office\\" + Widen(version) + L"\\Outlook";
        }
    }
    for (const std::wstring& key : {outlook + L"\\Options\\Mail", outlook + L"\\Categories",
                                    std::wstring(L"Software\\Microsoft\\Office\\Outlook\\OMI Account Manager\\Accounts\\00000001")}) {
        const wchar_t* pszKey = key.c_str();
        m_keys.emplace_back(new ScopedKey(HKEY_CURRENT_USER, pszKey));
        SetValue(HKEY_CURRENT_USER, pszKey, L"Mark", REG_SZ, WideBytes(L"traces"));
    }
    if (!bFolders)
        return;
    // Both folders get the same names, so the contents start with "local " or "roaming " to show
    // which folder a file came from.
    for (const std::string& folder : {RoamingFolder(), LocalFolder()}) {
        for (const char* pszName : {"outlook.pst", "x.xbak", "mail.001", "a.0x", "a.x0"})
            AddFile(folder + "\\" + pszName, std::string(folder == LocalFolder() ? "local " : "roaming ") + pszName);
    }
}

OutlookTraces::~OutlookTraces()
{
    for (const std::string& path : m_sparse)
        ::DeleteFileA(path.c_str());
    // Popping from the back releases the newest first, so a key made below an earlier one goes
    // before its parent.
    while (!m_files.empty())
        m_files.pop_back();
    while (!m_keys.empty())
        m_keys.pop_back();
}

void OutlookTraces::AddStore(const std::string& profile, const std::string& entry, const std::string& path, bool bWide)
{
    AddStoreAt(ProfilesKey() + L"\\" + Widen(profile) + kAccounts + L"\\" + Widen(entry), path, bWide);
}

void OutlookTraces::AddSectionStore(const std::string& profile, const std::string& section, const std::string& path,
                                    bool bWide)
{
    AddStoreAt(ProfilesKey() + L"\\" + Widen(profile) + L"\\" + Widen(section), path, bWide);
}

void OutlookTraces::AddStoreAt(const std::wstring& key, const std::string& path, bool bWide)
{
    m_keys.emplace_back(new ScopedKey(HKEY_CURRENT_USER, key));
    if (bWide) {
        // Both forms hold the same UTF-16 bytes; only the value's name and type differ.
        SetValue(HKEY_CURRENT_USER, key, L"001f6700", REG_BINARY, WideBytes(Widen(path)));
    } else {
        SetValue(HKEY_CURRENT_USER, key, L"001e6700", REG_SZ, WideBytes(Widen(path)));
    }
    SetValue(HKEY_CURRENT_USER, key, L"01020fff", REG_BINARY, std::string("\x01\x02\x03\x04", 4));
}

void OutlookTraces::AddFile(const std::string& path, const std::string& bytes)
{
    m_files.emplace_back(new ScopedFile(path, bytes));
}

void OutlookTraces::AddSparseFile(const std::string& path, unsigned long long uSize)
{
    // The file must exist for OPEN_EXISTING below, and m_files then owns it.
    AddFile(path, "");
    HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    LARGE_INTEGER size;
    size.QuadPart = (LONGLONG)uSize;
    // Moving the end sets the size without writing any data. A failure here doesn't return, so the
    // handle is still closed.
    EXPECT_TRUE(::SetFilePointerEx(hFile, size, nullptr, FILE_BEGIN) && ::SetEndOfFile(hFile));
    ::CloseHandle(hFile);
}

std::string OutlookTraces::StorePath(const std::string& profile, const std::string& entry)
{
    return StorePathAt(ProfilesKey() + L"\\" + Widen(profile) + kAccounts + L"\\" + Widen(entry));
}

std::string OutlookTraces::SectionStorePath(const std::string& profile, const std::string& section)
{
    return StorePathAt(ProfilesKey() + L"\\" + Widen(profile) + L"\\" + Widen(section));
}

std::string OutlookTraces::StorePathAt(const std::wstring& key)
{
    RegValues values = ReadValues(HKEY_CURRENT_USER, key);
    // The binary form wins when a key holds both.
    for (const wchar_t* pszName : {L"001f6700", L"001e6700"}) {
        auto it = values.find(pszName);
        if (it == values.end())
            continue;
        // Bytes to characters, cut at the first null: "C:\a" with its null is 10 bytes, 5
        // characters, cut to 4. Without a null the whole text is kept.
        std::wstring text((const wchar_t*)it->second.bytes.data(), it->second.bytes.size() / 2);
        return Narrow(text.substr(0, text.find(L'\0')));
    }
    return std::string();
}

std::string OutlookTraces::RoamingFolder()
{
    return std::string(GetSpecialFolder(CSIDL_APPDATA)) + "\\Microsoft\\Outlook";
}

std::string OutlookTraces::LocalFolder()
{
    return std::string(GetSpecialFolder(CSIDL_LOCAL_APPDATA)) + "\\Microsoft\\Outlook";
}

std::string OutlookTraces::OutsideFolder()
{
    return "C:\\zelvo-mail";
}

std::wstring OutlookTraces::ProfilesKey()
{
    return L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles";
}

}  // namespace ItemsTest
