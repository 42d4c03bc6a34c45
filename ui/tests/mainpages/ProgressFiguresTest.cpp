// The figures of the backup progress page, running and finished, against the run's report: a backup
// of one part, one whose files are cut across the parts of a folder, or a set of volumes counts
// each file's bytes once and the files as the report counts them (the job's own data files are no
// files of the person), its bar never runs ahead of the files done and stands at 100 % at the
// end; an update counts the same files as added, updated or unchanged; a run stopped part-way
// shows what it did before the stop.
#include "ui/tests/mainpages/ProgressRun.h"

#include "engine/BackupManger.h"
#include "engine/BackupParts.h"
#include "engine/JobControl.h"
#include "engine/JobFolders.h"
#include "engine/ReportLines.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// Five files that do not compress, 3.5 MB, in parts or volumes of 1 MB.
const int kFiles = 5;
const size_t kFileBytes = 700000;
const int kPartSize = 1000000;

class ProgressFiguresTest : public ProgressRunTest
{
protected:
    ~ProgressFiguresTest() override { s_onStatus = nullptr; }

    size_t FileBytes(int i) const { return kFileBytes + 1000 * (size_t)i; }
    ULONGLONG TotalBytes() const
    {
        ULONGLONG uTotal = 0;
        for (int i = 0; i < kFiles; ++i)
            uTotal += FileBytes(i);
        return uTotal;
    }
    std::string Source(int i) const { return "source\\file" + std::to_string(i) + ".bin"; }

    // The job "PgRun" backing up the files into the scratch folder "dest" in the storage kind, in
    // parts or volumes of kPartSize.
    void PrepareCutJob(int nStorage, int nPartSize = kPartSize)
    {
        m_scratch.MakeFolder("source");
        m_scratch.MakeFolder("dest");
        for (int i = 0; i < kFiles; ++i)
            ASSERT_TRUE(m_scratch.WriteBytes(Source(i), EngineTest::MakeBytes(FileBytes(i), (unsigned)i + 3, false)));
        ASSERT_NE(nullptr, m_pTree->AddFolder(m_scratch.PathOf("source").c_str(), 2));
        CCurrentJob& job = Job();
        job.ResetToDefaults();
        job.m_strName = "PgRun";
        job.m_strFolder = m_scratch.PathOf("dest").c_str();
        job.m_nStorage = nStorage;
        job.m_strBackupFileName = "PgRun.zbm";
        job.m_strMediaSize3.Format("%d bytes", nPartSize);
        job.m_nVolumeSize0 = nPartSize;
        // Not self-extracting: no question of the size check.
        job.m_bSelfExtracting = FALSE;
        job.SetValidateAfterBackup(FALSE);
        job.BuildBackupFileName();
        ASSERT_TRUE(SaveCurrentJob());
    }

    // Runs the job of the backup type from the home page; while it runs, each file announced
    // finds the bar no further than the bytes of the files before it.
    void RunWatched(int nBackupType)
    {
        Job().m_nBackupType = nBackupType;
        ASSERT_TRUE(SaveCurrentJob());
        if (m_pHost)
            m_pHost->ShowPage(IDD_PAGE_HOME);
        m_ahead.clear();
        s_onStatus = [this](UINT nCode) {
            if (nCode != 13 || Page() == nullptr)
                return;
            const ULONGLONG uShown = Page()->GetBar().GetPos_Total();
            const int nFile = ++m_nAnnounced;
            ULONGLONG uBefore = 0;
            for (int i = 0; i + 1 < nFile && i < kFiles; ++i)
                uBefore += FileBytes(i);
            if (uShown > uBefore)
                m_ahead.push_back("file " + std::to_string(nFile) + ": " + std::to_string(uShown) + " of " +
                                  std::to_string(uBefore));
        };
        m_nAnnounced = 0;
        ASSERT_TRUE(RunPage());
        s_onStatus = nullptr;
    }

    static std::string Digits(const CString& strText)
    {
        std::string digits;
        for (char c : std::string((LPCSTR)strText)) {
            if (c >= '0' && c <= '9')
                digits += c;
        }
        return digits;
    }
    int BarPosition() const { return (int)::SendMessageA(Page()->GetBar().m_hWnd, PBM_GETPOS, 0, 0); }
    int BarEnd() const { return (int)::SendMessageA(Page()->GetBar().m_hWnd, PBM_GETRANGE, FALSE, 0); }

