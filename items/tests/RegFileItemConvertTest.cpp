// Exported UTF-16 files made ANSI, alone and gathered with others, and files appended to files.
#include "classlib/tests/RegistryTestSupport.h"
#include "items/RegFileItem.h"
#include "items/RegKeyEntry.h"
#include "items/tests/ItemsTestSupport.h"
#include "mfc/tests/TempFolder.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

using namespace ItemsTest;

namespace {

// Checks that registry files become ANSI REGEDIT4 text without losing or altering anything the
// code page can hold. A test writes values below its own key, exports them, runs the conversion,
// gathering or appending on the result and compares the bytes and the run log. Three tests go
// further: they take a snapshot of the registry, delete the keys, import the produced file with
// the registry editor and compare. The snapshot has to come before the deletion, and the deletion
// before the import, or the comparison would prove nothing.
class RegFileConvertTest : public ::testing::Test
{
protected:
    // Path is relative to HKEY_CURRENT_USER for the wide registry calls, while FullName is the
    // narrow form given to the engine.
    std::wstring Path(const std::wstring& strSub) const { return Widen(m_key.SubKey()) + L"\\" + strSub; }
    std::string FullName(const std::string& sub) const { return m_key.FullName() + "\\" + sub; }
    void Text(const std::wstring& strSub, const std::wstring& strName, const std::wstring& strText)
    {
        SetValue(HKEY_CURRENT_USER, Path(strSub), strName, REG_SZ, WideBytes(strText));
    }
    // The key exported by the registry editor, as it wrote it.
    std::string Export(const std::string& sub, const std::string& file)
    {
        // The first flag has the registry editor do the export, and the second, FALSE, leaves its
        // UTF-16 output unconverted.
        CRegFileItem item(file.c_str(), FullName(sub).c_str(), m_folder.Path().c_str());
        CString strPath = item.ExportKeys(TRUE, FALSE);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a string.
        EXPECT_FALSE(strPath.IsEmpty());
        return m_folder.ReadBytes(file);
    }

    // Members are built in this order and destroyed in reverse, so the key and the folder outlive
    // the host and the log capture.
    TestRegistryKey m_key{"RegFileConvert"};
    TempFolder m_folder;
    TestHost m_host;
    RunLogCapture m_log;
};

TEST_F(RegFileConvertTest, AFileWithTextTheCodePageLacksStaysUtf16)
{
    // The case relies on an ANSI code page without the Greek capital omega, such as 1252.
    Text(L"Greek", L"omega", L"\u03a9 is not in code page 1252");
    std::string exported = Export("Greek", "greek.reg");
    // FF FE is the UTF-16 little-endian byte order mark. Without this check an export that was
    // already ANSI would pass the comparison below untouched.
    ASSERT_EQ("\xFF\xFE", exported.substr(0, 2));

    CRegFileItem item(m_folder.Path().c_str());
    item.ConvertToAnsiRegedit4(m_folder.PathOf("greek.reg").c_str());
    EXPECT_EQ(exported, m_folder.ReadBytes("greek.reg"));
    EXPECT_TRUE(m_log.Contains("The registry file stays in Unicode, the ANSI code page lacks some of its text : " +
                               m_folder.PathOf("greek.reg")));
    EXPECT_FALSE(CRegFileItem::ConvertUnicodeFileToAnsi(m_folder.PathOf("greek.reg").c_str()));
}

TEST_F(RegFileConvertTest, FilesThatCannotBeReadOrReplacedAreShown)
{
    Text(L"Plain", L"v", L"plain text");
    std::string exported = Export("Plain", "plain.reg");
    std::string path = m_folder.PathOf("plain.reg");
    PromptScript script;
    // The answer has to be queued before the call that raises the box.
    script.ExpectMessageBox(IDOK, "Failed to open file Unicode file");
    EXPECT_FALSE(CRegFileItem::ConvertUnicodeFileToAnsi(m_folder.PathOf("missing.reg").c_str()));
    // A file another program holds open, allowing reads only, cannot be replaced.
    HANDLE hHeld = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);
    // The handle shares reading only, so the conversion can read its input and fails just when it
    // writes the result back.
    script.ExpectMessageBox(IDOK, "Failed to write ANIS Code fille");
    EXPECT_FALSE(CRegFileItem::ConvertUnicodeFileToAnsi(path.c_str()));
    ::CloseHandle(hHeld);
    // A failed replacement must leave the UTF-16 original whole, not cut short.
    EXPECT_EQ(exported, m_folder.ReadBytes("plain.reg"));
    EXPECT_EQ(2u, script.Asked().size());
}

