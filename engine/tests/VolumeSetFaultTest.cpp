// A volume set under faults: a full run, the two updates and the restore of a set, each hit by a
// disk without room beside the set for what the run writes, a disk that fills at a middle file, a
// stop after a file or as the deletion of copies begins, a copy held open by a program, or a copy
// of the set that is missing or cut short. Whatever happens, the set written before opens, validates and restores
// byte-exact, the files that were at a restore target stay as they were, and the status and the
// report say what happened. A set whose update was killed in its commit opens whole and is updated
// as a set; a file an update cannot read keeps every piece of its old copy; a set whose name index
// is missing or damaged is neither validated nor updated; a restore never touches a user's
// "<target>.zrestore". And the purge of older sets deletes only what a set holds.
#include "engine/CDTOCItemManager.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "engine/RunRecord.h"
#include "engine/SetStaging.h"
#include "engine/VolumeSetWorker.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/Globals.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace EngineTest;

namespace {

typedef std::map<std::string, std::string> Tree;   // relative path -> bytes

struct SetSourceFile
{
    const char* pszPath;   // below the source folder
    size_t nSize;
};

const SetSourceFile kSetSources[] = {
    {"a.txt", 3000}, {"empty.dat", 0}, {"sub\\b.bin", 40000}, {"sub\\deeper\\c.txt", 500}, {"big.bin", 300000},
};

// What a text with "%s" or "%1" in it says before its value.
CString Lead(UINT nId)
{
    CString strText = LoadText(nId);
    int nCut = strText.Find('%');
    return nCut >= 0 ? strText.Left(nCut) : strText;
}

Tree TreeOf(const std::string& folder)
{
    Tree tree;
    for (const std::string& name : FilesBelow(folder))
        tree[name] = ReadWholeFile(folder + "\\" + name);
    return tree;
}

void SetWriteTime(const std::string& path, time_t tTime)
{
    ULONGLONG uTicks = (ULONGLONG)tTime * 10000000ULL + 116444736000000000ULL;
    FILETIME ft = {(DWORD)uTicks, (DWORD)(uTicks >> 32)};
    HANDLE h = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    ::SetFileTime(h, nullptr, nullptr, &ft);
    ::CloseHandle(h);
}

// The restore item of the tests: My Files putting every stored file back below one folder.
class TargetItem : public CBackupItem
{
public:
    int PrepareRestore() override
    {
        m_restoreList.RemoveAll();
        for (const SetSourceFile& f : kSetSources) {
            CAddInfo* pRecord = new CAddInfo;
            pRecord->m_strPath = (m_strSource + "\\" + f.pszPath).c_str();
            pRecord->m_strEntryName = (std::string("Src\\") + f.pszPath).c_str();
            pRecord->m_nSize = (DWORD)f.nSize;
            pRecord->m_strTargetPath = (m_strTarget + "\\" + f.pszPath).c_str();
            pRecord->m_strTargetRoot = m_strTarget.c_str();
            m_restoreList.Add(pRecord);
        }
        return 0;
    }
    LONGLONG GetRestoreSize() override { return 1; }

