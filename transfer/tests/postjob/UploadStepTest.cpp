// The upload step: the finished backup (every part of it) or its self-extractor goes to the job's
// FTP server through the transfer dialog, a real pyftpdlib server on 127.0.0.1; the report names
// what went where, never a password.
#include "engine/CurrentJob.h"
#include "mfc/testkit/PeerServer.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "resources/ResourceIds.h"
#include "transfer/TransferJob.h"
#include "transfer/tests/TransferTestSupport.h"
#include "transfer/tests/postjob/PostJobTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

const char kFtpServer[] = "transfer/tests/servers/ftp_server.py";

std::string UploadText(UINT nId)
{
    return (LPCSTR)LoadText(nId);
}

// Gives each test a running FTP server over an empty local folder and points the job at it, so
// that the tests can compare what arrived with plain file reads.
class UploadStepTest : public PostJob::PostJobTest
{
public:
    // Public because the lambdas of the failure table are not members; the job keeps the port it
    // was given in SetUp.
    void StopServer() { m_pServer.reset(); }

protected:
    void SetUp() override
    {
        PostJob::PostJobTest::SetUp();
        // The server is handed m_root, so a file stored in its "backups" folder is read back as
        // m_root\backups\name.
        m_pServer = std::make_unique<CPeerServer>(kFtpServer, std::vector<std::string>{CPeerServer::UnixPath(m_root.Path())});
        ASSERT_TRUE(m_pServer->IsRunning()) << m_pServer->GetError();
        CCurrentJob& job = GetCurrentJob();
        job.m_strFtpHost = "127.0.0.1";
        // The port is known only from the running server, hence the check that it runs comes
        // first.
        job.m_nFtpPort = m_pServer->GetPort();
        job.m_strFtpUser = "zelvo";
        job.m_strFtpPassword = "secret";
        // The fixture does not make this folder under m_root: the upload has to.
        job.m_strFtpFolder = "backups";
        job.SetFtpPassive(TRUE);
        job.SetFtpUseSystemSettings(FALSE);
        job.SetFtpAskBeforeReplacing(FALSE);
        // One test turns both proxy settings on in the job that GetCurrentJob() returns; clearing
        // them here keeps that out of the others.
        job.m_bUseProxy = FALSE;
        job.m_bProxyLogin = FALSE;
    }
    void TearDown() override
    {
        m_pServer.reset();
        // Workers must be gone before the base class tears down and m_root is destroyed; one that
        // outlasts the limit fails the test.
        EXPECT_TRUE(CTransferJob::WaitForAllWorkers(kWindowWaitMs));
        PostJob::PostJobTest::TearDown();
    }

    std::string Report() const { return (LPCSTR)m_manager.m_report.GetText(); }
    std::string OnServer(const std::string& name) const { return ReadWholeFile(m_root.PathOf("backups\\" + name)); }
    // The closing <br> makes a match cover the whole value: a search for port 8080 does not accept
    // 80801.
    std::string Line(UINT nId, const std::string& value) const { return UploadText(nId) + " " + value + "<br>"; }

    // Declared before m_pServer, so it is destroyed after it.
    TempFolder m_root;
    std::unique_ptr<CPeerServer> m_pServer;
};

}  // namespace

TEST_F(UploadStepTest, TheSelfExtractorGoesIntoAFolderTheUploadMakes)
{
    MakeBackup();
    std::vector<PostJob::StatusRecord> statuses = RunSelfExtractor();
    ASSERT_FALSE(statuses.empty());
    ASSERT_EQ(21u, statuses.back().nCode);
    // Read before the upload, so that the same copy checks both the server's file and the
    // untouched local one.
    const std::string exe = ReadWholeFile(ExePath());
    CCurrentJob& job = GetCurrentJob();
    job.m_bSelfExtracting = TRUE;
    // FTP through a proxy is the system's business: the report names it and its user.
    job.m_bUseProxy = TRUE;
    job.m_strProxyHost = "proxy.example";
    job.m_nProxyPort = 8080;
    job.m_bProxyLogin = TRUE;
    job.m_strProxyUser = "proxyuser";
    job.m_strProxyPassword = "proxysecret";

    UnattendedPrompts prompts;
    EXPECT_TRUE(m_manager.UploadBackupByFtp());
    EXPECT_TRUE(OnServer("PostJob.exe") == exe);
    EXPECT_TRUE(ReadWholeFile(ExePath()) == exe);

    std::string report = Report();
    // Each search starts where the previous line was found, which checks the order too. A missing
    // line leaves nAt in place, so the remaining lines are still checked.
    size_t nAt = 0;
    for (const std::string& line : {Line(IDS_UPLOAD_LOCAL_FILE, ExePath()), Line(IDS_UPLOAD_SERVER, "127.0.0.1"),
                                    Line(IDS_UPLOAD_FOLDER, "backups"), Line(IDS_UPLOAD_PROXY, "proxy.example:8080"),
                                    Line(IDS_UPLOAD_PROXY_USER, "proxyuser")}) {
        size_t nFound = report.find(line, nAt);
        EXPECT_NE(std::string::npos, nFound) << line;
        nAt = nFound == std::string::npos ? nAt : nFound;
    }
    // "proxysecret" contains "secret", so this one search covers the FTP password and the proxy
    // password.
    EXPECT_EQ(std::string::npos, report.find("secret"));
}

