/*
 * Checks CRegistry against real keys under HKEY_CURRENT_USER. Two tests bring in the registry
 * editor as the other side: one exports what CRegistry wrote, the other imports a file for
 * CRegistry to read, so that a mistake made alike in reading and writing would still show. The
 * rest cover string lengths, failed calls, the size limit of ReadPtr, and opening, closing and
 * enumerating keys. Apart from the root key test, each works on a key name of its own, which the
 * fixture removes afterwards.
 */
#include "classlib/Registry.h"

#include "classlib/tests/RegistryTestSupport.h"
#include "mfc/tests/TempFolder.h"

#include <string>

#include <gtest/gtest.h>

namespace {

class RegistryTest : public ::testing::Test
{
protected:
    RegistryTest() : m_key("Registry"), m_subKey(m_key.SubKey()) {}

    std::string FullName() const { return m_key.FullName(); }

    // Must stay declared before m_subKey, which is initialised from it: members are set up in
    // order of declaration. It only makes up the name; the key itself appears with CreateKey or an
    // import.
    TestRegistryKey m_key;
    const std::string m_subKey;
    TempFolder m_folder;
};

TEST_F(RegistryTest, ExportShowsWrittenValues)
{
    {
        CRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.CreateKey(HKEY_CURRENT_USER, m_subKey.c_str()));
        EXPECT_TRUE(reg.Write("Text", "C:\\Program Files\\Zelvo"));
        EXPECT_EQ(REG_SZ, reg.GetLastType());
        // The length of a narrow string counts its terminator: 22 characters and the null.
        EXPECT_EQ(23u, reg.GetLastLength());
        EXPECT_TRUE(reg.Write("Wide", L"Z\u00e9"));
        EXPECT_EQ(REG_BINARY, reg.GetLastType());
        // A wide string is stored as REG_BINARY, and its length here is the 2 characters without
        // the terminator. The data is 6 bytes, terminator included, as the export below shows.
        EXPECT_EQ(2u, reg.GetLastLength());
        EXPECT_TRUE(reg.Write("Count", 42));
        EXPECT_TRUE(reg.Write("Size", (DWORD)0x80000001));
        CByteArray bytes;
        bytes.Add(1);
        bytes.Add(0xFF);
        EXPECT_TRUE(reg.Write("Bytes", bytes));
    }
    ASSERT_TRUE(RunRegedit("/e \"" + m_folder.PathOf("out.reg") + "\" \"" + FullName() + "\""));
    // The values are expected in order of name, not of writing. Backslashes are doubled once by
    // the .reg format and once more by the C++ literal.
    EXPECT_EQ("Windows Registry Editor Version 5.00\r\n\r\n[" + FullName() +
                  "]\r\n"
                  "\"Bytes\"=hex:01,ff\r\n"
                  "\"Count\"=dword:0000002a\r\n"
                  "\"Size\"=dword:80000001\r\n"
                  "\"Text\"=\"C:\\\\Program Files\\\\Zelvo\"\r\n"
                  "\"Wide\"=hex:5a,00,e9,00,00,00\r\n\r\n",
              ExportedText(m_folder.ReadBytes("out.reg")));
}

TEST_F(RegistryTest, ReadsAnImportedFile)
{
    const std::string longPath = "C:\\" + std::string(300, 'p');
    // The path's own "C:\" is cut off and written again with a doubled backslash, as the .reg
    // format requires. Beta comes before Alpha so that the enumeration below cannot merely repeat
    // the order of the file.
    ASSERT_TRUE(m_folder.WriteBytes("in.reg", "REGEDIT4\r\n\r\n[" + FullName() + "]\r\n@=\"default\"\r\n\"Path\"=\"C:\\\\" +
                                                  longPath.substr(3) + "\"\r\n\"Num\"=dword:00000007\r\n\"Bin\"=hex:00,41,ff\r\n\r\n[" +
                                                  FullName() + "\\Beta]\r\n\r\n[" + FullName() + "\\Alpha]\r\n\r\n"));
    ASSERT_TRUE(RunRegedit("/s \"" + m_folder.PathOf("in.reg") + "\""));

    CRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, m_subKey.c_str(), KEY_ALL_ACCESS));
    EXPECT_EQ(m_subKey.c_str(), reg.GetKeyPath());
    CString text;
    EXPECT_TRUE(reg.Read("", text));
    EXPECT_EQ("default", text);
    EXPECT_TRUE(reg.Read("Path", text));
    EXPECT_EQ(CString(longPath.c_str()), text);
    EXPECT_EQ(REG_SZ, reg.GetLastType());
    EXPECT_EQ(longPath.size() + 1, reg.GetLastLength());
    int number = 0;
    EXPECT_TRUE(reg.Read("Num", number));
    EXPECT_EQ(7, number);
    CByteArray bytes;
    EXPECT_TRUE(reg.Read("Bin", bytes));
    // The data begins with a zero byte, so a read that treated it as text would come back empty.
    ASSERT_EQ(3, bytes.GetSize());
    EXPECT_EQ(0x41, bytes[1]);
    EXPECT_EQ(0xFF, bytes[2]);
    CStringArray keys;
    keys.Add("earlier");
    EXPECT_TRUE(reg.EnumKeys(&keys));
    // EnumKeys appends to the array: "earlier" stays at index 0 and the sub-keys follow it.
    ASSERT_EQ(3, keys.GetSize());
    EXPECT_EQ("Alpha", keys[1]);
    EXPECT_EQ("Beta", keys[2]);
}

