// The project file: the bytes of the current form against a file made by an independent script,
// and the older forms with the values they lack.
#include "engine/ProjectData.h"
#include "engine/WildCardFolder.h"
#include "engine/tests/EngineTestSupport.h"
#include "mfc/Archive.h"
#include "mfc/ArchiveException.h"
#include "mfc/File.h"
#include "mfc/testkit/PromptScript.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace {

const char kDescription[] = "Weekly backup of the documents ";

// 31 characters and 30 times 11 make 361. That is more than the one-byte length of an MFC archive
// string can express, so the fixture covers the longer length prefix as well.
CString LongDescription()
{
    CString str = kDescription;
    for (int i = 0; i < 30; i++)
        str += "and photos ";
    return str;
}

// The path is stored twice, as the map's key and inside the object. The object is made on the heap
// because the map holds pointers, and it is handed over to the map here.
void AddFolder(CProjectData& p, LPCSTR pszKey, DWORD nReserved, LPCSTR pszFilter, LPCSTR pszFilter2, int nMode,
               BOOL bChecked)
{
    CWildCardFolder* pFolder = new CWildCardFolder;
    pFolder->m_nReserved = nReserved;
    pFolder->m_strPath = pszKey;
    pFolder->m_strFilter = pszFilter;
    pFolder->m_strFilter2 = pszFilter2;
    pFolder->m_nFilterMode = nMode;
    pFolder->m_bChecked = bChecked;
    p.m_mapWildCardFolders.SetAt(pszKey, pFolder);
}

// The values the fixture script writes into project-v3.xdat.
void FillLikeFixture(CProjectData& p)
{
    p.m_strFolder = "C:\\Backups\\Target";
    p.m_strName = "Weekly";
    p.m_strDescription = LongDescription();
    p.m_strBackupFileName = "Weekly.zbm";
    p.m_strBackupPath = "C:\\Backups\\Target\\Weekly.zbm";
    p.m_strExtension = ".zbm";
    p.m_strDate = "05/31/2024";
    p.m_strTime = "10:20 AM";
    p.m_tCreated = 1717150800;
    // The plain options get numbers of their own (11 to 14, 16 and 17 here, the twenties, thirties
    // and forties further down), so two of them written in the wrong order change the bytes.
    p.m_nOption1 = 11;
    p.m_nOption2 = 12;
    p.m_nArchiveOption = 6;
    p.m_nMediaKind = 3;
    p.m_strMediaSize1 = "100 Mb";
    p.m_nVolumeSize3 = 650000000;
    // The literal is split because a hex escape takes every hex digit that follows, and the c of
    // "cret" is one. The byte above 127 shows that text is stored without conversion.
    p.m_strPassword = "s\xE9" "cret";
    p.m_nBackupType = 2;
    p.m_nOption3 = 13;
    p.m_strMediaSize2 = "600 Mb";
    p.m_bCustomSplit = 1;
    p.m_strFolder1 = "E:\\";
    p.m_strFolder2 = "F:\\Disc";
    p.m_nOption4 = 14;
    p.m_nDiscDrive = -1;
    p.m_nOption6 = 16;
    p.m_nOption7 = 17;
    p.m_strOption8 = "confirm";
    p.m_strOption9 = "G:\\";
    p.m_bSelfExtracting = 1;
    p.m_bNoUniqueName = 1;
    p.m_strFtpHost = "ftp.example.net";
    p.m_strFtpUser = "ftpuser";
    p.m_strFtpPassword = "ftppass";
    p.m_strFtpFolder = "/backups";
    p.m_strProxyHost = "proxy.example.net";
    p.m_nFtpPort = 2121;
    p.m_nProxyPort = 8080;
    p.m_nFtpOption1 = 21;
    p.m_bUseProxy = 1;
    p.m_nFtpOption2 = 22;
    p.m_nFtpOption3 = 23;
    p.m_nFtpOption4 = 24;
    p.m_bProxyLogin = 1;
    p.m_strProxyPassword = "proxypass";
    p.m_strProxyUser = "proxyuser";
    p.m_bDateStamp = 1;
    p.m_strDateStamp = "2024-05-31";
    p.m_nDateFormat = 2;
    p.m_strMediaSize3 = "4.7 GB";
    p.m_nVolumeSize0 = 700000000;
    p.m_strDiscName = "WEEKLY_DISC";
    p.m_nStorage = 0;
    p.m_nOption10 = 31;
    p.m_nProtection = 2;
    p.m_nOption11 = 33;
    p.m_nOption12 = 34;
    p.m_nOption13 = 35;
    p.m_nItemOption0 = 1;
    // Alternating 0 and 1 differ from the 1 that each of these has in a new job, so values that
    // were not stored or loaded are noticed.
    for (int i = 0; i < CProjectData::itemOptionCount; i++)
        p.m_nItemOptions[i] = i % 2;
    p.m_bDiscIsFolder = 1;
    p.m_nOption14 = 41;
    p.m_nOption15 = 42;
    p.m_nOption16 = 43;
    p.m_nPurgeMode = 1;
    p.m_nPurgeDays = 10;
    p.m_nPurgeKeep = 3;
    // Needs more than 32 bits: if only the lower half were stored, 0x12345678 would come back.
    p.m_nVolumeSize = 0x212345678ULL;
    // Emptied first, so the list holds exactly these two strings whatever the project held before.
    p.m_listStrings.RemoveAll();
    p.m_listStrings.AddTail("HKEY_CURRENT_USER\\Software\\Zelvo");
    p.m_listStrings.AddTail("HKEY_LOCAL_MACHINE\\Software\\Test");
    AddFolder(p, "C:\\Data\\Docs", 0, "*.doc;*.xls", "*.tmp", 1, 1);
    AddFolder(p, "D:\\Photos", 0, "*.*", "", 0, 0);
    AddFolder(p, "E:\\Music\\Live", 7, "*.mp3", "*.m3u", 0, 1);
}

