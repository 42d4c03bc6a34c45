// The backup's name and path: date stamps, the extension, uniqueness and the checks of new names.
#include "engine/JobFolders.h"
#include "engine/ProjectData.h"
#include "engine/tests/EngineTestSupport.h"
#include "mfc/testkit/PromptScript.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace {

// The job writes one file into the scratch folder. BuildBackupFileName turns its name, extension,
// date stamp and destination into m_strBackupFileName and m_strBackupPath, so the tests change
// fields, call it again and compare both results. It works on the file name left by the call
// before, which is why several tests set that name anew.
class ProjectNaming : public DataFolderTest
{
protected:
    void SetUp() override
    {
        // The override takes the place of the base's SetUp, which would not run without this call.
        DataFolderTest::SetUp();
        m_project.m_strName = "Backup";
        m_project.m_strExtension = ".zbm";
        m_project.m_strFolder = m_scratch.Path().c_str();
        m_project.m_nMediaKind = CProjectData::mediaFolder;
        m_project.m_nStorage = CProjectData::storageOneFile;
    }

    CString InScratch(LPCSTR pszName) const { return CString(m_scratch.Path().c_str()) + "\\" + pszName; }

    CProjectData m_project;
};

}  // namespace

TEST_F(ProjectNaming, EachDateFormatReadsAsItsPattern)
{
    // The patterns write the time with hyphens or dots, since a colon is not allowed in a Windows
    // file name.
    const char* const expected[] = {
        "Friday, May 31, 2024", "May 31, 2024", "2024-05-31", "May 24", "05-31-2024@12-00 PM",
        "05-31-2024@12-00-00 PM", "May 31, 2024@12.00.00 PM", "12.00.00 PM",
    };
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(CString(expected[i]), CProjectData::FormatDate(i, kMay31Noon)) << i;
    // A number outside 0 to 7 falls back to the first format.
    EXPECT_EQ(CString("Friday, May 31, 2024"), CProjectData::FormatDate(9, kMay31Noon));
    // A time of 0 stands for now: the text shows the day of the test clock and not January 1,
    // 1970.
    EXPECT_EQ(CString("Friday, May 31, 2024"), CProjectData::FormatDate(-1, 0));
}

TEST_F(ProjectNaming, DateFormatComboShowsTheEightFormatsOfNow)
{
    HWND hCombo = ::CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 200, 200, nullptr, nullptr,
                                    nullptr, nullptr);
    ASSERT_NE(nullptr, hCombo);
    ::SendMessageA(hCombo, CB_ADDSTRING, 0, (LPARAM) "old item");
    m_project.m_nDateFormat = 2;
    m_project.FillDateFormatCombo(hCombo);
    // The old item must be gone, otherwise there would be nine.
    EXPECT_EQ(8, (int)::SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(2, (int)::SendMessageA(hCombo, CB_GETCURSEL, 0, 0));
    // CB_GETLBTEXT takes no buffer size, so the buffer must have room for the whole item. Item 7
    // consists of the time alone and so shows that the samples use the test clock.
    char sz[128] = "";
    ::SendMessageA(hCombo, CB_GETLBTEXT, 7, (LPARAM)sz);
    EXPECT_STREQ("12.00.00 PM", sz);
    ::DestroyWindow(hCombo);
}

TEST_F(ProjectNaming, StampIsAddedReplacedAndRemoved)
{
    struct Step
    {
        BOOL bStamp;
        int nFormat;
        const char* fileName;
    };
    // The steps run on one project, each starting from the file name of the step before. Going
    // from format 2 to 3 must give "Backup May 24.zbm" and not "Backup 2024-05-31 May 24.zbm". The
    // dots in 12.00.00 PM must not be taken for the start of an extension when the stamp is
    // removed.
    const Step steps[] = {
        {TRUE, 2, "Backup 2024-05-31.zbm"},
        {TRUE, 3, "Backup May 24.zbm"},
        {TRUE, 7, "Backup 12.00.00 PM.zbm"},
        {TRUE, 6, "Backup May 31, 2024@12.00.00 PM.zbm"},
        {FALSE, 6, "Backup.zbm"},
        {TRUE, 2, "Backup 2024-05-31.zbm"},
        {FALSE, 2, "Backup.zbm"},
    };
    for (const Step& step : steps) {
        m_project.m_bDateStamp = step.bStamp;
        m_project.m_nDateFormat = step.nFormat;
        m_project.BuildBackupFileName();
        EXPECT_EQ(CString(step.fileName), m_project.m_strBackupFileName) << step.nFormat;
        EXPECT_EQ(InScratch(step.fileName), m_project.m_strBackupPath);
    }
}

