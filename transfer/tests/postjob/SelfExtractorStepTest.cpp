// The self-extractor step: a restore program that carries the finished backup, built on the
// manager's worker; what it tells the progress page, what becomes of the backup, and every way
// it can fail without losing the backup or leaving the page waiting.
#include "engine/CurrentJob.h"
#include "engine/ReportFiles.h"
#include "engine/ReportLines.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "resources/ResourceIds.h"
#include "transfer/SfxBuilder.h"
#include "transfer/tests/TransferTestSupport.h"
#include "transfer/tests/postjob/PostJobTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace PostJob;

namespace {

// The bytes of each file the program carries, by name, read from its own table.
std::map<std::string, std::string> CarriedFiles(const std::string& exe)
{
    std::map<std::string, std::string> files;
    CSfxBuilder reader;
    if (reader.ReadTable(exe.c_str()) != CSfxBuilder::sfxSuccess)
        return files;
    std::string bytes = ReadWholeFile(exe);
    for (int i = 0; i < reader.GetCount(); ++i) {
        const SfxFileEntry& entry = reader.GetEntry(i);
        files[(LPCSTR)entry.m_strName] = bytes.substr(entry.m_nOffset, (size_t)entry.m_nSize);
    }
    return files;
}

std::vector<UINT> Codes(const std::vector<StatusRecord>& statuses)
{
    std::vector<UINT> codes;
    for (const StatusRecord& s : statuses) {
        if (s.nCode != 19)
            codes.push_back(s.nCode);
    }
    return codes;
}

std::vector<std::string> Texts(const std::vector<StatusRecord>& statuses)
{
    std::vector<std::string> texts;
    for (const StatusRecord& s : statuses) {
        if (s.nCode == 20)
            texts.push_back(s.text);
    }
    return texts;
}

std::string Text(UINT nId)
{
    return (LPCSTR)LoadText(nId);
}

class SelfExtractorStepTest : public PostJob::PostJobTest
{
};

}  // namespace

TEST_F(SelfExtractorStepTest, TheProgramCarriesTheBackupWhichIsThenRemoved)
{
    std::vector<std::string> backup = MakeBackup();
    // The backup run gave the report the size of the backup it wrote.
    m_manager.ReportWrittenSize();
    const std::string backupSize = Text(IDS_REPORT_SIZE) + " " + (LPCSTR)ByteCountText(backup[0].size()) + "<br>";
    ASSERT_NE(std::string::npos, std::string((LPCSTR)m_manager.m_report.GetText()).find(backupSize));
    std::vector<StatusRecord> statuses = RunSelfExtractor();

    EXPECT_EQ((std::vector<UINT>{20, 20, 21}), Codes(statuses));
    EXPECT_EQ((std::vector<std::string>{Text(IDS_SFX_BUILT), Text(IDS_SFX_CHECKED)}), Texts(statuses));
    // Progress goes up to the bytes written.
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(19u, statuses.front().nCode);
    // The program gives the backup back byte for byte, and the backup file is gone.
    std::map<std::string, std::string> carried = CarriedFiles(ExePath());
    ASSERT_EQ(1u, carried.size());
    EXPECT_TRUE(carried["PostJob.zbm"] == backup[0]);
    EXPECT_FALSE(EngineTest::Exists(BackupPath()));
    // The report says so, and the report page was written with it.
    std::string report = (LPCSTR)m_manager.m_report.GetText();
    for (UINT nId : {IDS_SFX_BUILT, IDS_SFX_CHECKED, IDS_SFX_BACKUP_DELETED})
        EXPECT_NE(std::string::npos, report.find(Text(nId))) << nId;
    std::string page = ReadWholeFile((LPCSTR)GetBackupSkinPath(GetCurrentJob()));
    EXPECT_NE(std::string::npos, page.find(Text(IDS_SFX_BACKUP_DELETED)));
    // What the person keeps is the program: the size line gives its size, in the page too.
    const std::string kept =
        Text(IDS_REPORT_SIZE) + " " + (LPCSTR)ByteCountText(ReadWholeFile(ExePath()).size()) + "<br>";
    EXPECT_NE(std::string::npos, report.find(kept)) << report;
    EXPECT_NE(std::string::npos, page.find(kept)) << page;
    EXPECT_EQ(std::string::npos, report.find(backupSize)) << report;
}

TEST_F(SelfExtractorStepTest, AShellFolderLibraryInTheProgramFolderGoesFirst)
{
    std::vector<std::string> backup = MakeBackup();
    const std::string library = EngineTest::MakeBytes(3000, 99, false);
    ASSERT_TRUE(m_program.WriteBytes("shfolder.dll", library));
    EXPECT_EQ((std::vector<UINT>{20, 20, 21}), Codes(RunSelfExtractor()));

    CSfxBuilder reader;
    ASSERT_EQ(CSfxBuilder::sfxSuccess, reader.ReadTable(ExePath().c_str()));
    ASSERT_EQ(2, reader.GetCount());
    EXPECT_STREQ("shfolder.dll", reader.GetEntry(0).m_strName);
    EXPECT_STREQ("PostJob.zbm", reader.GetEntry(1).m_strName);
    std::map<std::string, std::string> carried = CarriedFiles(ExePath());
    EXPECT_TRUE(carried["shfolder.dll"] == library);
    EXPECT_TRUE(carried["PostJob.zbm"] == backup[0]);
}