std::vector<CString> ListOf(const CStringList& list)
{
    std::vector<CString> items;
    // GetNext returns the current string and moves pos on, and pos becomes null after the last
    // one; hence the loop has no step of its own.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        items.push_back(list.GetNext(pos));
    return items;
}

// Loads a fixture through an archive, as the job folders do, into the project.
BOOL LoadFixture(CProjectData& p, const char* pszName)
{
    // Goes through LoadFrom and not Load, because Load puts the current date and time over the
    // stored ones and the result could no longer be compared with the fixture. The archive is
    // declared after the file, so it is closed first, while the file it reads from is still open.
    CFile file(ProjectFixturePath(pszName).c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load, 4096);
    return p.LoadFrom(ar);
}

// Both projects are saved under the same name in one folder, so the first one's bytes must be read
// before the second Save writes over them. An ASSERT that fails here leaves only this function,
// not the test that called it.
void ExpectSameSettings(const CProjectData& a, const CProjectData& b)
{
    // The stored bytes carry every field: equal bytes, equal fields.
    TempFolder folder;
    ASSERT_TRUE(a.Save(folder.Path().c_str()));
    std::string first = folder.ReadBytes("ProjectData.xdat");
    ASSERT_TRUE(b.Save(folder.Path().c_str()));
    EXPECT_EQ(first, folder.ReadBytes("ProjectData.xdat"));
}

// Save and Load take a folder and use the file ProjectData.xdat in it, so the tests plant a
// fixture under that name when they need Load itself and use LoadFixture when the stored values
// matter.
class ProjectDataFile : public DataFolderTest
{
};

}  // namespace

TEST_F(ProjectDataFile, SaveWritesTheBytesOfTheIndependentFixture)
{
    CProjectData project;
    FillLikeFixture(project);
    ASSERT_TRUE(project.Save(m_scratch.Path().c_str()));
    std::string expected = ReadWholeFile(ProjectFixturePath("project-v3.xdat"));
    // An expected text that is empty or cut short would make the comparison below worth little.
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(expected, m_scratch.ReadBytes("ProjectData.xdat"));
}

