// The backup workers writing real files: one archive in one or several parts, with a zip password
// or Blowfish, and volume sets; their messages to the progress page, their report, and the end of
// a job that fails or is stopped.
#include "engine/CDTOCItemManager.h"
#include "engine/CurrentJob.h"
#include "engine/PartPlan.h"
#include "engine/PathChecks.h"
#include "engine/ReportFiles.h"
#include "engine/ReportLines.h"
#include "engine/VolumeChangeHandler.h"
#include "engine/VolumeSetWorker.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/Formatting.h"
#include "foundation/Globals.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "engine/tests/RecordingDiscServices.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/PeerServer.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "resources/ResourceIds.h"
#include "zip/Blowfish.h"
#include "zip/ZipArchive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace EngineTest;

namespace {

// Runs the backup manager's workers on small temporary source trees and checks their window
// messages, their report and the bytes they leave behind. The fixture fills the manager's file
// list, keeps the expected bytes beside it and sets up the process-wide current job; a test then
// changes some job fields, calls RunBackup and reads the result back through the zip engine or the
// catalog. Status 10 ends a successful run and 11 a failed one, and with 10 the value is the
// number of files left out. Because the job and the global settings outlive a test, tests put back
// those changes that SetUp does not overwrite. The last tests need a small full-disk drive and are
// skipped without it.
struct SourceFile
{
    const char* pszPath;   // below the source folder
    // Together with bText this decides how the file behaves in a split run: incompressible bytes
    // keep their size in the archive, so the number of parts can be reckoned from nSize.
    size_t nSize;
    bool bText;
};

// The order matters, since the tests match the messages to this table by index and one of them
// stops at file 4. The sizes add up to 343500 bytes. Only big.bin is larger than the 100000-byte
// volume size used below, so it is the file that gets cut there, and empty.dat covers an entry
// without any data.
const SourceFile kSources[] = {
    {"a.txt", 3000, true},
    {"empty.dat", 0, false},
    {"sub\\b.bin", 40000, false},
    {"sub\\deeper\\c.txt", 500, true},
    {"big.bin", 300000, false},
};

// Lists the plain files directly in the folder, without going into subfolders. The result is empty
// when the folder cannot be listed. The names come in the order the file system gives them, so
// callers should not rely on a sorted list.
std::vector<std::string> ListFileNames(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((folder + "\\*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFile has already delivered an entry, so the body must run before FindNextFile is
    // called, or that entry would be lost. The "." and ".." entries carry the directory attribute
    // and drop out with the subfolders.
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(data.cFileName);
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return names;
}

// The report's line of a run cancelled when medium number n was asked for.
CString MediumCancelledLine(int nMedium)
{
    CString strLine;
    strLine.Format(LoadText(IDS_REPORT_MEDIUM_CANCELLED), nMedium);
    return strLine;
}

// Holds the three views of the same files that must stay in step: the manager's list (what is
// backed up), m_bytes (what must come out) and m_entries (the order). A test that adds a file to
// the list adds it to m_bytes as well if the archive is expected to contain it.
class BackupRunTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_src.MakeFolder("sub");
        m_src.MakeFolder("sub\\deeper");
        // Each file gets a seed of its own, so two files with swapped or mixed contents cannot
        // compare equal by accident. MakeBytes is deterministic, so a failure repeats with the
        // same bytes.
        unsigned nSeed = 1;
        for (const SourceFile& f : kSources) {
            std::string bytes = MakeBytes(f.nSize, nSeed++, f.bText);
            ASSERT_TRUE(m_src.WriteBytes(f.pszPath, bytes));
            // The entry name is fixed and does not contain the temporary folder's path, so the
            // expected names are the same on every run while m_strPath points to the real file.
            std::string entry = std::string("Src\\") + f.pszPath;
            m_bytes[entry] = bytes;
            m_entries.push_back(entry);
            // The record is made with new and not deleted here; from the Add below on, the
            // manager's list holds it.
            CAddInfo* pRecord = new CAddInfo;
            pRecord->m_strPath = m_src.PathOf(f.pszPath).c_str();
            pRecord->m_strEntryName = entry.c_str();
            pRecord->m_nSize = (DWORD)f.nSize;
            m_manager.m_backupList.Add(pRecord);
        }
        // The current job is one object shared by the whole test program, so the fields a former
        // test may have changed are set again here. m_bCustomSplit and m_strFolder2 are not among
        // them: a test that sets those has to put them back itself.
        CCurrentJob& job = GetCurrentJob();
        job.m_nStorage = CProjectData::storageOneFile;
        job.m_nMediaKind = CProjectData::mediaFolder;
        job.m_nVolumeSize0 = 0;
        job.m_nBackupType = 0;
        job.m_nProtection = 0;
        job.SetPassword("");
        job.m_bDiscIsFolder = FALSE;
        job.m_strName = "RunTest";
        job.m_strFolder = m_dest.Path().c_str();
        job.m_strBackupFileName = "RunTest.zbm";
        // This comes after the folder and the file name because the path is built from them. A
        // test that changes the job's folder later has to call it again before its run.
        job.BuildBackupFileName();
        StartReport(m_manager);
    }
    void TearDown() override
    {
        // The job outlives the fixture, so its temporary folder has to be cleared here and not
        // left to a destructor.
        GetCurrentJob().CleanupBackupTempDir();
        DataFolderTest::TearDown();
    }

    std::string Backup() const { return m_dest.PathOf("RunTest.zbm"); }
    // Part numbers start at 0, so Part(0) is RunTest.000. The last part does not carry a number in
    // its name but the backup's own: a backup whose last part is number 3 consists of RunTest.000,
    // .001, .002 and RunTest.zbm.
    std::string Part(int n) const
    {
        // "RunTest." with three digits and the terminating null takes 12 bytes, so the 16 leave
        // room for longer numbers, and snprintf would cut anything beyond that.
        char sz[16];
        snprintf(sz, sizeof(sz), "RunTest.%03d", n);
        return m_dest.PathOf(sz);
    }
    // 3000 + 0 + 40000 + 500 + 300000 = 343500. It counts the fixed table only; files that a test
    // adds to the list afterwards are not included.
    ULONGLONG Total() const
    {
        ULONGLONG u = 0;
        for (const SourceFile& f : kSources)
            u += f.nSize;
        return u;
    }
    // Looks for the resource text exactly as it is stored, so it works only for texts without
    // placeholders. Those with %s, %d or %1 must be formatted first, or searched by a piece
    // without the placeholder, as several tests below do.
    bool ReportHas(UINT nId) const { return m_manager.m_report.GetText().Find(LoadText(nId)) >= 0; }

    CBackupManger m_manager;
    TempFolder m_src;
    TempFolder m_dest;
    // Entry name to expected bytes. Being a map like ReadZip's result, it can be compared with a
    // whole archive at once, which also catches entries that should not be there.
    std::map<std::string, std::string> m_bytes;
    // The same names in list order, which is the order of the messages. The map cannot serve for
    // that: sorted by name, it has big.bin second, while the list has it last.
    std::vector<std::string> m_entries;
};

TEST_F(BackupRunTest, OnePartAndTheMessagesOfTheRun)
{
    // Once the job no longer runs, the backup is complete.
    bool bCompleteWhenEnded = false;
    // The flag is set anew by each progress message that finds the job no longer running, so the
    // last of them decides. The four characters at offset 4 of the 80-byte trailer are there only
    // once the last part has been finished and given the backup's name.
    JobRun run = RunBackup(m_manager, [&](CMessageRecorder::Record& r) {
        if (r.nMessage == WM_JOB_PROGRESS && !m_manager.GetJobControl().IsRunning())
            bCompleteWhenEnded = Tail(Backup(), 80).substr(4, 4) == "ZM30";
    });
    EXPECT_TRUE(bCompleteWhenEnded);
    ASSERT_EQ(CBackupManger::startOk, run.nStart);
    ASSERT_EQ(10u, run.nFinalStatus);
    EXPECT_EQ(0, run.nFinalValue);

    // Status 14 once with the number of files; 12 and 13 sent for each file in order, and once
    // it is in the backup, status 1 posted with the number of files added. The posted ones
    // may arrive among the sent ones.
    std::vector<std::pair<UINT, LPARAM>> sent;
    // Posted messages can arrive between any two sent ones, so the strict pairing of 12 and 13 can
    // be checked only on the sent messages taken by themselves.
    for (const auto& r : run.records) {
        if (r.nMessage == WM_JOB_STATUS && r.bSent)
            sent.emplace_back((UINT)r.wParam, r.lParam);
    }
    EXPECT_EQ(std::vector<LPARAM>{(LPARAM)m_entries.size()}, run.Values(14));
    // Two sent messages for each of the five files make 10. The exact count also shows that
    // statuses 14, 1 and 10 are posted, as any of them sent would make it larger.
    ASSERT_EQ(2u * m_entries.size(), sent.size());
    std::vector<LPARAM> added;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        EXPECT_EQ(12u, sent[2 * i].first);
        // File i has its path at index 2i and its number, counted from 1, at 2i + 1. For the third
        // file, sub\b.bin, i is 2, so sent[4] is its status 12 and sent[5] is (13, 3).
        EXPECT_EQ(std::make_pair(13u, (LPARAM)(i + 1)), sent[1 + 2 * i]);
        EXPECT_EQ(m_src.PathOf(kSources[i].pszPath), run.Texts(12)[i]);
        added.push_back((LPARAM)(i + 1));
    }
    EXPECT_EQ(added, run.Values(1));
    // One final progress message, then status 10, and nothing after.
    ASSERT_GE(run.records.size(), 2u);
    const auto& last = run.records[run.records.size() - 1];
    const auto& beforeLast = run.records[run.records.size() - 2];
    EXPECT_EQ(WM_JOB_STATUS, last.nMessage);
    EXPECT_EQ(10u, last.wParam);
    EXPECT_EQ(WM_JOB_PROGRESS, beforeLast.nMessage);
    EXPECT_EQ(0, beforeLast.lParam);
    // Status 27 announces a further part of a split backup, so a run in one part must not send
    // any.
    EXPECT_TRUE(run.Values(27).empty());
    EXPECT_EQ(Total(), run.uTotal);
    EXPECT_EQ(Total(), run.uDone);

