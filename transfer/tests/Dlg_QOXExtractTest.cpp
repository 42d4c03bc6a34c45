/*
 * Tests the dialog that takes a backup out of a self-extracting program, through its window and
 * through its methods. BuildProgram makes a program with the backup as second file, and fixture
 * files supply older and damaged ones. RunDialog clicks through the window and needs the caller's
 * PromptScript in place for the file chooser and message boxes. The direct route calls
 * ValidateExeFile, sets both paths, then uses ExtractQOXFile_Old for type 0 and ExtractQOXFile for
 * types 1 and 2.
 */
#include "transfer/Dlg_QOXExtract.h"

#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "transfer/SfxBuilder.h"
#include "transfer/tests/TransferTestSupport.h"

#include <string>

#include <gtest/gtest.h>

namespace {

const UINT kStubId = 283;
const ULONGLONG kGiB = 1024ull * 1024 * 1024;

std::string Backup()
{
    return ReadWholeFile(TestFixturePath("backup.zbm"));
}

// Backups taken out here go to written\ beside the test program, where Debian's unzip checks them
// after this program (check-written.py).
void KeepForUnzip(const std::string& path, const std::string& name)
{
    // The folder may exist from an earlier call, so this result is not checked; a folder that is
    // really absent shows up when CopyFile fails. FALSE lets the copy replace a file of an earlier
    // run.
    std::string folder = TestProgramFolder() + "\\written";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    EXPECT_TRUE(::CopyFileA(path.c_str(), (folder + "\\" + name).c_str(), FALSE));
}

class QOXExtractTest : public ::testing::Test
{
protected:
    QOXExtractTest() : m_resources("Pentra.dll") {}

    // A program built from the test stub, the library and the backup.
    std::string BuildProgram(const char* name, const std::string& first = TestFixturePath("shfolder.dll"))
    {
        CTestResourceModule stub("SfxTestResources.dll");
        CSfxBuilder builder;
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. The order
        // of the two AddFile calls matters: the backup becomes entry 1, behind the first file.
        EXPECT_TRUE(builder.AddFile(first.c_str()));
        EXPECT_TRUE(builder.AddFile(TestFixturePath("backup.zbm").c_str()));
        std::string path = m_folder.PathOf(name);
        EXPECT_EQ(CSfxBuilder::sfxSuccess, builder.Build(kStubId, path.c_str(), nullptr, nullptr));
        return path;
    }

    // Runs the dialog: Browse picks the program, then Extract; a dialog that stays open after
    // the extraction is closed. The result of the dialog.
    INT_PTR RunDialog(CDlg_QOXExtract& dlg, const std::string& program, CString& targetShown, bool bStaysOpen)
    {
        dlg.m_dwCheckPauseMs = 0;
        dlg.m_dwExtractPauseMs = 0;
        // DoModal blocks until the dialog ends, so the clicks are handed to the driver beforehand.
        CModalDriver driver([&](HWND hDlg) {
            EXPECT_FALSE(::IsWindowEnabled(TestControl(hDlg, IDC_QOX_EXTRACT)));
            ClickButton(hDlg, IDC_QOX_BROWSE);
            EXPECT_TRUE(::IsWindowEnabled(TestControl(hDlg, IDC_QOX_EXTRACT)));
            EXPECT_EQ(CString(program.c_str()), GetControlText(hDlg, IDC_QOX_EXE_PATH));
            // Read before the click on Extract, since a successful extraction closes the dialog
            // and its controls with it.
            targetShown = GetControlText(hDlg, IDC_QOX_TARGET_PATH);
            ClickButton(hDlg, IDC_QOX_EXTRACT);
            if (bStaysOpen) {
                SaveScreenshot(hDlg, "qox_extract_failed");
                // Without this click DoModal would not return; it also makes the result IDCANCEL,
                // which the failure tests expect.
                ClickButton(hDlg, IDCANCEL);
            }
        });
        INT_PTR nResult = dlg.DoModal();
        EXPECT_TRUE(driver.Finish());
        return nResult;
    }

