/*
 * Checks an INI file class by comparing the exact bytes it writes and the values it reads back.
 * Each test works in its own temporary folder with one object that writes and a second that reads,
 * so a value read back has really passed through the file. Setting and deleting values changes
 * only the object in memory; the file changes when it is written. The tests also fix the results
 * for failures, such as -1 for an absent key and an error text that outlives later successful
 * lookups.
 */
#include "classlib/IniFile.h"

#include "mfc/tests/TempFolder.h"

#include <string>

#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    // Relies on the declaration order below: m_folder must be constructed before m_path asks it
    // for a path.
    IniFileTest() : m_path(m_folder.PathOf("maindata.ini").c_str()) { m_ini.SetPath(m_path); }

    std::string Bytes() const { return m_folder.ReadBytes("maindata.ini"); }

    // A second object reading the file, as the restore side does.
    CIniFile& ReadBack()
    {
        // Reading adds to what the object already holds, so it is emptied first; otherwise values
        // from an earlier read would remain.
        m_read.Reset();
        m_read.SetPath(m_path);
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a reference.
        EXPECT_TRUE(m_read.ReadFile());
        return m_read;
    }

    TempFolder m_folder;
    CString m_path;
    CIniFile m_ini;
    CIniFile m_read;
};

TEST_F(IniFileTest, WritesTheProjectHeaderByteForByte)
{
    EXPECT_TRUE(m_ini.SetValue("Main", "ProjectName", "My Job", true));
    EXPECT_TRUE(m_ini.SetValue("Main", "ProjectDescription", "Weekly = full", true));
    EXPECT_TRUE(m_ini.SetValue("Main", "ProjectDate", "03/14/2024", true));
    EXPECT_TRUE(m_ini.SetValue("Main", "ProjectTime", "09:05 PM", true));
    EXPECT_TRUE(m_ini.SetValue("Empty", "x", "1", true));
    EXPECT_TRUE(m_ini.DeleteValue("Empty", "x"));
    EXPECT_TRUE(m_ini.SetValue("Other", "a", "", true));
    m_ini.WriteFile();

    // The section that lost its only value is not written at all, while an empty value is kept as
    // "a=". A blank line follows each section.
    EXPECT_EQ("[Main]\r\nProjectName=My Job\r\nProjectDescription=Weekly = full\r\nProjectDate=03/14/2024\r\n"
              "ProjectTime=09:05 PM\r\n\r\n[Other]\r\na=\r\n\r\n",
              Bytes());
    EXPECT_EQ(-1, ReadBack().GetNumValues("Empty"));
    EXPECT_EQ("Weekly = full", m_read.GetValue("Main", "ProjectDescription"));
}

TEST_F(IniFileTest, NamesAreCaseSensitiveAndKeepTheirFirstPlace)
{
    m_ini.SetValue("Main", "b", "1", true);
    m_ini.SetValue("main", "B", "2", true);
    m_ini.SetValue("Main", "a", "3", true);
    m_ini.SetValue("Main", "B", "4", true);
    m_ini.SetValue("Main", "b", "5", true);
    m_ini.WriteFile();

    // Setting b again replaces its value in place, so b=5 stays ahead of a and B. "Main" and
    // "main" are two separate sections.
    EXPECT_EQ("[Main]\r\nb=5\r\na=3\r\nB=4\r\n\r\n[main]\r\nB=2\r\n\r\n", Bytes());
    EXPECT_EQ("2", ReadBack().GetValue("main", "B"));
    EXPECT_EQ("", m_read.GetValue("main", "b"));
}

TEST_F(IniFileTest, ReadsAFileWrittenByTheSystem)
{
    const char* path = m_path;
    // The full path matters: given a bare file name, this function uses the Windows directory.
    ASSERT_TRUE(::WritePrivateProfileStringA("Settings", "DataFolder", "C:\\Mail Data", path));
    ASSERT_TRUE(::WritePrivateProfileStringA("Settings", "Expr", "a = b", path));
    ASSERT_TRUE(::WritePrivateProfileStringA("Second", "Count", "12", path));

    CIniFile& ini = ReadBack();
    EXPECT_EQ("C:\\Mail Data", ini.GetValue("Settings", "DataFolder"));
    EXPECT_EQ("a = b", ini.GetValue("Settings", "Expr"));
    EXPECT_EQ(12, ini.GetValueI("Second", "Count"));
    EXPECT_EQ(2, ini.GetNumValues("Settings"));
}

TEST_F(IniFileTest, ReadsLinesAsTheyStand)
{
    ASSERT_TRUE(m_folder.WriteBytes("maindata.ini", "top=level\r\n\r\n[[Sec]]\r\n name = value \r\n; comment\r\n"
                                                    "k=v=w\r\n[Sec]\n k=later\n"));
    m_ini.SetValue("Kept", "x", "1", true);
    m_ini.SetValue("Sec", "k", "before", true);
    ASSERT_TRUE(m_ini.ReadFile());

    // Text before the first section belongs to the section with the empty name.
    EXPECT_EQ("level", m_ini.GetValue("", "top"));
    EXPECT_EQ(" value ", m_ini.GetValue("Sec", " name "));
    // The line is split at its first equals sign, and the file's value replaces "before", which
    // was set in memory.
    EXPECT_EQ("v=w", m_ini.GetValue("Sec", "k"));
    EXPECT_EQ("later", m_ini.GetValue("Sec", " k"));
    EXPECT_EQ("1", m_ini.GetValue("Kept", "x"));
    // [[Sec]] and [Sec] both name Sec. Spaces count as part of a name, so " name ", "k" and " k"
    // make three; the comment line has no equals sign and adds nothing.
    EXPECT_EQ(3, m_ini.GetNumValues("Sec"));
}