TEST_F(ProjectNaming, StampStaysWhileOtherSettingsChange)
{
    m_project.m_bDateStamp = TRUE;
    m_project.m_nDateFormat = 5;
    m_project.BuildBackupFileName();
    EXPECT_EQ(CString("Backup 05-31-2024@12-00-00 PM.zbm"), m_project.m_strBackupFileName);
    // An hour passes before the folder changes. The path is built anew, but the stamp stays at
    // 12-00-00, because a new time would make the job point to a backup that does not exist.
    g_now += 3600;
    m_project.SetBackupFolder("C:\\Other");
    EXPECT_EQ(CString("C:\\Other\\Backup 05-31-2024@12-00-00 PM.zbm"), m_project.m_strBackupPath);
    // A new job makes a new stamp.
    m_project.LoadDefaults();
    // LoadDefaults gives the job the default name, so the name is set again. With the old stamp
    // forgotten, the clock's 1 PM now appears.
    m_project.m_strBackupFileName = "Backup";
    m_project.m_bDateStamp = TRUE;
    m_project.m_nDateFormat = 5;
    m_project.BuildBackupFileName();
    EXPECT_EQ(CString("Backup 05-31-2024@01-00-00 PM.zbm"), m_project.m_strBackupFileName);
}

TEST_F(ProjectNaming, NameEndingInTheExtensionGetsNoSecond)
{
    // The ending is compared without regard to case and written back as the job spells it, so .ZBM
    // becomes .zbm. A different ending such as .zip belongs to the name and stays in front of the
    // extension.
    const char* const cases[][2] = {
        {"Backup.zbm", "Backup.zbm"}, {"Backup.ZBM", "Backup.zbm"}, {"Backup", "Backup.zbm"},
        {"Backup.zip", "Backup.zip.zbm"},
    };
    for (const auto& c : cases) {
        m_project.m_strBackupFileName = c[0];
        m_project.BuildBackupFileName();
        EXPECT_EQ(CString(c[1]), m_project.m_strBackupFileName) << c[0];
    }
}

TEST_F(ProjectNaming, ExistingBackupMakesTheNameUniqueOnlyWhenPurging)
{
    // The file occupies the plain name for a one-file backup. The two folders occupy the plain
    // name and (1) for a backup that is stored as a folder.
    ASSERT_TRUE(m_scratch.WriteBytes("Backup 2024-05-31.zbm", "old"));
    ASSERT_TRUE(m_scratch.MakeFolder("Backup 2024-05-31"));
    ASSERT_TRUE(m_scratch.MakeFolder("Backup 2024-05-31(1)"));
    struct Case
    {
        int nPurge;
        int nMedia;
        BOOL bNoUnique;
        int nStorage;
        const char* fileName;
    };
    // With storage 1 only files count: (1) is free although a folder has that name. With storage 0
    // the folders count, so the first free number is 2. The last three rows each switch the search
    // off in another way: no purge, a disc as destination, or m_bNoUniqueName.
    const Case cases[] = {
        {1, 0, FALSE, 1, "Backup 2024-05-31(1).zbm"},
        {2, 0, FALSE, 1, "Backup 2024-05-31(1).zbm"},
        {1, 0, FALSE, 0, "Backup 2024-05-31(2).zbm"},
        {0, 0, FALSE, 1, "Backup 2024-05-31.zbm"},
        {1, 2, FALSE, 1, "Backup 2024-05-31.zbm"},
        {1, 0, TRUE, 1, "Backup 2024-05-31.zbm"},
    };
    for (const Case& c : cases) {
        // The case before left a finished name, perhaps with a number, so each case starts again
        // from the plain one.
        m_project.m_strBackupFileName = "Backup";
        m_project.m_bDateStamp = TRUE;
        m_project.m_nDateFormat = 2;
        m_project.m_nPurgeMode = c.nPurge;
        m_project.m_nMediaKind = c.nMedia;
        // Media kind 2 takes its destination from this field; with the scratch folder here, the
        // path check below holds for that row too.
        m_project.m_strFolder2 = m_scratch.Path().c_str();
        m_project.m_bNoUniqueName = c.bNoUnique;
        m_project.m_nStorage = c.nStorage;
        m_project.BuildBackupFileName();
        EXPECT_EQ(CString(c.fileName), m_project.m_strBackupFileName) << c.nPurge << c.nMedia << c.bNoUnique << c.nStorage;
        EXPECT_EQ(InScratch(c.fileName), m_project.m_strBackupPath);
    }
}