TEST_F(RegistryTest, ReadsStringsOfAnyLength)
{
    CRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.CreateKey(HKEY_CURRENT_USER, m_subKey.c_str()));
    // Covers the empty string, both sides of 200 with and without the terminator, 4095 characters
    // (4096 with the terminator), and one far longer.
    for (size_t length : {0, 198, 199, 200, 201, 4095, 20000}) {
        const std::string value(length, 'm');
        ASSERT_TRUE(reg.Write("Mail", value.c_str()));
        // Starts non-empty so that the read of length 0 has to replace something.
        CString text = "old";
        EXPECT_TRUE(reg.Read("Mail", text)) << length;
        EXPECT_EQ(CString(value.c_str()), text) << length;
        EXPECT_EQ(length + 1, reg.GetLastLength());
    }
}

TEST_F(RegistryTest, FailedReadsLeaveTheirResultAndTheOutput)
{
    CRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.CreateKey(HKEY_CURRENT_USER, m_subKey.c_str()));
    ASSERT_TRUE(reg.Write("Text", "12"));
    CString text = "unchanged";
    EXPECT_FALSE(reg.Read("Missing", text));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, reg.GetLastResult());
    EXPECT_EQ("unchanged", text);
    EXPECT_FALSE(reg.VerifyValue("Missing"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, reg.GetLastResult());

    DWORD number = 5;
    // The text "12" is not converted to a number: a value of another type fails and leaves the
    // output alone.
    EXPECT_FALSE(reg.Read("Text", number));
    EXPECT_EQ(5u, number);
    CByteArray bytes;
    EXPECT_FALSE(reg.Read("Missing", bytes));
    DWORD size = 0;
    EXPECT_EQ(nullptr, reg.ReadPtr("Missing", size));

    EXPECT_TRUE(reg.VerifyValue("Text"));
    EXPECT_TRUE(reg.DeleteValue("Text"));
    EXPECT_FALSE(reg.VerifyValue("Text"));
    EXPECT_FALSE(reg.DeleteValue("Text"));
}

TEST_F(RegistryTest, ReadPtrGivesUpTo4096Bytes)
{
    CRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.CreateKey(HKEY_CURRENT_USER, m_subKey.c_str()));
    const std::wstring path(2048, L'w');
    // Skipping one character leaves 2047, which with the terminator make 2048 wide characters, or
    // exactly 4096 bytes.
    ASSERT_TRUE(reg.Write("Store", path.c_str() + 1));
    DWORD size = 0;
    BYTE* data = reg.ReadPtr("Store", size);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(4096u, size);
    EXPECT_EQ(path.substr(1), reinterpret_cast<const wchar_t*>(data));
    // The buffer belongs to the caller and is released with free, not delete.
    free(data);

    // One character more makes 4098 bytes, so the read fails as a whole instead of returning a
    // shortened value.
    ASSERT_TRUE(reg.Write("Store", path.c_str()));
    EXPECT_EQ(nullptr, reg.ReadPtr("Store", size));
    EXPECT_EQ(ERROR_MORE_DATA, reg.GetLastResult());
}

TEST_F(RegistryTest, KeysOpenCloseAndEnumerate)
{
    CRegistry reg(HKEY_CURRENT_USER);
    EXPECT_FALSE(reg.VerifyKey(HKEY_CURRENT_USER, m_subKey.c_str(), KEY_READ));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, reg.GetLastResult());
    // After the failed check the object holds no key at all, not even the root key it was
    // constructed with.
    EXPECT_EQ(nullptr, reg.GetKey());
    ASSERT_TRUE(reg.CreateKey(HKEY_CURRENT_USER, m_subKey.c_str()));
    ASSERT_TRUE(reg.VerifyKey(HKEY_CURRENT_USER, m_subKey.c_str(), KEY_ALL_ACCESS));
    // VerifyKey leaves the path empty, whereas Open records it.
    EXPECT_EQ("", reg.GetKeyPath());

    CStringArray keys;
    EXPECT_TRUE(reg.EnumKeys(&keys));
    EXPECT_EQ(0, keys.GetSize());
    reg.Close();
    // A second Close must do no harm.
    reg.Close();
    EXPECT_EQ(nullptr, reg.GetKey());
    // Enumerating with no key open counts as success and adds nothing.
    EXPECT_TRUE(reg.EnumKeys(&keys));
    EXPECT_EQ(0, keys.GetSize());
}

TEST(RegistryRoot, ValuesOfTheRootKeyUntilAKeyIsOpened)
{
    CRegistry reg(HKEY_CURRENT_USER);
    EXPECT_EQ(HKEY_CURRENT_USER, reg.GetKey());
    CStringArray keys;
    EXPECT_TRUE(reg.EnumKeys(&keys));
    bool software = false;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        software = software || keys[i].CompareNoCase("Software") == 0;
    // The other sub-keys differ from one account to the next, so only this one is looked for,
    // regardless of case.
    EXPECT_TRUE(software);
}

} // namespace
