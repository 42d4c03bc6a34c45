// The FTP transfer dialog against pyftpdlib on 127.0.0.1, passive and active: big files both
// ways, a resume past 2 GiB, a server that dies mid-transfer, Cancel, the overwrite question and
// an unattended run.
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PeerServer.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "transfer/FTPTransferDlg.h"
#include "transfer/TransferJob.h"
#include "transfer/tests/TransferDlgFixture.h"
#include "transfer/tests/TransferTestSupport.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>

using namespace TransferTest;

namespace {

const char kFtpServer[] = "transfer/tests/servers/ftp_server.py";
const ULONGLONG kMB = 1024 * 1024;

class FTPTransferDlgTest : public TransferDlgFixture
{
protected:
    FTPTransferDlgTest() : TransferDlgFixture(kFtpServer) {}

    // Sets what each transfer needs and leaves the offset, the remote folder, passive mode and the
    // overwrite question at the dialog's defaults; a test that wants them otherwise sets them
    // after this call.
    void Configure(CFTPTransferDlg& dlg, bool bDownload, const std::string& remote, const std::string& local)
    {
        dlg.m_bDownload = bDownload;
        dlg.m_sServer = "127.0.0.1";
        // The port is read from the running server at each call, so a test that starts a new
        // server has to configure its dialog afterwards.
        dlg.m_nPort = (INTERNET_PORT)m_pServer->GetPort();
        dlg.m_sUserName = "zelvo";
        dlg.m_sPassword = "secret";
        dlg.m_sRemoteFile = remote.c_str();
        dlg.m_sLocalFile = local.c_str();
    }
};

}  // namespace

TEST_F(FTPTransferDlgTest, ABigFileGoesIntoANewFolderAndComesBackByteExact)
{
    // 104869945 bytes, an odd number, so the file cannot end on the boundary of an even-sized
    // block and the last piece is a short one.
    const ULONGLONG nSize = 100 * kMB + 12345;
    ASSERT_TRUE(MakeFile(m_local.PathOf("big.zbm"), nSize, 7));
    PromptScript script;
    {
        CFTPTransferDlg upload;
        Configure(upload, false, "big.zbm", m_local.PathOf("big.zbm"));
        // The upload names the folder apart from the file, while the download below gives both in
        // one remote path. The check on the server's disk in between shows that the two forms mean
        // the same place.
        upload.m_sRemoteFolder = "backups";
        upload.m_bPasv = TRUE;
        EXPECT_EQ(IDOK, upload.DoModal());
    }
    EXPECT_TRUE(HoldsPattern(m_root.PathOf("backups\\big.zbm"), nSize, 7));
    {
        CFTPTransferDlg download;
        Configure(download, true, "backups/big.zbm", m_local.PathOf("back.zbm"));
        EXPECT_EQ(IDOK, download.DoModal());
    }
    EXPECT_TRUE(HoldsPattern(m_local.PathOf("back.zbm"), nSize, 7));
    // Working files with this name pattern have to be gone by the time DoModal returns, after a
    // success as well.
    EXPECT_EQ(0, CountFiles(m_local.Path(), "zft*.tmp"));
}

TEST_F(FTPTransferDlgTest, AFolderThatCannotBeMadeLeavesTheFileInTheLoginFolder)
{
    ASSERT_TRUE(MakeFile(m_local.PathOf("small.zbm"), 3000, 1));
    // The old file differs in length and pattern from the new one, so the final check proves both
    // where the upload went and that it replaced the old content.
    ASSERT_TRUE(MakeFile(m_root.PathOf("small.zbm"), 10, 2));
    PromptScript script;
    CFTPTransferDlg upload;
    Configure(upload, false, "small.zbm", m_local.PathOf("small.zbm"));
    upload.m_sRemoteFolder = "no/such/parent";
    // Without the question an existing file is replaced.
    upload.m_bPromptOverwrite = FALSE;
    EXPECT_EQ(IDOK, upload.DoModal());
    EXPECT_TRUE(HoldsPattern(m_root.PathOf("small.zbm"), 3000, 1));
}