    CTestResourceModule m_resources;
    TempFolder m_folder;
};

TEST_F(QOXExtractTest, TheDialogGivesBackTheBackup)
{
    std::string program = BuildProgram("Restore.exe");
    // A backup of that name is there already: the new one gets a free name.
    ASSERT_TRUE(m_folder.WriteBytes("Restore.zbm", "an older backup"));
    PromptScript script;
    script.ExpectOpenFile({program.c_str()}).ExpectMessageBox(IDOK, "was extracted");
    CDlg_QOXExtract dlg;
    CString target;
    EXPECT_EQ(IDOK, RunDialog(dlg, program, target, false));
    EXPECT_EQ(CString(m_folder.PathOf("Restore(1).zbm").c_str()), target);
    EXPECT_EQ(2, dlg.m_nType);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary files, as EXPECT_EQ
    // would.
    EXPECT_TRUE(ReadWholeFile(m_folder.PathOf("Restore(1).zbm")) == Backup());
    EXPECT_EQ("an older backup", ReadWholeFile(m_folder.PathOf("Restore.zbm")));
    KeepForUnzip(m_folder.PathOf("Restore(1).zbm"), "dialog.zbm");
}

TEST_F(QOXExtractTest, EveryGenerationGivesBackItsWindow)
{
    std::string expected = ReadWholeFile(TestFixturePath("expected.exe"));
    // Eight zero bytes behind the program must still be accepted as type 2. The next test adds
    // nine and expects a refusal, so the two together pin the limit.
    ASSERT_TRUE(m_folder.WriteBytes("v2-zeros.exe", expected + std::string(8, '\0')));
    struct Case
    {
        std::string program;
        int nType;
    };
    const Case cases[] = {
        {TestFixturePath("kota.exe"), 0},
        {TestFixturePath("kota-v2.exe"), 0},
        {TestFixturePath("v1.exe"), 1},
        {TestFixturePath("expected.exe"), 2},
        {m_folder.PathOf("v2-zeros.exe"), 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        CDlg_QOXExtract dlg;
        ASSERT_TRUE(dlg.ValidateExeFile(c.program.c_str()));
        EXPECT_EQ(c.nType, dlg.m_nType);
        dlg.m_strExePath = c.program.c_str();
        // The target takes n before the increment and the kept copy takes it after: the first case
        // writes backup0.zbm and is kept as generation1.zbm. Each case needs its own target,
        // because an existing one makes the extraction fail.
        std::string target = m_folder.PathOf("backup" + std::to_string(n++) + ".zbm");
        dlg.m_strTargetPath = target.c_str();
        EXPECT_TRUE(c.nType == 0 ? dlg.ExtractQOXFile_Old() : dlg.ExtractQOXFile());
        EXPECT_TRUE(ReadWholeFile(target) == Backup());
        KeepForUnzip(target, "generation" + std::to_string(n) + ".zbm");
    }
}

TEST_F(QOXExtractTest, NoMarkerGivesMessage394AndNoFile)
{
    std::string expected = ReadWholeFile(TestFixturePath("expected.exe"));
    ASSERT_TRUE(m_folder.WriteBytes("v2-9zeros.exe", expected + std::string(9, '\0')));
    ASSERT_TRUE(m_folder.WriteBytes("plain.exe", ReadWholeFile(TestFixturePath("shfolder.dll"))));
    CString notSelfExtractor;
    notSelfExtractor.LoadString(IDS_QOX_NOT_SELF_EXTRACTOR);
    for (const char* name : {"v2-9zeros.exe", "plain.exe"}) {
        SCOPED_TRACE(name);
        PromptScript script;
        script.ExpectOpenFile({m_folder.PathOf(name).c_str()}).ExpectMessageBox(IDOK, notSelfExtractor);
        CDlg_QOXExtract dlg;
        CString target;
        EXPECT_EQ(IDCANCEL, RunDialog(dlg, m_folder.PathOf(name), target, true));
        EXPECT_FALSE(FileExists(std::string(target)));
    }
}

// Tables that cannot be right, programs too short for their window, a target that exists: the
// extraction fails, says so, and leaves no file (nor changes one).
TEST_F(QOXExtractTest, FailuresLeaveNoBackupFile)
{
    // 288073 filler bytes and the ten-character marker make 288083 bytes: enough for
    // ValidateExeFile to accept the program, too few for the extraction.
    ASSERT_TRUE(m_folder.WriteBytes("short-kota.exe", std::string(288016 + 57, 'K') + "!KOTA_SFX!"));
    ASSERT_TRUE(m_folder.WriteBytes("short-v1.exe", std::string(898320 + 54, 'V') + "!ZEXE_SFX_V1!"));
    const std::string programs[] = {
        TestFixturePath("damaged-count0.exe"),   TestFixturePath("damaged-count257.exe"),
        TestFixturePath("damaged-name1000.exe"), TestFixturePath("damaged-namepast.exe"),
        TestFixturePath("damaged-intotable.exe"), TestFixturePath("damaged-gap.exe"),
        TestFixturePath("damaged-path.exe"),     TestFixturePath("damaged-cutfront.exe"),
        m_folder.PathOf("short-kota.exe"),       m_folder.PathOf("short-v1.exe"),
    };
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        CDlg_QOXExtract dlg;
        // Validation has to pass for all ten programs, so that the failure comes from the
        // extraction itself.
        ASSERT_TRUE(dlg.ValidateExeFile(program.c_str()));
        dlg.m_strExePath = program.c_str();
        // The ten runs share one target. A file left by one run would trip the check below and
        // also make the next run fail merely because the target exists.
        dlg.m_strTargetPath = m_folder.PathOf("out.zbm").c_str();
        EXPECT_FALSE(dlg.m_nType == 0 ? dlg.ExtractQOXFile_Old() : dlg.ExtractQOXFile());
        EXPECT_FALSE(FileExists(m_folder.PathOf("out.zbm")));
    }

    ASSERT_TRUE(m_folder.WriteBytes("taken.zbm", "keep me"));
    PromptScript script;
    script.ExpectMessageBox(IDOK, "Failed to create zbm file");
    CDlg_QOXExtract dlg;
    ASSERT_TRUE(dlg.ValidateExeFile(TestFixturePath("expected.exe").c_str()));
    dlg.m_strExePath = TestFixturePath("expected.exe").c_str();
    dlg.m_strTargetPath = m_folder.PathOf("taken.zbm").c_str();
    EXPECT_FALSE(dlg.ExtractQOXFile());
    EXPECT_EQ("keep me", ReadWholeFile(m_folder.PathOf("taken.zbm")));

    // Through the dialog: its message, and it stays open.
    PromptScript dialogScript;
    dialogScript.ExpectOpenFile({TestFixturePath("damaged-gap.exe").c_str()}).ExpectMessageBox(IDOK, "could not be extracted");
    CDlg_QOXExtract shown;
    CString target;
    EXPECT_EQ(IDCANCEL, RunDialog(shown, TestFixturePath("damaged-gap.exe"), target, true));
    EXPECT_FALSE(FileExists(std::string(target)));
}

// A first file past 2 GiB puts the backup's offset above 2^31: it is read as unsigned.
TEST_F(QOXExtractTest, ABackupPast2GiBStillComesBack)
{
    std::string big = m_folder.PathOf("big.bin");
    // The size is 2147483653 bytes. The backup lies behind them in the program, so its offset read
    // as a signed 32-bit number would be negative.
    ASSERT_TRUE(MakeSparseFile(big, 2 * kGiB + 5, "tail"));
    std::string program = BuildProgram("Big.exe", big);
    ::DeleteFileA(big.c_str());
    // The table is read back first to prove the layout this test depends on: two entries, the
    // second starting past 2 GiB. Without that, a successful extraction would say nothing about
    // large offsets.
    CSfxBuilder reader;
    ASSERT_EQ(CSfxBuilder::sfxSuccess, reader.ReadTable(program.c_str()));
    ASSERT_EQ(2, reader.GetCount());
    EXPECT_EQ(2 * kGiB + 5, reader.GetEntry(0).m_nSize);
    EXPECT_GT((ULONGLONG)reader.GetEntry(1).m_nOffset, 2 * kGiB);

    CDlg_QOXExtract dlg;
    ASSERT_TRUE(dlg.ValidateExeFile(program.c_str()));
    dlg.m_strExePath = program.c_str();
    dlg.m_strTargetPath = m_folder.PathOf("Big.zbm").c_str();
    EXPECT_TRUE(dlg.ExtractQOXFile());
    ::DeleteFileA(program.c_str());
    EXPECT_TRUE(ReadWholeFile(m_folder.PathOf("Big.zbm")) == Backup());
    KeepForUnzip(m_folder.PathOf("Big.zbm"), "past2gib.zbm");
}

}  // namespace