    std::string m_strSource;
    std::string m_strTarget;
};

class VolumeSetFaultTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_src.MakeFolder("sub");
        m_src.MakeFolder("sub\\deeper");
        unsigned nSeed = 11;
        for (const SetSourceFile& f : kSetSources) {
            std::string bytes = MakeBytes(f.nSize, nSeed++, false);
            ASSERT_TRUE(m_src.WriteBytes(f.pszPath, bytes));
            m_original[f.pszPath] = bytes;
            AddSource(f.pszPath, f.nSize);
        }
        CCurrentJob& job = GetCurrentJob();
        job.m_nStorage = CProjectData::storageVolumeSet;
        job.m_nMediaKind = CProjectData::mediaFolder;
        job.m_nVolumeSize0 = 100000;
        job.m_nBackupType = 0;
        job.m_nProtection = 0;
        job.SetPassword("");
        job.m_bDiscIsFolder = FALSE;
        job.m_strName = "RunTest";
        job.m_strBackupFileName = "RunTest.zbm";
        UseDestination(m_dest.Path());
        StartReport(m_manager);
        m_item.m_strSource = m_src.Path();
        m_item.m_strTarget = m_target.Path();
        m_nResFileType = GetGlobals().m_settings.m_nResFileType;
    }
    void TearDown() override
    {
        GetGlobals().m_settings.m_nResFileType = m_nResFileType;
        GetCurrentJob().m_nRestoreMode = 0;
        GetCurrentJob().CleanupBackupTempDir();
        DataFolderTest::TearDown();
    }

    void AddSource(const std::string& relative, size_t nSize)
    {
        CAddInfo* pRecord = new CAddInfo;
        pRecord->m_strPath = m_src.PathOf(relative).c_str();
        pRecord->m_strEntryName = ("Src\\" + relative).c_str();
        pRecord->m_nSize = (DWORD)nSize;
        m_manager.m_backupList.Add(pRecord);
    }
    void UseDestination(const std::string& folder)
    {
        CCurrentJob& job = GetCurrentJob();
        job.m_strFolder = folder.c_str();
        job.m_strFolder1 = folder.c_str();
        job.BuildBackupFileName();
        m_set = folder + "\\RunTest";
    }
    bool ReportHas(const CString& strText) const { return m_manager.m_report.GetText().Find(strText) >= 0; }
    void NewReport()
    {
        StartReport(m_manager);
    }

    // The sources change after the first backup: two files are newer, one is new, and for the
    // synchronising update one file leaves the selection.
    void ChangeSources(bool bDropOne)
    {
        ASSERT_TRUE(m_src.WriteBytes("a.txt", MakeBytes(3100, 91, false)));
        ASSERT_TRUE(m_src.WriteBytes("sub\\b.bin", MakeBytes(45000, 92, false)));
        ASSERT_TRUE(m_src.WriteBytes("new.bin", MakeBytes(20000, 93, false)));
        for (const char* pszFile : {"a.txt", "sub\\b.bin"})
            SetWriteTime(m_src.PathOf(pszFile), time(nullptr) + 86400);
        if (!m_bNewListed)
            AddSource("new.bin", 20000);
        m_bNewListed = true;
        for (INT_PTR i = 0; i < m_manager.m_backupList.GetSize(); ++i) {
            CAddInfo* pRecord = static_cast<CAddInfo*>(m_manager.m_backupList[i]);
            pRecord->m_nSize = (DWORD)GetFileSize64(pRecord->m_strPath);
            if (bDropOne && pRecord->m_strEntryName == "Src\\sub\\deeper\\c.txt") {
                m_manager.m_backupList.RemoveAt(i);
                break;
            }
        }
    }

    // Back to the sources of the earlier set, and no set, for the next case.
    void RestoreSources()
    {
        for (const auto& f : m_original)
            ASSERT_TRUE(m_src.WriteBytes(f.first, f.second));
        ::DeleteFileA(m_src.PathOf("new.bin").c_str());
        m_manager.m_backupList.RemoveAll();
        m_bNewListed = false;
        for (const SetSourceFile& f : kSetSources)
            AddSource(f.pszPath, f.nSize);
        DeleteTree(m_set.c_str(), TRUE, TRUE);
        ::RemoveDirectoryA(m_set.c_str());
    }

    // Validates the set as the test dialog does: the final status (17 without failures).
    UINT Validate()
    {
        CMessageRecorder window{WM_JOB_PROGRESS, WM_JOB_STATUS};
        if (m_manager.StartValidate(window.GetHwnd(), m_set.c_str(), 0, 1) != 0)
            return 0;
        EXPECT_TRUE(WaitForWorkerEnd(m_manager));
        UINT nFinal = 0;
        for (const auto& r : window.Records()) {
            if (r.nMessage == WM_JOB_STATUS && (r.wParam == 16 || r.wParam == 17))
                nFinal = (UINT)r.wParam;
        }
        return nFinal;
    }

    struct RestoreRun
    {
        UINT nFinal = 0;       // 6 or 9; 0 when none came (a stopped run)
        LPARAM nFailed = 0;    // the value of status 6
    };
    // Restores the set at m_set into the target folder through the test item; the hook runs for
    // every message the restore sends.
    RestoreRun Restore(const std::function<void(CMessageRecorder::Record&)>& hook = nullptr)
    {
        RestoreRun run;
        CCurrentJob& job = GetCurrentJob();
        job.m_nRestoreMode = CBackupArchive::modeVolumeSet;
        job.m_bRestoreBlowfish = FALSE;
        EXPECT_EQ(0, m_manager.OpenBackupForRestore(m_set.c_str()));
        m_manager.WriteRestoreReport(m_item.m_strTarget.c_str(),
                                     (TestProgramFolder() + "\\..\\resources\\Pagrel.dll").c_str());
        m_manager.SetItem(CBackupManger::slotMyFiles, &m_item);
        CMessageRecorder window{WM_JOB_PROGRESS, WM_JOB_STATUS};
        window.m_onMessage = [&hook](CMessageRecorder::Record& r) {
            if (hook)
                hook(r);
            if (r.nMessage == WM_JOB_STATUS && r.wParam == 4 && r.lParam != 0)
                ::GlobalFree((HGLOBAL)r.lParam);
        };
        int nStart = m_manager.StartRestore(window.GetHwnd());
        EXPECT_EQ(0, nStart);
        if (nStart == 0) {
            EXPECT_TRUE(WaitForWorkerEnd(m_manager));
        }
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        for (const auto& r : window.Records()) {
            if (r.nMessage == WM_JOB_STATUS && (r.wParam == 6 || r.wParam == 9)) {
                run.nFinal = (UINT)r.wParam;
                run.nFailed = r.lParam;
            }
        }
        return run;
    }

    // Restores the set into an empty folder: the run, and what came back in restored.
    RestoreRun RestoreIntoEmptyFolder(Tree& restored)
    {
        TempFolder fresh;
        m_item.m_strTarget = fresh.Path();
        RestoreRun run = Restore();
        m_item.m_strTarget = m_target.Path();
        restored = TreeOf(fresh.Path());
        return run;
    }

    // The earlier set: every byte as it was, no folder of the run left beside it, and it
    // validates and restores into an empty folder byte-exact.
    void ExpectEarlierSetWhole(const Tree& before, const Tree& restoresTo)
    {
        EXPECT_EQ(before, TreeOf(m_set));
        EXPECT_FALSE(Exists(m_set + ".zbnew"));
        EXPECT_FALSE(Exists(m_set + ".zbold"));
        EXPECT_EQ(17u, Validate());
        TempFolder fresh;
        m_item.m_strTarget = fresh.Path();
        GetGlobals().m_settings.m_nResFileType = 2;
        RestoreRun run = Restore();
        m_item.m_strTarget = m_target.Path();
        EXPECT_EQ(6u, run.nFinal);
        EXPECT_EQ(0, run.nFailed);
        EXPECT_EQ(restoresTo, TreeOf(fresh.Path()));
    }

    CBackupManger m_manager;
    TargetItem m_item;
    TempFolder m_src;
    TempFolder m_dest;
    TempFolder m_target;
    std::string m_set;
    // The stored name of a piece of big.bin, as the set's catalog names it.
    std::string BigPiece(int nPiece) { return (LPCSTR)m_manager.GetCatalog().PieceName("Src\\big.bin", nPiece); }
    Tree m_original;
    int m_nResFileType = 0;
    bool m_bNewListed = false;
};

