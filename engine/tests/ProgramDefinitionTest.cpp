/*
 * Checks program definitions from the .zpc file down to the single record. The first tests load
 * files into a CDataApplicationList, look at the definitions and their lists of records, and store
 * them again to compare the bytes; damaged files must leave the list as it was. The later tests
 * work on single records that change an INI file or make and delete a shortcut. Those run in a
 * TestHost, whose temporary folder stands behind $$T$$ in stored paths, while $$P_APPPATH$$ and
 * $$P_APPPATHEXE$$ come from the two arguments of the call.
 */
#include "classlib/tests/ShellTestSupport.h"
#include "engine/DataApp_Files.h"
#include "engine/DataApp_Folders.h"
#include "engine/DataApp_IniFiles.h"
#include "engine/DataApp_Links.h"
#include "engine/DataApp_Registry.h"
#include "engine/DataApplicationList.h"
#include "engine/tests/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <shlobj.h>

using namespace EngineTest;

namespace {

// The cast is not checked at run time, so the caller has to name the class that the list really
// holds and check the size before asking for an index.
template <class RECORD>
RECORD* Record(const COwnedObArray& list, int i)
{
    return static_cast<RECORD*>(list.GetAt(i));
}

}  // namespace

TEST(ProgramDefinitions, ZpcFileWithTwoDefinitionsLoadsAndStoresBackTheSameBytes)
{
    CDataApplicationList list;
    ASSERT_TRUE(list.LoadZpcFile(TestFixturePath("two.zpc").c_str()));
    EXPECT_EQ(4, list.m_nFormat);
    EXPECT_EQ(400002, list.m_nVersion);
    EXPECT_STREQ("4.0.2", list.m_strVersion);
    ASSERT_EQ(2, list.GetCount());

    const CDataApplicationObject* pPad = list.GetAt(0);
    EXPECT_STREQ("Text Pad", pPad->m_strName);
    EXPECT_STREQ("5.0", pPad->m_strMaxVersion);
    EXPECT_STREQ("4.0", pPad->m_strMinVersion);
    EXPECT_STREQ("A small editor", pPad->m_strNote);
    EXPECT_EQ(1u, pPad->m_bPathMustExist);
    EXPECT_STREQ("pad@example.com", pPad->m_strEmail);
    EXPECT_STREQ("pad.exe", pPad->m_strMainFileName);
    EXPECT_EQ(2, pPad->m_nDetectionKind);
    EXPECT_STREQ("InstallDir", pPad->m_strDetectionValue);
    EXPECT_TRUE(pPad->m_strInstallFolder.IsEmpty());
    EXPECT_TRUE(pPad->m_strMainFilePath.IsEmpty());
    EXPECT_STREQ("AppObj.xdat", pPad->m_strDataFile);
    EXPECT_STREQ("3.0.0", pPad->m_strFormat);

    ASSERT_EQ(2, pPad->m_registryKeys.GetSize());
    const CDataApp_Registry* pRecent = Record<CDataApp_Registry>(pPad->m_registryKeys, 1);
    // A new record has 1 here, so the 0 must have come from the file. The same goes for
    // m_bUninstall of the second definition.
    EXPECT_EQ(0u, pRecent->m_bIncludeSub);
    ASSERT_EQ(2, pRecent->m_valueNames.GetSize());
    EXPECT_STREQ("File2", pRecent->m_valueNames.GetAt(1));
    ASSERT_EQ(1, pPad->m_files.GetSize());
    const CDataApp_Files* pFile = Record<CDataApp_Files>(pPad->m_files, 0);
    EXPECT_STREQ("$$P_APPPATH$$\\pad.ini", pFile->m_strFrom);
    EXPECT_EQ(1u, pFile->m_bFilter);
    EXPECT_EQ(1u, pFile->m_bCompareTimeStamp);
    ASSERT_EQ(1, pPad->m_iniValues.GetSize());
    EXPECT_STREQ("Wrap", Record<CDataApp_IniFiles>(pPad->m_iniValues, 0)->m_strValueName);
    ASSERT_EQ(1, pPad->m_links.GetSize());
    EXPECT_EQ(2u, Record<CDataApp_Links>(pPad->m_links, 0)->m_nIconIndex);
    ASSERT_EQ(1, pPad->m_folders.GetSize());
    EXPECT_STREQ("cfg", Record<CDataApp_Folders>(pPad->m_folders, 0)->m_strExtension);

    const CDataApplicationObject* pViewer = list.GetAt(1);
    // The name ends in a single byte above 0x7F, which has to come through loading unchanged.
    EXPECT_STREQ("Viewer \xe9", pViewer->m_strName);
    EXPECT_EQ(-1, pViewer->m_nDetectionKind);
    EXPECT_EQ(0u, pViewer->m_bUninstall);
    EXPECT_STREQ("C:\\Program Files\\Viewer\\view.exe", pViewer->m_strMainFilePath);
    ASSERT_EQ(1, pViewer->m_links.GetSize());
    const CDataApp_Links* pUrl = Record<CDataApp_Links>(pViewer->m_links, 0);
    EXPECT_EQ(1u, pUrl->m_bUrl);
    EXPECT_EQ(0x0341, pUrl->m_wHotKey);
    EXPECT_STREQ("C:\\", pUrl->m_strWorkingDir);
    EXPECT_EQ(0, pViewer->m_registryKeys.GetSize());

    // Comparing the bytes also covers the fields not looked at above: a value lost, changed or
    // written in another order would show up here.
    EXPECT_EQ(Fixture("two.zpc"), StoreBytes([&](CArchive& ar) { list.Serialize(ar); }));
}

