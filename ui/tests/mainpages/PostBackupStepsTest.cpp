// The steps after a backup, one table of real runs through the progress page: a person or an
// unattended run, the preference VerifyT, the command line's -novalidate and the job's own wish to
// validate; the self-extractor; the upload to a pyftpdlib server on 127.0.0.1 (the local file kept
// or deleted; a server that is down keeps it); the notification mail to an aiosmtpd server with
// every placeholder, only on failure, with the report attached; the shutdown. Questions go through
// the prompt layer, shutdown and sounds reach the system actions recorder only.
#include "ui/tests/mainpages/ProgressRun.h"

#include "engine/BackupManger.h"
#include "engine/PostJobServices.h"
#include "engine/ReportFiles.h"
#include "engine/RunOptions.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/Globals.h"
#include "mfc/testkit/PeerServer.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "resources/ResourceIds.h"
#include "transfer/PostJobTransfers.h"
#include "transfer/TransferJob.h"
#include "transfer/tests/TransferTestSupport.h"
#include "ui/wizard/PostBackupSteps.h"

#include <memory>
#include <string>

using namespace TransferTest;
using EngineTest::Exists;

namespace {

struct StepsCase
{
    const char* what;
    BOOL bUnattended;
    int nVerifyT;
    BOOL bNoValidate;         // -novalidate
    BOOL bJobValidates;       // the job's own validate flag
    BOOL bSelfExtractor;
    int nUpload;              // 0 none, 1 keep the local file, 2 delete it, 3 server down, 4 login refused
    int nMail;                // 0 none, 1 always, 2 only on failure
    BOOL bAttach;
    BOOL bFail;               // the destination cannot be written
    BOOL bShutdown;           // shut down after the job, box 1172 ticked
    const char* pszAnswerVerify;   // the person's answer to the verify question ("" none asked)
    // Expected:
    int nValidation;          // the page's validation result
    int nMails;
    int nExits;               // exit commands to the main window (the shutdown road)
    int nJobResult;           // the run's exit code to the window
    BOOL bNoStub = FALSE;     // the resource library carries no restore program to build with
};

const StepsCase kCases[] = {
    // what                          unat VT nov val  sfx up mail att fail shut verify  valid mails exits result
    {"person, always validate",      0, 0, 0, 1, 0, 0, 0, 0, 0, 0, "", 1, 0, 0, 0},
    {"person, asked, yes",           0, 1, 0, 1, 0, 0, 0, 0, 0, 0, "ok", 1, 0, 0, 0},
    {"person, asked, no",            0, 1, 0, 1, 0, 0, 0, 0, 0, 0, "no", 0, 0, 0, 0},
    {"person, never validate",       0, 2, 0, 1, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0},
    {"the job does not validate",    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0},
    {"asked, but shut down after",   0, 1, 0, 1, 0, 0, 0, 0, 0, 1, "", 1, 0, 1, 0},
    {"unattended validates",         1, 2, 0, 1, 0, 0, 1, 0, 0, 0, "", 1, 1, 0, 0},
    {"unattended, -novalidate",      1, 0, 1, 1, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0},
    {"self-extractor",               0, 2, 0, 1, 1, 0, 0, 0, 0, 0, "", 0, 0, 0, 0},
    {"upload, local file kept",      0, 2, 0, 1, 0, 1, 0, 0, 0, 0, "", 0, 0, 0, 0},
    {"upload, local file deleted",   1, 2, 1, 1, 0, 2, 0, 0, 0, 0, "", 0, 0, 0, 0},
    // An upload that failed fails the run: the local file stays, and no older backup is purged.
    {"upload, server down",          0, 2, 0, 1, 0, 3, 0, 0, 0, 0, "", 0, 0, 0, 1},
    {"upload, server down, unattended", 1, 2, 1, 1, 0, 3, 2, 0, 0, 0, "", 0, 1, 0, 1},
    {"upload, login refused, unattended", 1, 2, 1, 1, 0, 4, 0, 0, 0, 0, "", 0, 0, 0, 1},
    {"mail always, report attached", 0, 2, 0, 1, 0, 0, 1, 1, 0, 0, "", 0, 1, 0, 0},
    {"mail on failure, none",        0, 2, 0, 1, 0, 0, 2, 0, 0, 0, "", 0, 0, 0, 0},
    {"mail on failure, failed",      1, 2, 0, 1, 0, 0, 2, 0, 1, 0, "", 0, 1, 0, 1},
    // A self-extractor that cannot be built fails the job (which promised one), for a person too,
    // and keeps the backup; the mail on failure goes.
    {"self-extractor fails, unattended", 1, 2, 1, 1, 1, 0, 2, 0, 0, 0, "", 0, 1, 0, 1, TRUE},
    {"self-extractor fails, person",     0, 2, 0, 1, 1, 0, 2, 0, 0, 0, "", 0, 1, 0, 1, TRUE},
};

class PostBackupStepsTest : public ProgressRunTest
{
protected:
    PostBackupStepsTest()
    {
        const CSettings& settings = GetGlobals().m_settings;
        m_saved = {settings.m_nSMTPAttach, settings.m_nSMTPPort, settings.m_nSmtpAuthType, settings.m_strSMTPServer,
                   settings.m_strSMTPFrom, settings.m_strSMTPTo, settings.m_strSMTPSubject, settings.m_strSmtpAuthName,
                   settings.m_strSmtpAuthPass};
        m_strOldResources = GetGlobals().m_strResourceDllPath;
        GetGlobals().m_strResourceDllPath = (TestProgramFolder() + "\\PostJobResources.dll").c_str();
        SetPostJobServices(&GetPostJobTransfers());
    }
    ~PostBackupStepsTest() override
    {
        SetPostJobServices(nullptr);
        EXPECT_TRUE(CTransferJob::WaitForAllWorkers(kWindowWaitMs));
        GetGlobals().m_strResourceDllPath = m_strOldResources;
        CSettings& settings = GetGlobals().m_settings;
        settings.m_nSMTPAttach = m_saved.nAttach;
        settings.m_nSMTPPort = m_saved.nPort;
        settings.m_nSmtpAuthType = m_saved.nAuthType;
        settings.m_strSMTPServer = m_saved.strServer;
        settings.m_strSMTPFrom = m_saved.strFrom;
        settings.m_strSMTPTo = m_saved.strTo;
        settings.m_strSMTPSubject = m_saved.strSubject;
        settings.m_strSmtpAuthName = m_saved.strAuthName;
        settings.m_strSmtpAuthPass = m_saved.strAuthPass;
    }