TEST_F(ProjectDataFile, CurrentFormLoadsBackToEqualFields)
{
    CProjectData loaded;
    // The load has to empty this list, or entries of an earlier job would survive in the loaded
    // one.
    loaded.m_listOld1.AddTail("left over");
    ASSERT_TRUE(LoadFixture(loaded, "project-v3.xdat"));
    EXPECT_EQ(CString("Weekly"), loaded.m_strName);
    EXPECT_EQ(LongDescription(), loaded.m_strDescription);
    EXPECT_EQ(CString("s\xE9" "cret"), loaded.m_strPassword);
    EXPECT_EQ(-1, loaded.m_nDiscDrive);
    EXPECT_EQ(0x212345678ULL, loaded.m_nVolumeSize);
    EXPECT_EQ(3, loaded.m_nPurgeKeep);
    EXPECT_TRUE(loaded.m_listOld1.IsEmpty());
    EXPECT_EQ(2u, ListOf(loaded.m_listStrings).size());
    ASSERT_EQ(3, (int)loaded.m_mapWildCardFolders.GetCount());
    // The map knows its values only as CObject, so the runtime class is checked before the cast.
    // The pointer still belongs to the map.
    CObject* pObject = nullptr;
    ASSERT_TRUE(loaded.m_mapWildCardFolders.Lookup("E:\\Music\\Live", pObject));
    ASSERT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CWildCardFolder)));
    const CWildCardFolder* pFolder = static_cast<CWildCardFolder*>(pObject);
    EXPECT_EQ(7u, pFolder->m_nReserved);
    EXPECT_EQ(CString("*.m3u"), pFolder->m_strFilter2);

    CProjectData expected;
    FillLikeFixture(expected);
    // Covers the fields that are not named above, by way of their stored bytes.
    ExpectSameSettings(expected, loaded);
}

TEST_F(ProjectDataFile, EmptyFolderMapStoresACountOfZero)
{
    CProjectData project;
    project.m_listStrings.AddTail("X");
    ASSERT_TRUE(project.Save(m_scratch.Path().c_str()));
    std::string bytes = m_scratch.ReadBytes("ProjectData.xdat");
    ASSERT_GT(bytes.size(), 6u);
    // The file ends with the string list and then the folder map. The list gives the count 1 in
    // two bytes, low byte first, the length 1 and the X; the empty map gives only its two-byte
    // count of 0. The explicit length 6 is needed because the text contains null bytes.
    EXPECT_EQ(std::string("\x01\x00\x01X\x00\x00", 6), bytes.substr(bytes.size() - 6));
}