    // One part, renamed to the backup's name, with the trailer and no catalog inside.
    EXPECT_FALSE(Exists(Part(0)));
    // Layout of the 80 bytes: two for the last part's number, two that are set for Blowfish, then
    // "ZM30", then 72 zeros. A plain backup in one part has zeros in the first four.
    EXPECT_EQ(std::string(4, '\0') + "ZM30" + std::string(72, '\0'), Tail(Backup(), 80));
    EXPECT_EQ(m_bytes, ReadZip(Backup()));
    EXPECT_TRUE(ReportHas(IDS_REPORT_ADDING_FILES));
    EXPECT_TRUE(ReportHas(IDS_REPORT_BACKUP_DONE));
    EXPECT_TRUE(Exists((LPCSTR)GetBackupSkinPath(GetCurrentJob())));
}

// The report's head names what the run wrote (a volume set's folder) and its real size, also when
// the backup is split into parts.
TEST_F(BackupRunTest, TheReportsHeadNamesWhatWasWrittenAndItsSize)
{
    const struct
    {
        int nStorage;
        int nSplit;
        const char* pszOutput;
    } cases[] = {
        {CProjectData::storageOneFile, 0, "RunTest.zbm"},
        {CProjectData::storageOneFile, 100000, "RunTest.zbm"},
        {CProjectData::storageVolumeSet, 100000, "RunTest"},
    };
    // The report's templates are looked for below the module path, so it points to the resources
    // folder for this test. The setting is global and goes back to its old value after the loop.
    CString strOldModulePath = GetGlobals().m_settings.m_strModulePath;
    GetGlobals().m_settings.m_strModulePath = (TestProgramFolder() + "\\..\\resources").c_str();
    for (const auto& c : cases) {
        // Empties the destination, so that the folder size measured after the run counts this
        // case's output alone and not what the case before it wrote.
        DeleteTree(m_dest.Path().c_str(), TRUE, TRUE);
        CCurrentJob& job = GetCurrentJob();
        job.m_nStorage = c.nStorage;
        job.m_nVolumeSize0 = c.nSplit;
        // The head is written while nothing has been backed up yet. The size and output path found
        // in it after the run therefore have to come from the run itself.
        m_manager.WriteBackupReport();
        JobRun run = RunBackup(m_manager);
        ASSERT_EQ(10u, run.nFinalStatus) << c.pszOutput;
        const CString& report = m_manager.m_report.GetText();
        CString strSize = LoadText(IDS_REPORT_SIZE) + " " + ByteCountText(GetFolderSize(m_dest.Path().c_str())) + "<br>";
        CString strOutput = LoadText(IDS_REPORT_OUTPUT_FILE) + " " + m_dest.PathOf(c.pszOutput).c_str() + "<br>";
        EXPECT_NE(-1, report.Find(strSize)) << c.nSplit << " " << (LPCSTR)report;
        EXPECT_NE(-1, report.Find(strOutput)) << c.pszOutput << " " << (LPCSTR)report;
    }
    GetGlobals().m_settings.m_strModulePath = strOldModulePath;
}

TEST_F(BackupRunTest, SeveralPartsWithAFileCutAcrossThem)
{
    // big.bin alone has 300000 bytes that do not compress, so with headers the backup needs at
    // least four parts of 100000, and big.bin has to be cut.
    GetCurrentJob().m_nVolumeSize0 = 100000;
    JobRun run = RunBackup(m_manager);
    ASSERT_EQ(10u, run.nFinalStatus);
    std::vector<LPARAM> sections = run.Values(27);
    ASSERT_GE(sections.size(), 3u);
    // Part 0 is not announced, so the number of announcements is also the number of the last part.
    // With announcements 1, 2 and 3 there are four parts: three with numbered names and
    // RunTest.zbm as number 3.
    int nLast = (int)sections.size();
    for (int i = 0; i < nLast; ++i) {
        EXPECT_EQ(i + 1, sections[i]);
        EXPECT_TRUE(Exists(Part(i))) << i;
        EXPECT_LE(ReadWholeFile(Part(i)).size(), 100000u) << i;
    }
    // Every part holds no more than the volume size, the last one with its catalog and trailer.
    EXPECT_LE(ReadWholeFile(Backup()).size(), 100000u);
    EXPECT_FALSE(Exists(Part(nLast)));
    EXPECT_EQ(Total(), run.uDone);
    // The trailer carries the last part's number; the last part the catalog.
    std::string tail = Tail(Backup(), 80);
    // The number is stored with its high byte first: bytes 0 and 3 give 0 * 256 + 3 = 3. The casts
    // matter because a plain char may be signed, and a byte above 127 would then count as
    // negative.
    EXPECT_EQ(nLast, (BYTE)tail[0] * 256 + (BYTE)tail[1]);
    std::map<std::string, std::string> last = ReadZip(Backup());
    ASSERT_TRUE(last.count("index.zdx"));
    ASSERT_TRUE(last.count("indexq.zdx"));

    // The pieces, in the parts' order, join to the file; the catalog says where each lies.
    TempFolder work;
    // The catalog loader reads its files from a folder, so the two entries taken from the last
    // part are first written out to one.
    work.WriteBytes("index.zdx", last["index.zdx"]);
    work.WriteBytes("indexq.zdx", last["indexq.zdx"]);
    CCDTOCItemManager catalog;
    ASSERT_TRUE(catalog.LoadIndex(work.Path().c_str()));
    ASSERT_TRUE(catalog.LoadNameIndex(work.Path().c_str()));
    // Volumes are numbered from 0, so a last number of 3 means four volumes.
    EXPECT_EQ(nLast + 1, catalog.GetVolumeCount());
    std::map<std::string, std::string> all;
    std::string joined;
    for (int p = 0; p <= nLast; ++p) {
        for (const auto& entry : ReadZip(p == nLast ? Backup() : Part(p))) {
            // Pieces are stored under the file's name with something added, hence the comparison
            // of the beginning only. Joining them in the order of the parts must give the file
            // back, and each piece has to be listed in the catalog under the very part it was read
            // from.
            if (entry.first.find("Src\\big.bin") == 0) {
                joined += entry.second;
                int nNumber = -1, nVolume = -1;
                EXPECT_TRUE(catalog.FindByName(entry.first.c_str(), nNumber, nVolume)) << entry.first;
                EXPECT_EQ(p, nVolume) << entry.first;
            } else if (entry.first.find("Src\\") == 0) {
                all[entry.first] = entry.second;
            }
        }
    }
    EXPECT_EQ(m_bytes["Src\\big.bin"], joined);
    int nNumber = -1, nVolume = -1;
    EXPECT_TRUE(catalog.FindPiece("Src\\big.bin", 1, nNumber, nVolume));
    // The joined bytes go in under the plain name, so that the single comparison below covers the
    // cut file, the whole ones and any entry too many.
    all["Src\\big.bin"] = joined;
    EXPECT_EQ(m_bytes, all);
}

