// Vaultra.exe in its own process on a saved job "Parts" whose backup is written in parts, run as a
// schedule runs it (-e -job), then the backup opened and restored in the test's process as the
// restore pages and the restore run do, and validated as the validation page does. A file cut
// across parts comes back whole after an update whose new backup fits one part (types 1 and 2,
// under a zip password), My Files' list of files cut across parts still offers every file, and
// a piece missing from its part is a failed file that leaves nothing at its target, named by the
// validation. Files of the user's named like pieces come back as they were; a part of another run
// put in a part's place is refused and named, its files failed; a later part missing or cut short
// fails the file it holds a piece of, leaving nothing of it, while the other files come back.
// Restored by the program itself, started on the backup as opening it in the shell starts it:
// every file keeps its own modification time, those cut across parts too, to the second whatever
// the form of the backup (one archive, parts or a volume set); and a restore ended from outside in
// the middle of a file, between the pieces of a file or with a whole copy not yet in its place,
// leaves nothing of its own once the program starts again, and a person's file copied over the
// file it left half written stays.
#include "engine/BackupParts.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "engine/TrailerCheck.h"
#include "engine/VolumeSetWorker.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "items/MyFilesItem.h"
#include "ui/wizard/GPage_SummaryWnd.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/testkit/HeldProgram.h"
#include "mfc/testkit/MessageRecorder.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/mainprogram/ProgramJobSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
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
const char kProgramCaption[] = "Zelvo Backup";

// The file's last write time, in the system's 100 ns units; 0 when it cannot be read.
ULONGLONG WriteTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32 | data.ftLastWriteTime.dwLowDateTime;
}

// A time of the past, on a whole even second: the ZIP format's own time field holds it exactly.
void SetWriteTime(const std::string& path, WORD wYear, WORD wMonth, WORD wDay, WORD wHour, WORD wMinute, WORD wSecond)
{
    const SYSTEMTIME time = {wYear, wMonth, 0, wDay, wHour, wMinute, wSecond, 0};
    FILETIME ft;
    ASSERT_TRUE(::SystemTimeToFileTime(&time, &ft));
    HANDLE h = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
    EXPECT_TRUE(::SetFileTime(h, nullptr, nullptr, &ft));
    ::CloseHandle(h);
}

// The entries of the piece in the part's headers (local and central) dated as the DOS date and
// time give: what the backups written before pieces carried their file's time held. The number
// of headers changed.
int RedatePiece(const std::string& part, const std::string& piece, WORD wDosDate, WORD wDosTime)
{
    std::string bytes = ReadWholeFile(part);
    auto word = [&bytes](size_t nAt) { return (size_t)(unsigned char)bytes[nAt] | (size_t)(unsigned char)bytes[nAt + 1] << 8; };
    // A local header: the name's length 26 bytes into it, the name after 30, the time and date 10
    // bytes into it; a central one: 28, 46 and 12.
    struct Form
    {
        const char* signature;
        size_t nLengthAt, nNameAt, nTimeAt;
    };
    const Form forms[] = {{"PK\x03\x04", 26, 30, 10}, {"PK\x01\x02", 28, 46, 12}};
    int nChanged = 0;
    for (size_t nAt = bytes.find(piece); nAt != std::string::npos; nAt = bytes.find(piece, nAt + 1)) {
        // The stored name ends with the piece's name (it may begin with folders).
        const size_t nEnd = nAt + piece.size();
        for (const Form& form : forms) {
            for (size_t nHeader = nAt > 300 ? nAt - 300 : 0; nHeader + form.nNameAt <= nAt; ++nHeader) {
                if (bytes.compare(nHeader, 4, form.signature, 4) != 0 || nHeader + form.nNameAt + word(nHeader + form.nLengthAt) != nEnd)
                    continue;
                const size_t nTime = nHeader + form.nTimeAt;
                bytes[nTime] = (char)(wDosTime & 0xFF);
                bytes[nTime + 1] = (char)(wDosTime >> 8);
                bytes[nTime + 2] = (char)(wDosDate & 0xFF);
                bytes[nTime + 3] = (char)(wDosDate >> 8);
                ++nChanged;
            }
        }
    }
    EXPECT_TRUE(WriteWholeFile(part, bytes));
    return nChanged;
}