TEST_F(ProjectDataFile, OlderFormsLoadWithTheValuesTheyLack)
{
    struct Case
    {
        const char* file;
        const char* strMediaSize3;
        int nVolumeSize0;
        const char* strDiscName;
        size_t nOld1;
        BOOL bSelfExtracting;
    };
    // Each row gives the results for one form. Project-v0 leaves the 5 and the "kept" set below as
    // they are; project-v1 gives a volume size of 0 but also keeps the disc name; project-v2
    // brings values for both.
    const Case cases[] = {
        {"project-v0.xdat", "2 GB", 5, "kept", 2, FALSE},
        {"project-v1.xdat", "2 GB", 0, "kept", 1, TRUE},
        {"project-v2.xdat", "4.7 GB", 700000000, "WEEKLY_DISC", 2, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CProjectData p;
        // These values are neither those of the fixtures nor those of a new job, so each check
        // below can tell whether a field was loaded, set to the default or left alone.
        p.m_nVolumeSize0 = 5;
        p.m_strDiscName = "kept";
        p.m_nPurgeMode = 2;
        p.m_nPurgeKeep = 9;
        p.m_listStrings.AddTail("HKEY_CURRENT_USER\\Previous");
        AddFolder(p, "C:\\Previous", 0, "*.*", "", 0, 1);
        ASSERT_TRUE(LoadFixture(p, c.file));

        // The first string of every form is the destination folder.
        EXPECT_EQ(CString("C:\\Backups\\Target"), p.m_strFolder);
        EXPECT_EQ(CString("Weekly"), p.m_strName);
        EXPECT_EQ(CString("G:\\"), p.m_strOption9);
        EXPECT_EQ(CString(c.strMediaSize3), p.m_strMediaSize3);
        EXPECT_EQ(c.nVolumeSize0, p.m_nVolumeSize0);
        EXPECT_EQ(CString(c.strDiscName), p.m_strDiscName);
        EXPECT_EQ(c.nOld1, ListOf(p.m_listOld1).size());
        EXPECT_EQ(c.bSelfExtracting, p.m_bSelfExtracting);
        // The per-item values and the purge rule of a new job.
        EXPECT_EQ(0, p.m_nPurgeMode);
        EXPECT_EQ(7, p.m_nPurgeDays);
        EXPECT_EQ(5, p.m_nPurgeKeep);
        // Four gigabytes, 4294967296, the first value that no longer fits into 32 bits.
        EXPECT_EQ(0x100000000ULL, p.m_nVolumeSize);
        EXPECT_EQ(0, p.m_nItemOption0);
        for (int n : p.m_nItemOptions)
            EXPECT_EQ(1, n);
        // Nothing of the job loaded before stays behind.
        EXPECT_TRUE(p.m_listStrings.IsEmpty());
        EXPECT_TRUE(p.m_mapWildCardFolders.IsEmpty());
    }
}

TEST_F(ProjectDataFile, UnversionedAndFirstSchemaFormsUseOneArchiveFile)
{
    for (const char* file : {"project-v0.xdat", "project-v1.xdat"}) {
        SCOPED_TRACE(file);
        CProjectData p;
        // Set to the opposite of what is expected, so the load itself has to change both fields;
        // values simply left in place would fail.
        p.m_nStorage = 0;
        p.m_nProtection = 2;
        ASSERT_TRUE(LoadFixture(p, file));
        EXPECT_EQ(1, p.m_nStorage);
        EXPECT_EQ(0, p.m_nProtection);
    }
    CProjectData p;
    ASSERT_TRUE(LoadFixture(p, "project-v0.xdat"));
    EXPECT_EQ(21, p.m_nFtpPort);
    EXPECT_EQ(21, p.m_nProxyPort);
    EXPECT_FALSE(p.m_bDateStamp);
    EXPECT_TRUE(p.m_strFtpHost.IsEmpty());
}

TEST_F(ProjectDataFile, UnknownSchemaIsRefusedWithTheMessageAndChangesNothing)
{
    CProjectData expected;
    FillLikeFixture(expected);
    CProjectData p;
    FillLikeFixture(p);
    // Save shows that the folder can be written. Its file is then replaced by the one with the
    // unknown schema, which the last argument FALSE of CopyFileA allows.
    ASSERT_TRUE(p.Save(m_scratch.Path().c_str()));
    ASSERT_TRUE(::CopyFileA(ProjectFixturePath("project-v4.xdat").c_str(), m_scratch.PathOf("ProjectData.xdat").c_str(), FALSE));
    {
        // The script must exist before Load shows its message box, and the block ends it before
        // the comparison.
        PromptScript script;
        script.ExpectMessageBox(IDOK, "Unsupported version, please download the latest version");
        EXPECT_FALSE(p.Load(m_scratch.Path().c_str()));
    }
    // The comparison includes the stored time, 10:20 AM, so a refused load must not stamp the
    // current time either.
    ExpectSameSettings(expected, p);
}

TEST_F(ProjectDataFile, DamagedFileThrowsAndLeavesTheJobAsItWas)
{
    std::string bytes = ReadWholeFile(ProjectFixturePath("project-v3.xdat"));
    // With 40 bytes missing, the error comes only after a long run of fields has been read. Load
    // must therefore not put values into the project before the whole file has been read.
    ASSERT_TRUE(m_scratch.WriteBytes("ProjectData.xdat", bytes.substr(0, bytes.size() - 40)));
    // Built the same way as p but never loaded, so it shows what p must still look like after the
    // error.
    CProjectData expected;
    expected.m_strName = "Before";
    expected.m_listStrings.AddTail("kept");
    CProjectData p;
    p.m_strName = "Before";
    p.m_listStrings.AddTail("kept");
    bool bThrown = false;
    try {
        p.Load(m_scratch.Path().c_str());
    } catch (CArchiveException* e) {
        // MFC exceptions are thrown as pointers, and whoever catches one frees it with Delete.
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    ExpectSameSettings(expected, p);
}

TEST_F(ProjectDataFile, LoadStampsTheDateAndTimeOfNow)
{
    ASSERT_TRUE(::CopyFileA(ProjectFixturePath("project-v3.xdat").c_str(), m_scratch.PathOf("ProjectData.xdat").c_str(), FALSE));
    CProjectData p;
    ASSERT_TRUE(p.Load(m_scratch.Path().c_str()));
    // The fixture was made on the same day, so this line would pass with the stored date too. The
    // stamp shows in the next two: 12:00 PM instead of 10:20 AM, and noon instead of the stored
    // 1717150800.
    EXPECT_EQ(CString("05/31/2024"), p.m_strDate);
    EXPECT_EQ(CString("12:00 PM"), p.m_strTime);
    EXPECT_EQ((LONG)kMay31Noon, p.m_tCreated);
}

TEST_F(ProjectDataFile, MissingFileFailsToLoad)
{
    CProjectData p;
    p.m_strName = "Unchanged";
    // A missing file is reported by FALSE alone, without an exception, unlike a damaged one, and
    // the project stays untouched.
    EXPECT_FALSE(p.Load(m_scratch.PathOf("nowhere").c_str()));
    EXPECT_EQ(CString("Unchanged"), p.m_strName);
}