    // The finished page against the report: the bytes and files of the category, the item counter
    // at the last file, the bar at its end.
    void ExpectFiguresOfTheReport(const char* pszRun)
    {
        SCOPED_TRACE(pszRun);
        ASSERT_EQ(CPage_BackupProgress::resultPassed, Page()->GetBackupResult()) << BackupReport();
        EXPECT_EQ(0, Page()->GetFilesLeftOut()) << BackupReport();
        const std::string report = BackupReport();
        const std::string files =
            std::string((LPCSTR)LoadText(IDS_GATHER_IDENTITY_COUNT)) + " " + std::to_string(kFiles);
        const std::string bytes = std::string((LPCSTR)LoadText(IDS_GATHER_IDENTITY_SIZE)) + " " +
                                  (LPCSTR)ByteCountText(TotalBytes());
        EXPECT_NE(std::string::npos, report.find(files)) << report;
        EXPECT_NE(std::string::npos, report.find(bytes)) << report;
        EXPECT_EQ(std::to_string(TotalBytes()), Digits(Text(IDC_BPROG_BYTES))) << (LPCSTR)Text(IDC_BPROG_BYTES);
        CString strItem;
        strItem.Format("%d %s %d", kFiles, (LPCSTR)LoadText(IDS_BPROG_OF), kFiles);
        EXPECT_EQ(strItem, Text(IDC_BPROG_ITEM));
        EXPECT_EQ(BarEnd(), BarPosition());
        EXPECT_EQ(std::vector<std::string>(), m_ahead) << "the bar ran ahead of the files done";
    }

    // A full backup of the files cut across parts or volumes, then its update after one file
    // changed, each finished page against its report.
    void RunFullAndUpdate(int nStorage, int nPartSize = kPartSize)
    {
        PrepareCutJob(nStorage, nPartSize);
        if (HasFatalFailure())
            return;
        RunWatched(0);
        if (HasFatalFailure())
            return;
        ExpectFiguresOfTheReport("full backup");
        CString strAdded;
        strAdded.Format("%d %s", kFiles, (LPCSTR)LoadText(IDS_BPROG_ADDED));
        EXPECT_EQ(strAdded, Text(IDC_BPROG_ADDED));
        if (nStorage == CProjectData::storageOneFile && nPartSize == kPartSize) {
            CStringArray parts;
            ASSERT_TRUE(ListBackupParts(Job().GetBackupFilePath(), parts));
            EXPECT_LT(3, (int)parts.GetSize()) << "the files were not cut across parts";
        }
        if (nPartSize == kPartSize)
            SaveScreenshot(m_pHost->m_hWnd, nStorage == CProjectData::storageOneFile ? "backup-progress-figures-parts"
                                                                                      : "backup-progress-figures-set");

        // One file changed: it is updated, the others stay. A backup in parts is updated when its
        // files fit one part: the part size raised, as the size check asks.
        ASSERT_TRUE(m_scratch.WriteBytes(Source(2), EngineTest::MakeBytes(FileBytes(2), 99, false)));
        EngineTest::MakeHoursNewer(m_scratch.PathOf(Source(2)));
        Job().m_nVolumeSize0 = 8 * kPartSize;
        Job().m_strMediaSize3.Format("%d bytes", 8 * kPartSize);
        RunWatched(1);
        if (HasFatalFailure())
            return;
        ExpectFiguresOfTheReport("update");
        EXPECT_EQ(0, atoi(Text(IDC_BPROG_ADDED))) << (LPCSTR)Text(IDC_BPROG_ADDED);
        EXPECT_EQ(CString("1"), Text(IDC_BPROG_UPDATED));
        EXPECT_EQ(CString(std::to_string(kFiles - 1).c_str()), Text(IDC_BPROG_UNCHANGED));
    }

    std::vector<std::string> m_ahead;
    int m_nAnnounced = 0;
};

TEST_F(ProgressFiguresTest, ABackupInPartsAndItsUpdateShowTheFilesAndBytesOfTheReport)
{
    RunFullAndUpdate(CProjectData::storageOneFile);
}

