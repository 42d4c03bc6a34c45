// The fault table of the one-file backup runs: a new backup in one archive or in parts, and the
// updates of types 1 and 2 of both, each failing on purpose (the disk full at the first or a
// middle file, the user's stop, the leftover of a run ended from outside, the earlier backup held
// open by another program, which the report names as the reason once). Whatever fails, the
// earlier backup must be there afterwards byte for byte, validate and restore, nothing the run
// wrote may be left beside it, and the status and the report must say that the run failed.
// While a new backup is written over an earlier one, the earlier one answers to its name, and files
// named like parts that no backup lists stay. Other tables (volume sets, restores) use the same
// faults from BackupRunSupport.
#include "engine/AddInfo.h"
#include "engine/BackupParts.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/FileHandle.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace EngineTest;

namespace {

struct RunKind
{
    const char* pszName;
    int nBackupType;
    int nPartSize;   // 0: one archive
};

struct FaultRow
{
    RunKind kind;
    RunFault fault;
    UINT nReport;   // the report line that says what happened
};

const RunKind kFull = {"Full", 0, 0};
const RunKind kFullParts = {"FullParts", 0, 30000};
const RunKind kUpdate = {"Update", 1, 0};
const RunKind kSynchronise = {"Synchronise", 2, 0};
const RunKind kUpdateParts = {"UpdateParts", 1, 30000};
const RunKind kSynchroniseParts = {"SynchroniseParts", 2, 30000};

const RunFault kFullBefore = {RunFault::diskFullBefore, 0};
const RunFault kFullAtFirst = {RunFault::diskFull, 1};
const RunFault kFullAtMiddle = {RunFault::diskFull, 4};
const RunFault kStopAtMiddle = {RunFault::stop, 3};
const RunFault kKilledBefore = {RunFault::killedLeftover, 3};
// The second file is one whose stored copy an update replaces.
const RunFault kStopAtReplaced = {RunFault::stop, 2};
// The deletion of the entries no selected file matched fails (the user's stop ends it).
const RunFault kStopAtDelete = {RunFault::stopAtDelete, 0};
const RunFault kHeldOpen = {RunFault::heldOpen, 0};

// With the leftover of a killed run the backup set aside is put back first, and updated (or a new
// one is written in the place of one of one part).
const FaultRow kRows[] = {
    {kFull, kFullBefore, IDS_REPORT_WRITE_FAILED},
    {kFull, kFullAtFirst, IDS_REPORT_WRITE_FAILED},
    {kFull, kFullAtMiddle, IDS_REPORT_WRITE_FAILED},
    {kFull, kStopAtMiddle, IDS_REPORT_BACKUP_STOPPED},
    {kFull, kKilledBefore, IDS_REPORT_BACKUP_STOPPED},
    {kFullParts, kFullAtFirst, IDS_REPORT_WRITE_FAILED},
    {kFullParts, kFullAtMiddle, IDS_REPORT_WRITE_FAILED},
    {kFullParts, kStopAtMiddle, IDS_REPORT_BACKUP_STOPPED},
    {kFullParts, kKilledBefore, IDS_REPORT_BACKUP_STOPPED},
    {kUpdate, kFullBefore, IDS_UPDATE_NO_ROOM},
    {kUpdate, kFullAtFirst, IDS_REPORT_WRITE_FAILED},
    {kUpdate, kFullAtMiddle, IDS_REPORT_WRITE_FAILED},
    {kUpdate, kStopAtMiddle, IDS_REPORT_BACKUP_STOPPED},
    {kUpdate, kKilledBefore, IDS_REPORT_BACKUP_STOPPED},
    {kUpdate, kStopAtReplaced, IDS_REPORT_BACKUP_STOPPED},
    {kSynchronise, kFullBefore, IDS_UPDATE_NO_ROOM},
    {kSynchronise, kFullAtFirst, IDS_REPORT_WRITE_FAILED},
    {kSynchronise, kFullAtMiddle, IDS_REPORT_WRITE_FAILED},
    {kSynchronise, kStopAtMiddle, IDS_REPORT_BACKUP_STOPPED},
    {kSynchronise, kKilledBefore, IDS_REPORT_BACKUP_STOPPED},
    {kSynchronise, kStopAtReplaced, IDS_REPORT_BACKUP_STOPPED},
    {kSynchronise, kStopAtDelete, IDS_REPORT_BACKUP_STOPPED},
    {kFullParts, kFullBefore, IDS_REPORT_WRITE_FAILED},
    {kUpdateParts, kFullBefore, IDS_UPDATE_NO_ROOM},
    {kUpdateParts, kFullAtFirst, IDS_REPORT_WRITE_FAILED},
    {kUpdateParts, kFullAtMiddle, IDS_REPORT_WRITE_FAILED},
    {kUpdateParts, kStopAtMiddle, IDS_REPORT_BACKUP_STOPPED},
    {kUpdateParts, kKilledBefore, IDS_REPORT_BACKUP_STOPPED},
    {kUpdateParts, kStopAtReplaced, IDS_REPORT_BACKUP_STOPPED},
    {kSynchroniseParts, kFullBefore, IDS_UPDATE_NO_ROOM},
    {kSynchroniseParts, kFullAtFirst, IDS_REPORT_WRITE_FAILED},
    {kSynchroniseParts, kFullAtMiddle, IDS_REPORT_WRITE_FAILED},
    {kSynchroniseParts, kStopAtMiddle, IDS_REPORT_BACKUP_STOPPED},
    {kSynchroniseParts, kKilledBefore, IDS_REPORT_BACKUP_STOPPED},
    {kSynchroniseParts, kStopAtReplaced, IDS_REPORT_BACKUP_STOPPED},
    {kFull, kHeldOpen, IDS_BACKUP_HELD_OPEN},
    {kFullParts, kHeldOpen, IDS_BACKUP_HELD_OPEN},
    {kUpdate, kHeldOpen, IDS_BACKUP_HELD_OPEN},
};

struct Source
{
    const char* pszName;
    size_t nSize;
    bool bText;
};

// The earlier backup's files; the run finds two of them changed (the second and the fourth in its
// list), one gone and a large new file.
const Source kFaultSources[] = {
    {"a.txt", 9000, true},  {"b.bin", 14000, false}, {"c.txt", 20000, true},
    {"d.bin", 12000, false}, {"e.txt", 6000, true},   {"f.bin", 18000, false},
};
const size_t kNewSize = 1200000;   // more than the archive's write buffer: it reaches the disk

std::string LineLead(UINT nId)
{
    CString strText;
    strText.LoadString(nId);
    // A formatted line is known by its text before the first value.
    int nValue = strText.Find('%');
    return (LPCSTR)(nValue >= 0 ? strText.Left(nValue) : strText);
}

std::string RowName(const ::testing::TestParamInfo<FaultRow>& info)
{
    static const char* const s_faults[] = {"DiskFull",     "Stop",    "DiskFullBefore", "KilledRunLeftover",
                                           "StopAtDelete", "HeldOpen"};
    return std::string(info.param.kind.pszName) + "_" + s_faults[info.param.fault.nKind] + "At" +
           std::to_string(info.param.fault.nFile);
}

class RunFaultTable : public DataFolderTest, public ::testing::WithParamInterface<FaultRow>
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        const FaultRow& row = GetParam();
        if (row.fault.nKind == RunFault::diskFull || row.fault.nKind == RunFault::diskFullBefore) {
            std::string drive = FullDiskDrive();
            if (drive.empty())
                GTEST_SKIP() << "no small tmpfs is mounted on the drive R: (mounting needs root)";
            m_dest = drive + "\\FaultTable";
            ::CreateDirectoryA(m_dest.c_str(), nullptr);
        } else {
            m_dest = m_destFolder.Path();
        }
        m_filler.reset(new DiskFiller(m_dest.substr(0, 2)));
        unsigned nSeed = 1;
        for (const Source& source : kFaultSources) {
            std::string bytes = MakeBytes(source.nSize, nSeed++, source.bText);
            ASSERT_TRUE(m_src.WriteBytes(source.pszName, bytes));
            m_earlier[std::string("Src\\") + source.pszName] = bytes;
            AddToList(source.pszName);
        }
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = "Faults";
        job.m_nStorage = CProjectData::storageOneFile;
        job.m_nMediaKind = CProjectData::mediaFolder;
        job.m_nVolumeSize0 = row.kind.nPartSize;
        job.m_strFolder = m_dest.c_str();
        job.m_strBackupFileName = "Faults.zbm";
        job.BuildBackupFileName();
        StartReport(m_manager);
    }
    void TearDown() override
    {
        m_filler.reset();
        if (!m_dest.empty() && m_dest != m_destFolder.Path()) {
            for (const std::string& relative : FilesBelow(m_dest))
                ::DeleteFileA((m_dest + "\\" + relative).c_str());
            ::RemoveDirectoryA(m_dest.c_str());
        }
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetToDefaults();
        DataFolderTest::TearDown();
    }

    void AddToList(const std::string& name)
    {
        CAddInfo* pRecord = new CAddInfo;
        pRecord->m_strPath = m_src.PathOf(name).c_str();
        pRecord->m_strEntryName = ("Src\\" + name).c_str();
        pRecord->m_nSize = (DWORD)ReadWholeFile(m_src.PathOf(name)).size();
        m_manager.m_backupList.Add(pRecord);
    }

    // Since the earlier backup: b.bin and e.txt changed (an hour newer), d.bin gone from the
    // selection, and a large new file (at the place given, counted from 1; 0: last).
    void ChangeSources(int nNewAt)
    {
        for (const char* pszName : {"b.bin", "e.txt"}) {
            std::string path = m_src.PathOf(pszName);
            ASSERT_TRUE(WriteWholeFile(path, "changed since the earlier backup: " + std::string(pszName)));
            HANDLE h = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            FILETIME ft;
            ::GetSystemTimeAsFileTime(&ft);
            ULONGLONG uTime = ((ULONGLONG)ft.dwHighDateTime << 32 | ft.dwLowDateTime) + 36000000000ull;
            ft = {(DWORD)uTime, (DWORD)(uTime >> 32)};
            ::SetFileTime(h, nullptr, nullptr, &ft);
            ::CloseHandle(h);
        }
        ASSERT_TRUE(m_src.WriteBytes("new.bin", MakeBytes(kNewSize, 77, false)));
        m_manager.m_backupList.RemoveAll();
        std::vector<std::string> names;
        for (const Source& source : kFaultSources) {
            if (std::string(source.pszName) != "d.bin")
                names.push_back(source.pszName);
        }
        names.insert(nNewAt > 0 ? names.begin() + (nNewAt - 1) : names.end(), "new.bin");
        for (const std::string& name : names)
            AddToList(name);
    }

    std::string Backup() const { return m_dest + "\\Faults.zbm"; }
    // Every stored file of the backup, of one part or several, by its entry name: the pieces of a
    // cut file joined, the catalog files left out.
    std::map<std::string, std::string> ReadBackupFiles() const
    {
        CStringArray parts;
        std::map<std::string, std::string> entries;
        EXPECT_TRUE(ListBackupParts(Backup().c_str(), parts));
        for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
            for (const auto& entry : ReadZip((LPCSTR)parts[i]))
                entries[entry.first] = entry.second;
        }
        return JoinStoredFiles(entries);
    }
    bool ReportHas(const std::string& text) const { return m_manager.m_report.GetText().Find(text.c_str()) >= 0; }

    CBackupManger m_manager;
    TempFolder m_src;
    TempFolder m_destFolder;
    std::string m_dest;
    std::unique_ptr<DiskFiller> m_filler;
    std::map<std::string, std::string> m_earlier;   // entry name -> bytes of the earlier backup
};

