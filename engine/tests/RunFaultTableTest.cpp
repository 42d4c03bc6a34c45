// The fault table of the one-file backup runs: a new backup in one archive or in parts, and the
// updates of types 1 and 2 of both, each failing on purpose (the disk full at the first or a
// middle file, the user's stop, the leftover of a run ended from outside). Whatever fails, the
// earlier backup must be there afterwards byte for byte, validate and restore, nothing the run
// wrote may be left beside it, and the status and the report must say that the run failed.
// Other tables (volume sets, restores) use the same faults from BackupRunSupport.
#include "engine/AddInfo.h"
#include "engine/CurrentJob.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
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

// An update of parts is refused before anything is written; with the leftover of a killed run the
// backup is not there under its name, and a new one is written.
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
    {kFullParts, kFullBefore, IDS_REPORT_WRITE_FAILED},
    {kUpdateParts, kFullAtFirst, IDS_UPDATE_PARTS_REFUSED},
    {kUpdateParts, kStopAtMiddle, IDS_UPDATE_PARTS_REFUSED},
    {kUpdateParts, kKilledBefore, IDS_REPORT_BACKUP_STOPPED},
    {kSynchroniseParts, kFullAtMiddle, IDS_UPDATE_PARTS_REFUSED},
    {kSynchroniseParts, kStopAtMiddle, IDS_UPDATE_PARTS_REFUSED},
    {kSynchroniseParts, kKilledBefore, IDS_REPORT_BACKUP_STOPPED},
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
    static const char* const s_faults[] = {"DiskFull", "Stop", "DiskFullBefore", "KilledRunLeftover"};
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
    StartReport(m_manager);
    JobRun run = RunBackup(m_manager, FaultHook(m_manager, row.fault, *m_filler));
    m_filler->Remove();
    m_manager.StopJob();

    EXPECT_EQ(11u, run.nFinalStatus);
    EXPECT_EQ(0, run.nFinalValue);
    EXPECT_TRUE(ReportHas(LineLead(row.nReport))) << (LPCSTR)m_manager.m_report.GetText();
    EXPECT_TRUE(ReportHas(LineLead(IDS_REPORT_BACKUP_FAILED)));
    // Byte for byte, and nothing of the failed run beside it.
    std::map<std::string, std::string> after = ReadFolderFiles(m_dest);
    EXPECT_TRUE(before == after);
    for (const auto& file : after)
        EXPECT_TRUE(before.count(file.first)) << "left by the run: " << file.first;
    EXPECT_EQ(17u, ValidateBackup(m_manager, Backup()));
    if (row.kind.nPartSize == 0) {
        EXPECT_TRUE(m_earlier == ReadZip(Backup()));
    }
}

INSTANTIATE_TEST_SUITE_P(OneFileRuns, RunFaultTable, ::testing::ValuesIn(kRows), RowName);

}  // namespace
