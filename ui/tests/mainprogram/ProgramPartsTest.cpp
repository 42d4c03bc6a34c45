// Vaultra.exe in its own process on a saved job "Parts" whose backup is written in parts, run as a
// schedule runs it (-e -job), then the backup opened and restored in the test's process as the
// restore pages and the restore run do, and validated as the validation page does. A file cut
// across parts comes back whole after an update whose new backup fits one part (types 1 and 2,
// under a zip password), My Files' list of files cut across parts still offers every file, and
// a piece missing from its part is a failed file that leaves nothing at its target, named by the
// validation. Files of the user's named like pieces come back as they were; a part of another run
// put in a part's place is refused and named, its files failed; a later part missing or cut short
// fails the file it holds a piece of, leaving nothing of it, while the other files come back.
#include "engine/BackupParts.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "engine/TrailerCheck.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "items/MyFilesItem.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/testkit/MessageRecorder.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/mainprogram/ProgramJobSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using EngineTest::MakeBytes;

// Named, not anonymous: the test files are compiled in batches, where anonymous names meet.
namespace ProgramPartsTests
{

const char kPartsJob[] = "Parts";
const char kPartsSource[] = "C:\\zelvo-program-parts";
const char kPartsPassword[] = "parts";

class ProgramPartsTest : public ::testing::Test
{
protected:
    ProgramPartsTest()
    {
        CSettings settings;
        MakeQuietSettings(settings);
        settings.Save();
        RemoveProjectFolder(kPartsJob);
        DeleteTree(kPartsSource, TRUE, TRUE);
        ::CreateDirectoryA(kPartsSource, nullptr);
        CSettings& restoreSettings = GetGlobals().m_settings;
        m_nSavedFileType = restoreSettings.m_nResFileType;
        m_nSavedLocationType = restoreSettings.m_nResLocationType;
        m_strSavedLocation = restoreSettings.m_strResLocation;
    }
    ~ProgramPartsTest() override
    {
        CSettings& restoreSettings = GetGlobals().m_settings;
        restoreSettings.m_nResFileType = m_nSavedFileType;
        restoreSettings.m_nResLocationType = m_nSavedLocationType;
        restoreSettings.m_strResLocation = m_strSavedLocation;
        RemoveProjectFolder(kPartsJob);
        DeleteTree(kPartsSource, TRUE, TRUE);
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetToDefaults();
    }

    static std::string Program() { return TestProgramFolder() + "\\Vaultra.exe"; }
    static std::string SourcePath(const std::string& file) { return std::string(kPartsSource) + "\\" + file; }

    void WriteSource(const std::string& file, size_t nSize, unsigned nSeed, bool bText)
    {
        ASSERT_TRUE(WriteWholeFile(SourcePath(file), MakeBytes(nSize, nSeed, bText)));
    }

    // Saves the job backing up the tree into the folder in parts of the size, validated after
    // the backup, its My Files ticks made as the folders page makes them.
    void SaveJob(const std::string& destination, int nPartSize, int nProtection)
    {
        ::CreateDirectoryA(destination.c_str(), nullptr);
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = kPartsJob;
        job.m_strFolder = destination.c_str();
        job.m_nStorage = CProjectData::storageOneFile;
        job.m_nMediaKind = CProjectData::mediaFolder;
        SetPartSize(nPartSize);
        // Neither self-extracting nor its plain backup left out: the size check lets a backup
        // larger than a part go into parts without asking.
        job.m_bSelfExtracting = FALSE;
        job.SetKeepPlainBackup(TRUE);
        job.m_nProtection = nProtection;
        job.SetPassword(nProtection != 0 ? kPartsPassword : "");
        job.SetPasswordConfirmation(nProtection != 0 ? kPartsPassword : "");
        job.m_strBackupFileName = "Parts.zbm";
        job.SetValidateAfterBackup(TRUE);
        job.BuildBackupFileName();
        ASSERT_TRUE(SaveCurrentJob());
        ASSERT_TRUE(SaveMyFilesTick(kPartsSource)) << "the tree's folder was not ticked";
    }

    std::string BackupPath() const { return (LPCSTR)GetCurrentJob().GetBackupFilePath(); }
    std::string Report() const { return ReadWholeFile((LPCSTR)GetBackupSkinPath(GetCurrentJob())); }

