/*
 * Reads version resources from fixture libraries: one with a translation table, one without, and
 * one with no version data. Load fills the object, and the getters then answer from what it found.
 * After a failed load they must return the same defaults as a new object.
 */
#include "classlib/VersionInfo.h"

#include "mfc/testkit/TestFiles.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The fixture libraries are built beside the test program.
CString Fixture(const char* name)
{
    return (TestProgramFolder() + "\\" + name).c_str();
}

TEST(VersionInfo, ReadsTheFirstTranslation)
{
    CVersionInfo info;
    ASSERT_TRUE(info.Load(Fixture("VersionTranslated.dll")));
    EXPECT_EQ(0x0407, info.GetLanguage());
    EXPECT_EQ(1252, info.GetCodePage());
    // The table lists two translations, while the language, code page and strings come from the
    // first.
    EXPECT_EQ(2, info.GetTranslationCount());
    EXPECT_EQ("4.0 Build 50 (de)", info.GetProductVersionAsString());
    EXPECT_EQ("Zelvo-Soft", info.GetStringValue("CompanyName"));
    EXPECT_EQ("", info.GetStringValue("FileDescription"));
    ASSERT_NE(nullptr, info.GetFixedFileInfo());
    // MAKELONG takes the low word first: (0, 4) is 4.0 and (2, 50) is 50.2, together 4.0.50.2.
    EXPECT_EQ(MAKELONG(0, 4), info.GetFixedFileInfo()->dwProductVersionMS);
    EXPECT_EQ(MAKELONG(2, 50), info.GetFixedFileInfo()->dwProductVersionLS);
}

TEST(VersionInfo, WithoutTranslationTableReadsLanguage0CodePage1252)
{
    CVersionInfo info;
    ASSERT_TRUE(info.Load(Fixture("VersionUntranslated.dll")));
    EXPECT_EQ(0, info.GetLanguage());
    EXPECT_EQ(1252, info.GetCodePage());
    EXPECT_EQ(0, info.GetTranslationCount());
    EXPECT_EQ("1.2.3", info.GetProductVersionAsString());
}

TEST(VersionInfo, AFailedLoadLeavesTheObjectEmpty)
{
    CVersionInfo info;
    EXPECT_EQ(1252, info.GetCodePage());
    EXPECT_EQ("", info.GetProductVersionAsString());
    ASSERT_TRUE(info.Load(Fixture("VersionTranslated.dll")));

    // The first name is for a library without version data, the second for a file that cannot be
    // found; both must end the same way.
    for (const char* name : {"VersionUnversioned.dll", "Missing.dll"}) {
        EXPECT_FALSE(info.Load(Fixture(name))) << name;
        EXPECT_EQ("", info.GetProductVersionAsString()) << name;
        EXPECT_EQ("", info.GetStringValue("CompanyName")) << name;
        EXPECT_EQ(0, info.GetLanguage()) << name;
        EXPECT_EQ(1252, info.GetCodePage()) << name;
        EXPECT_EQ(0, info.GetTranslationCount()) << name;
        EXPECT_EQ(nullptr, info.GetFixedFileInfo()) << name;
        // Fills the object again so that the next name also starts from loaded data, not from an
        // object that is already empty.
        ASSERT_TRUE(info.Load(Fixture("VersionTranslated.dll")));
    }
}

} // namespace