TEST_F(FTPTransferDlgTest, ADownloadResumesPastTwoGigabytes)
{
    // The offset is 2147487969, above the signed 32-bit limit of 2147483647, and the whole file is
    // 2150633714 bytes. An offset cut to 32 signed bits would show here.
    const ULONGLONG nOffset = 2 * 1024 * kMB + 4321;
    const ULONGLONG nSize = nOffset + 3 * kMB + 17;
    // Sparse on both sides: only the bytes around the offset exist.
    ASSERT_TRUE(MakeFile(m_root.PathOf("huge.zbm"), nSize, 3, true, nOffset - 1000));
    // The local part uses the same pattern number as the server's file, so the old bytes and the
    // new ones must join without a break.
    ASSERT_TRUE(MakeFile(m_local.PathOf("huge.zbm"), nOffset, 3, true, nOffset - 1000));
    PromptScript script;
    CFTPTransferDlg download;
    Configure(download, true, "huge.zbm", m_local.PathOf("huge.zbm"));
    download.m_nOffset = nOffset;
    download.m_bPasv = TRUE;
    EXPECT_EQ(IDOK, download.DoModal());
    // Checking from 1000 bytes before the offset covers the seam: the last 1000 bytes that were
    // there and the 3145745 that were fetched.
    EXPECT_TRUE(HoldsPattern(m_local.PathOf("huge.zbm"), nSize, 3, nOffset - 1000));
}

TEST_F(FTPTransferDlgTest, AnUploadResumesFromTheOffset)
{
    const ULONGLONG nSize = 700000;
    ASSERT_TRUE(MakeFile(m_local.PathOf("part.zbm"), nSize, 4));
    // The server already holds the first 300000 of 700000 bytes, so 400000 remain to be sent. No
    // overwrite question is scripted: resuming onto an existing file asks none.
    ASSERT_TRUE(MakeFile(m_root.PathOf("part.zbm"), 300000, 4));
    PromptScript script;
    CFTPTransferDlg upload;
    Configure(upload, false, "part.zbm", m_local.PathOf("part.zbm"));
    upload.m_nOffset = 300000;
    EXPECT_EQ(IDOK, upload.DoModal());
    EXPECT_TRUE(HoldsPattern(m_root.PathOf("part.zbm"), nSize, 4));
}

TEST_F(FTPTransferDlgTest, ARefusedRestartFailsWithTheServersReply)
{
    // The server takes commands beside the FTP session and answers "ok" with the setting, so a
    // mismatch here stops the test before it runs under the wrong conditions.
    ASSERT_EQ("ok off", m_pServer->Command("rest off"));
    ASSERT_TRUE(MakeFile(m_root.PathOf("file.zbm"), 5000, 5));
    ASSERT_TRUE(MakeFile(m_local.PathOf("file.zbm"), 2000, 5));
    PromptScript script;
    script.ExpectMessageBox(IDOK, "502 REST not allowed here.");
    CFTPTransferDlg download;
    Configure(download, true, "file.zbm", m_local.PathOf("file.zbm"));
    download.m_nOffset = 2000;
    EXPECT_EQ(IDCANCEL, download.DoModal());
    ASSERT_EQ(1u, script.Asked().size());
    // Position 0 means that the message opens with the dialog's own text; the server's reply,
    // matched by the script above, comes after it.
    EXPECT_EQ(0, script.Asked()[0].strText.Find(Text(IDS_FTP_REST_REFUSED)));
    // The part that was there stays for a later try.
    EXPECT_TRUE(HoldsPattern(m_local.PathOf("file.zbm"), 2000, 5));
}

TEST_F(FTPTransferDlgTest, AServerThatDiesMidTransferEndsBothWaysWithTheReason)
{
    ASSERT_TRUE(MakeFile(m_root.PathOf("remote.zbm"), 4 * kMB, 6));
    ASSERT_TRUE(MakeFile(m_local.PathOf("kept.zbm"), 1000, 9));
    {
        ASSERT_EQ("ok 1000000", m_pServer->Command("killafter 1000000"));
        PromptScript script;
        // Two boxes in this order: Yes to the overwrite question lets the transfer start, then the
        // broken connection is reported. The Yes must not cost the old file, which is checked
        // after the dialog has closed.
        script.ExpectMessageBox(IDYES, "kept.zbm").ExpectMessageBox(IDOK, Text(IDS_FTP_READ_FAILED));
        CFTPTransferDlg download;
        Configure(download, true, "remote.zbm", m_local.PathOf("kept.zbm"));
        EXPECT_EQ(IDCANCEL, download.DoModal());
    }
    // The file that was there is untouched and nothing of the broken download is left.
    EXPECT_TRUE(HoldsPattern(m_local.PathOf("kept.zbm"), 1000, 9));
    // The one file is kept.zbm itself; a partial or temporary file would raise the count.
    EXPECT_EQ(1, CountFiles(m_local.Path(), "*"));

    // The first half killed the server, so the upload needs a new one on the same root folder.
    m_pServer = std::make_unique<CPeerServer>(kFtpServer, std::vector<std::string>{CPeerServer::UnixPath(m_root.Path())});
    ASSERT_TRUE(m_pServer->IsRunning());
    ASSERT_TRUE(MakeFile(m_local.PathOf("up.zbm"), 4 * kMB, 8));
    ASSERT_EQ("ok 1500000", m_pServer->Command("killafter 1500000"));
    PromptScript script;
    script.ExpectMessageBox(IDOK, Text(IDS_FTP_WRITE_FAILED));
    CFTPTransferDlg upload;
    Configure(upload, false, "up.zbm", m_local.PathOf("up.zbm"));
    upload.m_bPasv = TRUE;
    EXPECT_EQ(IDCANCEL, upload.DoModal());
}

