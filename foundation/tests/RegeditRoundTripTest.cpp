// A key exported by the system's registry editor, renamed in the exported file and imported again.
#include "foundation/TextFileBuffer.h"

#include "mfc/tests/RegeditSupport.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Two values are equal only if type and raw bytes both match, so a text that came back under
// another registry type would show.
struct RegValue
{
    DWORD dwType;
    std::vector<BYTE> data;
    bool operator==(const RegValue& other) const { return dwType == other.dwType && data == other.data; }
};
typedef std::map<std::string, RegValue> RegValues;

// Owns one registry handle and closes it at the end of its scope. Copying is deleted because two
// owners would close the same handle twice.
class RegKey
{
public:
    // The result of the call is not passed on; a caller learns from IsOpen whether there is a key.
    RegKey(HKEY hParent, const std::string& path, bool bCreate)
    {
        if (bCreate)
            ::RegCreateKeyExA(hParent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_hKey, nullptr);
        else
            ::RegOpenKeyExA(hParent, path.c_str(), 0, KEY_READ, &m_hKey);
    }
    ~RegKey()
    {
        if (m_hKey != nullptr)
            ::RegCloseKey(m_hKey);
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    bool IsOpen() const { return m_hKey != nullptr; }
    // The data is stored byte for byte, so a caller adds the closing zero of a text itself. A
    // failed ASSERT_EQ leaves only this method, and the calling test runs on.
    void Set(const std::string& name, DWORD dwType, const std::string& data)
    {
        ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExA(m_hKey, name.c_str(), 0, dwType,
                                                  reinterpret_cast<const BYTE*>(data.data()), (DWORD)data.size()));
    }
    // Reads the values by index until the enumeration reports something other than success, which
    // is also how it ends after the last value.
    RegValues ReadAll() const
    {
        RegValues values;
        for (DWORD i = 0;; ++i) {
            char name[256];
            DWORD nName = sizeof(name), dwType = 0, nData = 0;
            // This first call passes no data buffer and so yields only the name, the type and the
            // size in bytes.
            if (::RegEnumValueA(m_hKey, i, name, &nName, nullptr, &dwType, nullptr, &nData) != ERROR_SUCCESS)
                break;
            RegValue& value = values[name];
            value.dwType = dwType;
            value.data.resize(nData);
            // The first call has replaced nName with the length of the name, so the full buffer
            // size must be set again before the second call.
            nName = sizeof(name);
            ::RegEnumValueA(m_hKey, i, name, &nName, nullptr, nullptr, value.data.data(), &nData);
        }
        return values;
    }

private:
    HKEY m_hKey = nullptr;
};

// A key of its own under HKEY_CURRENT_USER\Software, deleted with everything below it at the end.
class ScratchKey
{
public:
    // Process id and tick count keep the keys of different runs apart. Only the path is made here;
    // the key itself appears when a RegKey is created below it.
    ScratchKey()
    {
        char name[64];
        snprintf(name, sizeof(name), "Software\\ZelvoTest-%lu-%lu", (unsigned long)::GetCurrentProcessId(),
                 (unsigned long)::GetTickCount());
        m_path = name;
    }
    ~ScratchKey() { ::RegDeleteTreeA(HKEY_CURRENT_USER, m_path.c_str()); }
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    const std::string& Path() const { return m_path; }
    // Regedit wants the root key spelled out in the path, while the API calls take it as a handle.
    std::string RegeditPath(const std::string& sub) const { return "HKEY_CURRENT_USER\\" + m_path + "\\" + sub; }

private:
    std::string m_path;
};