    // Runs the job in the program to its end, with the switches added: its exit code.
    DWORD RunJob(const std::string& extra)
    {
        ProgramRun run(Program(), std::string("-e -job \"") + kPartsJob + "\" -quick" + extra, TestProgramFolder());
        EXPECT_TRUE(run.Started());
        EXPECT_TRUE(run.WaitForExit()) << "the job waits for a person";
        return run.ExitCode();
    }

    // As the folder page takes the split size typed.
    static void SetPartSize(int nPartSize)
    {
        CCurrentJob& job = GetCurrentJob();
        job.m_strMediaSize3.Format("%d bytes", nPartSize);
        job.m_nVolumeSize0 = nPartSize;
    }

    // The job's run with the backup type saved first; it must succeed, and validate unless told not to.
    void RunJobOfType(int nType, bool bValidate = true)
    {
        GetCurrentJob().m_nBackupType = nType;
        ASSERT_TRUE(SaveCurrentJob());
        ASSERT_EQ(0u, RunJob(bValidate ? "" : " -novalidate")) << Report();
        if (bValidate) {
            EXPECT_NE(std::string::npos, Report().find((LPCSTR)LoadText(IDS_VERIFY_PASSED))) << Report();
        }
    }

    struct Restored
    {
        INT_PTR nOffered = 0;   // the files My Files' page shows
        UINT nFinal = 0;        // 6 or 9
        LPARAM nFailed = 0;     // the value of status 6
    };
    // Opens the backup as the restore pages do (the password typed when asked), ticks everything
    // My Files shows and restores it below the folder, with "always replace".
    Restored RestoreInto(const std::string& folder, const std::function<void(PromptScript&)>& expect = nullptr)
    {
        Restored restored;
        CBackupManger& manager = GetBackupManager();
        manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        manager.ClearData();
        CCurrentJob& job = GetCurrentJob();
        const int nProtection = job.m_nProtection;
        CSettings& settings = GetGlobals().m_settings;
        settings.m_nResFileType = 2;
        settings.m_nResLocationType = 1;
        settings.m_strResLocation = folder.c_str();
        PromptScript prompts;
        if (nProtection == 1)
            prompts.ExpectDialog("Password", IDOK, kPartsPassword);
        EXPECT_TRUE(ReadBackupTrailer(BackupPath().c_str()));
        EXPECT_EQ(0, manager.OpenBackupForRestore(BackupPath().c_str()));
        if (expect)
            expect(prompts);
        MyFilesTree restoreTree;
        CMyFilesItem page;
        HTREEITEM hRoot = restoreTree.Tree().InsertItem("My Files");
        page.SetTreeWnd(restoreTree.GetHwnd());
        EXPECT_EQ(0, page.FillPage(restoreTree.GetHwnd(), hRoot));
        restored.nOffered = page.GetCount();
        restoreTree.TickAll();
        manager.SetItem(CBackupManger::slotMyFiles, &page);
        manager.WriteRestoreReport(folder.c_str(), (TestProgramFolder() + "\\..\\resources\\Pagrel.dll").c_str());
        restored.nFinal = EngineTest::RunRestoreToEnd(manager, &restored.nFailed);
        manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        return restored;
    }

    // Where a source file comes back below the restore folder (the folders below the drive kept).
    static std::string RestoredPath(const std::string& folder, const std::string& file)
    {
        return folder + std::string(kPartsSource).substr(2) + "\\" + file;
    }

    std::string PartPath(int nPart) const
    {
        char szSuffix[8];
        ::wsprintfA(szSuffix, ".%03d", nPart);
        return BackupPath().substr(0, BackupPath().rfind('.')) + szSuffix;
    }

    // The validation's result; the report names each failed file of the source folder.
    UINT Validate(const std::vector<std::string>& failed)
    {
        UINT nResult = EngineTest::ValidateBackup(GetBackupManager(), BackupPath());
        CString strReport = GetBackupManager().m_report.GetText();
        for (const std::string& file : failed) {
            CString strLine;
            AfxFormatString1(strLine, IDS_VERIFY_FAILED_ENTRY, (std::string(kPartsSource).erase(1, 1) + "\\" + file).c_str());
            EXPECT_NE(-1, strReport.Find(strLine)) << (LPCSTR)strReport;
        }
        return nResult;
    }