TEST_F(UploadStepTest, EveryPartOfASplitBackupArrives)
{
    std::vector<std::string> parts = MakeBackup(2);
    // Without a folder the files land directly in m_root, which is why OnServer is not used below.
    GetCurrentJob().m_strFtpFolder.Empty();
    UnattendedPrompts prompts;
    EXPECT_TRUE(m_manager.UploadBackupByFtp());
    // Two numbered parts and the closing .zbm, in the order in which MakeBackup(2) returns their
    // contents: names[2] is compared with parts[2].
    const std::vector<std::string> names = {"PostJob.000", "PostJob.001", "PostJob.zbm"};
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(ReadWholeFile(m_root.PathOf(names[i])) == parts[i]) << names[i];
        EXPECT_NE(std::string::npos, Report().find(Line(IDS_UPLOAD_LOCAL_FILE, m_dest.PathOf(names[i]))));
    }
    // No folder on the server, no line for one.
    EXPECT_EQ(std::string::npos, Report().find(UploadText(IDS_UPLOAD_FOLDER)));
}

namespace {

// One way to make an upload fail. The name becomes the end of the test's name, so it must be
// unique and hold only letters, digits or underscores; prepare runs once the backup exists, just
// before the upload.
struct UploadFailure
{
    const char* pszName;
    std::function<void(UploadStepTest&)> prepare;
};

}  // namespace

class UploadFailureTest : public UploadStepTest, public ::testing::WithParamInterface<UploadFailure>
{
};

TEST_P(UploadFailureTest, FailsUnattendedWithoutWaitingAndKeepsTheLocalFiles)
{
    MakeBackup(1);
    GetParam().prepare(*this);
    // Taken after prepare: the file that BackupMissing deletes is not recorded and so does not
    // count as lost by the upload.
    std::map<std::string, std::string> before;
    for (const std::string& path : {PartPath(0), BackupPath()}) {
        if (EngineTest::Exists(path))
            before[path] = ReadWholeFile(path);
    }
    GetRunOptions().bUnattended = TRUE;
    UnattendedPrompts prompts;
    EXPECT_FALSE(m_manager.UploadBackupByFtp());
    for (const auto& file : before)
        EXPECT_TRUE(ReadWholeFile(file.first) == file.second) << file.first;
    EXPECT_FALSE(EngineTest::Exists(m_root.PathOf("backups\\PostJob.zbm")));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, UploadFailureTest,
    ::testing::Values(UploadFailure{"LoginRefused", [](UploadStepTest&) { GetCurrentJob().m_strFtpPassword = "wrong"; }},
                      UploadFailure{"ServerDown", [](UploadStepTest& t) { t.StopServer(); }},
                      UploadFailure{"BackupMissing",
                                    [](UploadStepTest&) { ::DeleteFileA(GetCurrentJob().GetBackupFilePath()); }},
                      UploadFailure{"VolumeSet",
                                    [](UploadStepTest&) {
                                        GetCurrentJob().m_nStorage = CProjectData::storageVolumeSet;
                                    }}),
    [](const ::testing::TestParamInfo<UploadFailure>& info) { return std::string(info.param.pszName); });

TEST_F(UploadStepTest, AVolumeSetIsRefusedWithAReportLine)
{
    // No backup is made here: the storage kind alone must bring the refusal and its report line.
    GetCurrentJob().m_nStorage = CProjectData::storageVolumeSet;
    EXPECT_FALSE(m_manager.UploadBackupByFtp());
    EXPECT_NE(std::string::npos, Report().find(UploadText(IDS_UPLOAD_VOLUME_SET)));
    // The refusal has to come before the report starts to describe an upload.
    EXPECT_EQ(std::string::npos, Report().find(UploadText(IDS_UPLOAD_SERVER)));
}
