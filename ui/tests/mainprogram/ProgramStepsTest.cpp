// Vaultra.exe in its own process on a saved job whose steps after the backup all happen for real:
// the self-extractor is built, uploaded to a pyftpdlib server and the notification mail sent to an
// aiosmtpd server, both on 127.0.0.1. The program runs from a folder of its own whose resource
// library carries the test stub of the restore program.
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "engine/ReportLines.h"
#include "foundation/Settings.h"
#include "mfc/testkit/PeerServer.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "transfer/tests/TransferTestSupport.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/mainprogram/ProgramJobSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace TransferTest;

namespace {

const char kStepsJob[] = "Mailed Docs";

// The constructor lays out the program's folder and the source tree, and the test then starts the
// servers, saves the settings and the job, and runs the program. What passes to the program's
// process goes through saved state: the preferences, the project folder and the command line.
class ProgramStepsTest : public ::testing::Test
{
protected:
    ProgramStepsTest()
    {
        // A run cut short never reaches the destructor, so its project folder may still be there;
        // it goes before the job is saved anew.
        RemoveProjectFolder(kStepsJob);
        // The program beside the libraries it loads; Pentra.dll with the restore program's stub.
        const std::string from = TestProgramFolder() + "\\";
        // The target name is what matters for the second pair: PostJobResources.dll is copied as
        // Pentra.dll, so the copied program finds the stub's resources under the name it loads.
        const struct
        {
            const char* pszFrom;
            const char* pszTo;
        } files[] = {{"Vaultra.exe", "Vaultra.exe"}, {"PostJobResources.dll", "Pentra.dll"},
                     {"Pagrel.dll", "Pagrel.dll"},   {"Helvar.dll", "Helvar.dll"}};
        // A constructor cannot use the ASSERT macros, which return a value, so a failed copy is
        // reported here by its source name and the test still goes on.
        for (const auto& file : files)
            EXPECT_TRUE(::CopyFileA((from + file.pszFrom).c_str(), m_program.PathOf(file.pszTo).c_str(), FALSE))
                << file.pszFrom;
        m_source.MakeFolder("Docs");
        EXPECT_TRUE(m_source.WriteBytes("Docs\\letter.txt", std::string(5000, 'l')));
        EXPECT_TRUE(m_source.WriteBytes("Docs\\table.csv", std::string(7000, 't')));
    }
    ~ProgramStepsTest() override
    {
        RemoveProjectFolder(kStepsJob);
        GetCurrentJob().ResetToDefaults();
    }

    FreshPreferences m_preferences;
    // LoadText runs in the test's own process when it looks up the texts expected in the report,
    // apart from the library copied beside the program.
    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_program;
    // Outside the Windows temporary folder, which backups leave out.
    TempFolder m_source{"C:\\"};
    TempFolder m_destination;
    TempFolder m_mails;
    TempFolder m_ftpRoot;
};

}  // namespace