TEST(ProgramDefinitions, EmptyZpcFileLoadsNothing)
{
    CDataApplicationList list;
    // A file without definitions is valid: loading succeeds and adds nothing, unlike the damaged
    // files of the next test.
    ASSERT_TRUE(list.LoadZpcFile(TestFixturePath("empty.zpc").c_str()));
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(Fixture("empty.zpc"), StoreBytes([&](CArchive& ar) { list.Serialize(ar); }));
}

TEST(ProgramDefinitions, DamagedZpcFileAddsNothingAndTheOthersStillLoad)
{
    TempFolder folder;
    std::string bytes = Fixture("two.zpc");
    folder.WriteBytes("cut.zpc", bytes.substr(0, bytes.size() - 10));
    std::string wrongClass = bytes;
    size_t at = wrongClass.find("CDataApp_Files");
    ASSERT_NE(std::string::npos, at);
    // Both class names have 14 characters, so no byte behind them moves and the wrong class is the
    // one thing the reader can stumble over.
    wrongClass.replace(at, 14, "CDataApp_Links");
    folder.WriteBytes("wrong.zpc", wrongClass);
    std::string negative = Fixture("empty.zpc");
    // The last four bytes become 0xFF, which reads as -1 when taken as a signed 32-bit number.
    negative.replace(negative.size() - 4, 4, "\xff\xff\xff\xff");
    folder.WriteBytes("negative.zpc", negative);

    CDataApplicationList list;
    // The list is filled first, so the test sees both that a failed load adds nothing and that it
    // leaves the earlier definitions alone.
    ASSERT_TRUE(list.LoadZpcFile(TestFixturePath("two.zpc").c_str()));
    for (const char* name : {"cut.zpc", "wrong.zpc", "negative.zpc", "missing.zpc"})
        EXPECT_FALSE(list.LoadZpcFile(folder.PathOf(name).c_str())) << name;
    EXPECT_EQ(2, list.GetCount());
    // Loading adds to the list and does not look for duplicates: the same file a second time makes
    // 2 + 2 = 4 definitions.
    ASSERT_TRUE(list.LoadZpcFile(TestFixturePath("two.zpc").c_str()));
    EXPECT_EQ(4, list.GetCount());
}