    INT_PTR PartCount() const
    {
        CStringArray parts;
        EXPECT_TRUE(ListBackupParts(BackupPath().c_str(), parts));
        return parts.GetSize();
    }

    FreshPreferences m_preferences;
    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_folder;

private:
    int m_nSavedFileType = 0;
    int m_nSavedLocationType = 0;
    CString m_strSavedLocation;
};

// The size check lets an update of a backup in parts run only when its files fit one part: after
// the part size was raised. The update keeps the stored pieces of big.txt, and its new backup
// would fit one part.
TEST_F(ProgramPartsTest, AnUpdateWhoseBackupFitsOnePartKeepsEveryCutFileWhole)
{
    struct Case
    {
        int nType;
        int nProtection;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{1, 1}}) {
        SCOPED_TRACE("backup type " + std::to_string(c.nType) + ", protection " + std::to_string(c.nProtection));
        DeleteTree(kPartsSource, TRUE, TRUE);
        ::CreateDirectoryA(kPartsSource, nullptr);
        WriteSource("notes.txt", 3000, 1, true);
        WriteSource("big.txt", 2500000, 2, true);
        SaveJob(m_folder.PathOf("Update" + std::to_string(c.nType) + "-" + std::to_string(c.nProtection)), 1000000,
                c.nProtection);
        RunJobOfType(0);
        ASSERT_LT(1, PartCount()) << "big.txt is cut across parts";
        WriteSource("notes.txt", 3500, 3, true);
        EngineTest::MakeAnHourNewer(SourcePath("notes.txt"));
        SetPartSize(4000000);
        RunJobOfType(c.nType);

        TempFolder target;
        Restored restored = RestoreInto(target.Path());
        EXPECT_EQ(2, restored.nOffered);
        EXPECT_EQ(6u, restored.nFinal);
        EXPECT_EQ(0, restored.nFailed);
        for (const char* pszFile : {"notes.txt", "big.txt"}) {
            std::string back = ReadWholeFile(RestoredPath(target.Path(), pszFile));
            EXPECT_TRUE(ReadWholeFile(SourcePath(pszFile)) == back) << pszFile << ": " << back.size() << " bytes";
        }
        EXPECT_EQ(17u, EngineTest::ValidateBackup(GetBackupManager(), BackupPath()));
    }
}

// My Files' list of the files (MyFiles.zdat) grows past a part when the paths are long: over 1 MB
// for 2,500 files of 200 characters. The run is not validated: the program ends within the wait.
TEST_F(ProgramPartsTest, AListOfFilesCutAcrossPartsOffersEveryFile)
{
    const std::string folder = "Letters kept for many years by the family of the house and its garden\\"
                               "Another folder below it with a long name of its own too, for the letters";
    ::CreateDirectoryA(SourcePath(folder.substr(0, folder.find('\\'))).c_str(), nullptr);
    ::CreateDirectoryA(SourcePath(folder).c_str(), nullptr);
    const int nFiles = 2500;
    auto fileName = [&folder](int i) { return folder + "\\letter number " + std::to_string(i) + " to the bank.txt"; };
    for (int i = 0; i < nFiles; ++i)
        WriteSource(fileName(i), 20, (unsigned)i, true);
    SaveJob(m_folder.PathOf("List"), 1000000, 0);
    RunJobOfType(0, false);
    // The list is cut: its second piece (named "MyFiles.zdat.", the run's identity and ".001")
    // lies in a later part.
    CStringArray parts;
    ASSERT_TRUE(ListBackupParts(BackupPath().c_str(), parts));
    bool bCut = false;
    for (INT_PTR i = 1; i < parts.GetSize(); ++i) {
        std::string bytes = ReadWholeFile((LPCSTR)parts[i]);
        for (size_t nAt = bytes.find("MyFiles.zdat."); nAt != std::string::npos && !bCut; nAt = bytes.find("MyFiles.zdat.", nAt + 1))
            bCut = bytes.compare(nAt + 13 + 16, 4, ".001") == 0;
    }
    ASSERT_TRUE(bCut);

    TempFolder target;
    Restored restored = RestoreInto(target.Path());
    EXPECT_EQ(nFiles, restored.nOffered);
    EXPECT_EQ(6u, restored.nFinal);
    EXPECT_EQ(0, restored.nFailed);
    for (int i = 0; i < nFiles; i += 100)
        EXPECT_EQ(ReadWholeFile(SourcePath(fileName(i))), ReadWholeFile(RestoredPath(target.Path(), fileName(i)))) << i;
}