enum SetRunKind { fullRun, updateRun, synchroniseRun };
enum Fault { noRoomBeside, diskFullInMiddle, stopAfterSecond };

const char* KindName(SetRunKind kind)
{
    return kind == fullRun ? "full" : kind == updateRun ? "update" : "synchronise";
}

const char* FaultName(Fault fault)
{
    return fault == noRoomBeside ? "room for one set, not for two"
                                 : fault == diskFullInMiddle ? "disk full at a middle file" : "stop after file 2";
}

// Fills the drive up to the given number of free bytes (whole pages of the tmpfs).
void FillDrive(const std::string& drive, ULONGLONG uLeave)
{
    ULARGE_INTEGER free = {};
    ASSERT_TRUE(::GetDiskFreeSpaceExA((drive + "\\").c_str(), &free, nullptr, nullptr));
    ULONGLONG uFill = free.QuadPart > uLeave ? free.QuadPart - uLeave : 0;
    HANDLE h = ::CreateFileA((drive + "\\filler.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    std::string chunk(65536, 'f');
    while (uFill > 0) {
        DWORD nPart = uFill < chunk.size() ? (DWORD)uFill : (DWORD)chunk.size();
        DWORD nWritten = 0;
        if (!::WriteFile(h, chunk.data(), nPart, &nWritten, nullptr) || nWritten == 0)
            break;
        uFill -= nWritten;
    }
    ::CloseHandle(h);
}

TEST_F(VolumeSetFaultTest, AFailedOrStoppedRunLeavesTheEarlierSetAsItWas)
{
    const std::string disk = FullDiskDrive();
    const SetRunKind kinds[] = {fullRun, updateRun, synchroniseRun};
    const Fault faults[] = {noRoomBeside, diskFullInMiddle, stopAfterSecond};
    for (SetRunKind kind : kinds) {
        for (Fault fault : faults) {
            SCOPED_TRACE(std::string(KindName(kind)) + ", " + FaultName(fault));
            bool bDisk = fault != stopAfterSecond;
            if (bDisk && disk.empty())
                continue;   // no small tmpfs on R: (mounting needs root)
            TempFolder dest;
            UseDestination(bDisk ? disk : dest.Path());
            ::DeleteFileA((disk + "\\filler.bin").c_str());
            // The earlier set, from the sources as they were.
            GetCurrentJob().m_nBackupType = 0;
            NewReport();
            ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
            Tree before = TreeOf(m_set);
            ASSERT_FALSE(before.empty());
            if (kind != fullRun)
                ChangeSources(kind == synchroniseRun);
            GetCurrentJob().m_nBackupType = kind == fullRun ? 0 : kind == updateRun ? 1 : 2;
            // Less room than the new set takes, which the old one would have made had it gone first.
            if (fault == noRoomBeside)
                FillDrive(disk, 40000);
            NewReport();
            JobRun run = RunBackup(m_manager, [this, fault, &disk](CMessageRecorder::Record& r) {
                if (r.nMessage != WM_JOB_STATUS || r.wParam != 13)
                    return;
                if (fault == stopAfterSecond && r.lParam == 2)
                    m_manager.GetJobControl().RequestStop();
                if (fault == diskFullInMiddle && r.lParam == 3)
                    FillDrive(disk, 3 * 4096);
            });
            m_manager.StopJob();
            ::DeleteFileA((disk + "\\filler.bin").c_str());
            EXPECT_EQ(11u, run.nFinalStatus);
            EXPECT_TRUE(ReportHas(LoadText(IDS_REPORT_BACKUP_FAILED)));
            if (fault == stopAfterSecond) {
                EXPECT_TRUE(ReportHas(LoadText(IDS_REPORT_BACKUP_STOPPED)));
            } else if (fault == noRoomBeside) {
                EXPECT_TRUE(ReportHas(Lead(kind == fullRun ? IDS_SET_NO_ROOM : IDS_UPDATE_NO_ROOM)))
                    << (LPCSTR)m_manager.m_report.GetText();
                EXPECT_EQ(std::vector<LPARAM>{}, run.Values(13)) << "files were written before the room was known";
            } else {
                EXPECT_TRUE(ReportHas(Lead(IDS_REPORT_WRITE_FAILED)));
            }
            ExpectEarlierSetWhole(before, m_original);
            RestoreSources();
        }
    }
}

// A synchronising update whose deletion of copies fails: a program holds open the copy of a file
// that left the selection, or the copy a newer one replaces, so it cannot be taken out of the set;
// or the user stops the run as the deletion begins. The run fails, the set stays as it was, and
// once the file is let go the update runs.
TEST_F(VolumeSetFaultTest, AFailedDeletionOfCopiesFailsTheSynchronisingUpdateAndLeavesTheSet)
{
    for (const char* pszHeld : {"Src\\sub\\deeper\\c.txt", "Src\\sub\\b.bin", ""}) {
        SCOPED_TRACE(*pszHeld != 0 ? pszHeld : "stopped as the deletion begins");
        TempFolder dest;
        UseDestination(dest.Path());
        GetCurrentJob().m_nBackupType = 0;
        NewReport();
        ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
        const Tree before = TreeOf(m_set);
        ChangeSources(true);
        GetCurrentJob().m_nBackupType = 2;
        NewReport();
        // Opened as a viewer opens a file: others may read and write it, not delete or move it.
        HANDLE hHeld = INVALID_HANDLE_VALUE;
        if (*pszHeld != 0) {
            hHeld = ::CreateFileA((m_set + "\\" + pszHeld).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);
        }
        JobRun run = RunBackup(m_manager, [this, pszHeld](CMessageRecorder::Record& r) {
            if (*pszHeld == 0 && r.nMessage == WM_JOB_STATUS && r.wParam == 0)
                m_manager.GetJobControl().RequestStop();
        });
        if (hHeld != INVALID_HANDLE_VALUE)
            ::CloseHandle(hHeld);
        EXPECT_EQ(11u, run.nFinalStatus);
        EXPECT_EQ(std::vector<LPARAM>{1}, run.Values(0)) << "the deletion of the copy of c.txt was not announced";
        EXPECT_TRUE(ReportHas(LoadText(IDS_REPORT_BACKUP_FAILED)));
        EXPECT_TRUE(ReportHas(*pszHeld != 0 ? Lead(IDS_REPORT_FINISH_FAILED) : LoadText(IDS_REPORT_BACKUP_STOPPED)));
        ExpectEarlierSetWhole(before, m_original);

        NewReport();
        EXPECT_EQ(10u, RunBackup(m_manager).nFinalStatus);
        EXPECT_FALSE(Exists(m_set + "\\Src\\sub\\deeper\\c.txt"));
        EXPECT_EQ(ReadWholeFile(m_src.PathOf("sub\\b.bin")), ReadWholeFile(m_set + "\\Src\\sub\\b.bin"));
        EXPECT_FALSE(Exists(m_set + ".zbnew"));
        EXPECT_EQ(17u, Validate());
        RestoreSources();
    }
}

// An update killed while it moved its copies in, after it had put a copy of the set aside and
// before the set's new header was in place (its folder beside the set "<set>.zbnew1": the person
// has a "<set>.zbnew" holding files named as an update's files aside): the next run puts the
// copy back from the folder its record names before anything else, and the person's folder stays
// as it was.
TEST_F(VolumeSetFaultTest, ACopyAKilledUpdateHadPutAsideGoesBackIntoTheSet)
{
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    const Tree before = TreeOf(m_set);
    const std::string persons = m_set + ".zbnew";
    const Tree personsFiles = {{"zbaside\\Src\\a.txt", "the person's a.txt"}, {"main.zbm", "the person's header"}};
    for (const auto& file : personsFiles) {
        CreateFolderPath(GetFolderPart((persons + "\\" + file.first).c_str()));
        ASSERT_TRUE(WriteWholeFile(persons + "\\" + file.first, file.second));
    }
    EXPECT_EQ(m_set + ".zbnew1", LeaveKilledSetUpdate(m_set, {"Src\\a.txt"}));

    // The next update, stopped at its first file, leaves the set as it was before the kill.
    GetCurrentJob().m_nBackupType = 1;
    NewReport();
    JobRun run = RunBackup(m_manager, [this](CMessageRecorder::Record& r) {
        if (r.nMessage == WM_JOB_STATUS && r.wParam == 13 && r.lParam == 1)
            m_manager.GetJobControl().RequestStop();
    });
    EXPECT_EQ(11u, run.nFinalStatus);
    EXPECT_EQ(personsFiles, TreeOf(persons));
    EXPECT_FALSE(Exists(m_set + ".zbnew1"));
    ASSERT_TRUE(DeleteTree(persons.c_str(), TRUE, TRUE) && ::RemoveDirectoryA(persons.c_str()));
    ExpectEarlierSetWhole(before, m_original);
}

// An update killed in its commit, with the set's catalog already moved aside and its header not
// yet: opening the set finds it whole, and the next update is an update (not a full backup), so
// the copy of a file that left the source is kept.
TEST_F(VolumeSetFaultTest, ASetWhoseCommitWasKilledOpensAndIsUpdatedAsAWhole)
{
    for (bool bOpenFirst : {true, false}) {
        SCOPED_TRACE(bOpenFirst ? "opened first" : "updated first");
        TempFolder dest;
        UseDestination(dest.Path());
        GetCurrentJob().m_nBackupType = 0;
        NewReport();
        ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
        const Tree before = TreeOf(m_set);
        std::vector<std::string> catalog;
        for (const char* pszName : {"index.zdx", "indexq.zdx", "indexcrc.zdx"}) {
            if (Exists(m_set + "\\" + pszName))
                catalog.push_back(pszName);
        }
        LeaveKilledSetUpdate(m_set, catalog);
        if (bOpenFirst) {
            EXPECT_EQ(17u, Validate());
            EXPECT_EQ(before, TreeOf(m_set));
        }
        // c.txt leaves the source: the update keeps its copy.
        for (INT_PTR i = 0; i < m_manager.m_backupList.GetSize(); ++i) {
            if (static_cast<CAddInfo*>(m_manager.m_backupList[i])->m_strEntryName == "Src\\sub\\deeper\\c.txt") {
                m_manager.m_backupList.RemoveAt(i);
                break;
            }
        }
        GetCurrentJob().m_nBackupType = 1;
        NewReport();
        EXPECT_EQ(10u, RunBackup(m_manager).nFinalStatus) << (LPCSTR)m_manager.m_report.GetText();
        EXPECT_EQ(before.at("Src\\sub\\deeper\\c.txt"), ReadWholeFile(m_set + "\\Src\\sub\\deeper\\c.txt"));
        EXPECT_EQ(17u, Validate());
        Tree restored;
        RestoreRun run = RestoreIntoEmptyFolder(restored);
        EXPECT_EQ(6u, run.nFinal);
        EXPECT_EQ(0, run.nFailed);
        EXPECT_EQ(m_original, restored);
        RestoreSources();
    }
}

// A set update that cannot read the new version of a file cut across volumes (a program holds it
// open) keeps the old copy with all its pieces: it restores whole, and validates.
TEST_F(VolumeSetFaultTest, AFileTheUpdateCannotReadKeepsAllItsPieces)
{
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    ASSERT_TRUE(Exists(m_set + "\\" + BigPiece(1))) << "big.bin is not cut across volumes";
    ASSERT_TRUE(m_src.WriteBytes("big.bin", MakeBytes(250000, 97, false)));
    SetWriteTime(m_src.PathOf("big.bin"), time(nullptr) + 86400);
    for (INT_PTR i = 0; i < m_manager.m_backupList.GetSize(); ++i) {
        CAddInfo* pRecord = static_cast<CAddInfo*>(m_manager.m_backupList[i]);
        pRecord->m_nSize = (DWORD)GetFileSize64(pRecord->m_strPath);
    }
    HANDLE hHeld = ::CreateFileA(m_src.PathOf("big.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);
    GetCurrentJob().m_nBackupType = 1;
    NewReport();
    RunBackup(m_manager);
    ::CloseHandle(hHeld);
    EXPECT_EQ(17u, Validate());
    Tree tree;
    RestoreRun restored = RestoreIntoEmptyFolder(tree);
    EXPECT_EQ(6u, restored.nFinal);
    EXPECT_EQ(0, restored.nFailed);
    EXPECT_EQ(m_original["big.bin"].size(), tree["big.bin"].size());
    EXPECT_TRUE(m_original["big.bin"] == tree["big.bin"]);
}

// A set whose name index (indexq.zdx) is missing, cut short, or maps a name to another entry is
// opened neither by the validation nor by the update. The validation asks Retry or Cancel (Retry,
// once the set's own index is back, validates it), the update stops with the catalog's message,
// and an unattended run gives the same answers without a window. The set stays as it was; the
// restore, which needs only index.zdx, still brings every file back.
TEST_F(VolumeSetFaultTest, ASetWhoseNameIndexIsMissingOrDamagedIsNeitherValidatedNorUpdated)
{
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    const std::string index = m_set + "\\indexq.zdx";
    const std::string good = ReadWholeFile(index);
    ASSERT_GT(good.size(), 8u);
    // The number of the map's last name changed: the file reads, but that name leads elsewhere.
    std::string renumbered = good;
    renumbered[renumbered.size() - 4] ^= 1;
    const struct
    {
        const char* pszWhat;
        bool bPresent;
        std::string bytes;
    } damages[] = {
        {"missing", false, ""},
        {"cut short", true, good.substr(0, good.size() / 2)},
        {"a name mapped to another entry", true, renumbered},
    };
    const CString strRetry = LoadText(IDS_CATALOG_RETRY);
    const CString strUnreadable = LoadText(IDS_CATALOG_UNREADABLE);
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.pszWhat);
        if (damage.bPresent) {
            ASSERT_TRUE(WriteWholeFile(index, damage.bytes));
        } else {
            ASSERT_TRUE(::DeleteFileA(index.c_str()));
        }
        const Tree damaged = TreeOf(m_set);
        for (bool bUnattended : {false, true}) {
            SCOPED_TRACE(bUnattended ? "unattended" : "asked");
            std::unique_ptr<PromptScript> pPrompts;
            std::unique_ptr<UnattendedPrompts> pUnattended;
            if (bUnattended) {
                pUnattended = std::make_unique<UnattendedPrompts>();
            } else {
                pPrompts = std::make_unique<PromptScript>();
                pPrompts->ExpectMessageBox(IDCANCEL, strRetry).ExpectMessageBox(IDOK, strUnreadable);
                pPrompts->ExpectMessageBox(IDOK, strUnreadable);
            }
            NewReport();
            EXPECT_EQ(16u, Validate());
            EXPECT_TRUE(ReportHas(strUnreadable));
            GetCurrentJob().m_nBackupType = 1;
            NewReport();
            EXPECT_EQ(11u, RunBackup(m_manager).nFinalStatus);
            EXPECT_TRUE(ReportHas(strUnreadable));
            GetCurrentJob().m_nBackupType = 0;
            std::vector<CPromptQuestion> asked = bUnattended ? pUnattended->Logged() : pPrompts->Asked();
            ASSERT_EQ(3u, asked.size());
            EXPECT_EQ(strRetry, asked[0].strText);
            EXPECT_EQ(IDCANCEL, asked[0].nAnswer);
            EXPECT_EQ(strUnreadable, asked[1].strText);
            EXPECT_EQ(strUnreadable, asked[2].strText);
            if (pPrompts) {
                EXPECT_EQ(0u, pPrompts->Remaining());
            }
            EXPECT_EQ(damaged, TreeOf(m_set));
            EXPECT_FALSE(Exists(m_set + ".zbnew"));
        }
        if (!damage.bPresent) {
            Tree restored;
            RestoreRun run = RestoreIntoEmptyFolder(restored);
            EXPECT_EQ(6u, run.nFinal);
            EXPECT_EQ(0, run.nFailed);
            EXPECT_EQ(m_original, restored);
        }
        // Retry once the set's own index is back: the validation goes on, and passes.
        PromptScript prompts;
        prompts.ExpectMessageBoxAfter([&] { WriteWholeFile(index, good); }, IDRETRY, strRetry);
        NewReport();
        EXPECT_EQ(17u, Validate());
        EXPECT_EQ(0u, prompts.Remaining());
    }
    // With its own index the set is updated again.
    GetCurrentJob().m_nBackupType = 1;
    NewReport();
    EXPECT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    EXPECT_EQ(17u, Validate());
}

// A restore that replaces a file at its target writes the stored copy beside it first: under a
// name of its own, never over a user's "<target>.zrestore", which stays whether the copy came
// out whole or not, when the stored copy replaces always and when it replaces an older file.
TEST_F(VolumeSetFaultTest, ARestoreLeavesAUsersZrestoreFileAlone)
{
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    Tree set = TreeOf(m_set);
    const std::string first = BigPiece(0);
    const std::string cut = m_set + "\\" + first;
    for (int nMode : {1, 2}) {
        for (bool bCut : {false, true}) {
            SCOPED_TRACE("ResFileType " + std::to_string(nMode) + (bCut ? ", big.bin cut" : ""));
            TempFolder target;
            target.MakeFolder("sub");
            const Tree users = {{"a.txt", "the user's older a.txt"},
                                {"a.txt.zrestore", "the user's a.txt.zrestore"},
                                {"big.bin", "the user's older big.bin"},
                                {"big.bin.zrestore", "the user's big.bin.zrestore"}};
            for (const auto& f : users) {
                ASSERT_TRUE(target.WriteBytes(f.first, f.second));
                SetWriteTime(target.PathOf(f.first), time(nullptr) - 2 * 86400);
            }
            if (bCut) {
                ASSERT_TRUE(WriteWholeFile(cut, set[first].substr(0, 20000)));
            }
            m_item.m_strTarget = target.Path();
            GetGlobals().m_settings.m_nResFileType = nMode;
            NewReport();
            RestoreRun run = Restore();
            m_item.m_strTarget = m_target.Path();
            ASSERT_TRUE(WriteWholeFile(cut, set[first]));
            EXPECT_EQ(6u, run.nFinal);
            EXPECT_EQ(bCut ? 1 : 0, run.nFailed);
            Tree after = TreeOf(target.Path());
            EXPECT_EQ(users.at("a.txt.zrestore"), after["a.txt.zrestore"]);
            EXPECT_EQ(users.at("big.bin.zrestore"), after["big.bin.zrestore"]);
            EXPECT_EQ(m_original["a.txt"], after["a.txt"]);
            EXPECT_EQ(bCut ? users.at("big.bin") : m_original["big.bin"], after["big.bin"]);
            for (const auto& f : after) {
                EXPECT_TRUE(users.count(f.first) || f.first.find(".zrestore") == std::string::npos) << f.first;
            }
        }
    }
}

TEST_F(VolumeSetFaultTest, SuccessfulUpdatesReplaceTheSetOnlyAtTheirEnd)
{
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    for (int nType : {1, 2}) {
        SCOPED_TRACE(nType);
        ChangeSources(nType == 2);
        GetCurrentJob().m_nBackupType = nType;
        NewReport();
        ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
        EXPECT_FALSE(Exists(m_set + ".zbnew"));
        Tree expected;
        for (INT_PTR i = 0; i < m_manager.m_backupList.GetSize(); ++i) {
            CAddInfo* pRecord = static_cast<CAddInfo*>(m_manager.m_backupList[i]);
            std::string relative = std::string((LPCSTR)pRecord->m_strEntryName).substr(4);
            expected[relative] = ReadWholeFile((LPCSTR)pRecord->m_strPath);
        }
        // The synchronising update deletes the copy of the file that left the selection.
        if (nType == 2) {
            EXPECT_FALSE(Exists(m_set + "\\Src\\sub\\deeper\\c.txt"));
        }
        EXPECT_EQ(17u, Validate());
        TempFolder fresh;
        m_item.m_strTarget = fresh.Path();
        GetGlobals().m_settings.m_nResFileType = 2;
        Restore();
        m_item.m_strTarget = m_target.Path();
        Tree restored = TreeOf(fresh.Path());
        for (const auto& e : expected) {
            // The test item restores the first sources only.
            if (e.first != "new.bin") {
                EXPECT_EQ(e.second, restored[e.first]) << e.first;
            }
        }
    }
}

// What a full run killed at each step of putting its new set in the earlier one's place leaves,
// each step noted in its record first as the run notes it (its folder beside the set
// "<set>.zbnew1", the set aside as "<set>.zbold1": the person keeps a complete set in "<set>.zbnew",
// with a file "zbaside", and an older copy of the set in "<set>.zbold"), opened as the validation
// opens it: one complete set under the set's name, the newest complete one the run had ready,
// nothing of the run's beside it, the person's folders as they were. Without the run's record the
// same leftovers are not touched at all.
TEST_F(VolumeSetFaultTest, AFullRunKilledInItsSwapLeavesTheNewestCompleteSetUnderItsName)
{
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    const Tree older = TreeOf(m_set);
    ChangeSources(false);
    NewReport();
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    const Tree newer = TreeOf(m_set);
    ASSERT_NE(older, newer);
    Tree personsNew = newer;
    personsNew["zbaside"] = "the person's file";
    const std::string staging = m_set + ".zbnew1";
    const std::string aside = m_set + ".zbold1";
    const struct
    {
        const char* pszStep;
        bool bCatalog, bReady, bAside, bIn, bPlaced, bAsideCut;
        const Tree& expected;
    } cases[] = {
        {"copies written", false, false, false, false, false, false, older},
        {"catalog written, not yet ready", true, false, false, false, false, false, older},
        {"ready", true, true, false, false, false, false, newer},
        {"set put aside", true, true, true, false, false, false, newer},
        {"new set renamed in", true, true, true, true, false, false, newer},
        {"placed, the set aside partly deleted", true, true, true, true, true, true, newer},
    };
    auto write = [](const std::string& folder, const Tree& tree) {
        for (const auto& file : tree) {
            CreateFolderPath(GetFolderPart((folder + "\\" + file.first).c_str()));
            ASSERT_TRUE(WriteWholeFile(folder + "\\" + file.first, file.second));
        }
    };
    const std::vector<std::string> folders = {m_set, m_set + ".zbnew", staging, m_set + ".zbold", aside};
    auto all = [&folders]() {
        std::vector<Tree> trees;
        for (const std::string& folder : folders)
            trees.push_back(Exists(folder) ? TreeOf(folder) : Tree{{"", "none"}});
        return trees;
    };
    for (bool bRecord : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.pszStep) + (bRecord ? "" : ", no record"));
            for (const std::string& folder : folders) {
                DeleteTree(folder.c_str(), TRUE, TRUE);
                ::RemoveDirectoryA(folder.c_str());
            }
            write(m_set, older);
            write(m_set + ".zbnew", personsNew);
            write(m_set + ".zbold", older);
            {
                // The run's record, left as a kill leaves it.
                CRunRecord record;
                ASSERT_TRUE(!bRecord || record.Begin(m_set.c_str()));
                ASSERT_TRUE(!bRecord ||
                            record.NoteMaking(staging.c_str(), CRunRecord::kindMarkedFolder, "5E7A1B2C3D4E5F60") == 0);
                ASSERT_TRUE(::CreateDirectoryA(staging.c_str(), nullptr));
                ASSERT_TRUE(!bRecord || (record.NoteMade(0) && record.MarkFolder(0)));
                Tree copies = newer;
                if (!c.bCatalog) {
                    for (const char* pszName : {"index.zdx", "indexq.zdx", "indexcrc.zdx", "main.zbm"})
                        copies.erase(pszName);
                }
                for (const auto& file : copies)
                    ASSERT_TRUE(!bRecord || record.NoteInside(0, file.first.c_str()));
                write(staging, copies);
                int nOld = bRecord && c.bReady ? record.Note(m_set.c_str(), CRunRecord::roleOld) : -1;
                if (bRecord && c.bReady) {
                    ASSERT_TRUE(record.NoteStep(CSetStaging::s_szReadyStep));
                }
                if (c.bAside) {
                    ASSERT_TRUE(!bRecord || record.NoteMove(nOld, (m_set + ".zbold").c_str()));
                    ASSERT_TRUE(!bRecord || record.NoteMove(nOld, aside.c_str()));
                    ASSERT_TRUE(::MoveFileA(m_set.c_str(), aside.c_str()));
                }
                if (c.bIn) {
                    ASSERT_TRUE(!bRecord || record.NoteMove(0, m_set.c_str()));
                    ASSERT_TRUE(::MoveFileA(staging.c_str(), m_set.c_str()));
                }
                if (bRecord && c.bPlaced) {
                    ASSERT_TRUE(record.NoteStep(CRunRecord::s_szPlacedStep));
                }
                if (c.bAsideCut) {
                    for (const auto& file : older) {
                        if (file.first.find('\\') != std::string::npos)
                            ::DeleteFileA((aside + "\\" + file.first).c_str());
                    }
                }
            }
            const std::vector<Tree> left = all();
            Validate();
            if (!bRecord) {
                EXPECT_TRUE(left == all()) << "leftovers without a record were touched";
                continue;
            }
            EXPECT_EQ(c.expected, TreeOf(m_set));
            EXPECT_FALSE(Exists(staging));
            EXPECT_FALSE(Exists(aside));
            EXPECT_TRUE(personsNew == TreeOf(m_set + ".zbnew")) << "the person's folder changed";
            EXPECT_TRUE(older == TreeOf(m_set + ".zbold")) << "the person's folder changed";
            EXPECT_EQ(17u, Validate());
        }
    }
}