    void Arrange(const StepsCase& c)
    {
        CSettings& settings = GetGlobals().m_settings;
        settings.m_nVerifyT = c.nVerifyT;
        settings.m_nSMTPAttach = c.bAttach;
        settings.m_strSMTPServer = "127.0.0.1";
        settings.m_nSMTPPort = m_pSmtp->GetPort();
        settings.m_strSMTPFrom = "Zelvo Backup";
        settings.m_strSMTPTo = "anna@example.com";
        settings.m_strSMTPSubject = "Backup finished";
        settings.m_nSmtpAuthType = 1;
        settings.m_strSmtpAuthName = "zelvo";
        settings.m_strSmtpAuthPass = "secret";
        RunOptions& options = GetRunOptions();
        options = RunOptions();
        options.bUnattended = c.bUnattended;
        options.bExitAfterJob = TRUE;
        options.bValidate = !c.bNoValidate;
        CCurrentJob& job = Job();
        job.m_strFolder = m_scratch.PathOf("dest").c_str();
        if (c.bFail) {
            ASSERT_TRUE(m_scratch.WriteBytes("blocker", "x"));
            job.m_strFolder = m_scratch.PathOf("blocker\\dest").c_str();
        }
        job.SetValidateAfterBackup(c.bJobValidates);
        job.m_bSelfExtracting = c.bSelfExtractor;
        job.SetDestinationChoice(c.nUpload != 0 ? 1 : 0);
        job.SetKeepLocalAfterUpload(c.nUpload == 1);
        job.m_strFtpHost = "127.0.0.1";
        job.m_nFtpPort = c.nUpload == 3 ? m_nDeadPort : m_pFtp->GetPort();
        job.m_strFtpUser = "zelvo";
        job.m_strFtpPassword = c.nUpload == 4 ? "not the password" : "secret";
        job.m_strFtpFolder = "backups";
        job.SetFtpPassive(TRUE);
        job.SetFtpUseSystemSettings(FALSE);
        job.SetMailAfterJob(c.nMail != 0);
        job.SetMailChoice(c.nMail == 2 ? 1 : 0);
        job.SetShutdownAfterJob(c.bShutdown);
        job.BuildBackupFileName();
    }

    std::string Case(const StepsCase& c) const { return c.what; }

