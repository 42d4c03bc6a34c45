// Keys written to .reg files by the engine's writers, deleted, and imported again by the system's
// registry editor: the same keys, types and bytes come back.
#include "classlib/tests/RegistryTestSupport.h"
#include "items/RegFileItem.h"
#include "items/RegKeyEntry.h"
#include "items/tests/ItemsTestSupport.h"
#include "mfc/tests/TempFolder.h"
#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

using namespace ItemsTest;

namespace {

std::string Bytes(size_t nCount)
{
    std::string bytes;
    for (size_t i = 0; i < nCount; ++i)
        bytes += (char)(i * 7 + 3);
    return bytes;
}

struct ValueCase
{
    std::wstring strName;
    DWORD dwType;
    std::string bytes;
};

// Every kind of value the writers must carry: quoting, control characters, hex wrapping around
// the line lengths, numbered types, long data and awkward names.
std::vector<ValueCase> ValueTable()
{
    std::wstring strLong;
    for (int i = 0; i < 32 * 1024; ++i)
        strLong += (wchar_t)(L'a' + i % 26);
    return {
        {L"quote", REG_SZ, WideBytes(L"say \"hi\" twice \"\"")},
        {L"backslash", REG_SZ, WideBytes(L"C:\\Windows\\\\double\\")},
        {L"crlf", REG_SZ, WideBytes(L"one\r\ntwo\r\n")},
        {L"tab", REG_SZ, WideBytes(L"a\tb")},
        {L"nul", REG_SZ, WideBytes(std::wstring(L"left\0right", 10))},
        {L"empty", REG_SZ, WideBytes(L"")},
        {L"expand", REG_EXPAND_SZ, WideBytes(L"%SystemRoot%\\system32;%TEMP%")},
        {L"multi", REG_MULTI_SZ, WideBytes(std::wstring(L"one\0\0three\0", 11))},
        {L"bin0", REG_BINARY, Bytes(0)},
        {L"bin21", REG_BINARY, Bytes(21)},
        {L"bin22", REG_BINARY, Bytes(22)},
        {L"bin43", REG_BINARY, Bytes(43)},
        {L"bin44", REG_BINARY, Bytes(44)},
        {L"bin64k", REG_BINARY, Bytes(64 * 1024)},
        {L"dword", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
        {L"qword", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x88", 8)},
        {L"type10", REG_RESOURCE_REQUIREMENTS_LIST, Bytes(30)},
        {L"long", REG_SZ, WideBytes(strLong)},
        {L"", REG_SZ, WideBytes(L"the default value")},
        {L"na\"me", REG_SZ, WideBytes(L"quoted name")},
        {L"back\\slash", REG_DWORD, std::string("\x01\0\0\0", 4)},
        {L"a=b", REG_SZ, WideBytes(L"equals")},
        {L"Gr\u00fc\u00dfe", REG_SZ, WideBytes(L"Gr\u00fc\u00dfe aus K\u00f6ln")},
        {L"\u20ac", REG_SZ, WideBytes(L"\u20ac 5")},
    };
}

class RegFileRoundTripTest : public ::testing::Test
{
protected:
    std::wstring Path(const std::wstring& strSub = L"") const
    {
        std::wstring strPath = Widen(m_key.SubKey());
        return strSub.empty() ? strPath : strPath + L"\\" + strSub;
    }
    std::string FullName(const std::string& sub) const { return m_key.FullName() + "\\" + sub; }

    void Fill(const std::wstring& strSub, const std::vector<ValueCase>& values)
    {
        for (const ValueCase& value : values)
            SetValue(HKEY_CURRENT_USER, Path(strSub), value.strName, value.dwType, value.bytes);
    }
    void DeleteAll() { ::RegDeleteTreeW(HKEY_CURRENT_USER, Path().c_str()); }

    TestRegistryKey m_key{"RegFileRoundTrip"};
    TempFolder m_folder;
    TestHost m_host;
};

TEST_F(RegFileRoundTripTest, OwnWriter)
{
    Fill(L"Values", ValueTable());
    RegTree before = ReadTree(HKEY_CURRENT_USER, Path(L"Values"));
    ASSERT_EQ(ValueTable().size(), before[L""].size());

    CRegFileItem item("own.reg", FullName("Values").c_str(), m_folder.Path().c_str());
    CString strPath = item.ExportKeys(FALSE, FALSE);
    ASSERT_EQ(m_folder.PathOf("own.reg"), (LPCSTR)strPath);
    std::string start = "REGEDIT4\r\n\r\n[" + FullName("Values") + "]\r\n";
    EXPECT_EQ(start, ReadWholeFile((LPCSTR)strPath).substr(0, start.size()));

    DeleteAll();
    ASSERT_TRUE(ImportWithRegedit((LPCSTR)strPath));
    EXPECT_EQ("", TreeDifferences(before, ReadTree(HKEY_CURRENT_USER, Path(L"Values"))));
}

TEST_F(RegFileRoundTripTest, RegeditExportMadeAnsi)
{
    std::vector<ValueCase> values = ValueTable();
    Fill(L"Tree", values);
    Fill(L"Tree\\Sub\\Inner", {{L"inner", REG_EXPAND_SZ, WideBytes(L"%USERPROFILE%\\x")}});
    // The registry editor exports a text holding a zero only up to it: that value cannot travel
    // through an export at all.
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, Path(L"Tree").c_str(), L"nul");
    RegTree before = ReadTree(HKEY_CURRENT_USER, Path(L"Tree"));
    ASSERT_EQ(3u, before.size());

    CRegFileItem item("export.reg", FullName("Tree").c_str(), m_folder.Path().c_str());
    CString strPath = item.ExportKeys(TRUE, TRUE);
    ASSERT_FALSE(strPath.IsEmpty());
    std::string bytes = ReadWholeFile((LPCSTR)strPath);
    ASSERT_EQ("REGEDIT4\r\n", bytes.substr(0, 10));
    // The expand string's hex bytes are ANSI now: "%SystemRoot%" and its zero.
    EXPECT_NE(std::string::npos, bytes.find("hex(2):25,53,79,73,74,65,6d,52,6f,6f,74,25,"));

    DeleteAll();
    ASSERT_TRUE(ImportWithRegedit((LPCSTR)strPath));
    EXPECT_EQ("", TreeDifferences(before, ReadTree(HKEY_CURRENT_USER, Path(L"Tree"))));
}

// A key list whose entries use both writers, all values or a list of them, in one file.
struct KeyListCase
{
    const char* pszName;
    BOOL bConvertToAnsi;
    bool bRegeditFirst;       // the first key with output is exported by the registry editor
    const char* pszFileStart; // the file's first bytes
};

void PrintTo(const KeyListCase& test, std::ostream* pOut)
{
    *pOut << test.pszName;
}

class RegFileKeyListTest : public RegFileRoundTripTest, public ::testing::WithParamInterface<KeyListCase>
{
};

TEST_P(RegFileKeyListTest, OneFileOfAllKeys)
{
    const KeyListCase& param = GetParam();
    std::vector<ValueCase> values = ValueTable();
    // Out of the list and its file: the zero text (no export carries it) and the names the
    // value list picks.
    values.erase(values.begin() + 4);
    Fill(L"Own", values);
    Fill(L"Tree", values);
    Fill(L"Tree\\Sub", {{L"x", REG_SZ, WideBytes(L"below")}});
    Fill(L"Listed", values);
    RegTree own = ReadTree(HKEY_CURRENT_USER, Path(L"Own"));
    RegTree tree = ReadTree(HKEY_CURRENT_USER, Path(L"Tree"));
    RegValues listed = ReadValues(HKEY_CURRENT_USER, Path(L"Listed"));

    COwnedObArray keys;
    // A key the registry editor cannot export: its entry writes nothing, so a later key makes the file.
    keys.Add(new CRegKeyEntry(FullName("Missing").c_str(), TRUE));
    CRegKeyEntry* pOwn = new CRegKeyEntry(FullName("Own").c_str(), FALSE);
    CRegKeyEntry* pTree = new CRegKeyEntry(FullName("Tree").c_str(), TRUE);
    CRegKeyEntry* pListed = new CRegKeyEntry(FullName("Listed").c_str(), TRUE);
    pListed->m_arrValues.Add("bin44");
    pListed->m_arrValues.Add("");
    pListed->m_arrValues.Add("not there");
    pListed->m_arrValues.Add("Gr\xfc\xdf" "e");
    keys.Add(param.bRegeditFirst ? pTree : pOwn);
    keys.Add(pListed);
    keys.Add(param.bRegeditFirst ? pOwn : pTree);

    CRegFileItem item("", "", "");
    item.SetFileName("list.reg");
    item.SetKeyList(&keys);
    CString strPath = item.WriteKeysToFile(param.bConvertToAnsi);
    ASSERT_FALSE(strPath.IsEmpty());
    std::string bytes = ReadWholeFile((LPCSTR)strPath);
    EXPECT_EQ(std::string(param.pszFileStart), bytes.substr(0, strlen(param.pszFileStart)));

    DeleteAll();
    ASSERT_TRUE(ImportWithRegedit((LPCSTR)strPath));
    EXPECT_EQ("", TreeDifferences(own, ReadTree(HKEY_CURRENT_USER, Path(L"Own"))));
    EXPECT_EQ("", TreeDifferences(tree, ReadTree(HKEY_CURRENT_USER, Path(L"Tree"))));
    RegValues expected;
    for (const wchar_t* pszName : {L"bin44", L"", L"Gr\u00fc\u00dfe"})
        expected[pszName] = listed[pszName];
    EXPECT_EQ("", TreeDifferences({{L"", expected}}, ReadTree(HKEY_CURRENT_USER, Path(L"Listed"))));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Path(L"Missing")));
}

INSTANTIATE_TEST_SUITE_P(Writers, RegFileKeyListTest,
                         ::testing::Values(KeyListCase{"AnsiOwnFirst", TRUE, false, "REGEDIT4\r\n"},
                                           KeyListCase{"AnsiRegeditFirst", TRUE, true, "REGEDIT4\r\n"},
                                           KeyListCase{"AsWrittenOwnFirst", FALSE, false, "REGEDIT4\r\n"},
                                           KeyListCase{"AsWrittenRegeditFirst", FALSE, true, "\xFF\xFE"}),
                         [](const ::testing::TestParamInfo<KeyListCase>& info) { return info.param.pszName; });

}  // namespace
