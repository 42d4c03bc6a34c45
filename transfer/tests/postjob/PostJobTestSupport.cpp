/*
 * Prepares a job that looks as if its backup had just finished, and runs the self-extractor step
 * on it. SetUp points the module path at a temporary program folder, installs the transfer
 * services and fills in the current job; TearDown takes the services and the path back. A test
 * then calls MakeBackup to put the files in place and RunSelfExtractor to run the worker and
 * collect its messages.
 */
#include "transfer/tests/postjob/PostJobTestSupport.h"

#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "foundation/AppPaths.h"
#include "engine/TrailerRecord.h"
#include "foundation/Globals.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "transfer/PostJobTransfers.h"

#include <gtest/gtest.h>

namespace PostJob
{

void PostJobTest::SetUp()
{
    EngineTest::DataFolderTest::SetUp();
    m_strOldModulePath = GetGlobals().m_settings.m_strModulePath;
    GetGlobals().m_settings.m_strModulePath = m_program.Path().c_str();
    std::string pagrel = TestProgramFolder() + "\\..\\resources\\Pagrel.dll";
    ASSERT_TRUE(::CopyFileA(pagrel.c_str(), m_program.PathOf("Pagrel.dll").c_str(), FALSE)) << pagrel;
    SetPostJobServices(&GetPostJobTransfers());
    CCurrentJob& job = GetCurrentJob();
    job.m_nStorage = CProjectData::storageOneFile;
    job.m_nMediaKind = CProjectData::mediaFolder;
    job.m_bSelfExtracting = FALSE;
    job.m_strName = "PostJob";
    job.m_strFolder = m_dest.Path().c_str();
    job.m_strBackupFileName = "PostJob.zbm";
    job.BuildBackupFileName();
    // A backup run has made the job's folder, where the report page goes.
    CreateFolderPath(GetProjectFolderPath(""));
    GetRunOptions().bUnattended = FALSE;
    m_manager.WriteBackupReport();
}

void PostJobTest::TearDown()
{
    // The plain module was loaded on top of m_resources, so it is released first.
    m_pPlainResources.reset();
    SetPostJobServices(nullptr);
    GetRunOptions().bUnattended = FALSE;
    GetGlobals().m_settings.m_strModulePath = m_strOldModulePath;
    EngineTest::DataFolderTest::TearDown();
}

std::string PostJobTest::PartPath(int nPart) const
{
    char szName[32];
    snprintf(szName, sizeof(szName), "PostJob.%03d", nPart);
    return m_dest.PathOf(szName);
}

void PostJobTest::UsePlainResources()
{
    m_pPlainResources = std::make_unique<CTestResourceModule>("Pentra.dll");
}

// With nLastPart = 2 this writes PostJob.000, PostJob.001 and PostJob.zbm, and only the last one
// carries the trailer; with 0 there is just PostJob.zbm. Size and seed change with the part, so
// mixed-up parts show. The checks are EXPECTs because ASSERT cannot be used in a function that
// returns a value.
std::vector<std::string> PostJobTest::MakeBackup(int nLastPart)
{
    std::vector<std::string> contents;
    for (int nPart = 0; nPart <= nLastPart; ++nPart) {
        std::string bytes = EngineTest::MakeBytes(20000 + 1000 * nPart, 10 + nPart, false);
        if (nPart == nLastPart) {
            BYTE record[trailerSize];
            EXPECT_TRUE(BuildTrailerRecord(nLastPart, "", record));
            bytes.append((const char*)record, trailerSize);
        }
        std::string path = nPart == nLastPart ? BackupPath() : PartPath(nPart);
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        contents.push_back(bytes);
    }
    return contents;
}

// Status 20 carries a text, and 21 or 22 ends the job; each message is recorded in the order it
// arrives. The messages are handled on this thread while it pumps, so bEnded and statuses need no
// lock.
std::vector<StatusRecord> PostJobTest::RunSelfExtractor()
{
    std::vector<StatusRecord> statuses;
    bool bEnded = false;
    CMessageRecorder window{WM_JOB_STATUS};
    window.m_onMessage = [&](CMessageRecorder::Record& r) {
        // For a status 20, lValue keeps the address of a string that is deleted below, so callers
        // may use only the text.
        StatusRecord status = {(UINT)r.wParam, r.lParam, std::string()};
        if (r.wParam == 20) {
            // The window owns the text it is given.
            CString* pText = reinterpret_cast<CString*>(r.lParam);
            status.text = (LPCSTR)*pText;
            delete pText;
        }
        bEnded = bEnded || r.wParam == 21 || r.wParam == 22;
        statuses.push_back(status);
    };
    m_manager.CreateSelfExtractor(window.GetHwnd());
    EXPECT_TRUE(PumpUntil([&] { return bEnded; }, 120000)) << "the self-extractor did not end";
    // The final status can arrive before the thread has finished, so the thread is awaited before
    // the manager is asked whether it still runs.
    HANDLE hThread = m_manager.GetWorkerThread();
    EXPECT_TRUE(hThread == nullptr || PumpUntilSignaled(hThread, kWindowWaitMs));
    EXPECT_FALSE(m_manager.IsWorkerRunning());
    // Messages still in the queue are delivered while the window and the locals its callback uses
    // exist, so late ones are recorded too.
    PumpPending();
    return statuses;
}

}  // namespace PostJob