TEST_P(RunFaultTable, TheEarlierBackupStaysAsItWas)
{
    const FaultRow& row = GetParam();
    CCurrentJob& job = GetCurrentJob();
    job.m_nBackupType = 0;
    JobRun earlier = RunBackup(m_manager);
    ASSERT_EQ(10u, earlier.nFinalStatus);
    ASSERT_EQ(0, earlier.nFinalValue);
    std::map<std::string, std::string> before = ReadFolderFiles(m_dest);
    if (row.kind.nPartSize == 0)
        ASSERT_EQ(1u, before.size());
    else
        ASSERT_LE(3u, before.size()) << "the earlier backup's parts";

    // The disk fills while the large file is written.
    ChangeSources(row.fault.nKind == RunFault::diskFull ? row.fault.nFile : 0);
    job.m_nBackupType = row.kind.nBackupType;
    MakeFaultBeforeRun(row.fault, Backup(), *m_filler);
    JobRun run;
    {
        CFileHandle held(row.fault.nKind == RunFault::heldOpen ? ::CreateFileA(Backup().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                                               nullptr, OPEN_EXISTING, 0, nullptr)
                                                               : INVALID_HANDLE_VALUE);
        StartReport(m_manager);
        run = RunBackup(m_manager, FaultHook(m_manager, row.fault, *m_filler));
        m_filler->Remove();
        m_manager.StopJob();
    }

    EXPECT_EQ(11u, run.nFinalStatus);
    EXPECT_EQ(0, run.nFinalValue);
    EXPECT_TRUE(ReportHas(LineLead(row.nReport))) << (LPCSTR)m_manager.m_report.GetText();
    if (row.fault.nKind == RunFault::heldOpen) {
        // The reason, once, is the file held and what to do; no system's code stands beside it.
        CString strReason;
        AfxFormatString1(strReason, IDS_BACKUP_HELD_OPEN, Backup().c_str());
        CString strReport = m_manager.m_report.GetText();
        EXPECT_EQ(1, strReport.Replace(strReason, "")) << (LPCSTR)m_manager.m_report.GetText();
        EXPECT_FALSE(ReportHas("system error")) << (LPCSTR)m_manager.m_report.GetText();
        EXPECT_EQ(strReason, m_manager.GetFailureCause());
    }
    EXPECT_TRUE(ReportHas(LineLead(IDS_REPORT_BACKUP_FAILED)));
    if (row.fault.nKind == RunFault::stopAtDelete) {
        EXPECT_TRUE(ReportHas(LineLead(IDS_UPDATE_DELETING))) << "the run ended before its deletion";
    }
    // Byte for byte, and nothing of the failed run beside it.
    std::map<std::string, std::string> after = ReadFolderFiles(m_dest);
    EXPECT_TRUE(before == after);
    for (const auto& file : after)
        EXPECT_TRUE(before.count(file.first)) << "left by the run: " << file.first;
    EXPECT_EQ(17u, ValidateBackup(m_manager, Backup()));
    EXPECT_TRUE(m_earlier == ReadBackupFiles());
}