    struct SavedMailSettings
    {
        int nAttach, nPort, nAuthType;
        CString strServer, strFrom, strTo, strSubject, strAuthName, strAuthPass;
    } m_saved;
    CString m_strOldResources;
    // The stub of the self-extractor comes with the test's resource library.
    CTestResourceModule m_resources{"PostJobResources.dll"};
    TempFolder m_mails;
    TempFolder m_ftpRoot;
    std::unique_ptr<CPeerServer> m_pSmtp;
    std::unique_ptr<CPeerServer> m_pFtp;
    int m_nDeadPort = 0;
};

TEST_F(PostBackupStepsTest, EachRoadOfTheStepsAfterABackup)
{
    m_pSmtp = std::make_unique<CPeerServer>("transfer/tests/servers/smtp_server.py",
                                            std::vector<std::string>{CPeerServer::UnixPath(m_mails.Path())});
    ASSERT_TRUE(m_pSmtp->IsRunning()) << m_pSmtp->GetError();
    m_pFtp = std::make_unique<CPeerServer>("transfer/tests/servers/ftp_server.py",
                                           std::vector<std::string>{CPeerServer::UnixPath(m_ftpRoot.Path())});
    ASSERT_TRUE(m_pFtp->IsRunning()) << m_pFtp->GetError();
    {
        // A port that was a server's and is closed now: nothing answers there.
        CPeerServer dead("transfer/tests/servers/ftp_server.py",
                         std::vector<std::string>{CPeerServer::UnixPath(m_ftpRoot.Path())});
        m_nDeadPort = dead.GetPort();
    }
    PrepareJob();
    CreateHost(IDD_PAGE_HOME);
    int nMailsBefore = 0;
    for (const StepsCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Arrange(c);
        if (HasFailure())
            return;
        int nExitsBefore = ExitCommands();
        int nRunsBefore = m_pHost->GetRunsEnded();
        SystemActionsRecorder actions;
        std::unique_ptr<PromptScript> pScript;
        std::unique_ptr<UnattendedPrompts> pUnattended;
        if (c.bUnattended) {
            pUnattended = std::make_unique<UnattendedPrompts>();
        } else {
            pScript = std::make_unique<PromptScript>();
            if (*c.pszAnswerVerify != '\0')
                pScript->ExpectDialog("Verify", std::string(c.pszAnswerVerify) == "ok" ? IDOK : IDCANCEL);
            // The transfer dialog tells the person why the upload failed.
            if (c.nUpload == 3)
                pScript->ExpectMessageBox(IDOK, "could not be reached");
        }
        {
            // The build tree's own Pentra.dll carries no stub (the one shipped beside the program
            // does): the build fails (status 22), and a person is told.
            std::unique_ptr<CTestResourceModule> pPlain;
            if (c.bNoStub) {
                pPlain = std::make_unique<CTestResourceModule>("..\\resources\\Pentra.dll");
                if (pScript)
                    pScript->ExpectMessageBox(IDOK);
            }
            ASSERT_TRUE(RunPage());
        }
        pScript.reset();
        pUnattended.reset();

        EXPECT_EQ(c.nValidation, Page()->GetValidationResult());
        EXPECT_EQ(c.nExits, ExitCommands() - nExitsBefore);
        EXPECT_EQ(nRunsBefore + 1, m_pHost->GetRunsEnded());
        EXPECT_EQ(c.nJobResult, m_pHost->GetLastExitCode());
        std::string accepted = m_pSmtp->Command("accepted");
        int nMails = atoi(accepted.substr(3).c_str());
        EXPECT_EQ(c.nMails, nMails - nMailsBefore) << accepted;
        std::string report = BackupReport();
        EXPECT_FALSE(report.empty());
        const std::string backup = (LPCSTR)Job().GetBackupFilePath();
        if (c.bSelfExtractor && !c.bNoStub) {
            EXPECT_TRUE(Exists((LPCSTR)Job().GetSelfExtractorPath()));
            EXPECT_FALSE(Exists(backup));
        }
        if (c.bNoStub) {
            EXPECT_NE(std::string::npos, report.find((LPCSTR)LoadText(IDS_SFX_UNCHECKED))) << report;
            EXPECT_EQ(CPage_BackupProgress::resultPassed, Page()->GetBackupResult());
            EXPECT_TRUE(Exists(backup));
            EXPECT_FALSE(Exists((LPCSTR)Job().GetSelfExtractorPath()));
        }
        if (c.nUpload == 1 || c.nUpload == 2) {
            EXPECT_FALSE(ReadWholeFile(m_ftpRoot.PathOf("backups\\PgRun.zbm")).empty());
            EXPECT_EQ(c.nUpload == 1, Exists(backup));
            EXPECT_NE(std::string::npos, report.find((LPCSTR)LoadText(IDS_UPLOAD_DONE))) << report;
        }
        if (c.nUpload >= 3) {
            EXPECT_TRUE(Exists(backup));
            EXPECT_NE(std::string::npos, report.find((LPCSTR)LoadText(IDS_UPLOAD_FAILED))) << report;
        }
        if (c.nMails > 0) {
            MailReport mail = ReadMailReport(m_mails.PathOf("mail-" + std::to_string(nMails) + ".txt"));
            ASSERT_EQ(1u, mail["text"].size());
            const std::string& text = mail["text"][0];
            EXPECT_NE(std::string::npos, text.find("\"PgRun\"")) << text;
            EXPECT_EQ(std::string::npos, text.find("[$")) << text;
            EXPECT_NE(std::string::npos, text.find(c.bFail ? (LPCSTR)LoadText(IDS_REPORT_BACKUP_FAILED)
                                                           : (LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE)))
                << text;
            EXPECT_EQ(c.bAttach ? 1u : 0u, mail["attachment"].size());
            EXPECT_NE(std::string::npos, report.find((LPCSTR)LoadText(IDS_MAIL_TEST_SENT))) << report;
        }
        int nShutdowns = 0;
        for (const SystemActionsRecorder::Call& call : actions.Calls())
            nShutdowns += call.strAction == "ExitWindowsEx" ? 1 : 0;
        EXPECT_EQ(c.bShutdown ? 1 : 0, nShutdowns);
        nMailsBefore = nMails;

        // The next run starts afresh.
        ::DeleteFileA(backup.c_str());
        ::DeleteFileA(Job().GetSelfExtractorPath());
        ::DeleteFileA(m_ftpRoot.PathOf("backups\\PgRun.zbm").c_str());
        ::DeleteFileA(m_scratch.PathOf("blocker").c_str());
        m_pHost->ShowPage(IDD_PAGE_HOME);
    }
}

// Keeping one backup: a run that left a ticked folder out (its disk unplugged) purges nothing;
// the next whole run purges as the rule says.
TEST_F(PostBackupStepsTest, OlderBackupsArePurgedOnlyAfterARunThatLeftNothingOut)
{
    PrepareJob();
    CreateHost(IDD_PAGE_HOME);
    RunOptions& options = GetRunOptions();
    options = RunOptions();
    options.bUnattended = TRUE;
    options.bExitAfterJob = TRUE;
    options.bValidate = FALSE;
    UnattendedPrompts prompts;
    CCurrentJob& job = Job();
    job.m_nPurgeMode = CProjectData::purgeKeepCount;
    job.m_nPurgeKeep = 1;
    auto runAs = [&](const char* pszName) {
        job.m_strBackupFileName = pszName;
        job.BuildBackupFileName();
        return RunPage() && Page()->GetBackupResult() == CPage_BackupProgress::resultPassed;
    };
    ASSERT_TRUE(runAs("PgRun1.zbm"));
    const std::string first = (LPCSTR)job.GetBackupFilePath();
    ASSERT_TRUE(Exists(first));

    ASSERT_TRUE(m_scratch.MakeFolder("unplugged"));
    HTREEITEM hGone = m_pTree->AddFolder(m_scratch.PathOf("unplugged").c_str(), 2);
    ASSERT_NE(nullptr, hGone);
    ASSERT_TRUE(::RemoveDirectoryA(m_scratch.PathOf("unplugged").c_str()));
    ASSERT_TRUE(runAs("PgRun2.zbm"));
    EXPECT_EQ(1, Page()->GetFilesLeftOut());
    EXPECT_TRUE(Exists(first)) << "a run that left files out purged an older backup";
    const std::string second = (LPCSTR)job.GetBackupFilePath();

    m_pTree->Tree().DeleteItem(hGone);
    ASSERT_TRUE(runAs("PgRun3.zbm"));
    EXPECT_EQ(0, Page()->GetFilesLeftOut());
    EXPECT_FALSE(Exists(first)) << "the whole run did not purge";
    EXPECT_TRUE(Exists((LPCSTR)job.GetBackupFilePath()));
    ::DeleteFileA(second.c_str());
    ::DeleteFileA(job.GetBackupFilePath());
}

TEST(PostBackupMailTemplate, EveryPlaceholderEveryTimeItStands)
{
    CTestResourceModule pentra("Pentra.dll");
    CCurrentJob& job = GetCurrentJob();
    job.ResetToDefaults();
    job.m_strName = "Mailed";
    job.m_nStorage = CProjectData::storageVolumeSet;
    job.m_bSelfExtracting = FALSE;
    job.m_strBackupFileName = "Mailed.zbm";
    job.BuildBackupFileName();
    CString strText = CPostBackupSteps::FillMailTemplate(
        "[$jobname$] [$jobname$]|[$date$]|[$time$]|[$output$]|[$bstatus$]|[$vstatus$]", 2, 0);
    CString strExpected;
    strExpected.Format("Mailed Mailed|%s|%s|%s|%s|%s", (LPCSTR)job.GetProjectDate(), (LPCSTR)job.GetProjectTime(),
                       (LPCSTR)job.GetBackupFilePath().Left(job.GetBackupFilePath().GetLength() - 4),
                       (LPCSTR)LoadText(IDS_REPORT_BACKUP_FAILED), (LPCSTR)LoadText(IDS_NOT_VERIFIED));
    EXPECT_EQ(strExpected, strText);
    EXPECT_EQ(CString("no placeholder"), CPostBackupSteps::FillMailTemplate("no placeholder", 1, 1));
}

}  // namespace