TEST_F(BackupRunTest, AZipPasswordAndBlowfishProtectTheEntries)
{
    CCurrentJob& job = GetCurrentJob();
    job.m_nProtection = 1;
    job.SetPassword("secret pass");
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    EXPECT_EQ(m_bytes, ReadZip(Backup(), "secret pass"));
    // The encryption flag is asked of the entry's own header as well, so the check does not rest
    // on ReadZip accepting the password. The archive is closed again before the next run has to
    // replace that file.
    CZipArchive zip;
    zip.Open(Backup().c_str(), CZipArchive::zipOpenReadOnly);
    CZipFileHeader header;
    zip.GetFileInfo(header, 0);
    EXPECT_TRUE(header.IsEncrypted());
    zip.Close();
    EXPECT_EQ(std::string(4, '\0') + "ZM30", Tail(Backup(), 80).substr(0, 8));

    job.m_nProtection = 2;
    job.SetPassword("Blowfish Key");
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    std::map<std::string, std::string> entries = ReadZip(Backup(), nullptr, "Blowfish Key");
    ASSERT_EQ(m_bytes.size(), entries.size());
    for (const auto& e : m_bytes) {
        ASSERT_TRUE(entries.count(e.first)) << e.first;
        // Blowfish works on blocks of 8 bytes, so the 500 bytes of c.txt, for instance, cannot be
        // stored at that length. The entry has the padded length, and only the first
        // e.second.size() bytes are the file's.
        EXPECT_EQ(CBlowfish::PaddedLength((UINT)e.second.size()), entries[e.first].size());
        EXPECT_EQ(e.second, entries[e.first].substr(0, e.second.size()));
    }
    std::string tail = Tail(Backup(), 80);
    // Bytes 2 and 3 of the trailer are set for Blowfish only; after the zip-password run above,
    // both were zero.
    EXPECT_EQ(1, tail[2]);
    EXPECT_EQ(16, tail[3]);
}

TEST_F(BackupRunTest, ProtectionThatCannotBeKeptIsRefusedAtTheStart)
{
    CCurrentJob& job = GetCurrentJob();
    job.m_nProtection = 2;
    // A key of 73 characters is too long. The run must end before it creates anything, so neither
    // the backup nor its part 0 may exist afterwards.
    job.SetPassword(CString('k', 73));
    JobRun run = RunBackup(m_manager);
    EXPECT_EQ(11u, run.nFinalStatus);
    EXPECT_TRUE(ReportHas(IDS_PASSWORD_TOO_LONG));
    EXPECT_FALSE(Exists(Backup()));
    EXPECT_FALSE(Exists(Part(0)));

    // A zip password protects entries of an archive, while a volume set consists of separate file
    // copies that have none. The combination is refused before the first copy, so the set has no
    // Src folder. Blowfish is possible for a set, as a later test shows.
    job.m_nProtection = 1;
    job.SetPassword("zip password");
    job.m_nStorage = CProjectData::storageVolumeSet;
    run = RunBackup(m_manager);
    EXPECT_EQ(11u, run.nFinalStatus);
    EXPECT_TRUE(ReportHas(IDS_SET_ZIP_PASSWORD));
    EXPECT_FALSE(Exists(m_dest.PathOf("RunTest\\Src")));
}

TEST_F(BackupRunTest, ADestinationThatCannotBeMadeFailsTheJob)
{
    // A plain file stands where the path needs a folder, so "file\below" cannot be created
    // whatever rights the process has.
    ASSERT_TRUE(m_dest.WriteBytes("file", "x"));
    GetCurrentJob().m_strFolder = m_dest.PathOf("file\\below").c_str();
    GetCurrentJob().BuildBackupFileName();
    JobRun run = RunBackup(m_manager);
    EXPECT_EQ(11u, run.nFinalStatus);
    EXPECT_EQ(0, run.nFinalValue);
    // The cause is named: the file in the folder's way, not a medium that was never asked for.
    CString strCause;
    AfxFormatString2(strCause, IDS_REPORT_FOLDER_NOT_MADE, m_dest.PathOf("file\\below").c_str(),
                     (m_dest.PathOf("file") + " is a file").c_str());
    EXPECT_EQ(strCause, m_manager.GetFailureCause());
    EXPECT_NE(-1, m_manager.m_report.GetText().Find(strCause)) << (LPCSTR)m_manager.m_report.GetText();
    EXPECT_FALSE(ReportHas(IDS_REPORT_CANNOT_CREATE));
    EXPECT_TRUE(ReportHas(IDS_REPORT_BACKUP_FAILED));
    // A set into such a folder says the same.
    GetCurrentJob().m_nStorage = CProjectData::storageVolumeSet;
    JobRun set = RunBackup(m_manager);
    EXPECT_EQ(11u, set.nFinalStatus);
    EXPECT_NE(-1, m_manager.GetFailureCause().Find((m_dest.PathOf("file") + " is a file").c_str()));
    // A later run that succeeds knows no cause.
    GetCurrentJob().m_nStorage = CProjectData::storageOneFile;
    // This folder does not exist yet either, but nothing is in its way, so the run creates it. The
    // cause kept from the two failed runs must be gone afterwards.
    GetCurrentJob().m_strFolder = m_dest.PathOf("made").c_str();
    GetCurrentJob().BuildBackupFileName();
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    EXPECT_TRUE(m_manager.GetFailureCause().IsEmpty());
}

TEST_F(BackupRunTest, ASourceGoneSinceTheListIsCountedAndTheRestKept)
{
    ASSERT_TRUE(::DeleteFileA(m_src.PathOf("sub\\b.bin").c_str()));
    JobRun run = RunBackup(m_manager);
    ASSERT_EQ(10u, run.nFinalStatus);
    // A file that cannot be read does not fail the job: the final status stays 10 and its value
    // counts the files left out.
    EXPECT_EQ(1, run.nFinalValue);
    CString strLine;
    strLine.Format(LoadText(IDS_REPORT_FILE_FAILED), m_src.PathOf("sub\\b.bin").c_str());
    EXPECT_GE(m_manager.m_report.GetText().Find(strLine + LoadText(IDS_REPORT_FILE_UNREADABLE)), 0);
    m_bytes.erase("Src\\sub\\b.bin");
    EXPECT_EQ(m_bytes, ReadZip(Backup()));
    // The 40000 bytes of the missing file count as done all the same, so the progress still
    // reaches the full 343500.
    EXPECT_EQ(Total(), run.uDone);
}

namespace {

// Takes the file's rights away on the host (mode 000); what went wrong, empty when this process
// can no longer read the file (it may run with the host administrator's rights).
std::string KeepOut(const std::string& path)
{
    std::string command = "chmod 000 \"" + CPeerServer::UnixPath(path) + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessA("\\\\?\\unix\\usr\\bin\\chmod", &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &si, &pi))
        return "chmod did not start: error " + std::to_string(::GetLastError());
    ::WaitForSingleObject(pi.hProcess, 10000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    // The handle of a host program may be signalled before it has ended: the file is asked until
    // it is refused, for a few seconds at most.
    for (int nTry = 0; nTry < 100; ++nTry) {
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // Being refused with "access denied" is the wanted outcome and gives the empty string. Any
        // other error is returned as text, since the file would then be unreadable for a reason
        // the test does not mean.
        if (h == INVALID_HANDLE_VALUE)
            return ::GetLastError() == ERROR_ACCESS_DENIED ? std::string() : "error " + std::to_string(::GetLastError());
        ::CloseHandle(h);
        ::Sleep(50);
    }
    // Reached when 100 attempts 50 ms apart, about 5 seconds, could all open the file. The caller
    // then skips the test instead of failing it.
    return "this process reads a file of mode 000 (" + command + ")";
}

}  // namespace