TEST_F(ProgramStepsTest, TheSelfExtractorIsBuiltUploadedAndMailedAbout)
{
    // Both servers start before the settings and the job are filled in, because their ports are
    // known only once they run. As locals they also end before the fixture's folders that they
    // write to.
    CPeerServer smtp("transfer/tests/servers/smtp_server.py", {CPeerServer::UnixPath(m_mails.Path())});
    ASSERT_TRUE(smtp.IsRunning()) << smtp.GetError();
    CPeerServer ftp("transfer/tests/servers/ftp_server.py", {CPeerServer::UnixPath(m_ftpRoot.Path())});
    ASSERT_TRUE(ftp.IsRunning()) << ftp.GetError();

    CSettings settings;
    MakeQuietSettings(settings);
    settings.m_strSMTPServer = "127.0.0.1";
    settings.m_nSMTPPort = smtp.GetPort();
    settings.m_strSMTPFrom = "Zelvo Backup";
    settings.m_strSMTPTo = "anna@example.com";
    settings.m_strSMTPSubject = "Backup finished";
    settings.m_nSmtpAuthType = 1;
    settings.m_strSmtpAuthName = "zelvo";
    settings.m_strSmtpAuthPass = "secret";
    settings.m_nSMTPAttach = 1;
    settings.Save();

    CCurrentJob& job = GetCurrentJob();
    job.ResetToDefaults();
    job.m_strName = kStepsJob;
    job.m_strFolder = m_destination.Path().c_str();
    job.m_nStorage = CProjectData::storageOneFile;
    job.m_strBackupFileName = "Mailed Docs.zbm";
    job.SetValidateAfterBackup(FALSE);
    job.m_bSelfExtracting = TRUE;
    job.SetDestinationChoice(1);
    // The local self-extractor must outlast the upload: its size and bytes are compared with the
    // report and the uploaded file below.
    job.SetKeepLocalAfterUpload(TRUE);
    job.m_strFtpHost = "127.0.0.1";
    job.m_nFtpPort = ftp.GetPort();
    job.m_strFtpUser = "zelvo";
    job.m_strFtpPassword = "secret";
    job.m_strFtpFolder = "backups";
    job.SetFtpPassive(TRUE);
    job.SetFtpUseSystemSettings(FALSE);
    job.SetMailAfterJob(TRUE);
    job.SetMailChoice(0);
    job.BuildBackupFileName();
    ASSERT_TRUE(SaveCurrentJob());
    ASSERT_TRUE(SaveMyFilesTick(m_source.PathOf("Docs")));
    {
        // The job's name holds a space, so it is quoted to stay one argument: -job "Mailed Docs".
        ProgramRun run(m_program.PathOf("Vaultra.exe"), std::string("-e -job \"") + kStepsJob + "\" -quick", m_program.Path());
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForExit()) << "the job waits for a person";
        EXPECT_EQ(0u, run.ExitCode());
    }
    const std::string report = ReadWholeFile((LPCSTR)GetBackupSkinPath(job));
    const std::string sfx = (LPCSTR)job.GetSelfExtractorPath();
    // The name after the last backslash: C:\a\b.exe gives b.exe. The upload is looked up under the
    // same name in the job's server folder.
    const std::string sfxName = sfx.substr(sfx.rfind('\\') + 1);
    EXPECT_TRUE(::GetFileAttributesA(sfx.c_str()) != INVALID_FILE_ATTRIBUTES) << report;
    // The person keeps the program, which took the backup's place: the report gives its size.
    EXPECT_NE(std::string::npos, report.find(std::string((LPCSTR)LoadText(IDS_REPORT_SIZE)) + " " +
                                             (LPCSTR)ByteCountText(ReadWholeFile(sfx).size()) + "<br>"))
        << report;
    const std::string uploaded = ReadWholeFile(m_ftpRoot.PathOf("backups\\" + sfxName));
    // Two empty strings would compare equal, so the upload must first hold bytes.
    EXPECT_FALSE(uploaded.empty()) << report;
    EXPECT_EQ(ReadWholeFile(sfx), uploaded);
    EXPECT_NE(std::string::npos, report.find((LPCSTR)LoadText(IDS_UPLOAD_DONE))) << report;
    EXPECT_NE(std::string::npos, report.find((LPCSTR)LoadText(IDS_MAIL_TEST_SENT))) << report;

    const std::string accepted = smtp.Command("accepted");
    // The count follows a three-character prefix: a reply of "OK 1" leaves "1". Exactly one mail
    // is required before mail-1.txt is read.
    ASSERT_EQ(1, atoi(accepted.substr(3).c_str())) << accepted;
    MailReport mail = ReadMailReport(m_mails.PathOf("mail-1.txt"));
    // Fatal on a mismatch, since the next check reads the first text.
    ASSERT_EQ(1u, mail["text"].size());
    EXPECT_NE(std::string::npos, mail["text"][0].find(std::string("\"") + kStepsJob + "\"")) << mail["text"][0];
    EXPECT_EQ(1u, mail["attachment"].size());
}
