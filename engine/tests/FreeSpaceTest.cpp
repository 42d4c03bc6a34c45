// The room at the job's destination (a folder's drive, or the medium in the disc writer) and the
// selection summary's sums.
#include "engine/CurrentJob.h"
#include "engine/DiskSpace.h"
#include "engine/SelectionSummary.h"
#include "engine/tests/RecordingDiscServices.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A decimal megabyte, not 1048576 bytes, so a medium with 4.7e9 bytes free is exactly 4700 * kMB.
const ULONGLONG kMB = 1000000ull;

TEST(DiskSpace, APathIsReducedToItsRoot)
{
    // A root always ends in a backslash, added when the path lacks it, as for "c:" and for a bare
    // share. A network root needs both server and share, so a server alone gives an empty string,
    // as a relative path does.
    EXPECT_STREQ("D:\\", GetPathRoot("D:\\Backups\\Job"));
    EXPECT_STREQ("c:\\", GetPathRoot("c:"));
    EXPECT_STREQ("\\\\server\\share\\", GetPathRoot("\\\\server\\share\\folder\\file"));
    EXPECT_STREQ("\\\\server\\share\\", GetPathRoot("\\\\server\\share"));
    EXPECT_STREQ("", GetPathRoot("relative\\path"));
    EXPECT_STREQ("", GetPathRoot("\\\\server"));
}

TEST(DiskSpace, TheRoomOfAFolderIsThatOfItsDrive)
{
    TempFolder folder;
    ULARGE_INTEGER uFree, uTotal, uTotalFree;
    ASSERT_TRUE(::GetDiskFreeSpaceExA("C:\\", &uFree, &uTotal, &uTotalFree));
    // The folder need not exist, because only the root of its path is measured. The result is in
    // bytes despite the name, as the comparison with the system's own figure shows.
    ULONGLONG uMeasured = GetDiskFreeSpaceMB(folder.PathOf("no\\such\\folder").c_str());
    // The drive is shared with the machine: others write meanwhile.
    EXPECT_NEAR((double)uFree.QuadPart, (double)uMeasured, 64.0 * kMB);
    EXPECT_EQ(0u, GetDiskFreeSpaceMB("Q:\\nothing"));
}

// The size check's figures stand for the selection until one of its figures changes: the same
// figure set again (a size scan that ends as before) keeps them.
TEST(SelectionSummary, TheCheckedTotalsLastUntilTheSelectionChanges)
{
    CSelectionSummary summary;
    summary.SetCategoryTotals(7 * kMB, 3, "");
    summary.SetCategoryCount(14, 3, "");
    summary.SetCategorySelected(TRUE, 3, "");
    ULONGLONG uSize = 0;
    DWORD nCount = 0;
    // The records already hold figures, but no size check has supplied totals yet, so there is
    // nothing to return.
    EXPECT_FALSE(summary.GetCheckedTotals(uSize, nCount));
    // The changes build on one another in the same summary, so each must differ from what is
    // stored at that point: 7 MB becomes 8, 14 becomes 15, TRUE becomes FALSE. Clear comes last
    // because it empties the record.
    const std::function<void()> changes[] = {
        [&] { summary.SetCategoryTotals(8 * kMB, 3, ""); },
        [&] { summary.SetCategoryCount(15, 3, ""); },
        [&] { summary.SetCategorySelected(FALSE, 3, ""); },
        [&] { summary.Clear(); },
    };
    for (const auto& change : changes) {
        // 12 MB and 17 differ from anything the record holds, so they can only come back from the
        // checked totals and not from a fresh sum.
        summary.SetCheckedTotals(12 * kMB, 17);
        // Each setter is given the value its record already has, which must leave the checked
        // totals standing.
        summary.SetCategoryTotals(summary.GetRecord(3, "").uSize, 3, "");
        summary.SetCategoryCount(summary.GetRecord(3, "").nCount, 3, "");
        summary.SetCategorySelected(summary.GetRecord(3, "").bSelected, 3, "");
        ASSERT_TRUE(summary.GetCheckedTotals(uSize, nCount));
        EXPECT_EQ(12 * kMB, uSize);
        EXPECT_EQ(17u, nCount);
        change();
        EXPECT_FALSE(summary.GetCheckedTotals(uSize, nCount));
    }
}

