// The size check before a backup, on the totals and free space of each case (the engine's
// gathering and the destination's room stand behind the dialog's two seams): one table of jobs,
// questions and end codes, then button 3, a gathering that fails, and unattended runs.
#include "ui/dialogs/SizeCalcDlg.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/RunOptions.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/Globals.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace EngineTest;

namespace {

const ULONGLONG kMB = 1024 * 1024;

class CFixedSizeCalcDlg : public CSizeCalcDlg
{
public:
    int m_nResult = 0;
    ULONGLONG m_uBytes = 0;
    int m_nFiles = 0;
    ULONGLONG m_uFree = 0;
    BOOL m_bUntilCancelled = FALSE;   // the gathering goes on until it is asked to stop

protected:
    int PrepareTotals(ULONGLONG& uBytes, int& nFiles) override
    {
        if (m_bUntilCancelled) {
            ::WaitForSingleObject((HANDLE)GetBackupManager().m_evCancel, INFINITE);
            return 7;
        }
        uBytes = m_uBytes;
        nFiles = m_nFiles;
        return m_nResult;
    }
    ULONGLONG DestinationFreeSpace() override { return m_uFree; }
};

struct SizeCase
{
    const char* what;
    int nMediaKind;
    int nStorage;
    int nBackupType;
    BOOL bSelfExtracting;
    ULONGLONG uBytes;
    int nFiles;
    ULONGLONG uFree;
    int nVolumeSize;
    std::vector<std::pair<int, const char*>> questions;   // answer, part of the text
    bool bPressOk;                                          // the checks pass: OK is pressed
    INT_PTR nResult;
    int nTypeAfter;
};

class SizeCalcDlgTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        CCurrentJob& job = GetCurrentJob();
        job.m_strName = "Sized";
        job.m_strFolder = m_scratch.PathOf("dest").c_str();
        job.m_strBackupFileName = "Sized.zbm";
        job.BuildBackupFileName();
    }
    void TearDown() override
    {
        GetRunOptions().bUnattended = FALSE;
        DataFolderTest::TearDown();
    }

    INT_PTR Run(CFixedSizeCalcDlg& dlg, std::function<void(HWND)> script)
    {
        return DoModalDriven(dlg, script);
    }
};