TEST_F(ProgramPartsTest, APieceMissingFromItsPartIsAFailedFile)
{
    WriteSource("notes.txt", 3000, 1, true);
    WriteSource("big.bin", 3500000, 2, false);
    SaveJob(m_folder.PathOf("Damaged"), 1000000, 0);
    RunJobOfType(0);
    ASSERT_LT(3, PartCount());
    // One byte of the name of big.bin's third piece (its last characters ".002") in its part's
    // directory.
    const std::string part = PartPath(2);
    std::string bytes = ReadWholeFile(part);
    size_t nAt = bytes.rfind(".002");
    ASSERT_NE(std::string::npos, nAt);
    bytes[nAt + 3] = 'X';
    ASSERT_TRUE(WriteWholeFile(part, bytes));

    TempFolder target;
    Restored restored = RestoreInto(target.Path());
    EXPECT_EQ(6u, restored.nFinal);
    EXPECT_EQ(1, restored.nFailed);
    EXPECT_FALSE(EngineTest::Exists(RestoredPath(target.Path(), "big.bin"))) << "a partial big.bin was left";
    EXPECT_EQ(ReadWholeFile(SourcePath("notes.txt")), ReadWholeFile(RestoredPath(target.Path(), "notes.txt")));

    EXPECT_EQ(16u, EngineTest::ValidateBackup(GetBackupManager(), BackupPath()));
    CString strLine;
    AfxFormatString1(strLine, IDS_VERIFY_FAILED_ENTRY, (std::string(kPartsSource).erase(1, 1) + "\\big.bin").c_str());
    EXPECT_NE(-1, GetBackupManager().m_report.GetText().Find(strLine)) << (LPCSTR)GetBackupManager().m_report.GetText();
}

// A numbered copy beside its file (a.txt.001 beside a.txt), and a user's big.bin.001 beside a
// big.bin cut across parts: each comes back as it was.
TEST_F(ProgramPartsTest, FilesNamedLikePiecesComeBackAsTheyWere)
{
    WriteSource("a.txt", 18, 1, true);
    WriteSource("a.txt.001", 37, 2, true);
    WriteSource("big.bin", 3500000, 3, false);
    WriteSource("big.bin.001", 5000, 4, false);
    SaveJob(m_folder.PathOf("Named"), 1000000, 0);
    RunJobOfType(0);
    ASSERT_LT(3, PartCount());

    TempFolder target;
    Restored restored = RestoreInto(target.Path());
    EXPECT_EQ(4, restored.nOffered);
    EXPECT_EQ(6u, restored.nFinal);
    EXPECT_EQ(0, restored.nFailed) << (LPCSTR)GetBackupManager().m_report.GetText();
    for (const char* pszFile : {"a.txt", "a.txt.001", "big.bin", "big.bin.001"}) {
        std::string back = ReadWholeFile(RestoredPath(target.Path(), pszFile));
        EXPECT_TRUE(ReadWholeFile(SourcePath(pszFile)) == back) << pszFile << ": " << back.size() << " bytes";
    }
    EXPECT_EQ(17u, Validate({}));
}

