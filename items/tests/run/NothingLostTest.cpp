// What a failing run must leave as it was, one table per road. Restores in each place mode (own
// place, the restore folder with the folders below the drive, the restore folder alone) with
// "never" and "always" replace, each with a fault: a damaged local header, a copy of a volume set
// that is missing (answered Ignore), a full disk at the target. The file that was at the target
// stays as it was, no piece of a file the run could not write is left, and the status and report
// count and name what failed. Backups whose ticked folder is gone when the job runs: the folder is
// a file left out (reported, counted), and a synchronising update keeps its files in the backup.
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobControl.h"
#include "engine/PathChecks.h"
#include "engine/TrailerCheck.h"
#include "engine/VolumeSetWorker.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/MyFilesItem.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/testkit/MessageRecorder.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace EngineTest;

namespace {

// The paths below the folder whose file name is the name.
std::vector<std::string> FindNamed(const std::string& folder, const std::string& name)
{
    std::vector<std::string> found;
    for (const auto& file : ReadFolderFiles(folder)) {
        size_t nSlash = file.first.rfind('\\');
        if (file.first.substr(nSlash == std::string::npos ? 0 : nSlash + 1) == name)
            found.push_back(folder + "\\" + file.first);
    }
    return found;
}

// The signatures of the local headers of the named entries overwritten: the central directory
// still lists them, their data can no longer be found.
int DamageLocalHeaders(const std::string& zip, const std::vector<std::string>& names)
{
    std::string bytes = ReadWholeFile(zip);
    int nDamaged = 0;
    for (size_t n = bytes.find("PK\x03\x04"); n != std::string::npos && n + 30 <= bytes.size();
         n = bytes.find("PK\x03\x04", n + 4)) {
        size_t nNameLength = (unsigned char)bytes[n + 26] | ((unsigned char)bytes[n + 27] << 8);
        std::string entry = bytes.substr(n + 30, nNameLength);
        for (const std::string& name : names) {
            if (entry.size() >= name.size() && entry.compare(entry.size() - name.size(), name.size(), name) == 0) {
                bytes.replace(n, 4, "XXXX");
                ++nDamaged;
            }
        }
    }
    return WriteWholeFile(zip, bytes) ? nDamaged : -1;
}

// Fills the disk of the folder: a file grows until a write fails.
bool FillDisk(const std::string& path)
{
    HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    std::string chunk(4096, 'f');
    DWORD dwWritten = 0;
    int nChunks = 0;
    while (nChunks < 4096 && ::WriteFile(hFile, chunk.data(), (DWORD)chunk.size(), &dwWritten, nullptr) &&
           dwWritten == chunk.size())
        ++nChunks;
    ::CloseHandle(hFile);
    return nChunks < 4096;
}

// A hidden window that records a run's messages, and the final status of a restore or backup.
struct RunResult
{
    bool bEnded = false;
    UINT nFinalStatus = 0;
    LPARAM nFinalValue = 0;
};

enum Fault { damagedHeader, missingSetCopy, fullDisk };

struct RestoreRow
{
    Fault nFault;
    int nLocation;   // 0 own place, 1 restore folder with the folders below the drive, 2 restore folder
    int nReplace;    // 0 never, 2 always
};

void PrintTo(const RestoreRow& row, std::ostream* os)
{
    static const char* const kFaults[] = {"damaged-header", "missing-set-copy", "full-disk"};
    *os << kFaults[row.nFault] << "-place" << row.nLocation << (row.nReplace == 0 ? "-never" : "-always");
}

// The job of My Files over folders ticked in a shell tree, backed up and restored as the pages do.
class MyFilesRoad
{
public:
    MyFilesRoad()
    {
        CSettings& settings = GetGlobals().m_settings;
        m_nSavedFileType = settings.m_nResFileType;
        m_nSavedLocationType = settings.m_nResLocationType;
        m_strSavedLocation = settings.m_strResLocation;
        m_myFiles.SetTreeWnd(m_tree.GetHwnd());
    }
    ~MyFilesRoad()
    {
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        m_manager.ClearData();
        m_manager.CloseArchive();
        CSettings& settings = GetGlobals().m_settings;
        settings.m_nResFileType = m_nSavedFileType;
        settings.m_nResLocationType = m_nSavedLocationType;
        settings.m_strResLocation = m_strSavedLocation;
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetToDefaults();
    }

    void SetUpJob(const std::string& backupFolder, int nStorage, int nBackupType)
    {
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = "Kept";
        job.m_strFolder = backupFolder.c_str();
        job.m_nStorage = nStorage;
        job.m_strBackupFileName = "Kept.zbm";
        job.BuildBackupFileName();
        job.m_nBackupType = nBackupType;
        m_nStorage = nStorage;
        m_manager.SetItem(CBackupManger::slotMyFiles, &m_myFiles);
        m_manager.ClearData();
        StartReport(m_manager);
    }