TEST(SelectionSummary, SumsOfTheSelectedRecords)
{
    CSelectionSummary summary;
    summary.SetCategoryTotals(10 * kMB, 1, "Editor");
    summary.SetCategoryCount(3, 1, "Editor");
    summary.SetCategoryTotals(20 * kMB, 1, "Game");
    summary.SetCategoryCount(7, 1, "Game");
    summary.SetCategorySelected(TRUE, 1, "Editor");
    // Category 0 keeps a single record whatever name is given: the size set under "ignored name"
    // and the count set under "" end up together.
    summary.SetCategoryTotals(5 * kMB, 0, "ignored name");
    summary.SetCategoryCount(2, 0, "");
    summary.SetCategorySelected(TRUE, 0, "");
    // Editor's 10 MB and category 0's 5 MB make 15, and their counts 3 and 2 make 5. Game's 20 MB
    // and 7 files stay out because it was never selected.
    EXPECT_EQ(15 * kMB, summary.GetTotalSize());
    EXPECT_EQ(5u, summary.GetTotalCount());
    // A name without a record is not made by selecting it.
    summary.SetCategorySelected(TRUE, 1, "Unknown");
    EXPECT_EQ(15 * kMB, summary.GetTotalSize());
    EXPECT_EQ(0u, summary.GetRecord(1, "Unknown").uSize);
    // Category 1's own slot stays empty; sizes above 4 GiB add up whole.
    EXPECT_EQ(0u, summary.GetRecord(1, "").uSize);
    summary.SetCategoryTotals(5000 * kMB, 7, "");
    summary.SetCategorySelected(TRUE, 7, "");
    // 5000 and 15 MB make 5015000000 bytes, more than 32 bits can hold.
    EXPECT_EQ(5015 * kMB, summary.GetTotalSize());
    // Category numbers outside the range, above or below, are accepted without effect on the sum.
    summary.SetCategoryTotals(1, 13, "");
    summary.SetCategoryTotals(1, -1, "");
    EXPECT_EQ(5015 * kMB, summary.GetTotalSize());
    summary.Clear();
    EXPECT_EQ(0u, summary.GetTotalSize());
    EXPECT_EQ(0u, summary.GetRecord(1, "Editor").nCount);
}

// The current job is one object shared by the whole process, so its settings and the remembered
// measurement are reset before and after each test; otherwise one test's disc would answer for the
// next.
class DestinationSpaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_job.ResetToDefaults();
        m_job.ForgetMeasuredDisc();
        m_job.m_nMediaKind = CProjectData::mediaDisc;
        m_job.m_nDiscDrive = 0;
        m_job.m_strFolder2 = "S:\\";
    }
    void TearDown() override
    {
        m_job.ForgetMeasuredDisc();
        m_job.ResetToDefaults();
    }

    CCurrentJob& m_job = GetCurrentJob();
    TempFolder m_disc;
    // Built from m_disc's path, so m_disc has to be declared before it.
    RecordingDiscServices m_writer{m_disc.Path()};
};

TEST_F(DestinationSpaceTest, ADvdIsMeasuredOnceByTheDvdControl)
{
    m_writer.m_nMediaType = 2;
    m_writer.m_dFree = 4.7e9;
    EXPECT_EQ(4700 * kMB, m_job.GetDestinationFreeSpace());
    // The second call returns the remembered figure: the DVD control was created only once. After
    // ForgetMeasuredDisc the new figure of 1.0e9 bytes is seen.
    EXPECT_EQ(4700 * kMB, m_job.GetDestinationFreeSpace());
    EXPECT_EQ(1, m_writer.m_nDvdCreated);
    m_job.ForgetMeasuredDisc();
    m_writer.m_dFree = 1.0e9;
    EXPECT_EQ(1000 * kMB, m_job.GetDestinationFreeSpace());
}

TEST_F(DestinationSpaceTest, ACdIsMeasuredByTheCdControlOnTheSameDrive)
{
    m_writer.m_nMediaType = 5;
    m_writer.m_drives = {"R", "S"};
    // Index 1 selects "S" in the writer's list, the same drive as the job's folder S:\.
    m_job.m_nDiscDrive = 1;
    m_writer.m_dCdFree = 6.5e8;
    EXPECT_EQ(650 * kMB, m_job.GetDestinationFreeSpace());
    m_writer.m_bCreateCd = FALSE;
    UnattendedPrompts prompts;
    // Nothing was forgotten in between, yet this call asks the CD control again, meets the failed
    // creation and gives 0 with one message logged.
    EXPECT_EQ(0u, m_job.GetDestinationFreeSpace());
    ASSERT_EQ(1u, prompts.Logged().size());
    EXPECT_STREQ("Failed to create CDWriterXP", prompts.Logged()[0].strText);
}