TEST_F(ProgressFiguresTest, ABackupOfOnePartAndItsUpdateShowTheFilesAndBytesOfTheReport)
{
    RunFullAndUpdate(CProjectData::storageOneFile, 8 * kPartSize);
}

TEST_F(ProgressFiguresTest, ASetOfVolumesAndItsUpdateShowTheFilesAndBytesOfTheReport)
{
    RunFullAndUpdate(CProjectData::storageVolumeSet);
}

// The backup in parts validated from its finished page: the page shows the bytes of the whole
// backup, not those of the part read last, and the status line names the files, not the stored
// pieces of those cut across parts.
TEST_F(ProgressFiguresTest, AValidationOfABackupInPartsShowsTheBackupsBytesAndFileNames)
{
    PrepareCutJob(CProjectData::storageOneFile);
    RunWatched(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(CPage_BackupProgress::resultPassed, Page()->GetBackupResult()) << BackupReport();
    std::vector<std::string> shown;
    s_onStatus = [this, &shown](UINT nCode) {
        // Status 25 follows each entry's check: the line then shows the name of status 15.
        if (nCode == 25)
            shown.push_back((LPCSTR)Text(IDC_BPROG_STATUS));
    };
    ClickButton(PageHwnd(), IDC_BPROG_VALIDATE);
    ASSERT_TRUE(WaitForRunEnd());
    s_onStatus = nullptr;
    ASSERT_EQ(CPage_BackupProgress::resultPassed, Page()->GetValidationResult()) << BackupReport();
    SaveScreenshot(m_pHost->m_hWnd, "validation-of-parts-finished");
    const std::string digits = Digits(Text(IDC_BPROG_BYTES));
    ASSERT_FALSE(digits.empty());
    // The backup's files and, beside them, the job's own small data files.
    EXPECT_GE(std::stoull(digits), TotalBytes()) << (LPCSTR)Text(IDC_BPROG_BYTES);
    EXPECT_LT(std::stoull(digits), TotalBytes() + 100000) << (LPCSTR)Text(IDC_BPROG_BYTES);
    EXPECT_EQ(BarEnd(), BarPosition());
    ASSERT_FALSE(shown.empty());
    int nFiles = 0;
    for (const std::string& line : shown) {
        EXPECT_EQ(std::string::npos, line.find(".bin.")) << line;
        if (line.find("file") != std::string::npos && line.size() > 4 && line.substr(line.size() - 4) == ".bin")
            ++nFiles;
    }
    EXPECT_LE(kFiles, nFiles);
}

// The person stops the run at the third file: the page keeps what the run did (the two files
// before it, their bytes and those of the third written so far, the bar where it stood) and says
// it failed or was stopped, with no other cause.
TEST_F(ProgressFiguresTest, AStoppedRunKeepsTheFiguresOfWhatItDid)
{
    PrepareCutJob(CProjectData::storageOneFile);
    CreateHost(IDD_PAGE_HOME);
    HWND hPage = PageHwnd();
    int nFiles = 0;
    s_onStatus = [hPage, &nFiles](UINT nCode) {
        if (nCode == 13 && ++nFiles == 3)
            ::PostMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_BPROG_STOP, BN_CLICKED),
                           (LPARAM)::GetDlgItem(hPage, IDC_BPROG_STOP));
    };
    ASSERT_TRUE(RunPage());
    ASSERT_EQ(CPage_BackupProgress::resultFailed, Page()->GetBackupResult()) << BackupReport();
    EXPECT_EQ(LoadText(IDS_BPROG_FAILED), Text(IDC_BPROG_STATUS));
    EXPECT_EQ(2, atoi(Text(IDC_BPROG_ADDED))) << (LPCSTR)Text(IDC_BPROG_ADDED);
    const std::string digits = Digits(Text(IDC_BPROG_BYTES));
    ASSERT_FALSE(digits.empty());
    EXPECT_LE(FileBytes(0) + FileBytes(1), std::stoull(digits)) << (LPCSTR)Text(IDC_BPROG_BYTES);
    EXPECT_GT(TotalBytes(), std::stoull(digits)) << (LPCSTR)Text(IDC_BPROG_BYTES);
    EXPECT_LT(0, BarPosition());
    EXPECT_GT(BarEnd(), BarPosition());
    SaveScreenshot(m_pHost->m_hWnd, "backup-progress-stopped-figures");
}

}  // namespace