TEST_F(BackupRunTest, AnUpdateTellsAFileTheRightsKeepOutFromOneThatFailedOtherwise)
{
    for (int nStorage : {CProjectData::storageOneFile, CProjectData::storageVolumeSet}) {
        SCOPED_TRACE(nStorage);
        CCurrentJob& job = GetCurrentJob();
        job.m_nStorage = nStorage;
        // The second pass finds the type still at 1 from the first. A full backup has to come
        // first in each pass, because an update with no backup there runs as a full one and would
        // not reach the update worker.
        job.m_nBackupType = 0;
        ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
        // Two files new since: one the user has no right to read, one gone when its turn comes.
        TempFolder more;
        for (const char* pszName : {"locked.txt", "gone.txt"}) {
            ASSERT_TRUE(more.WriteBytes(pszName, "new"));
            CAddInfo* pRecord = new CAddInfo;
            pRecord->m_strPath = more.PathOf(pszName).c_str();
            pRecord->m_strEntryName = (std::string("More\\") + pszName).c_str();
            pRecord->m_nSize = 3;
            m_manager.m_backupList.Add(pRecord);
        }
        const std::string strKeptOut = KeepOut(more.PathOf("locked.txt"));
        if (!strKeptOut.empty())
            GTEST_SKIP() << strKeptOut;
        job.m_nBackupType = 1;
        StartReport(m_manager);
        const std::string gone = more.PathOf("gone.txt");
        // Status 12 is a sent message, so the worker waits while the hook runs. The file is thus
        // still there when it is announced and gone when the worker goes on to open it.
        JobRun run = RunBackup(m_manager, [&gone](CMessageRecorder::Record& r) {
            if (r.nMessage == WM_JOB_STATUS && r.wParam == 12 && gone == (LPCSTR)r.lParam)
                ::DeleteFileA(gone.c_str());
        });
        EXPECT_EQ(10u, run.nFinalStatus);
        // Both files count as failed, though for different reasons; the report lines below have to
        // tell them apart.
        EXPECT_EQ(2, run.nFinalValue);
        CString strLocked, strGone;
        strLocked.Format(LoadText(IDS_REPORT_FILE_FAILED), more.PathOf("locked.txt").c_str());
        strGone.Format(LoadText(IDS_REPORT_FILE_FAILED), gone.c_str());
        const CString strReport = m_manager.m_report.GetText();
        EXPECT_GE(strReport.Find(strLocked + LoadText(IDS_REPORT_FILE_UNREADABLE)), 0) << (LPCSTR)strReport;
        EXPECT_GE(strReport.Find(strGone), 0) << (LPCSTR)strReport;
        // The line for the vanished file must be there, as checked just above, but not followed by
        // the text about a file that cannot be read, which is kept for the locked one.
        EXPECT_LT(strReport.Find(strGone + LoadText(IDS_REPORT_FILE_UNREADABLE)), 0) << (LPCSTR)strReport;
        // Takes the two added records off the end again: with seven in the list, those at index 5
        // and 6. The second storage kind then starts from the five files of the fixture.
        m_manager.m_backupList.RemoveAt(m_manager.m_backupList.GetSize() - 2, 2);
    }
}