// Code that creates a record and sets just some fields depends on these values: a folder record
// left as it is includes its subfolders, and a file record is copied without a filter.
TEST(ProgramDefinitions, NewRecordsHaveTheirDefaults)
{
    CDataApp_Registry registry;
    EXPECT_EQ(1u, registry.m_bIncludeSub);
    CDataApp_Folders folders;
    EXPECT_EQ(1u, folders.m_bIncludeSub);
    CDataApp_Files files;
    EXPECT_EQ(0u, files.m_bFilter);
    EXPECT_EQ(0u, files.m_nTimeStamp);
    CDataApplicationObject definition;
    EXPECT_EQ(1u, definition.m_bUninstall);
    EXPECT_EQ(1u, definition.m_bEnabled);
    EXPECT_EQ(-1, definition.GetMode());
}

class ProgramRecordsTest : public ::testing::Test
{
protected:
    std::string Path(const std::string& relative) const { return m_host.m_folder.PathOf(relative); }
    TestHost m_host;
};

TEST_F(ProgramRecordsTest, SetIniValueCreatesAMissingFileAndKeepsOtherValues)
{
    CDataApp_IniFiles record;
    record.m_strFile = "$$P_APPPATH$$\\pad.ini";
    record.m_strSection = "Options";
    record.m_strValueName = "Wrap";
    record.m_strValue = "1";
    // The program's folder has to be made first, because SetIniValue creates a missing file but no
    // missing folder. The last check of this test shows that with a FALSE.
    m_host.m_folder.MakeFolder("app");
    CString strApp = Path("app").c_str();
    ASSERT_TRUE(record.SetIniValue(strApp, strApp + "\\pad.exe"));
    EXPECT_EQ("[Options]\r\nWrap=1\r\n\r\n", m_host.m_folder.ReadBytes("app\\pad.ini"));
    // The record hands both arguments on to the host as roots, the folder first and the program
    // file second.
    EXPECT_EQ(strApp, m_host.m_strRoot1);
    EXPECT_EQ(strApp + "\\pad.exe", m_host.m_strRoot2);

    m_host.m_folder.WriteBytes("app\\pad.ini", "[Options]\r\nFont=Courier\r\nWrap=0\r\n[Other]\r\nA=b\r\n");
    ASSERT_TRUE(record.SetIniValue(strApp, ""));
    // Wrap is changed in its old place behind Font. The whole file is written anew, with an empty
    // line after each section even where there was none before.
    EXPECT_EQ("[Options]\r\nFont=Courier\r\nWrap=1\r\n\r\n[Other]\r\nA=b\r\n\r\n",
              m_host.m_folder.ReadBytes("app\\pad.ini"));

    record.m_strFile = "$$T$$\\missing\\folder\\x.ini";
    EXPECT_FALSE(record.SetIniValue(strApp, ""));
}

TEST_F(ProgramRecordsTest, DeleteIniValueRemovesAnEmptiedSectionAndLeavesMissingFilesAlone)
{
    CDataApp_IniFiles record;
    record.m_strFile = "$$T$$\\pad.ini";
    record.m_strSection = "Options";
    record.m_strValueName = "Wrap";
    m_host.m_folder.WriteBytes("pad.ini", "[Options]\r\nWrap=1\r\n[Other]\r\nA=b\r\n");
    ASSERT_TRUE(record.DeleteIniValue("", ""));
    // Wrap was the only value of its section, so the heading goes with it, and the other section
    // stays.
    EXPECT_EQ("[Other]\r\nA=b\r\n\r\n", m_host.m_folder.ReadBytes("pad.ini"));

    record.m_strFile = "$$T$$\\none.ini";
    EXPECT_TRUE(record.DeleteIniValue("", ""));
    // Deleting from a missing file succeeds, since there is nothing to remove, and must not leave
    // an empty file behind.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(Path("none.ini").c_str()));
}

