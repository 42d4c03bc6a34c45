// What the tests of the steps after a job share: the backup manager with the transfer services
// installed, a job whose backup lies in a temporary folder, the program folder the steps look in
// (Pagrel.dll for the report; a shfolder.dll when a test puts one there), and the job's messages
// recorded until the self-extractor's worker has ended.
#pragma once

#include "engine/BackupManger.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "mfc/testkit/MessageRecorder.h"

#include <memory>
#include <string>
#include <vector>

namespace PostJob
{

// The status messages of a self-extractor job, in order: code and value, with the text of a
// status 20 (which the recording window takes over and frees).
struct StatusRecord
{
    UINT nCode;
    LPARAM lValue;
    std::string text;
};

class PostJobTest : public EngineTest::DataFolderTest
{
public:
    // The job's one-file backup: the bytes, then a trailer naming nLastPart as the last part;
    // the parts before it (name.000, ...) get their own bytes. The contents of every file, in
    // order, the backup itself last.
    std::vector<std::string> MakeBackup(int nLastPart = 0);
    std::string BackupPath() const { return m_dest.PathOf("PostJob.zbm"); }
    std::string ExePath() const { return m_dest.PathOf("PostJob.exe"); }
    std::string PartPath(int nPart) const;
    // From now on the resource module is plain Pentra.dll, which carries no stub.
    void UsePlainResources();

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs CreateSelfExtractor with a recording window until its worker has ended.
    std::vector<StatusRecord> RunSelfExtractor();

    CBackupManger m_manager;
    CTestResourceModule m_resources{"PostJobResources.dll"};
    std::unique_ptr<CTestResourceModule> m_pPlainResources;
    TempFolder m_dest;
    TempFolder m_program;   // the program folder
    CString m_strOldModulePath;
};

}  // namespace PostJob