// The updates of a backup in parts that succeed: the earlier parts give way to new ones that hold
// the changed and the new file, the stored file that went from the selection only after type 1.
// The rows name the kind of update; their fault is not made.
class PartsUpdateRun : public RunFaultTable
{
};

TEST_P(PartsUpdateRun, BringsTheBackupUpToDate)
{
    const FaultRow& row = GetParam();
    CCurrentJob& job = GetCurrentJob();
    job.m_nBackupType = 0;
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    std::map<std::string, std::string> before = ReadFolderFiles(m_dest);
    ASSERT_LE(3u, before.size()) << "the earlier backup's parts";
    ChangeSources(2);
    job.m_nBackupType = row.kind.nBackupType;
    StartReport(m_manager);
    JobRun run = RunBackup(m_manager);
    EXPECT_EQ(10u, run.nFinalStatus) << (LPCSTR)m_manager.m_report.GetText();
    EXPECT_EQ(0, run.nFinalValue);
    std::map<std::string, std::string> expected = m_earlier;
    for (const char* pszName : {"b.bin", "e.txt", "new.bin"})
        expected[std::string("Src\\") + pszName] = ReadWholeFile(m_src.PathOf(pszName));
    if (row.kind.nBackupType == 2)
        expected.erase("Src\\d.bin");
    EXPECT_TRUE(expected == ReadBackupFiles());
    EXPECT_EQ(17u, ValidateBackup(m_manager, Backup()));
    // Every file of the folder is a part of the backup: nothing set aside or half written is left.
    CStringArray parts;
    ASSERT_TRUE(ListBackupParts(Backup().c_str(), parts));
    EXPECT_LT(1, parts.GetSize());
    std::map<std::string, std::string> after = ReadFolderFiles(m_dest);
    EXPECT_EQ((size_t)parts.GetSize(), after.size());
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
        EXPECT_TRUE(after.count((LPCSTR)GetFileNamePart(parts[i]))) << (LPCSTR)parts[i];
    // Another run with nothing changed finds every file up to date.
    StartReport(m_manager);
    EXPECT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    EXPECT_TRUE(expected == ReadBackupFiles());
    for (UINT nId : {IDS_UPDATE_ADDED, IDS_UPDATE_UPDATED}) {
        CString strNone;
        AfxFormatString1(strNone, nId, "0");
        EXPECT_TRUE(ReportHas((LPCSTR)strNone)) << (LPCSTR)m_manager.m_report.GetText();
    }
}