TEST_F(DestinationSpaceTest, AWriterThatFailsReportsNoRoom)
{
    struct Case
    {
        BOOL bCreate;
        BOOL bInit;
        int nDrive;
        const char* pszMessage;
    };
    // One case for each stage that can fail, in the order in which the stages are reached:
    // creating the control, initializing the drives, opening the chosen drive. Index 5 names no
    // drive of the writer.
    const Case cases[] = {
        {FALSE, TRUE, 0, "Failed to create DVD Object"},
        {TRUE, FALSE, 0, "Drives Cannot be initialized...Contact support!"},
        {TRUE, TRUE, 5, "Drives Cannot be Opened...Contact support!"},
    };
    for (const Case& c : cases) {
        m_writer.m_bCreateDvd = c.bCreate;
        m_writer.m_bInitDrives = c.bInit;
        m_job.m_nDiscDrive = c.nDrive;
        // A new log for each case, so that exactly one message is counted every time.
        UnattendedPrompts prompts;
        EXPECT_EQ(0u, m_job.GetDestinationFreeSpace()) << c.pszMessage;
        ASSERT_EQ(1u, prompts.Logged().size());
        EXPECT_STREQ(c.pszMessage, prompts.Logged()[0].strText);
    }
    // Checked after the last case: a drive that cannot be opened is also dropped as the job's
    // choice.
    EXPECT_EQ(-1, m_job.m_nDiscDrive);
}

// The disc on the tray is loaded (the tray closed) before it is measured; a full disc in a CD-ROM
// drive is full, whatever room the system gives for the drive's folder.
TEST_F(DestinationSpaceTest, TheDiscIsLoadedAndAFullOneIsNeverTakenForAFolder)
{
    if (::GetDriveTypeA("S:\\") != DRIVE_CDROM)
        GTEST_SKIP() << "the test environment has no CD-ROM drive S:";
    m_writer.m_dFree = 0;
    m_writer.m_dCdFree = 0;
    EXPECT_EQ(0u, m_job.GetDestinationFreeSpace());
    EXPECT_FALSE(m_job.m_bDiscIsFolder);
    EXPECT_EQ(CCurrentJob::discFull, m_job.GetMeasuredDiscState());
    // TRUE is the tray move made to load the disc; EjectDisc then adds FALSE.
    EXPECT_EQ(std::vector<BOOL>{TRUE}, m_writer.m_trayMoves);
    m_job.EjectDisc();
    EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), m_writer.m_trayMoves);
    m_writer.m_dFree = 4.7e9;
    m_writer.m_nMediaType = 2;
    // After the ejection the disc is measured anew, with no call to ForgetMeasuredDisc.
    EXPECT_EQ(4700 * kMB, m_job.GetDestinationFreeSpace());
    EXPECT_EQ(CCurrentJob::discReady, m_job.GetMeasuredDiscState());
}

TEST_F(DestinationSpaceTest, ADiscThatShowsAsAFolderIsWrittenAsOne)
{
    m_writer.m_dFree = 0;
    m_job.m_strFolder2 = m_disc.Path().c_str();
    ULONGLONG uFree = m_job.GetDestinationFreeSpace();
    // The amount depends on the drive that holds the temporary folder, so only a figure above zero
    // can be expected.
    EXPECT_GT(uFree, 0u);
    EXPECT_TRUE(m_job.m_bDiscIsFolder);
    int nCreated = m_writer.m_nDvdCreated;
    m_job.GetDestinationFreeSpace();
    // The folder result is remembered too: asking again creates no further control.
    EXPECT_EQ(nCreated, m_writer.m_nDvdCreated);
}

}  // namespace

namespace {

TEST(ItemImages, TheItemsShareOneImageList)
{
    CTestResourceModule pentra("Pentra.dll");
    CCurrentJob& job = GetCurrentJob();
    ASSERT_TRUE(job.CreateImageList());
    // Up to image 48, the last one the pages ask for.
    EXPECT_EQ(49, job.GetItemImages().GetImageCount());
    IMAGEINFO info;
    ASSERT_TRUE(job.GetItemImages().GetImageInfo(0, &info));
    EXPECT_EQ(16, info.rcImage.right - info.rcImage.left);
    EXPECT_EQ(16, info.rcImage.bottom - info.rcImage.top);
    EXPECT_NE(nullptr, info.hbmMask);
    // Made again, not twice.
    ASSERT_TRUE(job.CreateImageList());
    EXPECT_EQ(49, job.GetItemImages().GetImageCount());
}

}  // namespace