    JobRun Back()
    {
        CString strDataFile;
        EXPECT_EQ(0, m_myFiles.Backup(strDataFile));
        JobRun run = RunBackup(m_manager);
        CCurrentJob& job = GetCurrentJob();
        m_strBackupPath = m_nStorage == CProjectData::storageOneFile ? job.GetBackupFilePath() : GetVolumeSetFolder(job);
        return run;
    }

    // Opens the backup as the restore pages do, ticks everything My Files shows, runs the restore
    // with the place and replace preferences; prompts go to the script.
    RunResult Restore(int nLocation, const std::string& restoreFolder, int nReplace)
    {
        RunResult result;
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        m_manager.ClearData();
        GetCurrentJob().ResetToDefaults();
        CSettings& settings = GetGlobals().m_settings;
        settings.m_nResFileType = nReplace;
        settings.m_nResLocationType = nLocation;
        settings.m_strResLocation = restoreFolder.c_str();
        if (m_nStorage == CProjectData::storageOneFile)
            EXPECT_TRUE(ReadBackupTrailer(m_strBackupPath));
        else
            EXPECT_TRUE(ReadVolumeSetHeader(m_strBackupPath));
        EXPECT_EQ(0, m_manager.OpenBackupForRestore(m_strBackupPath));
        MyFilesTree restoreTree;
        CMyFilesItem page;
        HTREEITEM hRoot = restoreTree.Tree().InsertItem("My Files");
        page.SetTreeWnd(restoreTree.GetHwnd());
        EXPECT_EQ(0, page.FillPage(restoreTree.GetHwnd(), hRoot));
        restoreTree.TickAll();
        m_manager.SetItem(CBackupManger::slotMyFiles, &page);
        m_manager.WriteRestoreReport(restoreFolder.c_str(),
                                     (TestProgramFolder() + "\\..\\resources\\Pagrel.dll").c_str());
        CMessageRecorder window{WM_JOB_PROGRESS, WM_JOB_STATUS};
        window.m_onMessage = [](CMessageRecorder::Record& r) {
            if (r.nMessage == WM_JOB_STATUS && r.wParam == 4 && r.lParam != 0)
                ::GlobalFree((HGLOBAL)r.lParam);
        };
        if (m_manager.StartRestore(window.GetHwnd()) == 0)
            result.bEnded = WaitForWorkerEnd(m_manager) != FALSE;
        for (const auto& r : window.Records()) {
            if (r.nMessage == WM_JOB_STATUS && (r.wParam == 6 || r.wParam == 9)) {
                result.nFinalStatus = (UINT)r.wParam;
                result.nFinalValue = r.lParam;
            }
        }
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        return result;
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    CBackupManger& m_manager = GetBackupManager();
    MyFilesTree m_tree;
    CMyFilesItem m_myFiles;
    CString m_strBackupPath;
    int m_nStorage = CProjectData::storageOneFile;

private:
    int m_nSavedFileType = 0;
    int m_nSavedLocationType = 0;
    CString m_strSavedLocation;
};

class RestoreFaultTest : public ::testing::TestWithParam<RestoreRow>
{
protected:
    void SetUp() override
    {
        if (GetParam().nFault == fullDisk) {
            if (FullDiskDrive().empty())
                GTEST_SKIP() << "no small tmpfs is mounted on the drive R: (mounting needs root)";
            char szFolder[64];
            snprintf(szFolder, sizeof(szFolder), "%s\\zelvo-lost-%lu", FullDiskDrive().c_str(),
                     (unsigned long)::GetCurrentProcessId());
            m_disk = szFolder;
            DeleteTree(m_disk.c_str(), TRUE, TRUE);
            ::CreateDirectoryA(m_disk.c_str(), nullptr);
        }
        std::string base = m_disk.empty() ? m_work.Path() : m_disk;
        m_source = base + "\\source";
        m_restoreFolder = base + "\\restore";
        ::CreateDirectoryA(m_source.c_str(), nullptr);
        ::CreateDirectoryA(m_restoreFolder.c_str(), nullptr);
    }
    void TearDown() override
    {
        if (!m_disk.empty()) {
            DeleteTree(m_disk.c_str(), TRUE, TRUE);
            ::RemoveDirectoryA(m_disk.c_str());
        }
    }

    // Where the restore puts the files of the source folder.
    std::string TargetFolder() const
    {
        switch (GetParam().nLocation) {
        case 1:
            return m_restoreFolder + m_source.substr(2);
        case 2:
            return m_restoreFolder;
        default:
            return m_source;
        }
    }