TEST_F(ProgramRecordsTest, CreateLinkMakesTheMissingFolderAndForcesTheExtension)
{
    // Shell links are COM objects, so COM has to stay initialised for the whole test. Declared
    // first, this object is destroyed last.
    ComScope com;
    CDataApp_Links record;
    record.m_strTarget = "$$P_APPPATHEXE$$";
    record.m_strArguments = "-n";
    record.m_strComment = "Text Pad";
    record.m_strWorkingDir = "$$P_APPPATH$$";
    record.m_strSavePath = "$$T$$\\Start Menu\\Text Pad\\Text Pad.txt";
    // The file has the stored name with its own extension. It shows later whether DeleteLink goes
    // by the stored name or by the shortcut's.
    m_host.m_folder.WriteBytes("Text Pad.txt", "a user's own file");
    // The app folder is not created in this test, so a shortcut can be made before its target
    // exists.
    CString strApp = Path("app").c_str();
    ASSERT_TRUE(record.CreateLink(strApp, strApp + "\\pad.exe"));
    std::string link = Path("Start Menu\\Text Pad\\Text Pad.lnk");
    IShellLinkA* pLink = LoadShellObject<IShellLinkA>(CLSID_ShellLink, IID_IShellLinkA, link);
    ASSERT_NE(nullptr, pLink);
    char sz[MAX_PATH] = "";
    pLink->GetPath(sz, MAX_PATH, nullptr, 0);
    EXPECT_STREQ(strApp + "\\pad.exe", sz);
    pLink->GetArguments(sz, MAX_PATH);
    EXPECT_STREQ("-n", sz);
    pLink->GetDescription(sz, MAX_PATH);
    EXPECT_STREQ("Text Pad", sz);
    pLink->GetWorkingDirectory(sz, MAX_PATH);
    EXPECT_STREQ(strApp, sz);
    // The pointer is a COM reference held by the test and has to be given back while COM is still
    // initialised.
    pLink->Release();

    // Deleting takes the shortcut, never a file of the stored name with another extension.
    record.m_strSavePath = "$$T$$\\Text Pad.txt";
    // The stored name leads to "Text Pad.lnk", which does not exist in this folder. That counts as
    // success, as does deleting the same shortcut twice further down.
    EXPECT_TRUE(record.DeleteLink("", ""));
    EXPECT_EQ("a user's own file", m_host.m_folder.ReadBytes("Text Pad.txt"));
    record.m_strSavePath = "$$T$$\\Start Menu\\Text Pad\\Text Pad.txt";
    EXPECT_TRUE(record.DeleteLink("", ""));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(link.c_str()));
    EXPECT_TRUE(record.DeleteLink("", ""));
}

TEST_F(ProgramRecordsTest, LinkPathsTakeTheirShortcutExtension)
{
    struct Case { DWORD url; const char* save; const char* expected; };
    // An extension that already fits in any case is left as written, so .LNK stays .LNK. A wrong
    // one is replaced and a missing one added. In "C:\M.d\Pad" the dot belongs to the folder, so
    // only the part behind the last backslash may be searched.
    const Case cases[] = {
        {0, "C:\\M\\Pad.LNK", "C:\\M\\Pad.LNK"},
        {0, "C:\\M\\Pad.txt", "C:\\M\\Pad.lnk"},
        {0, "C:\\M.d\\Pad", "C:\\M.d\\Pad.lnk"},
        {1, "C:\\M\\Site.lnk", "C:\\M\\Site.url"},
        {1, "C:\\M\\Site.URL", "C:\\M\\Site.URL"},
    };
    for (const Case& c : cases) {
        CDataApp_Links record;
        record.m_bUrl = c.url;
        record.m_strSavePath = c.save;
        EXPECT_STREQ(c.expected, record.GetLinkPath("", "")) << c.save;
    }
}

TEST_F(ProgramRecordsTest, InternetShortcutIsSavedAsUrlFile)
{
    ComScope com;
    CDataApp_Links record;
    record.m_bUrl = 1;
    record.m_strTarget = "http://example.com/viewer";
    // The stored name ends in .lnk, but m_bUrl makes it Viewer.url. The Desk folder does not exist
    // yet and is created along the way.
    record.m_strSavePath = "$$T$$\\Desk\\Viewer.lnk";
    ASSERT_TRUE(record.CreateLink("", ""));
    std::string text = m_host.m_folder.ReadBytes("Desk\\Viewer.url");
    // Just the address line is looked for, so the file may hold other lines as well.
    EXPECT_NE(std::string::npos, text.find("URL=http://example.com/viewer")) << text;
}