TEST_F(ProjectNaming, DestinationFolderFollowsTheMediaKind)
{
    m_project.m_strFolder = "C:\\F0";
    m_project.m_strFolder1 = "R:\\";
    m_project.m_strFolder2 = "";
    // Kind 1 uses m_strFolder1. Kind 2 would use m_strFolder2, but that is empty here, so it falls
    // back to m_strFolder as the other kinds do.
    const char* const expected[] = {"C:\\F0", "R:\\", "C:\\F0", "C:\\F0", "C:\\F0"};
    for (int nMedia = 0; nMedia < 5; nMedia++) {
        m_project.m_nMediaKind = nMedia;
        EXPECT_EQ(CString(expected[nMedia]), m_project.GetDestinationFolder()) << nMedia;
    }
    m_project.m_nMediaKind = 1;
    m_project.BuildBackupFileName();
    // The root already ends in a backslash, and no second one may be added.
    EXPECT_EQ(CString("R:\\Backup.zbm"), m_project.m_strBackupPath);
    EXPECT_EQ(CString("R:\\Backup.exe"), m_project.GetSelfExtractorPath());
}

TEST_F(ProjectNaming, BadNamesAreRefusedWithTheirMessage)
{
    // Gives the project a finished file name, so that the checks below can show that refused names
    // leave it alone.
    m_project.BuildBackupFileName();
    struct Case
    {
        const char* name;
        UINT nMessage;
    };
    // The names . and .. contain no forbidden character but stand for folders, so they get the
    // same message. A name of blanks is empty once it is trimmed.
    const Case cases[] = {
        {"Back:up", IDS_NAME_BAD_CHARACTERS}, {"a\"b", IDS_NAME_BAD_CHARACTERS}, {"x|y", IDS_NAME_BAD_CHARACTERS},
        {"..", IDS_NAME_BAD_CHARACTERS},      {".", IDS_NAME_BAD_CHARACTERS},    {"   ", IDS_NAME_EMPTY},
        {"", IDS_NAME_EMPTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromptScript script;
        // One box for SetBackupName and one for Rename, since both check the name and report for
        // themselves.
        script.ExpectMessageBox(IDOK, LoadText(c.nMessage).Left(20));
        script.ExpectMessageBox(IDOK, LoadText(c.nMessage).Left(20));
        EXPECT_FALSE(m_project.SetBackupName(c.name));
        EXPECT_FALSE(m_project.Rename(c.name));
        EXPECT_EQ(CString("Backup.zbm"), m_project.m_strBackupFileName);
        EXPECT_EQ(CString("Backup"), m_project.m_strName);
    }
}

TEST_F(ProjectNaming, GoodBackupNameIsTrimmedAndNamed)
{
    EXPECT_TRUE(m_project.SetBackupName("  Weekly  "));
    EXPECT_EQ(CString("Weekly.zbm"), m_project.m_strBackupFileName);
    EXPECT_EQ(InScratch("Weekly.zbm"), m_project.m_strBackupPath);
    m_project.m_bDateStamp = TRUE;
    m_project.m_nDateFormat = 2;
    m_project.BuildBackupFileName();
    // The base name leaves out both stamp and extension, while the other one leaves out only the
    // extension.
    EXPECT_EQ(CString("Weekly"), m_project.GetBackupBaseName());
    EXPECT_EQ(CString("Weekly 2024-05-31"), m_project.GetBackupNameNoExtension());
}

TEST_F(ProjectNaming, DefaultsOfANewJob)
{
    CProjectData p;
    // LoadDefaults leaves this size alone; the check for 1234 below would fail if it reset every
    // field.
    p.m_nVolumeSize3 = 1234;
    ASSERT_TRUE(p.LoadDefaults());
    EXPECT_EQ(LoadText(IDS_PROJECT_DEFAULT_NAME), p.m_strName);
    EXPECT_EQ(p.m_strName + ".zbm", p.m_strBackupFileName);
    EXPECT_EQ(CString(".zbm"), p.m_strExtension);
    EXPECT_EQ(CString("05/31/2024"), p.m_strDate);
    EXPECT_EQ(CString("12:00 PM"), p.m_strTime);
    EXPECT_NE(-1, p.m_strDescription.Find("05/31/2024"));
    EXPECT_NE(-1, p.m_strDescription.Find("12:00 PM"));
    // Only the last part of the path is compared, since the folders above it depend on the
    // machine.
    EXPECT_EQ(LoadText(IDS_PROJECT_DEFAULT_FOLDER), p.m_strFolder.Mid(p.m_strFolder.ReverseFind('\\') + 1));
    EXPECT_EQ(p.m_strFolder + "\\" + p.m_strBackupFileName, p.m_strBackupPath);
    EXPECT_EQ(1234, p.m_nVolumeSize3);
    EXPECT_EQ(1, p.m_nOption1);
    EXPECT_EQ(1, p.m_nStorage);
    EXPECT_EQ(CString("100 Mb"), p.m_strMediaSize1);
    EXPECT_EQ(CString("600 Mb"), p.m_strMediaSize2);
    EXPECT_EQ(CString("2 GB"), p.m_strMediaSize3);
    EXPECT_EQ(21, p.m_nFtpPort);
    EXPECT_EQ(0x100000000ULL, p.m_nVolumeSize);
    EXPECT_EQ(7, p.m_nPurgeDays);
    EXPECT_EQ(5, p.m_nPurgeKeep);
}

TEST_F(ProjectNaming, DefaultNameIsFreeAmongTheJobs)
{
    CString strName = LoadText(IDS_PROJECT_DEFAULT_NAME);
    // A job's name is taken when its folder exists among the product's data folders. The plain
    // name and (1) are both occupied here, so the search has to go on to (2).
    ASSERT_TRUE(::CreateDirectoryA(GetAppDataProductFolder(strName), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(GetAppDataProductFolder(strName + "(1)"), nullptr));
    CProjectData p;
    p.LoadDefaults();
    EXPECT_EQ(strName + "(2)", p.m_strName);
}

TEST_F(ProjectNaming, KindTexts)
{
    m_project.m_nBackupType = 1;
    EXPECT_EQ(LoadText(IDS_BACKUP_TYPE_UPDATE), m_project.GetBackupModeText());
    // An unknown backup type gives an empty text, whereas an unknown media kind further down gets
    // the text for other media.
    m_project.m_nBackupType = 7;
    EXPECT_TRUE(m_project.GetBackupModeText().IsEmpty());
    m_project.m_nMediaKind = 2;
    EXPECT_EQ(LoadText(IDS_MEDIA_DISC), m_project.GetDestinationKindText());
    m_project.m_nMediaKind = 9;
    EXPECT_EQ(LoadText(IDS_MEDIA_OTHER), m_project.GetDestinationKindText());
}
