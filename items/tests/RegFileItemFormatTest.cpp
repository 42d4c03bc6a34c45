// The own writer's text of each kind of value, and what it writes around the values.
#include "engine/PathChecks.h"
#include "items/RegFileItem.h"
#include "items/tests/ItemsTestSupport.h"
#include "mfc/tests/TempFolder.h"
#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

using namespace ItemsTest;

namespace {

// Pins down the exact text the own writer produces, from a single value up to a whole small file.
// A table of cases pairs raw registry bytes with the expected text and runs through one
// parameterized test, with helpers that build long byte runs and their hex form. The remaining
// tests cover value names and what is written when there is no usable key, list or value.
std::string Counting(size_t nCount)
{
    std::string bytes;
    for (size_t i = 0; i < nCount; ++i)
        bytes += (char)i;
    return bytes;
}

// "00,01,...," for the bytes from nFirst to nLast.
std::string HexRun(int nFirst, int nLast)
{
    std::string text;
    // Room for two digits, the comma and the closing zero, which is enough for values up to 255.
    char sz[4];
    for (int i = nFirst; i <= nLast; ++i) {
        snprintf(sz, sizeof(sz), "%02x,", i);
        text += sz;
    }
    return text;
}

// The data holds the bytes as the registry stores them. They are built with explicit lengths,
// because zeros inside or at the end count: "C:\Windows" is 10 characters plus its zero, so 11.
struct FormatCase
{
    const char* pszName;
    DWORD dwType;
    std::string data;
    const char* pszText;   // NULL: the value is not written
};

std::vector<FormatCase> FormatCases()
{
    // Static because the cases keep only pointers into these strings, which must stay valid after
    // the function returns.
    static const std::string hex22 = "hex:" + HexRun(0, 21) + "\n";
    static const std::string hex23 = "hex:" + HexRun(0, 21) + "\\\n" + HexRun(22, 22) + "\n";
    static const std::string hex44 = "hex:" + HexRun(0, 21) + "\\\n" + HexRun(22, 42) + "\\\n" + HexRun(43, 43) + "\n";
    // Text is quoted only if it ends in its one zero and has no line break or tab; otherwise it
    // becomes hex(1), so that no byte is lost. A DWORD needs exactly 4 bytes, read lowest first:
    // ef cd ab 89 gives 89abcdef, while 3 bytes fall back to hex(4). The number in brackets is the
    // type in hexadecimal, so type 10 is written as a.
    return {
        {"PathDoublesBackslashes", REG_SZ, std::string("C:\\Windows", 11), "\"C:\\\\Windows\"\n"},
        {"QuotesEscaped", REG_SZ, std::string("say \"hi\"", 9), "\"say \\\"hi\\\"\"\n"},
        {"EmptyText", REG_SZ, std::string("", 1), "\"\"\n"},
        {"LineBreakInHex", REG_SZ, std::string("a\r\nb", 5), "hex(1):61,0d,0a,62,00,\n"},
        {"TabInHex", REG_SZ, std::string("a\tb", 4), "hex(1):61,09,62,00,\n"},
        {"ZeroInsideInHex", REG_SZ, std::string("a\0b", 4), "hex(1):61,00,62,00,\n"},
        {"UnterminatedInHex", REG_SZ, std::string("ab", 2), "hex(1):61,62,\n"},
        {"Dword", REG_DWORD, std::string("\x01\0\0\0", 4), "dword:00000001\n"},
        {"DwordAllDigits", REG_DWORD, std::string("\xef\xcd\xab\x89", 4), "dword:89abcdef\n"},
        {"ShortDwordInHex", REG_DWORD, std::string("\x01\x02\x03", 3), "hex(4):01,02,03,\n"},
        {"NoBytes", REG_BINARY, "", "hex:\n"},
        {"TwentyTwoBytesOneLine", REG_BINARY, Counting(22), hex22.c_str()},
        {"TwentyThreeBytesTwoLines", REG_BINARY, Counting(23), hex23.c_str()},
        {"FortyFourBytesThreeLines", REG_BINARY, Counting(44), hex44.c_str()},
        {"ExpandKeepsItsZero", REG_EXPAND_SZ, std::string("%a%", 4), "hex(2):25,61,25,00,\n"},
        {"Multi", REG_MULTI_SZ, std::string("a\0\0", 3), "hex(7):61,00,00,\n"},
        {"None", REG_NONE, std::string("\x05", 1), "hex(0):05,\n"},
        {"BigEndianDword", REG_DWORD_BIG_ENDIAN, std::string("\0\0\0\x01", 4), "hex(5):00,00,00,01,\n"},
        {"TypeTenInHexadecimal", REG_RESOURCE_REQUIREMENTS_LIST, std::string("\x01", 1), "hex(a):01,\n"},
        {"Qword", REG_QWORD, Counting(8), "hex(b):00,01,02,03,04,05,06,07,\n"},
        {"LinkNotWritten", REG_LINK, std::string("x\0", 2), nullptr},
    };
}

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const FormatCase& test, std::ostream* pOut)
{
    *pOut << test.pszName;
}

class FormatValueTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatValueTest, DataText)
{
    const FormatCase& param = GetParam();
    // A marker text, which shows that a refused type leaves the caller's string as it was.
    CString strText = "untouched";
    BOOL bWritten = CRegFileItem::FormatValue(param.dwType, reinterpret_cast<const BYTE*>(param.data.data()),
                                              (DWORD)param.data.size(), &strText);
    EXPECT_EQ(param.pszText != nullptr, bWritten != FALSE);
    EXPECT_EQ(param.pszText != nullptr ? param.pszText : "untouched", std::string((LPCSTR)strText));
}

// The names become part of the test names, so they must be unique and contain no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Types, FormatValueTest, ::testing::ValuesIn(FormatCases()),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.pszName; });

TEST(CRegFileItem, ValueNames)
{
    EXPECT_EQ("@ = ", std::string((LPCSTR)CRegFileItem::FormatValueName("")));
    EXPECT_EQ("\"Path\" = ", std::string((LPCSTR)CRegFileItem::FormatValueName("Path")));
    // Quotes and backslashes get a backslash in front; the equals sign stays as it is, since it
    // stands inside the quotes.
    EXPECT_EQ("\"a\\\"b\\\\c=d\" = ", std::string((LPCSTR)CRegFileItem::FormatValueName("a\"b\\c=d")));
}

TEST(CRegFileItem, KeyWithoutRootNameGivesTheHeaderAlone)
{
    TempFolder folder;
    TestHost host;
    CRegFileItem item("none.reg", "HKEY_NOWHERE\\Software", folder.Path().c_str());
    // An unknown root is not reported as a failure: the path comes back and the file holds only
    // the header line.
    EXPECT_EQ(folder.PathOf("none.reg"), (LPCSTR)item.ExportKeys(FALSE, FALSE));
    EXPECT_EQ("REGEDIT4\r\n", folder.ReadBytes("none.reg"));
}

TEST(CRegFileItem, EmptyKeyListWritesNothing)
{
    TestHost host;
    CRegFileItem item("", "", "");
    item.SetFileName("list.reg");
    // No list has been set yet; the second call below has one without entries. Both give an empty
    // path and leave no file.
    EXPECT_EQ("", std::string((LPCSTR)item.WriteKeysToFile(TRUE)));
    COwnedObArray keys;
    item.SetKeyList(&keys);
    EXPECT_EQ("", std::string((LPCSTR)item.WriteKeysToFile(TRUE)));
    EXPECT_FALSE(IsExistingFile(item.GetTargetPath()));
    // The engine made its working folder inside the job's temporary folder.
    EXPECT_EQ(0, item.m_strFolder.Find(host.m_strTempDir + "\\"));
}

TEST(CRegFileItem, ExportKeyValuesNeedsNames)
{
    TempFolder folder;
    CRegFileItem item("values.reg", "", folder.Path().c_str());
    // A null list and an empty list are both refused with an empty path.
    EXPECT_EQ("", std::string((LPCSTR)item.ExportKeyValues("HKEY_CURRENT_USER\\Control Panel\\Desktop", nullptr)));
    CStringArray names;
    EXPECT_EQ("", std::string((LPCSTR)item.ExportKeyValues("HKEY_CURRENT_USER\\Control Panel\\Desktop", &names)));
    // One name is enough for a file to be written, even if the key has no such value: the header
    // and the key's section appear, with no value line.
    names.Add("no such value");
    EXPECT_EQ(folder.PathOf("values.reg"),
              (LPCSTR)item.ExportKeyValues("HKEY_CURRENT_USER\\Control Panel\\Desktop", &names));
    EXPECT_EQ("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n", folder.ReadBytes("values.reg"));
}

}  // namespace