TEST_F(SizeCalcDlgTest, TheChecksOfEachJob)
{
    const int one = CProjectData::storageOneFile;
    const int set = CProjectData::storageVolumeSet;
    const int folder = CProjectData::mediaFolder;
    const int removable = CProjectData::mediaRemovable;
    const SizeCase cases[] = {
        {"enough room", folder, one, 0, FALSE, 10 * kMB, 12, 100 * kMB, 0, {}, true, IDOK, 0},
        {"nothing to back up", folder, one, 0, FALSE, 0, 0, 100 * kMB, 0, {{IDOK, "nothing to back up"}}, false,
         IDCANCEL, 0},
        {"no room", folder, one, 0, FALSE, 10 * kMB, 12, 5 * kMB, 0, {{IDOK, "not enough free space"}}, false, 202, 0},
        {"too big for a self-extractor, kept", folder, one, 0, TRUE, 10 * kMB, 12, 100 * kMB, (int)(5 * kMB),
         {{IDOK, "larger than the size"}}, true, IDOK, 0},
        // The split size the person chose: the backup goes into parts without a question.
        {"a plain backup in parts", folder, one, 0, FALSE, 10 * kMB, 12, 100 * kMB, (int)(5 * kMB), {}, true, IDOK, 0},
        // No backup there yet: the update's first run writes a new one in parts.
        {"an update in parts, its first run", folder, one, 1, FALSE, 10 * kMB, 12, 100 * kMB, (int)(5 * kMB), {},
         true, IDOK, 1},
        {"too big for one file, declined", folder, one, 0, TRUE, 10 * kMB, 12, 100 * kMB, (int)(5 * kMB),
         {{IDCANCEL, "larger than the size"}}, false, IDCANCEL, 0},
        {"65,435 files in an update", folder, one, 1, FALSE, 10 * kMB, 65435, 100 * kMB, 0,
         {{IDCANCEL, "too many files"}}, false, IDCANCEL, 1},
        {"65,434 files in an update", folder, one, 1, FALSE, 10 * kMB, 65434, 100 * kMB, 0, {}, true, IDOK, 1},
        {"65,435 files, full backup", folder, one, 0, FALSE, 10 * kMB, 65435, 100 * kMB, 0, {}, true, IDOK, 0},
        {"a full removable disk", removable, one, 1, FALSE, 10 * kMB, 12, 5 * kMB, 0, {{IDOK, "does not fit"}}, true,
         IDOK, 0},
        {"a self-extracting set", folder, set, 0, TRUE, 10 * kMB, 12, 100 * kMB, 0, {{IDOK, "volumes in a folder"}},
         true, IDOK, 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        CCurrentJob& job = GetCurrentJob();
        job.m_nMediaKind = c.nMediaKind;
        job.m_nStorage = c.nStorage;
        job.m_nBackupType = c.nBackupType;
        job.m_bSelfExtracting = c.bSelfExtracting;
        job.m_nVolumeSize0 = c.nVolumeSize;
        PromptScript script;
        for (const auto& q : c.questions)
            script.ExpectMessageBox(q.first, q.second);
        CFixedSizeCalcDlg dlg;
        dlg.m_uBytes = c.uBytes;
        dlg.m_nFiles = c.nFiles;
        dlg.m_uFree = c.uFree;
        bool bPressOk = c.bPressOk;
        EXPECT_EQ(c.nResult, Run(dlg, [bPressOk](HWND hDlg) {
                      if (!bPressOk)
                          return;
                      EXPECT_TRUE(PollUntil([hDlg] { return ::IsWindowEnabled(TestControl(hDlg, IDOK)) != FALSE; }));
                      EXPECT_EQ(LoadText(IDS_SIZECALC_READY), GetControlText(hDlg, IDC_SIZECALC_STATUS));
                      EXPECT_EQ(CString("10.00 MB"), GetControlText(hDlg, IDC_SIZECALC_SIZE));
                      SaveScreenshot(hDlg, "size_calc_ready");
                      ClickButton(hDlg, IDOK);
                  }));
        EXPECT_EQ(0u, script.Remaining());
        EXPECT_EQ(c.nTypeAfter, job.m_nBackupType);
    }
}

// A question whose answer changes the job is asked once: the answer is saved with the job, and the
// next run, in the window or unattended, asks nothing. An update of a backup in parts is the
// engine's own (it writes parts again); one of a backup of one file cannot grow into parts.
TEST_F(SizeCalcDlgTest, AnAnswerThatChangesTheJobIsKeptWithIt)
{
    CCurrentJob& job = GetCurrentJob();
    job.m_nMediaKind = CProjectData::mediaFolder;
    job.m_nStorage = CProjectData::storageOneFile;
    job.m_nVolumeSize0 = (int)(5 * kMB);
    job.m_bSelfExtracting = TRUE;
    job.m_nBackupType = 1;
    ASSERT_TRUE(m_scratch.MakeFolder("dest"));
    // An earlier backup of one file (no trailer of parts).
    ASSERT_TRUE(WriteWholeFile((LPCSTR)job.GetBackupFilePath(), "PK\x05\x06"));
    ASSERT_TRUE(SaveCurrentJob());
    auto runOnce = [](std::vector<const char*> questions) {
        PromptScript script;
        for (const char* pszText : questions)
            script.ExpectMessageBox(IDOK, pszText);
        CFixedSizeCalcDlg dlg;
        dlg.m_uBytes = 10 * kMB;
        dlg.m_nFiles = 12;
        dlg.m_uFree = 100 * kMB;
        EXPECT_EQ(IDOK, DoModalDriven(dlg, [](HWND hDlg) {
                      EXPECT_TRUE(PollUntil([hDlg] { return ::IsWindowEnabled(TestControl(hDlg, IDOK)) != FALSE; }));
                      ClickButton(hDlg, IDOK);
                  }));
        EXPECT_EQ(0u, script.Remaining());
    };
    runOnce({"larger than the size", "cannot be updated"});
    CProjectData stored;
    ASSERT_TRUE(stored.Load(GetAppDataProductFolder("Sized")));
    EXPECT_FALSE(stored.m_bSelfExtracting);
    EXPECT_EQ(0, stored.m_nBackupType);
    ASSERT_TRUE(job.Load(GetAppDataProductFolder("Sized")));
    runOnce({});
    // Unattended, nobody is asked and the check passes.
    GetRunOptions().bUnattended = TRUE;
    UnattendedPrompts unattended;
    CFixedSizeCalcDlg dlg;
    dlg.m_uBytes = 10 * kMB;
    dlg.m_nFiles = 12;
    dlg.m_uFree = 100 * kMB;
    EXPECT_EQ(IDOK, Run(dlg, [](HWND) {}));
    EXPECT_TRUE(unattended.Logged().empty());
}

// The disc image is written in the temporary folder: the first disc run of the program already
// asks when the folder has less room than the disc offers; unattended the run stops before writing.
TEST_F(SizeCalcDlgTest, TheFirstDiscRunAsksForTheTemporarySpace)
{
    CCurrentJob& job = GetCurrentJob();
    job.m_nMediaKind = CProjectData::mediaDisc;
    job.m_nStorage = CProjectData::storageOneFile;
    job.m_bDiscIsFolder = FALSE;
    int& nCheckTemp = GetGlobals().m_settings.m_nCDWXP_CheckTempSize;
    const int nOldCheckTemp = nCheckTemp;
    nCheckTemp = 1;
    // A disc larger than any temporary folder here.
    const ULONGLONG uHugeDisc = 1024 * 1024 * kMB * 1024;
    struct TempCase
    {
        const char* what;
        bool bUnattended;
        int nAnswer;
        INT_PTR nResult;
    };
    const TempCase cases[] = {
        {"the person goes on", false, IDOK, IDOK},
        {"the person declines", false, IDCANCEL, CSizeCalcDlg::resultNoSpace},
        {"unattended", true, 0, CSizeCalcDlg::resultNoSpace},
    };
    for (const TempCase& c : cases) {
        SCOPED_TRACE(c.what);
        GetRunOptions().bUnattended = c.bUnattended;
        std::unique_ptr<PromptScript> pScript;
        std::unique_ptr<UnattendedPrompts> pUnattended;
        if (c.bUnattended) {
            pUnattended = std::make_unique<UnattendedPrompts>();
        } else {
            pScript = std::make_unique<PromptScript>();
            pScript->ExpectMessageBox(c.nAnswer, LoadText(IDS_SIZECALC_TEMP_SPACE));
        }
        CFixedSizeCalcDlg dlg;
        dlg.m_uBytes = 10 * kMB;
        dlg.m_nFiles = 3;
        dlg.m_uFree = uHugeDisc;
        const bool bPressOk = c.nResult == IDOK;
        EXPECT_EQ(c.nResult, Run(dlg, [bPressOk](HWND hDlg) {
                      if (!bPressOk)
                          return;
                      EXPECT_TRUE(PollUntil([hDlg] { return ::IsWindowEnabled(TestControl(hDlg, IDOK)) != FALSE; }));
                      ClickButton(hDlg, IDOK);
                  }));
        if (pScript) {
            EXPECT_EQ(0u, pScript->Remaining());
        } else {
            const std::vector<CPromptQuestion> logged = pUnattended->Logged();
            ASSERT_EQ(1u, logged.size());
            EXPECT_EQ(LoadText(IDS_SIZECALC_TEMP_SPACE), logged[0].strText);
            EXPECT_EQ(IDCANCEL, logged[0].nAnswer);
        }
    }
    GetRunOptions().bUnattended = FALSE;
    nCheckTemp = nOldCheckTemp;
    job.m_nMediaKind = CProjectData::mediaFolder;
}

TEST_F(SizeCalcDlgTest, ALongDiscNameIsCut)
{
    CCurrentJob& job = GetCurrentJob();
    job.m_nMediaKind = CProjectData::mediaDisc;
    std::string base(66, 'n');
    job.m_strBackupFileName = (base + ".zbm").c_str();
    job.BuildBackupFileName();
    CFixedSizeCalcDlg dlg;
    dlg.m_uBytes = 10 * kMB;
    dlg.m_nFiles = 3;
    dlg.m_uFree = 700 * kMB;
    EXPECT_EQ(IDOK, Run(dlg, [](HWND hDlg) {
                  EXPECT_TRUE(PollUntil([hDlg] { return ::IsWindowEnabled(TestControl(hDlg, IDOK)) != FALSE; }));
                  ClickButton(hDlg, IDOK);
              }));
    EXPECT_EQ(CString((std::string(59, 'n') + ".zbm").c_str()), job.GetBackupFileName());
}

// A one-archive disc job larger than the disc in the drive (or with no disc there that can be
// written) is planned over several discs by the size check's own flag: the volume size the person
// chose for the discs stays as it was, ticked or not (the check ticked it, and the run then cut
// parts of the greyed value).
TEST_F(SizeCalcDlgTest, ADiscJobLargerThanTheDiscIsPlannedOverSeveralDiscs)
{
    struct DiscCase
    {
        const char* what;
        int nStorage;
        BOOL bSplit;
        ULONGLONG uFree;
        INT_PTR nResult;
        BOOL bSpans;
    };
    const DiscCase cases[] = {
        {"one archive, 2.5 discs", CProjectData::storageOneFile, FALSE, 4 * kMB, IDOK, TRUE},
        {"one archive of a chosen volume size, 2.5 discs", CProjectData::storageOneFile, TRUE, 4 * kMB, IDOK, TRUE},
        // The first disc is asked for with the reason.
        {"one archive, no room on the disc in the drive", CProjectData::storageOneFile, FALSE, 0, IDOK, TRUE},
        {"one archive that fits on the disc", CProjectData::storageOneFile, FALSE, 40 * kMB, IDOK, FALSE},
        // A volume set burns each volume with the catalog as a disc of its own kind.
        {"a volume set, 2.5 discs", CProjectData::storageVolumeSet, FALSE, 4 * kMB, CSizeCalcDlg::resultNoSpace, FALSE},
    };
    for (const DiscCase& c : cases) {
        SCOPED_TRACE(c.what);
        CCurrentJob& job = GetCurrentJob();
        job.m_nMediaKind = CProjectData::mediaDisc;
        job.m_nStorage = c.nStorage;
        job.m_nBackupType = 1;
        job.m_bCustomSplit = c.bSplit;
        job.m_nVolumeSize = 600 * kMB;
        job.m_bSpanDiscs = !c.bSpans;
        PromptScript script;
        if (c.nResult != IDOK)
            script.ExpectMessageBox(IDOK, LoadText(IDS_SIZECALC_NO_SPACE));
        CFixedSizeCalcDlg dlg;
        dlg.m_uBytes = 10 * kMB;
        dlg.m_nFiles = 3;
        dlg.m_uFree = c.uFree;
        const bool bPressOk = c.nResult == IDOK;
        EXPECT_EQ(c.nResult, Run(dlg, [bPressOk](HWND hDlg) {
                      if (!bPressOk)
                          return;
                      EXPECT_TRUE(PollUntil([hDlg] { return ::IsWindowEnabled(TestControl(hDlg, IDOK)) != FALSE; }));
                      ClickButton(hDlg, IDOK);
                  }));
        EXPECT_EQ(0u, script.Remaining());
        EXPECT_EQ(c.bSpans, job.m_bSpanDiscs);
        EXPECT_EQ(c.bSplit, job.m_bCustomSplit);
        EXPECT_EQ(600 * kMB, job.m_nVolumeSize);
        // A backup spread over discs cannot be updated: it is written whole.
        EXPECT_EQ(c.bSpans ? 0 : 1, job.m_nBackupType);
    }
    GetCurrentJob().m_bCustomSplit = FALSE;
    GetCurrentJob().m_bSpanDiscs = FALSE;
}

TEST_F(SizeCalcDlgTest, SavingTheSelection)
{
    PromptScript script;
    script.ExpectMessageBox(IDOK, LoadText(IDS_SIZECALC_SAVED));
    CFixedSizeCalcDlg dlg;
    dlg.m_uBytes = 10 * kMB;
    dlg.m_nFiles = 3;
    dlg.m_uFree = 100 * kMB;
    EXPECT_EQ(3, Run(dlg, [](HWND hDlg) { ClickButton(hDlg, IDC_SIZECALC_SAVE); }));
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_TRUE(JobFolderExists("Sized"));
}

TEST_F(SizeCalcDlgTest, CancelStopsTheGatheringAndSaysNothing)
{
    PromptScript nothingAsked;
    CFixedSizeCalcDlg dlg;
    dlg.m_bUntilCancelled = TRUE;
    EXPECT_EQ(IDCANCEL, Run(dlg, [](HWND hDlg) {
                  EXPECT_FALSE(::IsWindowEnabled(TestControl(hDlg, IDOK)));
                  ClickButton(hDlg, IDCANCEL);
              }));
    EXPECT_TRUE(nothingAsked.Asked().empty());
}

TEST_F(SizeCalcDlgTest, AGatheringThatFails)
{
    // A person is told and may cancel.
    {
        PromptScript script;
        script.ExpectMessageBox(IDOK, LoadText(IDS_SIZECALC_CLOSE_OUTLOOK));
        CFixedSizeCalcDlg dlg;
        dlg.m_nResult = 7;
        EXPECT_EQ(IDCANCEL, Run(dlg, [](HWND hDlg) {
                      EXPECT_TRUE(PollUntil([hDlg] {
                          return GetControlText(hDlg, IDC_SIZECALC_STATUS) == LoadText(IDS_SIZECALC_CLOSE_OUTLOOK);
                      }));
                      ClickButton(hDlg, IDCANCEL);
                  }));
        EXPECT_EQ(0u, script.Remaining());
    }
    // Unattended (-e), the dialog ends by itself: with 2 after a failure, with 1 when it fits.
    GetRunOptions().bUnattended = TRUE;
    UnattendedPrompts unattended;
    for (int nResult : {7, 12, 0}) {
        SCOPED_TRACE(nResult);
        CFixedSizeCalcDlg dlg;
        dlg.m_nResult = nResult;
        dlg.m_uBytes = 10 * kMB;
        dlg.m_nFiles = 3;
        dlg.m_uFree = 100 * kMB;
        EXPECT_EQ(nResult == 0 ? IDOK : IDCANCEL, Run(dlg, [](HWND) {}));
    }
    EXPECT_TRUE(unattended.Logged().empty());
}

}  // namespace

// A set of volumes goes onto one disc with its catalog: split into volumes of a chosen size it is
// refused with the reason before anything is written.
TEST_F(SizeCalcDlgTest, ASplitVolumeSetOnDiscIsRefusedBeforeAnythingIsWritten)
{
    CCurrentJob& job = GetCurrentJob();
    job.m_nMediaKind = CProjectData::mediaDisc;
    job.m_nStorage = CProjectData::storageVolumeSet;
    job.m_nBackupType = 0;
    job.m_bCustomSplit = TRUE;
    job.m_nVolumeSize = 3 * kMB;
    PromptScript script;
    script.ExpectMessageBox(IDOK, LoadText(IDS_DISC_SET_SPLIT));
    CFixedSizeCalcDlg dlg;
    dlg.m_uBytes = 10 * kMB;
    dlg.m_nFiles = 3;
    dlg.m_uFree = 700 * kMB;
    EXPECT_EQ(IDCANCEL, Run(dlg, [](HWND) {}));
    EXPECT_EQ(0u, script.Remaining());
    job.m_bCustomSplit = FALSE;
    job.m_nStorage = CProjectData::storageOneFile;
}