enum RestoreFault { copyCut, copyMissing, restoreStopped };

TEST_F(VolumeSetFaultTest, ARestoreNeverTakesABadCopyNorTouchesWhatWasThere)
{
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    Tree set = TreeOf(m_set);
    // What the user has at the target: newer files of two of the names.
    const Tree userFiles = {{"a.txt", "the user's own a.txt"}, {"big.bin", "the user's own big.bin"}};
    for (int nMode : {0, 1, 2}) {
        for (RestoreFault fault : {copyCut, copyMissing, restoreStopped}) {
            SCOPED_TRACE("ResFileType " + std::to_string(nMode) + ", fault " + std::to_string((int)fault));
            TempFolder target;
            target.MakeFolder("sub");
            // A day newer than the stored copies.
            for (const auto& f : userFiles) {
                ASSERT_TRUE(target.WriteBytes(f.first, f.second));
                SetWriteTime(target.PathOf(f.first), time(nullptr) + 86400);
            }
            m_item.m_strTarget = target.Path();
            GetGlobals().m_settings.m_nResFileType = nMode;
            NewReport();
            // The first piece of big.bin cut short (its target holds the user's file), or the copy
            // of c.txt missing (nothing at its target), answered Ignore.
            std::string cut = m_set + "\\" + BigPiece(0);
            std::string missing = m_set + "\\Src\\sub\\deeper\\c.txt";
            if (fault == copyCut) {
                ASSERT_TRUE(WriteWholeFile(cut, set[BigPiece(0)].substr(0, 20000)));
            }
            if (fault == copyMissing) {
                ASSERT_TRUE(::DeleteFileA(missing.c_str()));
            }
            // The stop: the person clicks Stop while the run waits for them, at the question on the
            // missing copy of empty.dat (answered Ignore), so that the run sees it before the file
            // after it, however busy the machine.
            std::string unanswered = m_set + "\\Src\\empty.dat";
            if (fault == restoreStopped) {
                ASSERT_TRUE(::DeleteFileA(unanswered.c_str()));
            }
            PromptScript prompts;
            if (fault == copyMissing)
                prompts.ExpectMessageBox(IDIGNORE);
            if (fault == restoreStopped)
                prompts.ExpectMessageBoxAfter([this] { m_manager.GetJobControl().RequestStop(); }, IDIGNORE);
            RestoreRun run = Restore();
            EXPECT_EQ(0u, prompts.Remaining());
            Tree after = TreeOf(target.Path());
            for (const auto& f : userFiles) {
                // Only "always replace" replaces, and never with a bad copy nor after the stop.
                bool bReplaced = nMode == 2 && !(fault != copyMissing && f.first == "big.bin");
                EXPECT_EQ(bReplaced ? m_original[f.first] : f.second, after[f.first]) << f.first;
            }
            for (const auto& f : after)
                EXPECT_EQ(std::string::npos, f.first.find(".zrestore")) << f.first;
            if (fault == restoreStopped) {
                EXPECT_EQ(0u, run.nFinal);
                EXPECT_FALSE(ReportHas(LoadText(IDS_RESTORE_DONE)));
                EXPECT_EQ(0u, after.count("sub\\b.bin"));
            } else {
                // The bad copy is a failed file; every other file came back whole.
                EXPECT_EQ(6u, run.nFinal);
                EXPECT_EQ(fault == copyCut && nMode != 2 ? 0 : 1, run.nFailed);
                EXPECT_EQ(m_original["sub\\b.bin"], after["sub\\b.bin"]);
                if (fault == copyMissing) {
                    EXPECT_EQ(0u, after.count("sub\\deeper\\c.txt"));
                    EXPECT_TRUE(ReportHas(Lead(IDS_RESTORE_FILE_FAILED)));
                }
                if (fault == copyCut && nMode == 2) {
                    EXPECT_TRUE(ReportHas(Lead(IDS_RESTORE_FILE_FAILED)));
                }
            }
            ASSERT_TRUE(WriteWholeFile(cut, set[BigPiece(0)]));
            ASSERT_TRUE(WriteWholeFile(missing, set["Src\\sub\\deeper\\c.txt"]));
            ASSERT_TRUE(WriteWholeFile(unanswered, set["Src\\empty.dat"]));
        }
    }
}