// A new backup over an earlier one of the same name, ended at a middle file (what a kill there
// leaves is what lies in the folder at that moment): the earlier backup answers to its name all
// the while, byte for byte.
class RunOverEarlierBackup : public RunFaultTable
{
};

TEST_P(RunOverEarlierBackup, TheEarlierBackupAnswersToItsNameWhileTheRunWrites)
{
    const FaultRow& row = GetParam();
    CCurrentJob& job = GetCurrentJob();
    job.m_nBackupType = 0;
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    const std::map<std::string, std::string> before = ReadFolderFiles(m_dest);
    ChangeSources(0);
    job.m_nBackupType = row.kind.nBackupType;
    StartReport(m_manager);
    std::map<std::string, std::string> during;
    JobRun run = RunBackup(m_manager, [this, &row, &during](CMessageRecorder::Record& r) {
        if (r.nMessage == WM_JOB_STATUS && r.wParam == 13 && r.lParam == row.fault.nFile) {
            during = ReadFolderFiles(m_dest);
            m_manager.GetJobControl().RequestStop();
        }
    });
    EXPECT_EQ(11u, run.nFinalStatus);
    ASSERT_FALSE(during.empty()) << "the run never reached its file " << row.fault.nFile;
    for (const auto& file : before) {
        auto it = during.find(file.first);
        EXPECT_TRUE(it != during.end() && it->second == file.second) << "not under its name: " << file.first;
    }
    EXPECT_TRUE(before == ReadFolderFiles(m_dest));
    EXPECT_TRUE(m_earlier == ReadBackupFiles());
}