// Tuesday's backup with Monday's second part in its place (a folder copied over: the same names
// and sizes, other bytes): the validation names the part and big.bin, whose piece it holds; the
// restore fails big.bin and leaves nothing of it, and brings notes.txt back.
TEST_F(ProgramPartsTest, APartOfAnotherRunIsRefusedAndNamed)
{
    WriteSource("notes.txt", 3000, 1, true);
    WriteSource("big.bin", 3500000, 2, false);
    SaveJob(m_folder.PathOf("Days"), 1000000, 0);
    RunJobOfType(0);
    ASSERT_LT(3, PartCount());
    const std::string monday = ReadWholeFile(PartPath(1));
    WriteSource("big.bin", 3500000, 9, false);
    RunJobOfType(0);
    ASSERT_EQ(monday.size(), ReadWholeFile(PartPath(1)).size());
    ASSERT_TRUE(WriteWholeFile(PartPath(1), monday));

    EXPECT_EQ(16u, Validate({"big.bin"}));
    CString strPartLine;
    AfxFormatString1(strPartLine, IDS_PART_OF_OTHER_RUN, PartPath(1).c_str());
    EXPECT_NE(-1, GetBackupManager().m_report.GetText().Find(strPartLine)) << (LPCSTR)GetBackupManager().m_report.GetText();

    TempFolder target;
    Restored restored = RestoreInto(target.Path());
    EXPECT_EQ(6u, restored.nFinal);
    EXPECT_EQ(1, restored.nFailed);
    EXPECT_FALSE(EngineTest::Exists(RestoredPath(target.Path(), "big.bin"))) << "a mixed big.bin was left";
    EXPECT_EQ(ReadWholeFile(SourcePath("notes.txt")), ReadWholeFile(RestoredPath(target.Path(), "notes.txt")));
}

// A later part missing (the person cannot find it), then cut short (its directory lost) while a
// user's big.bin lies at the target: big.bin is failed, nothing of it is left under its name or
// beside it (no replacement file), and notes.txt comes back.
TEST_F(ProgramPartsTest, ALaterPartMissingOrShortFailsOnlyTheFileItHoldsAPieceOf)
{
    WriteSource("notes.txt", 3000, 1, true);
    WriteSource("big.bin", 3500000, 2, false);
    SaveJob(m_folder.PathOf("Lost"), 1000000, 0);
    RunJobOfType(0);
    ASSERT_LT(3, PartCount());
    const std::string part = ReadWholeFile(PartPath(2));
    struct Case
    {
        const char* pszName;
        bool bMissing;
    };
    for (const Case& c : {Case{"missing", true}, Case{"short", false}}) {
        SCOPED_TRACE(c.pszName);
        if (c.bMissing) {
            ASSERT_TRUE(::DeleteFileA(PartPath(2).c_str()));
        } else {
            ASSERT_TRUE(WriteWholeFile(PartPath(2), part.substr(0, part.size() / 2)));
        }
        TempFolder target;
        const std::string users = "the user's own big.bin";
        const std::string restoredBig = RestoredPath(target.Path(), "big.bin");
        if (!c.bMissing) {
            CreateFolderPath(restoredBig.substr(0, restoredBig.rfind('\\')).c_str());
            ASSERT_TRUE(WriteWholeFile(restoredBig, users));
        }
        Restored restored = RestoreInto(target.Path(), [&c](PromptScript& prompts) {
            if (c.bMissing)
                prompts.ExpectDialog("TreeSelect", IDCANCEL);
            else
                prompts.ExpectMessageBox(IDOK);
        });
        EXPECT_EQ(6u, restored.nFinal) << "the restore goes on with the other files";
        EXPECT_EQ(1, restored.nFailed) << (LPCSTR)GetBackupManager().m_report.GetText();
        if (c.bMissing) {
            EXPECT_FALSE(EngineTest::Exists(restoredBig)) << "a partial big.bin was left";
        } else {
            EXPECT_EQ(users, ReadWholeFile(restoredBig));
        }
        std::vector<std::string> beside;
        WIN32_FIND_DATAA data;
        HANDLE hFind = ::FindFirstFileA((restoredBig + ".*").c_str(), &data);
        for (BOOL bMore = hFind != INVALID_HANDLE_VALUE; bMore; bMore = ::FindNextFileA(hFind, &data)) {
            // "big.bin.*" matches big.bin itself too.
            if (std::string(data.cFileName) != "big.bin")
                beside.push_back(data.cFileName);
        }
        if (hFind != INVALID_HANDLE_VALUE)
            ::FindClose(hFind);
        EXPECT_EQ(std::vector<std::string>(), beside) << "a replacement file was left beside big.bin";
        EXPECT_EQ(ReadWholeFile(SourcePath("notes.txt")), ReadWholeFile(RestoredPath(target.Path(), "notes.txt")));
    }
}

}  // namespace ProgramPartsTests