TEST_F(VolumeSetFaultTest, ACutCopyIsAFailedFileAndLeavesNothingAtItsTarget)
{
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    std::string copy = m_set + "\\Src\\sub\\deeper\\c.txt";
    ASSERT_TRUE(WriteWholeFile(copy, ReadWholeFile(copy).substr(0, 250)));
    NewReport();
    RestoreRun run = Restore();
    EXPECT_EQ(6u, run.nFinal);
    EXPECT_EQ(1, run.nFailed);
    EXPECT_FALSE(Exists(m_target.PathOf("sub\\deeper\\c.txt")));
    EXPECT_TRUE(ReportHas(Lead(IDS_RESTORE_FILE_FAILED)));
    EXPECT_EQ(m_original["a.txt"], ReadWholeFile(m_target.PathOf("a.txt")));
    // The validation finds it too.
    EXPECT_EQ(16u, Validate());
}

TEST_F(VolumeSetFaultTest, ThePurgeDeletesOnlyWhatASetHolds)
{
    CCurrentJob& job = GetCurrentJob();
    // An older set of the job under another name, with a file of the user's put into it.
    job.m_strName = "Old";
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    std::string old = m_dest.PathOf("Old");
    ASSERT_TRUE(WriteWholeFile(old + "\\Src\\mine.txt", "mine"));
    job.m_strName = "RunTest";

    // The backup's name differs from the job's and changes between runs: the set still lies in
    // the job's folder, and the user's folder of the backup's first name is no set.
    job.m_nPurgeMode = CProjectData::purgeKeepCount;
    job.m_nPurgeKeep = 1;
    ASSERT_TRUE(m_dest.MakeFolder("Documents"));
    ASSERT_TRUE(m_dest.WriteBytes("Documents\\thesis.doc", "the user's thesis"));
    job.m_strBackupFileName = "Documents.zbm";
    job.BuildBackupFileName();
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    ASSERT_TRUE(job.WritePurgeList());
    job.m_strBackupFileName = "Docs.zbm";
    job.BuildBackupFileName();
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    ASSERT_TRUE(job.WritePurgeList());
    EXPECT_EQ("the user's thesis", ReadWholeFile(m_dest.PathOf("Documents\\thesis.doc")));
    EXPECT_STREQ(m_set.c_str(), job.GetOwnBackupPath());
    EXPECT_EQ(17u, Validate());

    // A record naming a folder that holds no set deletes nothing; the job's own set is never
    // deleted; an older set goes with its copies and catalog, and the user's file stays.
    EXPECT_TRUE(job.DeleteOldBackup(m_dest.PathOf("Documents\\main.zbm").c_str(), FALSE));
    EXPECT_EQ("the user's thesis", ReadWholeFile(m_dest.PathOf("Documents\\thesis.doc")));
    EXPECT_FALSE(job.DeleteOldBackup((m_set + "\\main.zbm").c_str(), FALSE));
    EXPECT_TRUE(Exists(m_set + "\\main.zbm"));
    EXPECT_TRUE(job.DeleteOldBackup((old + "\\main.zbm").c_str(), FALSE));
    EXPECT_FALSE(Exists(old + "\\main.zbm"));
    EXPECT_FALSE(Exists(old + "\\index.zdx"));
    EXPECT_FALSE(Exists(old + "\\Src\\a.txt"));
    EXPECT_FALSE(Exists(old + "\\Src\\sub\\deeper"));
    // Of the files below the set, the pieces of big.bin among them, only the user's stays.
    EXPECT_EQ(Tree({{"Src\\mine.txt", "mine"}}), TreeOf(old));
}

}  // namespace