TEST_F(RegFileConvertTest, AGatheredFileLeavesOutOnlyTheKeysTheCodePageLacks)
{
    // Both characters exist in code page 1252, the euro as 80 and the u umlaut as FC, so this
    // value has to survive.
    Text(L"Tree", L"euro", L"\u20ac and \u00fc fit");
    Text(L"Tree\\\u03a9mega", L"fits", L"but the key name does not");
    Text(L"Tree\\Value", L"omega", L"\u03a9");
    // Sits under a key that is left out for its value, which shows that leaving out a key does not
    // take its subkeys along.
    Text(L"Tree\\Value\\Below", L"plain", L"kept");
    RegTree before = ReadTree(HKEY_CURRENT_USER, Path(L"Tree"));

    COwnedObArray keys;
    keys.Add(new CRegKeyEntry(FullName("Tree").c_str(), TRUE));
    CRegFileItem item("", "", "");
    item.SetFileName("gathered.reg");
    item.SetKeyList(&keys);
    CString strPath = item.WriteKeysToFile(TRUE);
    ASSERT_FALSE(strPath.IsEmpty());
    ASSERT_EQ("REGEDIT4\r\n", ReadWholeFile((LPCSTR)strPath).substr(0, 10));
    EXPECT_TRUE(m_log.Contains("the ANSI code page lacks its text : " + FullName("Tree") + "\\" + Narrow(L"\u03a9mega")));
    EXPECT_TRUE(m_log.Contains("the ANSI code page lacks its text : " + FullName("Tree") + "\\Value"));

    ::RegDeleteTreeW(HKEY_CURRENT_USER, Path(L"Tree").c_str());
    // The tree was deleted just before, so whatever is read back afterwards came from the file.
    ASSERT_TRUE(ImportWithRegedit((LPCSTR)strPath));
    RegTree expected = before;
    // This key has no subkeys that could bring it back on import, so it vanishes altogether,
    // unlike Value below.
    expected.erase(L"\u03a9mega");
    expected[L"Value"].clear();   // the key comes back through its subkey, without its value
    EXPECT_EQ("", TreeDifferences(expected, ReadTree(HKEY_CURRENT_USER, Path(L"Tree"))));
}

TEST_F(RegFileConvertTest, OnlyTheFirstLineIsTheHeader)
{
    // Both header texts appear as data here, so a conversion that replaced them throughout the
    // file would damage the values.
    Text(L"Header", L"looks like a header", L"Windows Registry Editor Version 5.00");
    Text(L"Header", L"", L"REGEDIT4");
    RegTree before = ReadTree(HKEY_CURRENT_USER, Path(L"Header"));
    Export("Header", "header.reg");

    CRegFileItem item(m_folder.Path().c_str());
    item.ConvertToAnsiRegedit4(m_folder.PathOf("header.reg").c_str());
    std::string converted = m_folder.ReadBytes("header.reg");
    EXPECT_EQ("REGEDIT4\r\n", converted.substr(0, 10));
    EXPECT_NE(std::string::npos, converted.find("\"looks like a header\"=\"Windows Registry Editor Version 5.00\"\r\n"));
    EXPECT_TRUE(m_log.Contains("Covernt Windows Registry To REGEDIT: " + m_folder.PathOf("header.reg")));

    // Already ANSI: nothing changes, whatever its first line says.
    m_folder.WriteBytes("ansi.reg", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\x]\r\n");
    item.ConvertToAnsiRegedit4(m_folder.PathOf("ansi.reg").c_str());
    EXPECT_EQ("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\x]\r\n", m_folder.ReadBytes("ansi.reg"));

    ::RegDeleteTreeW(HKEY_CURRENT_USER, Path(L"Header").c_str());
    ASSERT_TRUE(ImportWithRegedit(m_folder.PathOf("header.reg")));
    EXPECT_EQ("", TreeDifferences(before, ReadTree(HKEY_CURRENT_USER, Path(L"Header"))));
}