LONGLONG FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (LONGLONG)data.nFileSizeHigh << 32 | data.nFileSizeLow;
}

class ProgramPartsTest : public ::testing::Test
{
protected:
    ProgramPartsTest()
    {
        CSettings settings;
        MakeQuietSettings(settings);
        // The person who closes the program after a restore ticked "Do not ask me again".
        settings.m_nQuitb = 1;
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

    // Saves the job backing up the tree into the folder in parts of the size (0: one archive,
    // or a volume set), validated after the backup, its My Files ticks made as the folders page
    // makes them.
    void SaveJob(const std::string& destination, int nPartSize, int nProtection,
                 int nStorage = CProjectData::storageOneFile)
    {
        ::CreateDirectoryA(destination.c_str(), nullptr);
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = kPartsJob;
        job.m_strFolder = destination.c_str();
        job.m_nStorage = nStorage;
        job.m_nMediaKind = CProjectData::mediaFolder;
        if (nPartSize > 0)
            SetPartSize(nPartSize);
        // Not self-extracting: the size check lets a backup larger than a part go into parts
        // without asking, as for a job saved in the window.
        job.m_bSelfExtracting = FALSE;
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
    // What the person opens to restore: the backup file, or the header of a volume set.
    std::string OpenedPath() const
    {
        const CCurrentJob& job = GetCurrentJob();
        return job.m_nStorage == CProjectData::storageVolumeSet ? std::string((LPCSTR)GetVolumeSetFolder(job)) + "\\main.zbm"
                                                                : BackupPath();
    }
    std::string Report() const { return ReadReplacedFile((LPCSTR)GetBackupSkinPath(GetCurrentJob())); }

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

    // The program started on the backup, as opening it in the shell starts it, restores it below
    // the folder (files already there always replaced) to its end: the status line it shows then.
    std::string RestoreInProgram(const std::string& folder)
    {
        ProgramRun run(Program(), "\"" + OpenedPath() + "\"", TestProgramFolder());
        EXPECT_TRUE(run.Started());
        HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kProgramCaption);
        EXPECT_NE(nullptr, hMain) << "the program shows no window";
        if (hMain == nullptr)
            return "";
        StartRestoreBelow(hMain, kPartsJob, folder, 2);
        const std::string status = WaitForRestoreEnd(hMain);
        SaveScreenshot(::GetDesktopWindow(), "program_parts_restored");
        ::PostMessageA(hMain, WM_CLOSE, 0, 0);
        EXPECT_TRUE(run.WaitForExit());
        return status;
    }

    // The program run on the backup, held at the step, restores it below the folder (files
    // already there always replaced) until the restore reaches the step.
    void RestoreUntilHeld(HeldProgram& run, const std::string& folder, const std::string& hold)
    {
        RestoreBelowUntilHeld(run, kPartsJob, folder, hold);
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
        EngineTest::MakeHoursNewer(SourcePath("notes.txt"));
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

// Every file comes back with its own modification time, whole or cut across parts (each piece of
// a cut file carried the time it was written at, and the restore gave the file that of its last);
// also from a backup written before, whose pieces carry that time still.
TEST_F(ProgramPartsTest, RestoredFilesKeepTheirOwnTimeCutAcrossPartsOrNot)
{
    struct File
    {
        const char* name;
        size_t nSize;
        bool bText;
        WORD wYear, wMonth, wDay, wHour, wMinute, wSecond;
    };
    const File files[] = {
        {"big.bin", 2500000, false, 2011, 3, 4, 5, 6, 8},
        {"notes.txt", 3000, true, 2015, 7, 1, 23, 59, 58},
        {"other.bin", 1200000, false, 2019, 12, 31, 0, 0, 2},
        {"small.txt", 40, true, 2003, 1, 2, 3, 4, 6},
    };
    for (const File& file : files) {
        WriteSource(file.name, file.nSize, (unsigned)file.nSize, file.bText);
        SetWriteTime(SourcePath(file.name), file.wYear, file.wMonth, file.wDay, file.wHour, file.wMinute, file.wSecond);
    }
    SaveJob(m_folder.PathOf("Times"), 1000000, 0);
    RunJobOfType(0);
    // Both large files are cut: their second pieces lie in later parts.
    CStringArray parts;
    ASSERT_TRUE(ListBackupParts(BackupPath().c_str(), parts));
    std::string later;
    for (INT_PTR i = 1; i < parts.GetSize(); ++i)
        later += ReadWholeFile((LPCSTR)parts[i]);
    const std::string first = ReadWholeFile((LPCSTR)parts[0]);
    // A piece is stored as the file's name, the run's identity (16 characters) and its number.
    const size_t nId = first.find("big.bin.");
    ASSERT_NE(std::string::npos, nId) << "big.bin is not cut";
    const std::string id = first.substr(nId + 8, 16);
    auto piece = [&id](const char* pszName, int nPiece) {
        char szNumber[8];
        ::wsprintfA(szNumber, ".%03d", nPiece);
        return std::string(pszName) + "." + id + szNumber;
    };
    for (const char* pszFile : {"big.bin", "other.bin"})
        ASSERT_NE(std::string::npos, later.find(piece(pszFile, 1))) << pszFile << " is not cut";

    for (bool bWrittenBefore : {false, true}) {
        SCOPED_TRACE(bWrittenBefore ? "pieces dated when they were written" : "as the program writes it");
        if (bWrittenBefore) {
            // 2030-01-01 12:00:00, later than any of the files.
            const WORD wDate = (WORD)((2030 - 1980) << 9 | 1 << 5 | 1), wTime = (WORD)(12 << 11);
            int nChanged = 0;
            for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
                for (const std::string& name : {piece("big.bin", 0), piece("big.bin", 1), piece("big.bin", 2),
                                                piece("other.bin", 0), piece("other.bin", 1)})
                    nChanged += RedatePiece((LPCSTR)parts[i], name, wDate, wTime);
            }
            // Each piece's local and central header.
            ASSERT_EQ(10, nChanged);
        }
        TempFolder target;
        EXPECT_EQ((LPCSTR)LoadText(IDS_RESTORE_DONE), RestoreInProgram(target.Path()));
        for (const File& file : files) {
            const std::string back = RestoredPath(target.Path(), file.name);
            EXPECT_TRUE(ReadWholeFile(SourcePath(file.name)) == ReadWholeFile(back)) << file.name;
            const LONGLONG nLate = (LONGLONG)(WriteTime(back) - WriteTime(SourcePath(file.name))) / 10000000;
            EXPECT_EQ(WriteTime(SourcePath(file.name)), WriteTime(back)) << file.name << " is " << nLate << " s late";
        }
    }
}

// Files last written on odd seconds and between seconds (as most files are) come back to the
// second from each form of backup: the ZIP entry's own time has steps of two seconds, and would
// give back an odd second one second early.
TEST_F(ProgramPartsTest, RestoredFilesKeepTheirTimeToTheSecondInEveryForm)
{
    struct File
    {
        const char* name;
        size_t nSize;
        bool bText;
        SYSTEMTIME time;
    };
    const File files[] = {
        {"a.txt", 3000, true, {2026, 3, 0, 4, 3, 4, 5, 0}},
        {"late.txt", 900, true, {2019, 12, 0, 31, 23, 59, 59, 999}},
        {"half.txt", 40, true, {2015, 7, 0, 1, 12, 0, 2, 500}},
        {"big.bin", 2500000, false, {2011, 3, 0, 4, 5, 6, 7, 250}},
        {"other.bin", 1200000, false, {2003, 1, 0, 2, 3, 4, 9, 1}},
    };
    for (const File& file : files) {
        WriteSource(file.name, file.nSize, (unsigned)file.nSize, file.bText);
        FILETIME ft;
        ASSERT_TRUE(::SystemTimeToFileTime(&file.time, &ft));
        // A fraction below the millisecond too.
        ULONGLONG uTime = ((ULONGLONG)ft.dwHighDateTime << 32 | ft.dwLowDateTime) + 4321;
        ft = {(DWORD)uTime, (DWORD)(uTime >> 32)};
        HANDLE h = ::CreateFileA(SourcePath(file.name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        EXPECT_TRUE(::SetFileTime(h, nullptr, nullptr, &ft));
        ::CloseHandle(h);
    }
    struct Form
    {
        const char* name;
        int nStorage;
        int nPartSize;
        INT_PTR nParts;
    };
    const Form forms[] = {
        {"One", CProjectData::storageOneFile, 0, 0},
        {"Parts", CProjectData::storageOneFile, 1000000, 3},
        {"Set", CProjectData::storageVolumeSet, 0, 0},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        SaveJob(m_folder.PathOf(form.name), form.nPartSize, 0, form.nStorage);
        ASSERT_NO_FATAL_FAILURE(RunJobOfType(0));
        // The big files are cut across the parts.
        if (form.nParts > 0) {
            EXPECT_LE(form.nParts, PartCount());
        }
        TempFolder target;
        EXPECT_EQ((LPCSTR)LoadText(IDS_RESTORE_DONE), RestoreInProgram(target.Path()));
        for (const File& file : files) {
            const std::string back = RestoredPath(target.Path(), file.name);
            EXPECT_TRUE(ReadWholeFile(SourcePath(file.name)) == ReadWholeFile(back)) << file.name;
            const LONGLONG nSource = (LONGLONG)(WriteTime(SourcePath(file.name)) / 10000000);
            const LONGLONG nBack = (LONGLONG)(WriteTime(back) / 10000000);
            EXPECT_EQ(nSource, nBack) << file.name << " comes back " << nBack - nSource << " s off";
        }
    }
}

// The person kills the program while it restores big.bin, cut across parts, half written: here
// at the question for the part holding its second piece, which was moved away. The half-written
// file is the run's own, at big.bin when nothing was there, or as the run's copy beside the
// user's big.bin that it was to replace; the next start of the program removes it, and nothing
// else: the user's big.bin and the user's files named like such a copy stay.
TEST_F(ProgramPartsTest, ARestoreKilledMidFileLeavesNothingOfItsOwnOnceTheProgramStartsAgain)
{
    WriteSource("big.bin", 2500000, 2, false);
    SaveJob(m_folder.PathOf("Killed"), 1000000, 0);
    RunJobOfType(0, false);
    ASSERT_LT(2, PartCount());
    const std::string second = BackupPath().substr(0, BackupPath().rfind('.')) + ".001";
    ASSERT_TRUE(::MoveFileA(second.c_str(), (second + ".away").c_str()));

    const std::string usersBig = "the user's own big.bin";
    const std::vector<std::string> usersNamesakes = {"big.bin.zrestore", "big.bin.ffff-1.zrestore"};
    for (bool bUsersFile : {false, true}) {
        SCOPED_TRACE(bUsersFile ? "the user's big.bin in the way" : "nothing in the way");
        TempFolder target;
        const std::string folder = RestoredPath(target.Path(), "");
        std::vector<std::string> users;
        if (bUsersFile) {
            ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
            ASSERT_TRUE(WriteWholeFile(folder + "big.bin", usersBig));
            users.push_back("big.bin");
            for (const std::string& name : usersNamesakes) {
                ASSERT_TRUE(WriteWholeFile(folder + name, "the user's " + name));
                users.push_back(name);
            }
        }
        {
            ProgramRun run(Program(), "\"" + OpenedPath() + "\"", TestProgramFolder());
            ASSERT_TRUE(run.Started());
            HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kProgramCaption);
            ASSERT_NE(nullptr, hMain);
            ASSERT_NO_FATAL_FAILURE(StartRestoreBelow(hMain, kPartsJob, target.Path(), 2));
            ASSERT_TRUE(WaitLong([] { return FindWindowWith(IDC_TREE_SELECT_TEXT) != nullptr; }, 60000))
                << "the program does not ask for the part moved away";
            SaveScreenshot(::GetDesktopWindow(), bUsersFile ? "program_parts_killed_replacing" : "program_parts_killed");
            // big.bin's first piece is written, at big.bin or as the run's copy beside the user's.
            std::vector<std::string> written = FilesBelow(folder);
            for (const std::string& name : users)
                written.erase(std::remove(written.begin(), written.end(), name), written.end());
            ASSERT_EQ(1u, written.size());
            if (bUsersFile) {
                EXPECT_EQ(0u, written[0].find("big.bin.")) << written[0];
                EXPECT_EQ(written[0].size() - 9, written[0].rfind(".zrestore")) << written[0];
            } else {
                EXPECT_EQ("big.bin", written[0]);
            }
            ASSERT_LT(0, FileSize(folder + written[0]));
            ASSERT_GT(2500000, FileSize(folder + written[0]));
            ASSERT_TRUE(run.Kill(1));
            EXPECT_TRUE(EngineTest::Exists(folder + written[0])) << "nothing was left to remove";
        }
        ProgramRun again(Program(), "", TestProgramFolder());
        ASSERT_TRUE(again.Started());
        HWND hMain = again.WaitForWindow(CGPage_SummaryWnd::kWindowId, kProgramCaption);
        ASSERT_NE(nullptr, hMain);
        std::vector<std::string> left = FilesBelow(folder);
        std::sort(users.begin(), users.end());
        EXPECT_EQ(users, left);
        if (bUsersFile) {
            EXPECT_EQ(usersBig, ReadWholeFile(folder + "big.bin"));
            for (const std::string& name : usersNamesakes)
                EXPECT_EQ("the user's " + name, ReadWholeFile(folder + name));
        }
        ::PostMessageA(hMain, WM_CLOSE, 0, 0);
        EXPECT_TRUE(again.WaitForExit());
    }
}

// The person kills the program at the restore's own steps, held there: between the pieces of
// big.bin (its first piece whole under its name, with its stored time, looking like a whole file),
// with the copy that is to replace the user's big.bin whole beside it, and with big.bin (or the
// copy) just made, empty, before the restore's record knows its identity. The next start of the
// program removes what the restore left, and nothing else: the user's big.bin stays as it was.
TEST_F(ProgramPartsTest, ARestoreKilledAtItsStepsLeavesNothingOfItsOwnOnceTheProgramStartsAgain)
{
    const size_t nBig = 2500000;
    WriteSource("big.bin", nBig, 2, false);
    SaveJob(m_folder.PathOf("Held"), 1000000, 0);
    RunJobOfType(0, false);
    ASSERT_LT(2, PartCount());
    const std::string usersBig = "the user's own big.bin";
    struct Case
    {
        const char* what;
        const char* hold;
        bool bUsersFile;    // the user's big.bin is in the way
        bool bWhole;        // what the restore wrote is whole when the program is killed
        bool bEmpty;        // or still empty: made, and not yet noted in the restore's record
    };
    const Case cases[] = {
        {"between the pieces, nothing in the way", "restore-piece#1", false, false, false},
        {"between the pieces, the user's big.bin in the way", "restore-piece#1", true, false, false},
        {"the copy whole before it takes the user's big.bin's place", "restore-replace#1", true, true, false},
        {"made, before the record knows it, nothing in the way", "restore-create#1", false, false, true},
        {"the copy made, before the record knows it", "restore-create#1", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder target;
        const std::string folder = RestoredPath(target.Path(), "");
        std::vector<std::string> users;
        if (c.bUsersFile) {
            ASSERT_TRUE(::CreateDirectoryA(target.PathOf("zelvo-program-parts").c_str(), nullptr));
            ASSERT_TRUE(WriteWholeFile(folder + "big.bin", usersBig));
            users.push_back("big.bin");
        }
        {
            HeldProgram run(Program(), "\"" + BackupPath() + "\"", TestProgramFolder(), c.hold);
            ASSERT_NO_FATAL_FAILURE(RestoreUntilHeld(run, target.Path(), c.hold));
            std::vector<std::string> written = FilesBelow(folder);
            for (const std::string& name : users)
                written.erase(std::remove(written.begin(), written.end(), name), written.end());
            ASSERT_EQ(1u, written.size());
            if (c.bUsersFile) {
                EXPECT_EQ(0u, written[0].find("big.bin.")) << written[0];
                EXPECT_EQ(written[0].size() - 9, written[0].rfind(".zrestore")) << written[0];
            } else {
                EXPECT_EQ("big.bin", written[0]);
            }
            const std::string bytes = ReadWholeFile(folder + written[0]);
            if (c.bWhole) {
                EXPECT_TRUE(bytes == ReadWholeFile(SourcePath("big.bin"))) << bytes.size() << " bytes";
            } else if (c.bEmpty) {
                ASSERT_EQ(0u, bytes.size());
            } else {
                ASSERT_LT(0u, bytes.size());
                ASSERT_GT(nBig, bytes.size());
            }
            ASSERT_TRUE(run.Run().Kill(1));
        }
        ProgramRun again(Program(), "", TestProgramFolder());
        ASSERT_TRUE(again.Started());
        HWND hMain = again.WaitForWindow(CGPage_SummaryWnd::kWindowId, kProgramCaption);
        ASSERT_NE(nullptr, hMain);
        EXPECT_EQ(users, FilesBelow(folder));
        if (c.bUsersFile) {
            EXPECT_EQ(usersBig, ReadWholeFile(folder + "big.bin"));
        }
        ::PostMessageA(hMain, WM_CLOSE, 0, 0);
        EXPECT_TRUE(again.WaitForExit());
    }
}

// The person kills a restore of one big file in the middle of it, then copies a file of theirs of
// the very size the restore left over it (a copy over a file keeps the file's index, as a file
// system may give an index again), and starts the program again: the person's file stays byte for
// byte. Without the person's copy, the next start removes what the restore left.
TEST_F(ProgramPartsTest, APersonsFileCopiedOverWhatAKilledRestoreLeftStaysOnceTheProgramStartsAgain)
{
    const size_t nBig = 300000;
    WriteSource("big.bin", nBig, 2, false);
    SaveJob(m_folder.PathOf("Copied"), 0, 0);
    RunJobOfType(0, false);
    for (bool bPersonsCopy : {true, false}) {
        SCOPED_TRACE(bPersonsCopy ? "the person's file copied over it" : "left as the restore left it");
        TempFolder target;
        const std::string big = RestoredPath(target.Path(), "big.bin");
        {
            // Held after its second chunk of big.bin.
            HeldProgram run(Program(), "\"" + BackupPath() + "\"", TestProgramFolder(), "archive-chunk#2");
            ASSERT_NO_FATAL_FAILURE(RestoreUntilHeld(run, target.Path(), "archive-chunk#2"));
            ASSERT_TRUE(run.Run().Kill(1));
        }
        const LONGLONG nLeft = FileSize(big);
        ASSERT_LT(0, nLeft);
        ASSERT_GT((LONGLONG)nBig, nLeft);
        std::string persons;
        if (bPersonsCopy) {
            persons = MakeBytes((size_t)nLeft, 77, false);
            const std::string source = target.PathOf("persons.bin");
            ASSERT_TRUE(WriteWholeFile(source, persons));
            FileIdentity before, after;
            ASSERT_TRUE(GetFileIdentity(big.c_str(), before));
            ASSERT_TRUE(::CopyFileA(source.c_str(), big.c_str(), FALSE));
            ASSERT_TRUE(GetFileIdentity(big.c_str(), after));
            ASSERT_TRUE(before == after) << "the copy did not keep the file's index";
        }
        ProgramRun again(Program(), "", TestProgramFolder());
        ASSERT_TRUE(again.Started());
        HWND hMain = again.WaitForWindow(CGPage_SummaryWnd::kWindowId, kProgramCaption);
        ASSERT_NE(nullptr, hMain);
        if (bPersonsCopy) {
            EXPECT_TRUE(persons == ReadWholeFile(big)) << "the person's file is gone or changed";
        } else {
            EXPECT_FALSE(EngineTest::Exists(big)) << "what the restore left stays";
        }
        ::PostMessageA(hMain, WM_CLOSE, 0, 0);
        EXPECT_TRUE(again.WaitForExit());
    }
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