void FillSource(RegKey& key)
{
    // Enough text that the export passes 70,000 characters.
    for (int i = 0; i < 180; ++i) {
        // 180 values of 400 letters make 72,000 characters. The start letter moves on with i, so
        // neighbouring values differ.
        std::string text;
        for (int j = 0; j < 400; ++j)
            text += (char)('a' + (i + j) % 26);
        // Each third value also carries quotes and backslashes, which regedit escapes in its file,
        // and a character outside ASCII.
        text += i % 3 == 0 ? "\"quoted\" \\back\\slash\\ caf\xE9" : "";
        key.Set("Text" + std::to_string(i), REG_SZ, text + '\0');
    }
    key.Set("", REG_SZ, std::string("default value") + '\0');
    // The bytes are in little-endian order and stand for 0x12345678.
    key.Set("Number", REG_DWORD, std::string("\x78\x56\x34\x12", 4));
    std::string binary;
    for (int i = 0; i < 300; ++i)
        binary += (char)i;
    key.Set("Binary", REG_BINARY, binary);
    // The length is given because the text has zeros inside: 3 + 1 + 3 + 1 for the two strings and
    // 1 for the zero that ends the list.
    key.Set("Lines", REG_MULTI_SZ, std::string("one\0two\0\0", 9));
    key.Set("Expand", REG_EXPAND_SZ, std::string("%TEMP%\\x") + '\0');
}

}  // namespace

TEST(CTextFileBuffer, RegistryExportRenamedAndImported)
{
    ScratchKey scratch;
    {
        // Both handles of this block are closed before regedit exports the key.
        RegKey source(HKEY_CURRENT_USER, scratch.Path() + "\\Source", true);
        ASSERT_TRUE(source.IsOpen());
        FillSource(source);
        RegKey sub(HKEY_CURRENT_USER, scratch.Path() + "\\Source\\Sub", true);
        sub.Set("Inner", REG_SZ, std::string("inside") + '\0');
    }

    TempFolder folder;
    std::string file = folder.PathOf("export.reg");
    ASSERT_TRUE(RunRegedit("/e \"" + file + "\" \"" + scratch.RegeditPath("Source") + "\""));
    std::string exported = folder.ReadBytes("export.reg");
    // These two bytes are the byte order mark of UTF-16 little-endian.
    ASSERT_EQ(std::string("\xFF\xFE", 2), exported.substr(0, 2));

    CTextFileBuffer buffer;
    ASSERT_TRUE(buffer.Load(file.c_str()));
    ASSERT_TRUE(buffer.IsUnicode());
    // Halved because a UTF-16 unit takes two bytes.
    EXPECT_GT(buffer.GetTextLength() / 2, 70000u);
    ASSERT_TRUE(buffer.ReplaceAndSave(scratch.RegeditPath("Source").c_str(), scratch.RegeditPath("Renamed").c_str()));

    // The rewritten file is the exported one with the key path changed and nothing else.
    CTextFileBuffer original;
    // ReplaceAndSave has written over export.reg, so the bytes read before it go into a second
    // file to be loaded for comparison.
    ASSERT_TRUE(folder.WriteBytes("original.reg", exported));
    ASSERT_TRUE(original.Load(folder.PathOf("original.reg").c_str()));
    CString expected, actual;
    ASSERT_TRUE(original.GetText(expected));
    expected.Replace(scratch.RegeditPath("Source").c_str(), scratch.RegeditPath("Renamed").c_str());
    CTextFileBuffer rewritten;
    ASSERT_TRUE(rewritten.Load(file.c_str()));
    ASSERT_TRUE(rewritten.GetText(actual));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both long texts.
    EXPECT_TRUE(expected == actual);

    // The switch /s imports without asking the user.
    ASSERT_TRUE(RunRegedit("/s \"" + file + "\""));
    RegKey source(HKEY_CURRENT_USER, scratch.Path() + "\\Source", false);
    RegKey renamed(HKEY_CURRENT_USER, scratch.Path() + "\\Renamed", false);
    ASSERT_TRUE(renamed.IsOpen());
    RegValues values = source.ReadAll();
    // 180 texts and the five values set after them: the default value, Number, Binary, Lines and
    // Expand. Inner belongs to the subkey and is not counted.
    EXPECT_EQ(185u, values.size());
    EXPECT_TRUE(values == renamed.ReadAll());
    // The subkey has its own path line in the file, so finding it here shows that the replacement
    // went past the first match.
    RegKey sub(HKEY_CURRENT_USER, scratch.Path() + "\\Renamed\\Sub", false);
    EXPECT_EQ(1u, sub.ReadAll().size());
}