TEST_F(RegFileConvertTest, AppendCopiesEveryByteInTheTargetsForm)
{
    // A text with a Ctrl-Z, which ends a file read in text mode, and one the code page lacks.
    Text(L"Source", L"ctrlz", L"before\x1a" L"after");
    // Stored after the Ctrl-Z text in the export, so a read that stopped at that character would
    // lose this value.
    Text(L"Source", L"later", L"still there");
    Text(L"Source\\\u03a9", L"x", L"left out");
    Text(L"Target", L"first", L"the target's own");
    // Only the values of the key itself are taken, since its subkey is expected to be missing
    // after the import.
    RegValues source = ReadValues(HKEY_CURRENT_USER, Path(L"Source"));
    RegValues target = ReadValues(HKEY_CURRENT_USER, Path(L"Target"));
    Export("Source", "source.reg");
    // FALSE selects the own writer, so the target is ANSI while the source is UTF-16, and the
    // append has to convert what it copies.
    CRegFileItem own("target.reg", FullName("Target").c_str(), m_folder.Path().c_str());
    ASSERT_FALSE(own.ExportKeys(FALSE, FALSE).IsEmpty());

    CRegFileItem item(m_folder.Path().c_str());
    ASSERT_TRUE(item.AppendRegFile(m_folder.PathOf("target.reg").c_str(), m_folder.PathOf("source.reg").c_str()));
    std::string bytes = m_folder.ReadBytes("target.reg");
    EXPECT_EQ("REGEDIT4\r\n", bytes.substr(0, 10));
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the a
    // and f of "after" would join \x1a.
    EXPECT_NE(std::string::npos, bytes.find("\"ctrlz\"=\"before\x1a" "after\"\r\n\"later\"=\"still there\""));
    EXPECT_EQ(std::string::npos, bytes.find("Windows Registry Editor"));
    // The search starts at 1 to skip the target's own header at offset 0. The source's header must
    // not be copied in either form.
    EXPECT_EQ(std::string::npos, bytes.find("REGEDIT4", 1));
    EXPECT_TRUE(m_log.Contains("the ANSI code page lacks its text : " + FullName("Source") + "\\" + Narrow(L"\u03a9")));

    ::RegDeleteTreeW(HKEY_CURRENT_USER, Path(L"Source").c_str());
    ::RegDeleteTreeW(HKEY_CURRENT_USER, Path(L"Target").c_str());
    ASSERT_TRUE(ImportWithRegedit(m_folder.PathOf("target.reg")));
    // TreeDifferences compares trees, so each set of values is wrapped as a tree with one key
    // under the empty name.
    EXPECT_EQ("", TreeDifferences({{L"", source}}, {{L"", ReadValues(HKEY_CURRENT_USER, Path(L"Source"))}}));
    EXPECT_EQ("", TreeDifferences({{L"", target}}, {{L"", ReadValues(HKEY_CURRENT_USER, Path(L"Target"))}}));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Path(L"Source\\\u03a9")));

    // Appending needs both files to exist; here first the source and then the target is missing.
    EXPECT_FALSE(item.AppendRegFile(m_folder.PathOf("target.reg").c_str(), m_folder.PathOf("missing.reg").c_str()));
    EXPECT_FALSE(item.AppendRegFile(m_folder.PathOf("missing.reg").c_str(), m_folder.PathOf("source.reg").c_str()));
}

}  // namespace