namespace {

// A way the step fails: how the job is set up, and the text the page and the report get.
struct FailureCase
{
    const char* pszName;
    std::function<void(PostJob::PostJobTest&)> prepare;
    std::string (*pfnText)();
};

}  // namespace

class SelfExtractorFailureTest : public PostJob::PostJobTest, public ::testing::WithParamInterface<FailureCase>
{
protected:
    // Runs the step; the backup's files are all still there, byte for byte, and no program.
    void RunAndCheck()
    {
        std::vector<std::string> before;
        for (const std::string& path : Files())
            before.push_back(ReadWholeFile(path));
        std::vector<StatusRecord> statuses = RunSelfExtractor();
        std::string text = GetParam().pfnText();
        EXPECT_EQ((std::vector<UINT>{20, 22}), Codes(statuses));
        EXPECT_EQ(std::vector<std::string>{text}, Texts(statuses));
        EXPECT_NE(std::string::npos, std::string((LPCSTR)m_manager.m_report.GetText()).find(text));
        DWORD dwExe = ::GetFileAttributesA(ExePath().c_str());
        EXPECT_TRUE(dwExe == INVALID_FILE_ATTRIBUTES || (dwExe & FILE_ATTRIBUTE_DIRECTORY) != 0);
        EXPECT_EQ(0, TransferTest::CountFiles(m_dest.Path(), "*.tmp"));
        std::vector<std::string> files = Files();
        ASSERT_EQ(before.size(), files.size());
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_TRUE(ReadWholeFile(files[i]) == before[i]) << files[i];
    }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        for (const std::string& path : {PartPath(0), PartPath(1), BackupPath()}) {
            if (EngineTest::Exists(path))
                files.push_back(path);
        }
        return files;
    }
};

TEST_P(SelfExtractorFailureTest, UnattendedNothingIsAskedAndThePageLearnsTheEnd)
{
    GetParam().prepare(*this);
    GetRunOptions().bUnattended = TRUE;
    UnattendedPrompts prompts;
    RunAndCheck();
    EXPECT_TRUE(prompts.Logged().empty());
}

TEST_P(SelfExtractorFailureTest, InteractiveTheUserIsToldWhy)
{
    GetParam().prepare(*this);
    PromptScript script;
    script.ExpectMessageBox(IDOK, GetParam().pfnText().c_str());
    RunAndCheck();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SelfExtractorFailureTest,
    ::testing::Values(
        FailureCase{"BackupMissing", [](PostJob::PostJobTest&) {},
                    [] { return std::string("You must add some files to the extractor"); }},
        FailureCase{"VolumeSet",
                    [](PostJob::PostJobTest& t) {
                        t.MakeBackup(0);
                        GetCurrentJob().m_nStorage = CProjectData::storageVolumeSet;
                    },
                    [] { return Text(IDS_SFX_VOLUME_SET); }},
        FailureCase{"SplitBackup", [](PostJob::PostJobTest& t) { t.MakeBackup(2); },
                    [] { return Text(IDS_SFX_SPLIT_BACKUP); }},
        FailureCase{"StubMissing",
                    [](PostJob::PostJobTest& t) {
                        t.MakeBackup(0);
                        t.UsePlainResources();
                    },
                    [] { return std::string("Unknown Error"); }},
        FailureCase{"TargetCannotBeWritten",
                    [](PostJob::PostJobTest& t) {
                        t.MakeBackup(0);
                        // A folder of the program's name stands where the program would go.
                        ::CreateDirectoryA(GetCurrentJob().GetSelfExtractorPath(), nullptr);
                    },
                    [] { return std::string("Unknown Error"); }}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.pszName); });

TEST(IsSelfExtractorFile, OnlyAFileThatOpensAndEndsWithTheMarker)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("good.exe", "MZ stub and files!ZEXE_SFX_V2!"));
    ASSERT_TRUE(folder.WriteBytes("zeros.exe", std::string("MZ!ZEXE_SFX_V2!") + std::string(4, '\0')));
    ASSERT_TRUE(folder.WriteBytes("short.exe", "!ZEXE"));
    ASSERT_TRUE(folder.WriteBytes("held.exe", "MZ!ZEXE_SFX_V2!"));
    EXPECT_TRUE(CBackupManger::IsSelfExtractorFile(folder.PathOf("good.exe").c_str()));
    EXPECT_FALSE(CBackupManger::IsSelfExtractorFile(folder.PathOf("zeros.exe").c_str()));
    EXPECT_FALSE(CBackupManger::IsSelfExtractorFile(folder.PathOf("short.exe").c_str()));
    EXPECT_FALSE(CBackupManger::IsSelfExtractorFile(folder.PathOf("missing.exe").c_str()));
    // A file that cannot be opened is no proof that the backup is in it.
    HANDLE hHeld = ::CreateFileA(folder.PathOf("held.exe").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);
    EXPECT_FALSE(CBackupManger::IsSelfExtractorFile(folder.PathOf("held.exe").c_str()));
    ::CloseHandle(hHeld);
}