TEST_F(BackupRunTest, AFileOfFourGigabytesIsRefusedAndReported)
{
    HANDLE h = ::CreateFileA(m_src.PathOf("huge.vhd").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    LARGE_INTEGER size;
    // 4 GiB and 16 bytes. Cut to 32 bits, that is 16, so a check on the 32-bit size alone would
    // take this for a tiny file and let it through.
    size.QuadPart = 0x100000010ll;
    // Moving the end of the file sets the size without writing 4 GiB of data. Where the file
    // system does not allow it, the test is skipped.
    BOOL bSized = ::SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
    ::CloseHandle(h);
    if (!bSized)
        GTEST_SKIP() << "no room for a sparse file of 4 GiB here";
    CAddInfo* pRecord = new CAddInfo;
    pRecord->m_strPath = m_src.PathOf("huge.vhd").c_str();
    pRecord->m_strEntryName = "Src\\huge.vhd";
    pRecord->m_nSize = 16;   // as a 32-bit size would have it
    m_manager.m_backupList.Add(pRecord);
    JobRun run = RunBackup(m_manager);
    ::DeleteFileA(m_src.PathOf("huge.vhd").c_str());
    ASSERT_EQ(10u, run.nFinalStatus);
    EXPECT_EQ(1, run.nFinalValue);
    EXPECT_GE(m_manager.m_report.GetText().Find(m_src.PathOf("huge.vhd").c_str()), 0);
    EXPECT_EQ(m_bytes, ReadZip(Backup()));
}

TEST_F(BackupRunTest, AStoppedJobLeavesThePreviousBackupAsItWas)
{
    GetCurrentJob().m_nVolumeSize0 = 100000;
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    std::string previous = ReadWholeFile(Backup());
    std::string previousPart = ReadWholeFile(Part(0));
    ASSERT_FALSE(previous.empty());

    // The user stops the next run while its fourth file is announced.
    JobRun run = RunBackup(m_manager, [this](CMessageRecorder::Record& r) {
        // Status 13 is sent, so the stop request is in place before the worker goes on with file
        // 4. The fifth file must then not be announced, which is why 4 has to be the last value of
        // status 13 below.
        if (r.nMessage == WM_JOB_STATUS && r.wParam == 13 && r.lParam == 4)
            m_manager.GetJobControl().RequestStop();
    });
    m_manager.StopJob();
    EXPECT_EQ(11u, run.nFinalStatus);
    EXPECT_EQ(4, run.Values(13).back());
    EXPECT_TRUE(ReportHas(IDS_REPORT_BACKUP_STOPPED));
    EXPECT_TRUE(ReportHas(IDS_REPORT_BACKUP_FAILED));
    EXPECT_EQ(previous, ReadWholeFile(Backup()));
    EXPECT_EQ(previousPart, ReadWholeFile(Part(0)));
    // The old part has the same bytes as before and can still be opened as an archive. With no
    // ".old" file left either, the earlier backup is back under its own names.
    EXPECT_EQ(m_bytes["Src\\a.txt"], ReadZip(Part(0))["Src\\a.txt"]);
    EXPECT_FALSE(Exists(Backup() + ".old"));
}

TEST_F(BackupRunTest, ANewBackupReplacesTheOldOneOnlyWhenComplete)
{
    GetCurrentJob().m_nVolumeSize0 = 100000;
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    // Makes sure the first run really left numbered parts; otherwise their absence after the
    // second run would prove nothing.
    ASSERT_TRUE(Exists(Part(2)));
    // Now all of it fits into one part: the old parts go with the old backup.
    GetCurrentJob().m_nVolumeSize0 = 0;
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    EXPECT_FALSE(Exists(Part(0)));
    EXPECT_FALSE(Exists(Part(2)));
    EXPECT_FALSE(Exists(Backup() + ".old"));
    EXPECT_EQ(m_bytes, ReadZip(Backup()));
}

TEST_F(BackupRunTest, AVolumeSetCopiesEveryFileBesideItsCatalog)
{
    CCurrentJob& job = GetCurrentJob();
    job.m_nStorage = CProjectData::storageVolumeSet;
    job.m_nVolumeSize0 = 100000;
    std::string set = m_dest.PathOf("RunTest");
    // A catalog left by an older set goes before anything is copied.
    CreateDirectoryA(set.c_str(), nullptr);
    // The old header is 3 bytes long, so the 128 bytes and the "V300" checked below can come only
    // from a header written by this run.
    ASSERT_TRUE(WriteWholeFile(set + "\\main.zbm", "old"));
    JobRun run = RunBackup(m_manager);
    ASSERT_EQ(10u, run.nFinalStatus);
    EXPECT_EQ(Total(), run.uDone);
    EXPECT_EQ(128u, ReadWholeFile(set + "\\main.zbm").size());
    EXPECT_EQ("V300", ReadWholeFile(set + "\\main.zbm").substr(0, 4));

    CCDTOCItemManager catalog;
    ASSERT_TRUE(catalog.LoadIndex(set.c_str()));
    ASSERT_TRUE(catalog.LoadNameIndex(set.c_str()));
    ASSERT_TRUE(catalog.LoadCrcIndex(set.c_str()));
    EXPECT_GE(catalog.GetVolumeCount(), 3);
    std::string joined;
    // Goes by the catalog rather than by the folder: each entry must have a copy under its stored
    // name, with the size and the zlib CRC-32 the catalog gives for it. Pieces of big.bin are
    // joined in catalog order; any other file must match its source whole.
    for (int n = 0; n < catalog.GetCount(); ++n) {
        CCDObject entry;
        ASSERT_TRUE(catalog.GetEntry(n, entry));
        std::string name = (LPCSTR)entry.m_strStoredName;
        std::string copy = ReadWholeFile(set + "\\" + name);
        EXPECT_EQ(entry.m_nSize, copy.size()) << name;
        DWORD nCrc = 0;
        ASSERT_TRUE(catalog.GetEntryCrc(entry.m_strStoredName, nCrc)) << name;
        EXPECT_EQ(crc32(0, (const Bytef*)copy.data(), (uInt)copy.size()), nCrc) << name;
        if (name.find("Src\\big.bin") == 0)
            joined += copy;
        else
            EXPECT_EQ(m_bytes[name], copy) << name;
    }
    EXPECT_EQ(m_bytes["Src\\big.bin"], joined);
    int nNumber = -1, nVolume = -1;
    EXPECT_TRUE(catalog.FindPiece("Src\\big.bin", 1, nNumber, nVolume));
    // Volumes count from 0, so a number above 0 shows that this piece was assigned to a later
    // volume than the first.
    EXPECT_GT(nVolume, 0);
}

TEST_F(BackupRunTest, ABlowfishVolumeSetKeepsEncipheredCopies)
{
    CCurrentJob& job = GetCurrentJob();
    job.m_nStorage = CProjectData::storageVolumeSet;
    job.m_nProtection = 2;
    job.SetPassword("Set Key");
    ASSERT_EQ(10u, RunBackup(m_manager).nFinalStatus);
    std::string set = m_dest.PathOf("RunTest");
    std::string header = ReadWholeFile(set + "\\main.zbm");
    ASSERT_EQ(128u, header.size());
    // Byte 3 of the set's header marks Blowfish. The catalog carries a flag of its own, and both
    // must agree.
    EXPECT_EQ(1, header[3]);
    CCDTOCItemManager catalog;
    ASSERT_TRUE(catalog.LoadIndex(set.c_str()));
    EXPECT_EQ(1, catalog.GetBlowfishFlag());
    for (const auto& e : m_bytes) {
        std::string copy = ReadWholeFile(set + "\\" + e.first + ".bf0");
        ASSERT_EQ(CBlowfish::PaddedLength((UINT)e.second.size()), copy.size()) << e.first;
        // The readable name must be missing, as a plain copy beside the enciphered one would
        // defeat the protection.
        EXPECT_FALSE(Exists(set + "\\" + e.first));
        // The whole padded copy is deciphered, because the cipher takes full blocks only, and the
        // result is then cut to the file's real length before comparing.
        std::string plain(copy.size(), '\0');
        CBlowfish("Set Key").Decrypt((const BYTE*)copy.data(), (UINT)copy.size(), (BYTE*)&plain[0]);
        EXPECT_EQ(e.second, plain.substr(0, e.second.size())) << e.first;
    }
}

TEST_F(BackupRunTest, AnUnattendedMediumPromptEndsTheJob)
{
    TempFolder disc;
    RecordingDiscServices writer(disc.Path());
    // Far too little for 343500 bytes that hardly compress, so the run has to ask for a medium.
    // With nobody there to answer, that prompt counts as cancelled.
    writer.m_dFree = 50000;
    CCurrentJob& job = GetCurrentJob();
    job.m_nMediaKind = CProjectData::mediaDisc;
    // Drops what the job knows of an earlier disc, so that this run goes by the room set above. It
    // is done again after the run, because the job is shared with the tests that follow.
    job.ForgetMeasuredDisc();
    UnattendedPrompts prompts;
    JobRun run = RunBackup(m_manager);
    job.ForgetMeasuredDisc();
    EXPECT_EQ(11u, run.nFinalStatus);
    // The report says the run was cancelled there; nothing was refused to be written.
    EXPECT_GE(m_manager.m_report.GetText().Find(MediumCancelledLine(1)), 0) << (LPCSTR)m_manager.m_report.GetText();
    EXPECT_FALSE(ReportHas(IDS_REPORT_CANNOT_CREATE));
    ASSERT_EQ(1u, prompts.Logged().size());
    EXPECT_STREQ("InsertMedia", prompts.Logged()[0].strId);
    EXPECT_TRUE(writer.m_calls.empty());
}

TEST_F(BackupRunTest, TheNextRemovableDiskIsAskedPlainlyAfterTheDiskSound)
{
    // The archive engine asks its disk-change handler for the second disk of a removable backup.
    CCurrentJob& job = GetCurrentJob();
    job.m_nMediaKind = CProjectData::mediaRemovable;
    CSettings& settings = GetGlobals().m_settings;
    const int nEnableSound = settings.m_nEnableSound, nESound2 = settings.m_nESound2;
    const CString strSound2 = settings.m_strSound2;
    // The sound file only has to exist. The recorder notes the request to play it, so its contents
    // do not matter.
    ASSERT_TRUE(m_src.WriteBytes("insert.wav", "RIFF"));
    settings.m_nEnableSound = 1;
    settings.m_nESound2 = 1;
    settings.m_strSound2 = m_src.PathOf("insert.wav").c_str();
    SystemActionsRecorder recorder;
    UnattendedPrompts prompts;
    CVolumeChangeHandler handler(m_manager);
    // The handler is called directly with the values it finds when the archive engine needs disk
    // 2, so no removable drive or real split run is needed.
    handler.m_uDiskNeeded = 2;
    handler.m_szExternalFile = job.GetBackupFilePath();
    EXPECT_FALSE(handler.Callback(100000));
    // The global settings go back before the first ASSERT below, which would otherwise leave the
    // test early with the sound still switched on.
    settings.m_nEnableSound = nEnableSound;
    settings.m_nESound2 = nESound2;
    settings.m_strSound2 = strSound2;
    ASSERT_EQ(1u, prompts.Logged().size());
    CString strText;
    strText.Format(LoadText(IDS_INSERT_MEDIUM), 2);
    EXPECT_EQ(strText, prompts.Logged()[0].strText);
    // A removable disk is asked for with a plain message box, unlike a disc, for which the
    // InsertMedia dialog is used.
    EXPECT_EQ(promptMessageBox, prompts.Logged()[0].kind);
    EXPECT_EQ((UINT)(MB_OKCANCEL | MB_ICONQUESTION), prompts.Logged()[0].nType);
    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_STREQ("PlaySound", calls[0].strAction);
    EXPECT_STREQ(m_src.PathOf("insert.wav").c_str(), calls[0].strTarget);
}

TEST_F(BackupRunTest, ADiscBackupIsWrittenAsideAndCopiedToTheDisc)
{
    TempFolder disc;
    RecordingDiscServices writer(disc.Path());
    CCurrentJob& job = GetCurrentJob();
    job.m_nMediaKind = CProjectData::mediaDisc;
    job.ForgetMeasuredDisc();
    JobRun run = RunBackup(m_manager);
    job.ForgetMeasuredDisc();
    ASSERT_EQ(10u, run.nFinalStatus);
    ASSERT_EQ(1u, writer.m_calls.size());
    EXPECT_EQ("copy0", writer.m_calls[0].strKind);
    EXPECT_EQ(std::vector<std::string>{"RunTest.zbm"}, writer.m_calls[0].names);
    EXPECT_FALSE(Exists(writer.m_calls[0].sources[0]));   // the copy on disc is the backup now
    EXPECT_EQ(m_bytes, ReadZip(disc.PathOf("RunTest.zbm")));
    EXPECT_FALSE(Exists(Backup()));
    // A progress message with 0 came before the copy.
    int nZeros = 0;
    for (const auto& r : run.records)
        nZeros += r.nMessage == WM_JOB_PROGRESS && r.lParam == 0;
    // One message with 0 comes before the copy to the disc and one ends the run. A folder backup
    // has just the latter.
    EXPECT_EQ(2, nZeros);

    // The archive itself is still made, but the copy to the disc now fails. That must fail the
    // whole job, and the writer's own error text has to reach the report.
    writer.m_bSucceed = FALSE;
    run = RunBackup(m_manager);
    job.ForgetMeasuredDisc();
    EXPECT_EQ(11u, run.nFinalStatus);
    EXPECT_GE(m_manager.m_report.GetText().Find("(stand-in)"), 0);
}

TEST_F(BackupRunTest, ABackupLargerThanADiscGoesOnePartADiscEachNextDiscAskedFor)
{
    TempFolder disc, shelf;
    RecordingDiscServices writer(disc.Path());
    // Two and a half discs of the job's bytes.
    writer.m_dFree = (double)(Total() * 2 / 5);
    CCurrentJob& job = GetCurrentJob();
    job.m_nMediaKind = CProjectData::mediaDisc;
    job.ForgetMeasuredDisc();
    // Asked for the next disc, the person takes the written one out.
    std::vector<std::string> parts;
    // MoveFile fails for a name that is not on the disc, so each call collects just the parts
    // lying there. At the first prompt the drive is still empty and nothing is added.
    auto takeOut = [&] {
        for (const char* pszName : {"RunTest.000", "RunTest.001", "RunTest.002"}) {
            if (::MoveFileA(disc.PathOf(pszName).c_str(), shelf.PathOf(pszName).c_str()))
                parts.push_back(shelf.PathOf(pszName));
        }
    };
    PromptScript script;
    for (int i = 0; i < 3; ++i)
        script.ExpectDialogAfter(takeOut, "InsertMedia", IDOK);
    JobRun run = RunBackup(m_manager);
    job.ForgetMeasuredDisc();
    ASSERT_EQ(10u, run.nFinalStatus) << (LPCSTR)m_manager.m_report.GetText();
    EXPECT_EQ(0u, script.Remaining());
    // Each part copied to its own disc as soon as it was finished.
    ASSERT_EQ(3u, writer.m_calls.size());
    const char* const names[] = {"RunTest.000", "RunTest.001", "RunTest.zbm"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::vector<std::string>{names[i]}, writer.m_calls[i].names) << i;
    // Only two discs were taken out, since no prompt follows the last one. Its part is still in
    // the drive and is added from there.
    ASSERT_EQ(2u, parts.size());
    parts.push_back(disc.PathOf("RunTest.zbm"));
    // Every part fits its disc; the files, the cut one joined, are all there.
    std::map<std::string, std::string> entries;
    for (const std::string& part : parts) {
        EXPECT_LE(GetFileSize64(part.c_str()), (ULONGLONG)writer.m_dFree) << part;
        for (const auto& entry : ReadZip(part))
            entries.insert(entry);
    }
    std::map<std::string, std::string> files = JoinStoredFiles(entries);
    for (const auto& source : m_bytes)
        EXPECT_EQ(source.second, files[source.first]) << source.first;
}

// The volume size chosen for the discs cuts the backup into parts of at most that size, all
// counted (a medium of that very size takes each one): as many go onto a disc as it holds, the
// rest of a disc filled with a smaller one, and the next disc is asked for only when one is full.
TEST_F(BackupRunTest, TheDiscVolumeSizeCutsTheBackupIntoPartsOfThatSize)
{
    struct Case
    {
        const char* pszWhat;
        double dDiscFree;
        size_t nDiscs;
    };
    // 343500 / 6 = 57250 bytes a part. The small disc below has room for 240450, that is four full
    // parts (229000) and a smaller one in the 11450 left.
    const ULONGLONG uSplit = Total() / 6;
    const Case cases[] = {
        {"a DVD that holds them all", 4.7e9, 1},
        {"small discs of several parts each", (double)(Total() * 7 / 10), 2},
    };
    for (const Case& c : cases) {
        TempFolder disc, shelf;
        RecordingDiscServices writer(disc.Path());
        writer.m_dFree = c.dDiscFree;
        CCurrentJob& job = GetCurrentJob();
        job.m_nMediaKind = CProjectData::mediaDisc;
        job.m_bCustomSplit = TRUE;
        job.m_nVolumeSize = uSplit;
        job.ForgetMeasuredDisc();
        std::vector<std::vector<std::string>> discs;
        // Which parts share a disc is not known beforehand, so whatever lies in the drive is taken
        // as one disc. An empty drive, as at the first prompt, adds none.
        auto takeOut = [&] {
            std::vector<std::string> parts;
            for (const std::string& name : ListFileNames(disc.Path())) {
                if (::MoveFileA(disc.PathOf(name.c_str()).c_str(), shelf.PathOf(name.c_str()).c_str()))
                    parts.push_back(shelf.PathOf(name.c_str()));
            }
            if (!parts.empty())
                discs.push_back(parts);
        };
        PromptScript script;
        // With a single disc no prompt may come at all, so none is scripted. With two, the first
        // disc is asked for as well as the second.
        for (size_t i = 0; c.nDiscs > 1 && i < c.nDiscs; ++i)
            script.ExpectDialogAfter(takeOut, "InsertMedia", IDOK);
        JobRun run = RunBackup(m_manager);
        job.ForgetMeasuredDisc();
        job.m_bCustomSplit = FALSE;
        ASSERT_EQ(10u, run.nFinalStatus) << c.pszWhat << (LPCSTR)m_manager.m_report.GetText();
        EXPECT_EQ(0u, script.Remaining()) << c.pszWhat;
        // One writer call for each disc, although a disc holds several parts: the parts are
        // gathered and copied together.
        EXPECT_EQ(c.nDiscs, writer.m_calls.size()) << c.pszWhat;
        // Collects the last disc, after which no prompt came to do it.
        takeOut();
        ASSERT_EQ(c.nDiscs, discs.size()) << c.pszWhat;
        std::map<std::string, std::string> entries;
        size_t nParts = 0;
        for (const std::vector<std::string>& parts : discs) {
            // Every disc but the last was filled with several parts before the next was asked for.
            if (&parts != &discs.back()) {
                EXPECT_GE(parts.size(), 3u) << c.pszWhat;
            }
            ULONGLONG uOnDisc = 0;
            for (const std::string& part : parts) {
                ULONGLONG uSize = GetFileSize64(part.c_str());
                EXPECT_LE(uSize, uSplit) << c.pszWhat << " " << part;
                uOnDisc += uSize;
                for (const auto& entry : ReadZip(part))
                    entries.insert(entry);
            }
            EXPECT_LE(uOnDisc, (ULONGLONG)c.dDiscFree) << c.pszWhat;
            nParts += parts.size();
        }
        // The two incompressible files have 340000 bytes, and five parts of 57250 hold only
        // 286250, so there must be at least six.
        EXPECT_GE(nParts, 6u) << c.pszWhat;
        std::map<std::string, std::string> files = JoinStoredFiles(entries);
        for (const auto& source : m_bytes)
            EXPECT_EQ(1u, files.count(source.first)) << c.pszWhat << " " << source.first;
    }
}

// A catalog that has no room left in the last part goes into a part of its own, which the
// catalog lists too: no part passes the volume size, and the backup validates and holds every
// file. A catalog larger than a whole part still goes into one, the report says so.
TEST_F(BackupRunTest, ACatalogWithoutRoomInTheLastPartGoesIntoAPartOfItsOwn)
{
    // Many files under names that hardly compress make a catalog of tens of kilobytes.
    const std::string folder = "catalog";
    m_src.MakeFolder(folder);
    for (int n = 0; n < 520; ++n) {
        std::string name = folder + "\\";
        // 20 random bytes become 40 hex digits. The seeds start at 1000 for the names and at 20
        // for the contents, so with 520 files they meet neither each other nor the fixture's seeds
        // 1 to 5. The unsigned char keeps the shift below from producing a negative index.
        for (unsigned char c : MakeBytes(20, (unsigned)n + 1000, false)) {
            static const char kHex[] = "0123456789abcdef";
            name += kHex[c >> 4];
            name += kHex[c & 15];
        }
        name += ".txt";
        const std::string bytes = MakeBytes(150, (unsigned)n + 20, true);
        ASSERT_TRUE(m_src.WriteBytes(name, bytes));
        m_bytes["Src\\" + name] = bytes;
        CAddInfo* pRecord = new CAddInfo;
        pRecord->m_strPath = m_src.PathOf(name).c_str();
        pRecord->m_strEntryName = ("Src\\" + name).c_str();
        pRecord->m_nSize = (DWORD)bytes.size();
        m_manager.m_backupList.Add(pRecord);
    }
    // The catalog of these names fits into a part of 60000 bytes but not into one of 25000. The
    // second size thus gives the one case where the last part may be larger than the volume size.
    for (DWORD nVolume : {60000u, 25000u}) {
        SCOPED_TRACE(nVolume);
        const bool bLargerThanAPart = nVolume == 25000;
        GetCurrentJob().m_nVolumeSize0 = (int)nVolume;
        // A new report for each size, so that the search for the catalog message sees the lines of
        // this run alone.
        StartReport(m_manager);
        JobRun run = RunBackup(m_manager);
        ASSERT_EQ(10u, run.nFinalStatus) << (LPCSTR)m_manager.m_report.GetText();
        std::string tail = Tail(Backup(), 80);
        const int nLast = (BYTE)tail[0] * 256 + (BYTE)tail[1];
        ASSERT_GE(nLast, 1);
        std::map<std::string, std::string> entries;
        for (int p = 0; p < nLast; ++p) {
            EXPECT_LE(GetFileSize64(Part(p).c_str()), nVolume) << p;
            for (const auto& entry : ReadZip(Part(p)))
                entries.insert(entry);
        }
        EXPECT_EQ(!bLargerThanAPart, GetFileSize64(Backup().c_str()) <= nVolume);
        CString strOver = LoadText(IDS_REPORT_CATALOG_OVER_VOLUME);
        // The stored text has a placeholder, so it would not be found whole. The 20 characters
        // after "%1" are the same in the finished line and are enough to recognise it.
        EXPECT_EQ(bLargerThanAPart, m_manager.m_report.GetText().Find(strOver.Mid(strOver.Find("%1") + 2, 20)) >= 0);
        std::map<std::string, std::string> last = ReadZip(Backup());
        std::vector<std::string> lastNames;
        for (const auto& entry : last)
            lastNames.push_back(entry.first);
        // The last part holds the two catalog files and nothing else, which shows that a part was
        // opened for them alone.
        EXPECT_EQ((std::vector<std::string>{"index.zdx", "indexq.zdx"}), lastNames);
        // Every file, its pieces joined in order as the catalog names them.
        entries.insert(last.begin(), last.end());
        std::map<std::string, std::string> files = JoinStoredFiles(entries);
        // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not two blocks
        // of bytes.
        for (const auto& source : m_bytes)
            EXPECT_TRUE(source.second == files[source.first]) << source.first;
        EXPECT_EQ(17u, ValidateBackup(m_manager, Backup())) << (LPCSTR)m_manager.m_report.GetText();
    }
}

// No part is larger than the size chosen for it, everything it holds counted (its headers,
// directory, catalog and trailer), so that a medium of exactly that size takes each one: in a
// folder its volume size, on discs the volume size chosen for them (here several parts on one).
TEST_F(BackupRunTest, NoPartIsLargerThanTheChosenSize)
{
    const ULONGLONG uSize = 100000;
    for (int nMedia : {CProjectData::mediaFolder, CProjectData::mediaDisc}) {
        TempFolder disc;
        RecordingDiscServices writer(disc.Path());
        // Ten times the part size, so the one disc takes all the parts and no prompt interrupts
        // the run.
        writer.m_dFree = (double)(10 * uSize);
        CCurrentJob& job = GetCurrentJob();
        job.m_nMediaKind = nMedia;
        // Folder backups take their part size from m_nVolumeSize0, disc backups from m_nVolumeSize
        // when m_bCustomSplit is set. Both get the same value, so one limit holds for either
        // medium.
        job.m_nVolumeSize0 = (int)uSize;
        job.m_strFolder2 = disc.Path().c_str();
        job.m_bCustomSplit = TRUE;
        job.m_nVolumeSize = uSize;
        job.BuildBackupFileName();
        job.ForgetMeasuredDisc();
        JobRun run = RunBackup(m_manager);
        // The disc settings are put back before the assertions, because a failing ASSERT leaves
        // the test and SetUp does not reset them. The file name is built again, as it depends on
        // the folder.
        job.ForgetMeasuredDisc();
        job.m_bCustomSplit = FALSE;
        job.m_strFolder2.Empty();
        job.BuildBackupFileName();
        ASSERT_EQ(10u, run.nFinalStatus) << nMedia << (LPCSTR)m_manager.m_report.GetText();
        const std::string folder = nMedia == CProjectData::mediaDisc ? disc.Path() : m_dest.Path();
        std::vector<std::string> parts = ListFileNames(folder);
        // 340000 bytes that do not compress need at least four parts of 100000, so the size check
        // below cannot pass on a backup that was not split.
        EXPECT_GE(parts.size(), 4u) << nMedia;
        for (const std::string& part : parts)
            EXPECT_LE(GetFileSize64((folder + "\\" + part).c_str()), uSize) << nMedia << " " << part;
    }
}

// A disc that cannot take the next parts is given back with its own reason, at the first prompt
// as at the later ones: a disc of an earlier run of the backup left in the drive, a written disc
// without room, a blank disc too small for any part. Once the person puts in a good one, the run
// goes on.
TEST_F(BackupRunTest, ADiscThatCannotTakeThePartsIsGivenBackWithItsReason)
{
    struct Case
    {
        const char* pszWhat;
        const char* pszOnDisc;   // a file on the disc in the drive, or NULL
        double dFree;            // the disc's room
        std::string strReason;
    };
    CString strEarlier;
    strEarlier.Format(LoadText(IDS_DISC_HOLDS_EARLIER_RUN), "RunTest.zbm");
    CString strTooSmall;
    AfxFormatString2(strTooSmall, IDS_DISC_TOO_SMALL_FOR_PART, FormatFileSize(30000),
                     FormatFileSize(CPartPlan::RoomOnDisc(CPartPlan::leastPart)));
    const Case cases[] = {
        {"a disc of an earlier run", "RunTest.zbm", (double)(Total() * 2 / 5), (LPCSTR)strEarlier},
        {"a written disc without room", "other.dat", 30000, (LPCSTR)LoadText(IDS_DISC_FULL)},
        {"a blank disc too small for any part", nullptr, 30000, (LPCSTR)strTooSmall},
    };
    for (const Case& c : cases) {
        TempFolder disc, shelf;
        RecordingDiscServices writer(disc.Path());
        writer.m_dFree = c.dFree;
        if (c.pszOnDisc != nullptr) {
            ASSERT_TRUE(disc.WriteBytes(c.pszOnDisc, "an earlier disc's file"));
        }
        CCurrentJob& job = GetCurrentJob();
        job.m_nMediaKind = CProjectData::mediaDisc;
        job.m_strFolder2 = disc.Path().c_str();
        job.BuildBackupFileName();
        job.ForgetMeasuredDisc();
        // The person first answers without changing the disc when the program did not yet say
        // what is wrong with it, then takes it out and puts in a blank DVD.
        auto takeOut = [&] {
            for (const std::string& name : ListFileNames(disc.Path()))
                ::MoveFileA(disc.PathOf(name.c_str()).c_str(), shelf.PathOf(name.c_str()).c_str());
            writer.m_dFree = 4.7e9;
        };
        PromptScript script;
        // Only the disc of an earlier run is first asked about without a reason: it has room, so
        // the fault shows up only when the answer leaves it in the drive. The other two lack room,
        // and their first prompt already says so.
        const bool bAskedFirst = c.pszOnDisc != nullptr && std::string(c.pszOnDisc) == "RunTest.zbm";
        if (bAskedFirst)
            script.ExpectDialog("InsertMedia", IDOK);
        script.ExpectDialogAfter(takeOut, "InsertMedia", IDOK);
        JobRun run = RunBackup(m_manager);
        job.ForgetMeasuredDisc();
        job.m_strFolder2.Empty();
        job.BuildBackupFileName();
        ASSERT_EQ(10u, run.nFinalStatus) << c.pszWhat << (LPCSTR)m_manager.m_report.GetText();
        EXPECT_EQ(0u, script.Remaining()) << c.pszWhat;
        std::vector<CPromptQuestion> asked = script.Asked();
        ASSERT_FALSE(asked.empty()) << c.pszWhat;
        const std::string text = (LPCSTR)asked.back().strText;
        // The reason must open the text of the last prompt, not merely occur somewhere in it.
        EXPECT_EQ(0u, text.find(c.strReason)) << c.pszWhat << ": " << text;
        if (bAskedFirst) {
            EXPECT_EQ(std::string::npos, std::string((LPCSTR)asked[0].strText).find(c.strReason)) << c.pszWhat;
            // Given back: the tray was opened for the person.
            EXPECT_NE(writer.m_trayMoves.end(), std::find(writer.m_trayMoves.begin(), writer.m_trayMoves.end(), FALSE));
        }
        // Nothing of this run went onto the refused disc.
        EXPECT_EQ(std::vector<std::string>{"RunTest.zbm"}, ListFileNames(disc.Path())) << c.pszWhat;
        // The refused disc's file must be unchanged. In the first case it has the same name as the
        // new backup, so the name alone would not show whether it was overwritten.
        if (c.pszOnDisc != nullptr) {
            EXPECT_EQ("an earlier disc's file", ReadWholeFile(shelf.PathOf(c.pszOnDisc))) << c.pszWhat;
        }
    }
}

TEST_F(BackupRunTest, ADiscVolumeSetIsBurnedWithItsCatalog)
{
    TempFolder disc;
    RecordingDiscServices writer(disc.Path());
    CCurrentJob& job = GetCurrentJob();
    job.m_nStorage = CProjectData::storageVolumeSet;
    job.m_nMediaKind = CProjectData::mediaDisc;
    job.ForgetMeasuredDisc();
    JobRun run = RunBackup(m_manager);
    job.ForgetMeasuredDisc();
    ASSERT_EQ(10u, run.nFinalStatus);
    ASSERT_EQ(1u, writer.m_calls.size());
    const RecordingDiscServices::Call& burn = writer.m_calls[0];
    EXPECT_EQ("burn", burn.strKind);
    EXPECT_EQ(1, burn.nOption);
    // The set's folder below its drive root, where the files go on the disc.
    std::string set = m_dest.PathOf("RunTest");
    // Cuts off the first three characters, drive letter, colon and backslash, since the disc has a
    // root of its own.
    EXPECT_EQ(set.substr(3), burn.strDestination);
    // The files come first and in list order, followed by the catalog files and the header, so the
    // list of names is split after the fifth.
    std::vector<std::string> names(burn.names.begin(), burn.names.begin() + m_entries.size());
    EXPECT_EQ(m_entries, names);
    std::vector<std::string> extra(burn.names.begin() + m_entries.size(), burn.names.end());
    EXPECT_EQ((std::vector<std::string>{"index.zdx", "indexq.zdx", "indexcrc.zdx", "main.zbm"}), extra);
    // Only planned: plain files are burned from where they are.
    EXPECT_FALSE(Exists(set + "\\Src\\a.txt"));
}

TEST_F(BackupRunTest, StartBackupRefusesWhatItCannotRun)
{
    CCurrentJob& job = GetCurrentJob();
    job.m_nStorage = 7;
    EXPECT_EQ(CBackupManger::startRefused, m_manager.StartBackup(nullptr));
    EXPECT_FALSE(m_manager.IsWorkerRunning());
    job.m_nStorage = CProjectData::storageOneFile;
    job.m_nBackupType = 5;
    EXPECT_EQ(CBackupManger::startRefused, m_manager.StartBackup(nullptr));
    job.m_nBackupType = 0;
    // A job runs: another start is refused until it ended.
    m_manager.GetJobControl().SetRunning();
    EXPECT_EQ(CBackupManger::startRefused, m_manager.StartBackup(nullptr));
    m_manager.GetJobControl().JobFinished(0);
    EXPECT_EQ(10u, RunBackup(m_manager).nFinalStatus);
}

TEST(BackupWorkerChoice, ByStorageTypeAndTheBackupThere)
{
    using M = CBackupManger;
    struct Case
    {
        int nStorage, nType;
        BOOL bExists;
        M::Worker nWorker;
    };
    // Storage 1 is the one-file backup and 0 the volume set. Updating (type 1) and synchronising
    // (type 2) need an earlier backup; without one, the worker for a full backup is chosen. A
    // storage or type outside the known values gives none, whether or not a backup exists.
    const Case cases[] = {
        {1, 0, FALSE, M::workerOneArchive}, {1, 0, TRUE, M::workerOneArchive}, {1, 1, TRUE, M::workerUpdate},
        {1, 1, FALSE, M::workerOneArchive}, {1, 2, TRUE, M::workerSynchronise}, {1, 2, FALSE, M::workerOneArchive},
        {0, 0, TRUE, M::workerVolumeSet},   {0, 1, TRUE, M::workerUpdate},      {0, 1, FALSE, M::workerVolumeSet},
        {0, 2, TRUE, M::workerSynchronise}, {0, 2, FALSE, M::workerVolumeSet},  {2, 0, FALSE, M::workerNone},
        {-1, 0, FALSE, M::workerNone},      {1, 3, TRUE, M::workerNone},        {0, -1, TRUE, M::workerNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nWorker, M::ChooseBackupWorker(c.nStorage, c.nType, c.bExists)) << c.nStorage << "/" << c.nType;
}

TEST(BackupWorkerChoice, AVolumeSetIsThereOnlyWithItsIndex)
{
    TempFolder dest;
    CProjectData project;
    project.m_strName = "Job";
    project.m_strFolder = dest.Path().c_str();
    project.m_nStorage = CProjectData::storageVolumeSet;
    EXPECT_FALSE(CBackupManger::BackupExists(project));
    dest.MakeFolder("Job");
    EXPECT_FALSE(CBackupManger::BackupExists(project));   // a first run that was stopped
    // The index file alone makes the set count as existing; the check does not look at what is in
    // it.
    dest.WriteBytes("Job\\index.zdx", "x");
    EXPECT_TRUE(CBackupManger::BackupExists(project));
    EXPECT_STREQ(dest.PathOf("Job").c_str(), GetVolumeSetFolder(project));

    project.m_nStorage = CProjectData::storageOneFile;
    // For one-file storage the backup's own path decides, and the set folder made above has no
    // influence.
    project.m_strBackupPath = dest.PathOf("Job.zbm").c_str();
    EXPECT_FALSE(CBackupManger::BackupExists(project));
    dest.WriteBytes("Job.zbm", "x");
    EXPECT_TRUE(CBackupManger::BackupExists(project));
}

}  // namespace

namespace {

// Sends the fixture's backup to the small drive, with a file added that is meant not to fit there.
// FullDiskDrive gives an empty string when the drive was not mounted, and the tests are then
// skipped.
class FullDiskTest : public BackupRunTest
{
protected:
    void SetUp() override
    {
        m_disk = FullDiskDrive();
        if (m_disk.empty())
            GTEST_SKIP() << "no small tmpfs is mounted on the drive R: (mounting needs root)";
        BackupRunTest::SetUp();
        // Incompressible, so the archive needs nearly all of the 5000000 bytes and cannot shrink
        // to a size the small drive would hold.
        ASSERT_TRUE(m_src.WriteBytes("large.bin", MakeBytes(5000000, 9, false)));
        CAddInfo* pRecord = new CAddInfo;
        pRecord->m_strPath = m_src.PathOf("large.bin").c_str();
        pRecord->m_strEntryName = "Src\\large.bin";
        pRecord->m_nSize = 5000000;
        m_manager.m_backupList.Add(pRecord);
        GetCurrentJob().m_strFolder = m_disk.c_str();
        GetCurrentJob().m_strFolder1 = m_disk.c_str();
        GetCurrentJob().BuildBackupFileName();
    }
    std::string m_disk;
};

TEST_F(FullDiskTest, AFullDiskFailsTheJobAndLeavesNothingHalfWritten)
{
    JobRun run = RunBackup(m_manager);
    EXPECT_EQ(11u, run.nFinalStatus);
    EXPECT_TRUE(ReportHas(IDS_REPORT_BACKUP_FAILED));
    CString strWriteFailed = LoadText(IDS_REPORT_WRITE_FAILED);
    // The stored text contains %s, so only the part before it is searched for.
    EXPECT_GE(m_manager.m_report.GetText().Find(strWriteFailed.Left(strWriteFailed.Find("%s"))), 0);
    // Neither the numbered part being written nor a finished backup may remain, as a cut archive
    // could be taken for a usable one.
    EXPECT_FALSE(Exists(m_disk + "\\RunTest.000"));
    EXPECT_FALSE(Exists(m_disk + "\\RunTest.zbm"));
}

TEST_F(FullDiskTest, ARemovableMediumTooSmallIsAskedForAndRefusedUnattended)
{
    GetCurrentJob().m_nMediaKind = CProjectData::mediaRemovable;
    UnattendedPrompts prompts;
    JobRun run = RunBackup(m_manager);
    EXPECT_EQ(11u, run.nFinalStatus);
    EXPECT_GE(m_manager.m_report.GetText().Find(MediumCancelledLine(1)), 0) << (LPCSTR)m_manager.m_report.GetText();
    EXPECT_FALSE(ReportHas(IDS_REPORT_CANNOT_CREATE));
    ASSERT_EQ(1u, prompts.Logged().size());
    CString strFormat = LoadText(IDS_INSERT_MEDIUM), strText;
    // Medium 1 is asked for again: the one in the drive has too little room, so the run has not
    // got as far as a second.
    strText.Format(strFormat, 1);
    EXPECT_EQ(strText, prompts.Logged()[0].strText);
    EXPECT_EQ(IDCANCEL, prompts.Logged()[0].nAnswer);
    // A removable disk is asked for with a plain OK/Cancel question.
    EXPECT_EQ(promptMessageBox, prompts.Logged()[0].kind);
    EXPECT_EQ((UINT)(MB_OKCANCEL | MB_ICONQUESTION), prompts.Logged()[0].nType);
}

}  // namespace

namespace {

TEST(FullDiskTempFolder, AFileInUseIsNotCopiedToATemporaryDriveWithoutRoom)
{
    if (FullDiskDrive().empty())
        GTEST_SKIP() << "no small tmpfs is mounted on the drive R: (mounting needs root)";
    CSettings& settings = GetGlobals().m_settings;
    int nType = settings.m_nTempType;
    CString strOwn = settings.m_strTempLevel;
    CCurrentJob& job = GetCurrentJob();
    // Clears a temporary folder the job may still have from an earlier test, so that the one for
    // this copy is made under the settings below.
    job.CleanupBackupTempDir();
    settings.m_nTempType = 1;
    settings.m_strTempLevel = "R:\\ZBackupTempDir";
    TempFolder src;
    ASSERT_TRUE(src.WriteBytes("mail.pst", MakeBytes(3000000, 3, false)));
    // Held open for writing and shared for reading only, the file counts as in use: another
    // program may read it, provided it allows for the open writer.
    HANDLE hOpen = ::CreateFileA(src.PathOf("mail.pst").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    CString strCopy;
    BOOL bCopied = job.CopyFileToTempForBackup(src.PathOf("mail.pst").c_str(), strCopy, FALSE);
    ::CloseHandle(hOpen);
    EXPECT_FALSE(bCopied);
    // No path may be handed back after a failed copy, or a caller could go on to back up a cut
    // file.
    EXPECT_TRUE(strCopy.IsEmpty());
    // Cleaned up while the settings still name the small drive; they are put back only after its
    // folder has been removed.
    job.CleanupBackupTempDir();
    ::RemoveDirectoryA("R:\\ZBackupTempDir");
    settings.m_nTempType = nType;
    settings.m_strTempLevel = strOwn;
}

}  // namespace
