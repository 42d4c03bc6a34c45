/*
 * Gives the item tests a controlled world: registry content read into maps and compared, scoped
 * objects that undo changes to keys, values and files, an in-memory check list, and a job host
 * backed by plain folders. A scoped object records the earlier state when constructed, so it has
 * to exist before the change it covers. For a round trip, StoreBackup lays an item's files out in
 * the backup folder under their stored names, and the extracting methods later copy them from
 * there. The host installs itself on construction and hands the place back on destruction, so
 * nested hosts must end in reverse order.
 */
#include "items/tests/ItemsTestSupport.h"

#include "engine/BackupManger.h"
#include "engine/PathMacros.h"
#include "engine/AddInfo.h"
#include "foundation/AppPaths.h"
#include "foundation/RunLog.h"
#include "mfc/tests/RegeditSupport.h"
#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ItemsTest
{

namespace {

// Closes the key when it leaves scope. A key that cannot be opened for reading leaves Get() null,
// just like one that does not exist. Copying is barred because two objects would close the same
// handle.
class OpenKey
{
public:
    OpenKey(HKEY hRoot, const std::wstring& strPath)
    {
        if (::RegOpenKeyExW(hRoot, strPath.c_str(), 0, KEY_READ, &m_hKey) != ERROR_SUCCESS)
            m_hKey = nullptr;
    }
    ~OpenKey()
    {
        if (m_hKey != nullptr)
            ::RegCloseKey(m_hKey);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY Get() const { return m_hKey; }

private:
    HKEY m_hKey = nullptr;
};

// Adds this key's values under its relative path, then calls itself for each subkey. A key that
// does not open adds no entry.
void ReadTreeInto(HKEY hRoot, const std::wstring& strPath, const std::wstring& strRelative, RegTree& tree)
{
    OpenKey key(hRoot, strPath);
    if (key.Get() == nullptr)
        return;
    tree[strRelative] = ReadValues(hRoot, strPath);
    std::vector<std::wstring> subKeys;
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        // The call takes the buffer size here and replaces it with the name's length, so it starts
        // afresh on each round. Key names have at most 255 characters, so 512 is ample.
        DWORD nName = 512;
        if (::RegEnumKeyExW(key.Get(), i, name, &nName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subKeys.push_back(std::wstring(name, nName));
    }
    // The root's relative path is empty, so its child becomes "Sub" without a leading backslash,
    // and the next level "Sub\Inner".
    for (const std::wstring& strSub : subKeys)
        ReadTreeInto(hRoot, strPath + L"\\" + strSub, strRelative.empty() ? strSub : strRelative + L"\\" + strSub, tree);
}

// Shows at most the first 48 bytes, two digits each: 100 bytes give 96 digits and then "... (100
// bytes)".
std::string Hex(const std::string& bytes)
{
    std::string text;
    char sz[4];
    for (size_t i = 0; i < bytes.size() && i < 48; ++i) {
        // Without the cast a byte such as 0x80 could be sign-extended to ffffff80, which the
        // four-character buffer would cut to "fff".
        snprintf(sz, sizeof(sz), "%02x", (unsigned char)bytes[i]);
        text += sz;
    }
    if (bytes.size() > 48)
        text += "... (" + std::to_string(bytes.size()) + " bytes)";
    return text;
}

}  // namespace

// Enumerates each value twice, first for its type and data size, then for the data. Bytes are kept
// raw, with any terminating zero that was stored.
RegValues ReadValues(HKEY hRoot, const std::wstring& strPath)
{
    RegValues values;
    OpenKey key(hRoot, strPath);
    if (key.Get() == nullptr)
        return values;
    for (DWORD i = 0;; ++i) {
        // A value name can have 16383 characters, plus the terminator.
        std::vector<wchar_t> name(16384);
        DWORD nName = (DWORD)name.size();
        DWORD dwType = 0;
        DWORD nData = 0;
        if (::RegEnumValueW(key.Get(), i, name.data(), &nName, nullptr, &dwType, nullptr, &nData) != ERROR_SUCCESS)
            break;
        std::string data(nData, '\0');
        // The first call replaced the size with the name's length, which leaves no room for the
        // terminator, so the full size is set again.
        nName = (DWORD)name.size();
        ::RegEnumValueW(key.Get(), i, name.data(), &nName, nullptr, nullptr, reinterpret_cast<BYTE*>(&data[0]), &nData);
        // The key's default value has an empty name and so is filed under L"".
        RegValue& value = values[std::wstring(name.data(), nName)];
        value.dwType = dwType;
        value.bytes = data.substr(0, nData);
    }
    return values;
}

// A key without values or subkeys still gives one entry, under L"", which tells it from a missing
// key with its empty map.
RegTree ReadTree(HKEY hRoot, const std::wstring& strPath)
{
    RegTree tree;
    ReadTreeInto(hRoot, strPath, L"", tree);
    return tree;
}

bool KeyExists(HKEY hRoot, const std::wstring& strPath)
{
    OpenKey key(hRoot, strPath);
    return key.Get() != nullptr;
}

// Creates the key and missing parents as needed. A failed assertion leaves only this function: the
// test is marked failed, but the caller runs on.
void SetValue(HKEY hRoot, const std::wstring& strPath, const std::wstring& strName, DWORD dwType, const std::string& bytes)
{
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(hRoot, strPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
    LONG lResult = ::RegSetValueExW(hKey, strName.c_str(), 0, dwType, reinterpret_cast<const BYTE*>(bytes.data()),
                                    (DWORD)bytes.size());
    ::RegCloseKey(hKey);
    // Checked after the key is closed, so a failure does not leak the handle.
    ASSERT_EQ(ERROR_SUCCESS, lResult);
}

// Counts in bytes, two per UTF-16 unit: "ab" gives 4, or 6 with the terminator.
std::string WideBytes(const std::wstring& strText, bool bTerminated)
{
    std::string bytes(reinterpret_cast<const char*>(strText.data()), strText.size() * sizeof(wchar_t));
    if (bTerminated)
        bytes.append(2, '\0');
    return bytes;
}

// Works in two passes: over the expected keys for missing keys and for missing, changed or extra
// values, then over the actual keys for those not expected.
std::string TreeDifferences(const RegTree& expected, const RegTree& actual)
{
    std::ostringstream out;
    for (const auto& key : expected) {
        auto found = actual.find(key.first);
        if (found == actual.end()) {
            out << "missing key [" << Narrow(key.first) << "]\n";
            // A missing key gets one line; its values are not listed as well.
            continue;
        }
        for (const auto& value : key.second) {
            auto other = found->second.find(value.first);
            if (other == found->second.end())
                out << "[" << Narrow(key.first) << "] missing value \"" << Narrow(value.first) << "\"\n";
            else if (other->second != value.second)
                out << "[" << Narrow(key.first) << "] \"" << Narrow(value.first) << "\": type " << value.second.dwType
                    << " " << Hex(value.second.bytes) << " became type " << other->second.dwType << " "
                    << Hex(other->second.bytes) << "\n";
        }
        for (const auto& value : found->second) {
            if (key.second.find(value.first) == key.second.end())
                out << "[" << Narrow(key.first) << "] extra value \"" << Narrow(value.first) << "\"\n";
        }
    }
    for (const auto& key : actual) {
        if (expected.find(key.first) == expected.end())
            out << "extra key [" << Narrow(key.first) << "]\n";
    }
    return out.str();
}

// Converts from the system's ANSI code page, first asking for the length and then filling the
// string.
std::wstring Widen(const std::string& strAnsi)
{
    // The conversion call fails for a length of zero, so empty text is answered here.
    if (strAnsi.empty())
        return std::wstring();
    int n = ::MultiByteToWideChar(CP_ACP, 0, strAnsi.data(), (int)strAnsi.size(), nullptr, 0);
    std::wstring strWide((size_t)n, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, strAnsi.data(), (int)strAnsi.size(), &strWide[0], n);
    return strWide;
}

// Characters the ANSI code page lacks are replaced, so two different names can look alike in a
// message.
std::string Narrow(const std::wstring& strWide)
{
    if (strWide.empty())
        return std::string();
    int n = ::WideCharToMultiByte(CP_ACP, 0, strWide.data(), (int)strWide.size(), nullptr, 0, nullptr, nullptr);
    std::string strAnsi((size_t)n, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, strWide.data(), (int)strWide.size(), &strAnsi[0], n, nullptr, nullptr);
    return strAnsi;
}

bool ImportWithRegedit(const std::string& path)
{
    // The quotes keep a path with spaces together as one argument.
    return RunRegedit("/s \"" + path + "\"");
}

ScopedRegValue::ScopedRegValue(HKEY hRoot, const std::wstring& strPath, const std::wstring& strName)
    : m_hRoot(hRoot), m_strPath(strPath), m_strName(strName)
{
    RegValues values = ReadValues(hRoot, strPath);
    auto found = values.find(strName);
    // Remembered separately, since a value that existed with no data must be written back, not
    // deleted.
    m_bExisted = found != values.end();
    if (m_bExisted)
        m_old = found->second;
}

ScopedRegValue::~ScopedRegValue()
{
    if (m_bExisted)
        SetValue(m_hRoot, m_strPath, m_strName, m_old.dwType, m_old.bytes);
    else
        ::RegDeleteKeyValueW(m_hRoot, m_strPath.c_str(), m_strName.c_str());
}

// Can be called repeatedly: the value to put back was fixed at construction.
void ScopedRegValue::Set(DWORD dwType, const std::string& bytes)
{
    SetValue(m_hRoot, m_strPath, m_strName, dwType, bytes);
}

// Creates nothing itself; it finds the topmost missing key. For "Software\A\B" with only
// "Software" present, it checks "Software", then "Software\A", and keeps the latter.
ScopedKey::ScopedKey(HKEY hRoot, const std::wstring& strPath) : m_hRoot(hRoot)
{
    for (size_t nPos = 0; nPos != std::wstring::npos;) {
        // On the last round no backslash is found, so substr takes the whole path and the loop
        // ends after checking it.
        nPos = strPath.find(L'\\', nPos + 1);
        std::wstring strPart = strPath.substr(0, nPos);
        if (!KeyExists(hRoot, strPart)) {
            m_strCreated = strPart;
            break;
        }
    }
}

ScopedKey::~ScopedKey()
{
    // Keys that all existed beforehand are left alone, along with anything a test wrote into them.
    if (!m_strCreated.empty())
        ::RegDeleteTreeW(m_hRoot, m_strCreated.c_str());
}

// Walks up from the file to the nearest existing folder, then makes the missing ones on the way
// back down.
ScopedFile::ScopedFile(const std::string& path, const std::string& bytes, DWORD dwAttributes) : m_path(path)
{
    std::vector<std::string> missing;
    // Position 2 is the backslash after the drive, as in "C:\", so the walk stops before the root.
    for (size_t nPos = path.find_last_of('\\'); nPos != std::string::npos && nPos > 2; nPos = path.find_last_of('\\', nPos - 1)) {
        std::string folder = path.substr(0, nPos);
        if (::GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
            break;
        missing.push_back(folder);
    }
    // The list runs from the deepest folder up, and a folder needs its parent first, hence the
    // reverse order.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // Only folders this object really made are noted. Inserting at the front keeps the deepest
        // first, as the destructor needs.
        if (::CreateDirectoryA(it->c_str(), nullptr))
            m_madeFolders.insert(m_madeFolders.begin(), *it);
    }
    EXPECT_TRUE(WriteWholeFile(path, bytes)) << path;
    // Set after the writing, because a read-only file could not be written.
    if (dwAttributes != 0)
        ::SetFileAttributesA(path.c_str(), dwAttributes);
}

ScopedFile::~ScopedFile()
{
    ::SetFileAttributesA(m_path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(m_path.c_str());
    // Only empty folders can be removed, so one that still holds something else stays.
    for (const std::string& folder : m_madeFolders)
        ::RemoveDirectoryA(folder.c_str());
}

BOOL RecordedRows::DeleteAllItems()
{
    m_rows.clear();
    return TRUE;
}

// State images count from 1 and check states from 0, so state image 3 is kept as 2. The row's data
// starts as 0.
int RecordedRows::InsertItem(LPCSTR pszText, int nImage, int nStateImage)
{
    m_rows.push_back({pszText, nImage, nStateImage - 1, 0, {}});
    return (int)m_rows.size() - 1;
}

BOOL RecordedRows::SetItemData(int nRow, DWORD_PTR dwValue)
{
    if (nRow < 0 || nRow >= (int)m_rows.size())
        return FALSE;
    m_rows[nRow].dwData = dwValue;
    return TRUE;
}

// A row out of range gives 0, the same as a row whose data was never set.
DWORD_PTR RecordedRows::GetItemData(int nRow)
{
    return nRow >= 0 && nRow < (int)m_rows.size() ? m_rows[nRow].dwData : 0;
}

std::vector<std::string> RecordedRows::Texts() const
{
    std::vector<std::string> texts;
    for (const Row& row : m_rows)
        texts.push_back(row.strText + " " + std::to_string(row.nCheck));
    return texts;
}

int RecordedRows::GetCheckState(int nRow)
{
    return nRow >= 0 && nRow < (int)m_rows.size() ? m_rows[nRow].nCheck : -1;
}

// Column 0 is the caption, set by InsertItem, so only columns from 1 are accepted.
BOOL RecordedRows::SetItemText(int nRow, int nColumn, LPCSTR pszText)
{
    if (nRow < 0 || nRow >= (int)m_rows.size() || nColumn < 1)
        return FALSE;
    m_rows[nRow].columns[nColumn] = pszText;
    return TRUE;
}

// Stores the state as given, without the shift of InsertItem or the transitions of SetCheck.
BOOL RecordedRows::SetCheckState(int nRow, int nState)
{
    if (nRow < 0 || nRow >= (int)m_rows.size())
        return FALSE;
    m_rows[nRow].nCheck = nState;
    return TRUE;
}

int RecordedRows::SetAllChecks(int nMode)
{
    for (int nRow = 0; nRow < (int)m_rows.size(); ++nRow)
        SetCheck(nRow, nMode);
    return (int)m_rows.size();
}

CString RecordedRows::GetItemText(int nRow)
{
    return nRow >= 0 && nRow < (int)m_rows.size() ? CString(m_rows[nRow].strText.c_str()) : CString();
}

// Mode 0 checks, 1 unchecks and any other value toggles. A row in state 3 becomes 4, stays 3 or
// becomes 4 in turn; a row in state 0 or 5 stays as it is.
BOOL RecordedRows::SetCheck(int nRow, int nMode)
{
    // Rows 1 and 3 unchecked, 2 and 4 checked; the others never change.
    static const int kChecked[] = {0, 2, 2, 4, 4, 5};
    static const int kUnchecked[] = {0, 1, 1, 3, 3, 5};
    static const int kToggled[] = {0, 2, 1, 4, 3, 5};
    if (nRow < 0 || nRow >= (int)m_rows.size())
        return FALSE;
    Row& row = m_rows[nRow];
    // The state indexes the tables, so one outside 0 to 5 is left unchanged, though the result is
    // still TRUE.
    if (row.nCheck >= 0 && row.nCheck <= 5)
        row.nCheck = nMode == 0 ? kChecked[row.nCheck] : nMode == 1 ? kUnchecked[row.nCheck] : kToggled[row.nCheck];
    return TRUE;
}

// The path is computed in the initializer, which relies on m_folder being declared before
// m_strTempDir.
TestHost::TestHost() : m_strTempDir(m_folder.PathOf("temp").c_str())
{
    m_folder.MakeFolder("temp");
    m_folder.MakeFolder("backup");
    m_backupFolder = m_folder.PathOf("backup");
    // The manager, made on first use, installs itself as the host: it must exist before this
    // stand-in takes its place, so that the stand-in gives the place back to it.
    GetBackupManager();
    m_pPreviousHost = SetItemJobHost(this);
}

TestHost::~TestHost()
{
    SetItemJobHost(m_pPreviousHost);
}

void TestHost::PostLogLine(LPCSTR pszText, int nTag)
{
    m_logLines.push_back(std::to_string(nTag) + ":" + pszText);
}

// Sets the roots on the shared macros object, where they remain after the call.
BOOL TestHost::ExpandProgramPath(LPCSTR pszAppPath, LPCSTR pszAppExePath, CString& strPath)
{
    GetPathMacros().SetRoots(pszAppPath, pszAppExePath);
    return GetPathMacros().ReplaceMacros(strPath, TRUE, FALSE);
}

// Copies by leaf name only: "IESettings\iesettings.reg" arrives as "iesettings.reg", and an equal
// name already there is overwritten. The first failed copy ends the loop with 10; earlier copies
// remain.
int TestHost::ExtractItemForRestore(const CStringArray& storedNames, LPCSTR pszTargetFolder)
{
    // A null or empty target folder means the job's temporary folder.
    std::string folder = pszTargetFolder != nullptr && *pszTargetFolder != '\0' ? pszTargetFolder : (LPCSTR)m_strTempDir;
    for (INT_PTR i = 0; i < storedNames.GetSize(); ++i) {
        std::string name = (LPCSTR)storedNames.GetAt(i);
        std::string leaf = name.substr(name.find_last_of('\\') + 1);
        if (!::CopyFileA((m_backupFolder + "\\" + name).c_str(), (folder + "\\" + leaf).c_str(), FALSE))
            return 10;
    }
    return 0;
}

// Copies nothing: it gives the path when a file of that leaf name is already in the temporary
// folder, otherwise an empty string.
CString TestHost::ExtractBackupFileToTemp(LPCSTR pszStoredName, LPCSTR, BOOL)
{
    std::string name = pszStoredName;
    std::string path = std::string((LPCSTR)m_strTempDir) + "\\" + name.substr(name.find_last_of('\\') + 1);
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES ? CString(path.c_str()) : CString();
}

// Needs the item's Backup to have run with this host installed, since the data file is looked up
// in this host's manager list. Also makes the folder the source for later extraction.
bool TestHost::StoreBackup(CBackupItem& item, const std::string& backupFolder)
{
    m_backupFolder = backupFolder;
    ::CreateDirectoryA(backupFolder.c_str(), nullptr);
    auto store = [&](const CAddInfo* pRecord) {
        // A record without a stored name goes under the leaf of its path.
        std::string name = pRecord->m_strEntryName.IsEmpty() ? std::string((LPCSTR)pRecord->m_strPath).substr(
                                                                   std::string((LPCSTR)pRecord->m_strPath).find_last_of('\\') + 1)
                                                             : std::string((LPCSTR)pRecord->m_strEntryName);
        std::string target = backupFolder + "\\" + name;
        // Makes each folder within the stored name: for "IEHistory\0_index.dat" that is IEHistory
        // below the backup folder.
        for (size_t pos = backupFolder.size() + 1; (pos = target.find('\\', pos)) != std::string::npos; ++pos)
            ::CreateDirectoryA(target.substr(0, pos).c_str(), nullptr);
        return ::CopyFileA(pRecord->m_strPath, target.c_str(), FALSE) != FALSE;
    };
    for (INT_PTR i = 0; i < m_manager.m_backupList.GetSize(); ++i) {
        const CAddInfo* pRecord = static_cast<const CAddInfo*>(m_manager.m_backupList.GetAt(i));
        std::string path = (LPCSTR)pRecord->m_strPath;
        // The manager's list can hold other files, so only records whose leaf matches the item's
        // data file, ignoring case, are stored.
        if (_stricmp(path.substr(path.find_last_of('\\') + 1).c_str(), item.m_strDataFile) == 0 && !store(pRecord))
            return false;
    }
    for (INT_PTR i = 0; i < item.m_backupList.GetSize(); ++i) {
        if (!store(static_cast<const CAddInfo*>(item.m_backupList.GetAt(i))))
            return false;
    }
    return true;
}

// Works on the list left by BuildRestoreList. Existing targets are overwritten, and the first
// failed copy ends it with the earlier ones in place.
bool TestHost::ExtractRestoreList(CBackupItem& item)
{
    for (INT_PTR i = 0; i < item.m_restoreList.GetSize(); ++i) {
        const CAddInfo* pRecord = static_cast<const CAddInfo*>(item.m_restoreList.GetAt(i));
        std::string source = m_backupFolder + "\\" + (LPCSTR)pRecord->m_strEntryName;
        // As the restore makes the folder each file goes to.
        std::string target = (LPCSTR)pRecord->m_strTargetPath;
        CreateFolderPath(target.substr(0, target.find_last_of('\\')).c_str());
        if (!::CopyFileA(source.c_str(), pRecord->m_strTargetPath, FALSE))
            return false;
    }
    return true;
}

}  // namespace ItemsTest