TEST_F(IniFileTest, LineBreaksInValuesDoNotSplitTheFile)
{
    m_ini.SetValue("Main", "ProjectName", "Job", true);
    m_ini.SetValue("Main", "ProjectDescription", "first\r\nsecond\nthird\rfourth", true);
    m_ini.SetValue("Main", "ProjectDate", "03/14/2024", true);
    m_ini.WriteFile();

    // Each kind of line break becomes one space, with \r\n counted as a single break, so four
    // pieces are joined by three spaces.
    EXPECT_EQ("[Main]\r\nProjectName=Job\r\nProjectDescription=first second third fourth\r\nProjectDate=03/14/2024\r\n\r\n",
              Bytes());
    EXPECT_EQ(3, ReadBack().GetNumValues("Main"));
    EXPECT_EQ("03/14/2024", m_read.GetValue("Main", "ProjectDate"));
}

TEST_F(IniFileTest, GetValueIReadsLeadingDigits)
{
    const struct {
        const char* value;
        int expected;
    } cases[] = {{"42", 42}, {"12abc", 12}, {"-7", -7}, {"abc", 0}, {"", -1}};
    for (const auto& c : cases) {
        m_ini.SetValue("N", "v", c.value, true);
        EXPECT_EQ(c.expected, m_ini.GetValueI("N", "v")) << c.value;
    }
    EXPECT_EQ(-1, m_ini.GetValueI("N", "missing"));
    EXPECT_EQ(-1, m_ini.GetValueI("Missing", "v"));
}

TEST_F(IniFileTest, LookupFailuresLeaveTheirReason)
{
    // The last argument decides whether an absent section or value may be created; with false only
    // an existing value can be changed.
    EXPECT_FALSE(m_ini.SetValue("Main", "a", "1", false));
    EXPECT_EQ(-1, m_ini.GetNumValues("Main"));
    EXPECT_EQ("", m_ini.GetValue("Main", "a"));
    EXPECT_EQ("Unable to locate specified key.", m_ini.GetError());

    m_ini.SetValue("Main", "a", "1", true);
    EXPECT_FALSE(m_ini.SetValue("Main", "b", "2", false));
    EXPECT_TRUE(m_ini.SetValue("Main", "a", "3", false));
    EXPECT_EQ("", m_ini.GetValue("Main", "b"));
    EXPECT_EQ("Unable to locate specified value.", m_ini.GetError());
    EXPECT_EQ("3", m_ini.GetValue("Main", "a"));
    // The lookup of "a" succeeded, yet the older error text is still there, so the text alone does
    // not tell whether the last call failed.
    EXPECT_EQ("Unable to locate specified value.", m_ini.GetError());

    CIniFile missing;
    missing.SetPath(m_folder.PathOf("none.ini").c_str());
    EXPECT_FALSE(missing.ReadFile());
    // A file that does not exist makes the read fail without an error text, unlike one that exists
    // but cannot be opened.
    EXPECT_EQ("", missing.GetError());
}

TEST_F(IniFileTest, ReportsAFileThatCannotBeOpened)
{
    ASSERT_TRUE(m_folder.MakeFolder("folder.ini"));
    CIniFile ini;
    ini.SetPath(m_folder.PathOf("folder.ini").c_str());
    EXPECT_FALSE(ini.ReadFile());
    EXPECT_EQ("Unable to open ini file.", ini.GetError());
}

TEST_F(IniFileTest, ReportsAFileThatCannotBeWritten)
{
    m_ini.SetValue("Main", "ProjectName", "Job", true);
    EXPECT_TRUE(m_ini.WriteFile());

    ASSERT_TRUE(m_folder.MakeFolder("folder.ini"));
    ASSERT_TRUE(m_folder.WriteBytes("held.ini", "[Old]\r\nkept=1\r\n"));
    // Share mode 0 keeps everyone else from opening the file until the handle is closed.
    HANDLE held = ::CreateFileA(m_folder.PathOf("held.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    for (const char* name : {"missing\\maindata.ini", "folder.ini", "held.ini"}) {
        CIniFile ini;
        ini.SetPath(m_folder.PathOf(name).c_str());
        ini.SetValue("Main", "ProjectName", "Job", true);
        EXPECT_FALSE(ini.WriteFile()) << name;
    }
    ::CloseHandle(held);
    // Read only after the handle is closed, because the exclusive hold would block this read as
    // well.
    EXPECT_EQ("[Old]\r\nkept=1\r\n", m_folder.ReadBytes("held.ini"));
}

TEST_F(IniFileTest, DeletesKeysAndValues)
{
    m_ini.SetValue("A", "x", "1", true);
    m_ini.SetValue("A", "y", "2", true);
    m_ini.SetValue("B", "z", "3", true);
    EXPECT_TRUE(m_ini.DeleteValue("A", "x"));
    EXPECT_FALSE(m_ini.DeleteValue("A", "x"));
    EXPECT_FALSE(m_ini.DeleteValue("C", "x"));
    EXPECT_EQ(1, m_ini.GetNumValues("A"));
    EXPECT_TRUE(m_ini.DeleteKey("B"));
    EXPECT_FALSE(m_ini.DeleteKey("B"));
    m_ini.WriteFile();
    EXPECT_EQ("[A]\r\ny=2\r\n\r\n", Bytes());

    m_ini.Reset();
    EXPECT_EQ(-1, m_ini.GetNumValues("A"));
    // Writing an emptied object leaves an empty file; the earlier section does not survive.
    m_ini.WriteFile();
    EXPECT_EQ("", Bytes());
}

} // namespace