TEST_F(FTPTransferDlgTest, CancelMidTransferLeavesNothingBehind)
{
    ASSERT_TRUE(MakeFile(m_root.PathOf("slow.zbm"), 3 * kMB, 10));
    // At 600000 bytes a second the 3 MB take a little over five seconds, which leaves time to look
    // at the dialog and cancel before the end.
    ASSERT_EQ("ok 600000", m_pServer->Command("throttle 600000"));
    PromptScript script;
    {
        CFTPTransferDlg download;
        Configure(download, true, "slow.zbm", m_local.PathOf("slow.zbm"));
        CModalDriver driver([this](HWND hDlg) {
            // Past a second of transfer the rate and the time left are on show.
            // The sockets between the two ends hold about half a megabyte.
            EXPECT_EQ(0u, m_pServer->Command("waitbytes 1500000").find("ok"));
            ::SendMessageA(hDlg, WM_TRANSFER_VIEW, 0, 0);
            // SendMessage returns after the dialog has handled WM_TRANSFER_VIEW, so the bar is
            // read after that and not in a race with it.
            EXPECT_GT(::SendDlgItemMessageA(hDlg, IDC_TRANSFER_PROGRESS, PBM_GETPOS, 0, 0), 0);
            SaveScreenshot(hDlg, "FTPTransferDlg-download");
            ClickButton(hDlg, IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, download.DoModal());
        EXPECT_TRUE(driver.Finish());
    }
    EXPECT_EQ(0, CountFiles(m_local.Path(), "*"));

    ASSERT_TRUE(MakeFile(m_local.PathOf("up.zbm"), 2 * kMB, 11));
    CFTPTransferDlg upload;
    Configure(upload, false, "up.zbm", m_local.PathOf("up.zbm"));
    // The driver has to exist before DoModal blocks, and Finish is asked after it to learn whether
    // the steps ran through.
    CModalDriver driver([this](HWND hDlg) {
        EXPECT_EQ(0u, m_pServer->Command("waitbytes 300000").find("ok"));
        ClickButton(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, upload.DoModal());
    EXPECT_TRUE(driver.Finish());
    // What reached the server is deleted.
    EXPECT_EQ(0, CountFiles(m_root.Path(), "up.zbm"));
}

TEST_F(FTPTransferDlgTest, AStalledServerCannotHoldTheDialog)
{
    ASSERT_TRUE(MakeFile(m_root.PathOf("stall.zbm"), 2 * kMB, 12));
    ASSERT_EQ("ok 100000", m_pServer->Command("throttle 100000"));
    PromptScript script;
    CFTPTransferDlg download;
    Configure(download, true, "stall.zbm", m_local.PathOf("stall.zbm"));
    CModalDriver driver([this](HWND hDlg) {
        EXPECT_EQ(0u, m_pServer->Command("waitbytes 50000").find("ok"));
        // One byte a second from now on: the next block never comes.
        EXPECT_EQ("ok 1", m_pServer->Command("throttle 1"));
        // The click comes while the transfer waits for data that will not arrive in time, so
        // DoModal can return only if closing does not depend on the next block.
        ClickButton(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, download.DoModal());
    EXPECT_TRUE(driver.Finish());
    // The dialog may close while its worker is still stuck in a read. Taking the server away ends
    // the connection, and the wait then lets the worker finish before the folder is counted;
    // counting earlier could still find its file.
    m_pServer.reset();
    ASSERT_TRUE(CTransferJob::WaitForAllWorkers(kWindowWaitMs));
    EXPECT_EQ(0, CountFiles(m_local.Path(), "*"));
}

TEST_F(FTPTransferDlgTest, OverwriteAnsweredNoCancelsQuietly)
{
    // Different lengths and patterns on the two sides, so a copy in either direction would show in
    // the checks at the end.
    ASSERT_TRUE(MakeFile(m_root.PathOf("both.zbm"), 5000, 13));
    ASSERT_TRUE(MakeFile(m_local.PathOf("both.zbm"), 6000, 14));
    {
        PromptScript script;
        // This is the one prompt scripted: No ends the dialog with IDCANCEL and no further
        // message.
        script.ExpectMessageBox(IDNO, "both.zbm");
        CFTPTransferDlg download;
        Configure(download, true, "both.zbm", m_local.PathOf("both.zbm"));
        EXPECT_EQ(IDCANCEL, download.DoModal());
    }
    {
        PromptScript script;
        script.ExpectMessageBox(IDNO, "both.zbm");
        CFTPTransferDlg upload;
        Configure(upload, false, "both.zbm", m_local.PathOf("both.zbm"));
        EXPECT_EQ(IDCANCEL, upload.DoModal());
    }
    EXPECT_TRUE(HoldsPattern(m_root.PathOf("both.zbm"), 5000, 13));
    EXPECT_TRUE(HoldsPattern(m_local.PathOf("both.zbm"), 6000, 14));
}

TEST_F(FTPTransferDlgTest, UnattendedEveryQuestionIsAnsweredNoAndLogged)
{
    ASSERT_TRUE(MakeFile(m_root.PathOf("both.zbm"), 5000, 15));
    ASSERT_TRUE(MakeFile(m_local.PathOf("both.zbm"), 6000, 16));
    // Takes the place of a PromptScript: questions are answered without a user and kept in a log.
    UnattendedPrompts unattended;
    for (bool bDownload : {true, false}) {
        CFTPTransferDlg dlg;
        Configure(dlg, bDownload, "both.zbm", m_local.PathOf("both.zbm"));
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
    }
    CFTPTransferDlg wrongPassword;
    // The local name is a new one, so no overwrite question comes and the third log entry is the
    // failed login.
    Configure(wrongPassword, true, "both.zbm", m_local.PathOf("other.zbm"));
    wrongPassword.m_sPassword = "wrong";
    EXPECT_EQ(IDCANCEL, wrongPassword.DoModal());

    std::vector<CPromptQuestion> logged = unattended.Logged();
    ASSERT_EQ(3u, logged.size());
    EXPECT_EQ(IDNO, logged[0].nAnswer);
    EXPECT_GE(logged[0].strText.Find(m_local.PathOf("both.zbm").c_str()), 0);
    EXPECT_EQ(IDNO, logged[1].nAnswer);
    EXPECT_EQ(0, logged[2].strText.Find(Text(IDS_FTP_CONNECT_FAILED)));
    // A plain error box has no No to give, so its logged answer is OK.
    EXPECT_EQ(IDOK, logged[2].nAnswer);
    EXPECT_TRUE(HoldsPattern(m_root.PathOf("both.zbm"), 5000, 15));
    EXPECT_TRUE(HoldsPattern(m_local.PathOf("both.zbm"), 6000, 16));
    EXPECT_EQ(1, CountFiles(m_local.Path(), "*"));
}

TEST_F(FTPTransferDlgTest, LocalFileProblemsAreShownBeforeAnythingIsSent)
{
    ASSERT_TRUE(MakeFile(m_local.PathOf("short.zbm"), 100, 17));
    struct Case
    {
        bool bDownload;
        std::string local;
        ULONGLONG nOffset;
        UINT nText;
        const char* pszCode;
    };
    // The newline in the expected text ends the number: "Error 2" alone would also match "Error
    // 267". The last case asks to resume at 101 in a file of 100 bytes, one past the furthest
    // possible offset.
    const Case cases[] = {
        {true, m_local.PathOf("missing\\file.zbm"), 0, IDS_FTP_LOCAL_CREATE_FAILED, "Error 267\n"},
        {false, m_local.PathOf("missing.zbm"), 0, IDS_FTP_LOCAL_OPEN_FAILED, "Error 2\n"},
        // A resume needs the bytes before the offset.
        {true, m_local.PathOf("short.zbm"), 101, IDS_FTP_LOCAL_CREATE_FAILED, "Error 38\n"},
    };
    for (const Case& c : cases) {
        PromptScript script;
        script.ExpectMessageBox(IDOK, c.pszCode);
        CFTPTransferDlg dlg;
        Configure(dlg, c.bDownload, "file.zbm", c.local);
        dlg.m_nOffset = c.nOffset;
        EXPECT_EQ(IDCANCEL, dlg.DoModal()) << c.local;
        ASSERT_EQ(1u, script.Asked().size());
        EXPECT_EQ(0, script.Asked()[0].strText.Find(Text(c.nText)));
    }
    EXPECT_TRUE(HoldsPattern(m_local.PathOf("short.zbm"), 100, 17));
    EXPECT_EQ(1, CountFiles(m_local.Path(), "*"));
}