    TempFolder m_work;
    std::string m_disk;   // the test's folder on the full disk's drive, when the row needs it
    std::string m_source;
    std::string m_restoreFolder;
};

TEST_P(RestoreFaultTest, WhatWasAtTheTargetStaysAndTheFailureIsCounted)
{
    const RestoreRow& row = GetParam();
    const std::string yours = "the user's own keep.bin, newer than any backup";
    const std::string keep = MakeBytes(60000, 1, false);
    const std::string gone = MakeBytes(50000, 2, false);
    ASSERT_TRUE(WriteWholeFile(m_source + "\\keep.bin", keep));
    ASSERT_TRUE(WriteWholeFile(m_source + "\\gone.bin", gone));
    // A file the fault does not touch comes back: the run goes on after a failed file.
    const bool bFine = row.nFault != fullDisk;
    if (bFine) {
        ASSERT_TRUE(WriteWholeFile(m_source + "\\fine.txt", "restored whatever else fails"));
    }

    MyFilesRoad road;
    ASSERT_NE(nullptr, road.m_tree.AddFolder(m_source.c_str(), 2));
    road.SetUpJob(m_work.PathOf("backup"),
                  row.nFault == missingSetCopy ? CProjectData::storageVolumeSet : CProjectData::storageOneFile, 0);
    JobRun backup = road.Back();
    ASSERT_EQ(10u, backup.nFinalStatus);
    ASSERT_EQ(0, backup.nFinalValue);

    // At the target: the user's own keep.bin; nothing of gone.bin or fine.txt.
    const std::string target = TargetFolder();
    CreateFolderPath(target.c_str());
    ASSERT_TRUE(PathExists(target.c_str()));
    ::DeleteFileA((target + "\\gone.bin").c_str());
    ::DeleteFileA((target + "\\fine.txt").c_str());
    ASSERT_TRUE(WriteWholeFile(target + "\\keep.bin", yours));
    const std::map<std::string, std::string> before = ReadFolderFiles(target);

    PromptScript script;
    switch (row.nFault) {
    case damagedHeader:
        ASSERT_EQ(2, DamageLocalHeaders((LPCSTR)road.m_strBackupPath, {"keep.bin", "gone.bin"}));
        break;
    case missingSetCopy:
        for (const char* pszName : {"keep.bin", "gone.bin"}) {
            std::vector<std::string> copies = FindNamed((LPCSTR)road.m_strBackupPath, pszName);
            ASSERT_EQ(1u, copies.size()) << pszName;
            ASSERT_TRUE(::DeleteFileA(copies[0].c_str()));
            script.ExpectMessageBox(IDIGNORE, "cannot be found");
        }
        break;
    case fullDisk:
        ASSERT_TRUE(FillDisk(m_disk + "\\filler.bin"));
        break;
    }

    RunResult run = road.Restore(row.nLocation, m_restoreFolder, row.nReplace);
    ASSERT_TRUE(run.bEnded);
    EXPECT_EQ(0u, script.Remaining());

    // Whatever was at the target is as it was; the run left no file of its own that failed.
    std::map<std::string, std::string> after = ReadFolderFiles(target);
    if (bFine) {
        EXPECT_EQ("restored whatever else fails", after["fine.txt"]);
        after.erase("fine.txt");
    }
    EXPECT_EQ(before, after);
    EXPECT_EQ(yours, ReadWholeFile(target + "\\keep.bin"));

    // A full disk with "never": keep.bin was in the way and is skipped; everything else that
    // could not be restored is counted and named.
    const int nFailed = row.nFault == fullDisk && row.nReplace == 0 ? 1 : 2;
    EXPECT_EQ(6u, run.nFinalStatus);
    EXPECT_EQ(nFailed, run.nFinalValue);
    EXPECT_EQ(nFailed, road.m_manager.GetRestoreFailures());
    const std::string report = (LPCSTR)road.m_manager.m_report.GetText();
    CString strGone;
    AfxFormatString1(strGone, IDS_RESTORE_FILE_FAILED, (target + "\\gone.bin").c_str());
    EXPECT_NE(std::string::npos, report.find((LPCSTR)strGone)) << report;
    CString strCount, strCountLine;
    strCount.Format("%d", nFailed);
    AfxFormatString1(strCountLine, IDS_RESTORE_FAILED_COUNT, strCount);
    EXPECT_NE(std::string::npos, report.find((LPCSTR)strCountLine)) << report;
    EXPECT_EQ(std::string::npos, report.find((LPCSTR)LoadText(IDS_RESTORE_DONE))) << report;
}

std::vector<RestoreRow> RestoreRows()
{
    std::vector<RestoreRow> rows;
    for (Fault nFault : {damagedHeader, missingSetCopy, fullDisk})
        for (int nLocation : {0, 1, 2})
            for (int nReplace : {0, 2})
                rows.push_back({nFault, nLocation, nReplace});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Faults, RestoreFaultTest, ::testing::ValuesIn(RestoreRows()));

struct GoneRootRow
{
    const char* pszName;
    int nStorage;
    int nBackupType;   // of the run after the folder went
    bool bOnlyRoot;    // the folder that goes is the only one ticked
};

void PrintTo(const GoneRootRow& row, std::ostream* os)
{
    *os << row.pszName;
}

class GoneRootTest : public ::testing::TestWithParam<GoneRootRow>
{
protected:
    TempFolder m_work;
};

TEST_P(GoneRootTest, AFolderGoneAtRunTimeIsLeftOutAndItsFilesStay)
{
    const GoneRootRow& row = GetParam();
    const std::string here = m_work.PathOf("here");
    const std::string away = m_work.PathOf("unplugged");
    const std::map<std::string, std::string> hereFiles = {{"a.txt", "stays ticked and there"},
                                                          {"sub\\b.bin", MakeBytes(30000, 3, false)}};
    const std::map<std::string, std::string> awayFiles = {{"c.txt", "on the disk that will be unplugged"},
                                                          {"deep\\d.bin", MakeBytes(20000, 4, false)}};
    for (const auto& tree : {std::make_pair(here, hereFiles), std::make_pair(away, awayFiles)}) {
        for (const auto& file : tree.second) {
            std::string path = tree.first + "\\" + file.first;
            CreateFolderPath(path.substr(0, path.rfind('\\')).c_str());
            ASSERT_TRUE(WriteWholeFile(path, file.second));
        }
    }

    MyFilesRoad road;
    if (!row.bOnlyRoot) {
        ASSERT_NE(nullptr, road.m_tree.AddFolder(here.c_str(), 2));
    }
    ASSERT_NE(nullptr, road.m_tree.AddFolder(away.c_str(), 2));
    road.SetUpJob(m_work.PathOf("backup"), row.nStorage, 0);
    JobRun first = road.Back();
    ASSERT_EQ(10u, first.nFinalStatus);
    ASSERT_EQ(0, first.nFinalValue);

    // The disk is unplugged: the ticked folder is not there when the job runs again.
    ASSERT_TRUE(::MoveFileA(away.c_str(), m_work.PathOf("elsewhere").c_str()));
    road.SetUpJob(m_work.PathOf("backup"), row.nStorage, row.nBackupType);
    JobRun second = road.Back();
    EXPECT_EQ(10u, second.nFinalStatus) << "a run that left a file out still wrote its backup";
    EXPECT_EQ(1, second.nFinalValue) << "the folder is a file left out";
    const std::string report = (LPCSTR)road.m_manager.m_report.GetText();
    std::string leftOut = (LPCSTR)LoadText(IDS_REPORT_FILE_FAILED);
    leftOut.replace(leftOut.find("%s"), 2, away);
    EXPECT_NE(std::string::npos, report.find(leftOut)) << report;
    CString strCount, strLeftOutLine;
    strCount.Format("%d", 1);
    AfxFormatString1(strLeftOutLine, IDS_REPORT_BACKUP_LEFT_OUT, strCount);
    EXPECT_NE(std::string::npos, report.find((LPCSTR)strLeftOutLine)) << report;

    // Restored into a folder of its own: the files of the folder still there, and after an update
    // the files of the unplugged folder too, as the earlier run stored them.
    const std::string restored = m_work.PathOf("restored");
    ::CreateDirectoryA(restored.c_str(), nullptr);
    RunResult run = road.Restore(1, restored, 2);
    ASSERT_TRUE(run.bEnded);
    EXPECT_EQ(6u, run.nFinalStatus);
    EXPECT_EQ(0, run.nFinalValue);
    std::map<std::string, std::string> expected;
    for (const auto& file : hereFiles) {
        if (!row.bOnlyRoot)
            expected[here.substr(3) + "\\" + file.first] = file.second;
    }
    if (row.nBackupType != 0) {
        for (const auto& file : awayFiles)
            expected[away.substr(3) + "\\" + file.first] = file.second;
    }
    EXPECT_EQ(expected, ReadFolderFiles(restored));
}

const GoneRootRow g_goneRootRows[] = {
    {"full-run", CProjectData::storageOneFile, 0, false},
    {"synchronising-update", CProjectData::storageOneFile, 2, false},
    {"set-synchronising-update", CProjectData::storageVolumeSet, 2, false},
    {"update", CProjectData::storageOneFile, 1, false},
    {"only-root-synchronising-update", CProjectData::storageOneFile, 2, true},
    {"only-root-update", CProjectData::storageOneFile, 1, true},
    {"only-root-set-synchronising-update", CProjectData::storageVolumeSet, 2, true},
};

INSTANTIATE_TEST_SUITE_P(Runs, GoneRootTest, ::testing::ValuesIn(g_goneRootRows));

}  // namespace