// Files beside the backup that are named like its parts but that no backup lists are a user's:
// a new backup written over the earlier one leaves them as they are, also under a name with dots.
TEST_P(RunOverEarlierBackup, FilesNamedLikePartsThatNoBackupListsStay)
{
    const FaultRow& row = GetParam();
    CCurrentJob& job = GetCurrentJob();
    for (const char* pszName : {"Faults", "My.Backup.v1"}) {
        SCOPED_TRACE(pszName);
        job.m_strBackupFileName = (std::string(pszName) + ".zbm").c_str();
        job.BuildBackupFileName();
        job.m_nBackupType = 0;
        StartReport(m_manager);
        ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
        CStringArray parts;
        ASSERT_TRUE(ListBackupParts(job.GetBackupFilePath(), parts));
        // The two numbers after the backup's own parts.
        std::map<std::string, std::string> users;
        for (INT_PTR n = parts.GetSize() - 1; n < parts.GetSize() + 1; ++n) {
            char szPart[8];
            snprintf(szPart, sizeof(szPart), ".%03d", (int)n);
            users[m_dest + "\\" + pszName + szPart] = std::string("the user's own file ") + szPart;
        }
        for (const auto& file : users)
            ASSERT_TRUE(WriteWholeFile(file.first, file.second));
        job.m_nBackupType = row.kind.nBackupType;
        StartReport(m_manager);
        EXPECT_EQ(10u, RunBackup(m_manager).nFinalStatus) << (LPCSTR)m_manager.m_report.GetText();
        for (const auto& file : users)
            EXPECT_EQ(file.second, ReadWholeFile(file.first)) << file.first;
        EXPECT_EQ(17u, ValidateBackup(m_manager, (LPCSTR)job.GetBackupFilePath()));
    }
}

INSTANTIATE_TEST_SUITE_P(OneFileRuns, RunFaultTable, ::testing::ValuesIn(kRows), RowName);

const FaultRow kOverEarlier[] = {{kFull, kStopAtMiddle, 0}, {kFullParts, kStopAtMiddle, 0}};
INSTANTIATE_TEST_SUITE_P(NewBackups, RunOverEarlierBackup, ::testing::ValuesIn(kOverEarlier),
                         [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.kind.pszName); });

const FaultRow kPartsUpdates[] = {{kUpdateParts, kStopAtMiddle, 0}, {kSynchroniseParts, kStopAtMiddle, 0}};
INSTANTIATE_TEST_SUITE_P(PartsUpdates, PartsUpdateRun, ::testing::ValuesIn(kPartsUpdates),
                         [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.kind.pszName); });

}  // namespace
