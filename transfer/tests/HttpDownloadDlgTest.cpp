// The HTTP download dialog against Python's http.server on 127.0.0.1: with and without a length,
// 404, a body cut short, the password question, an address without a scheme and Cancel.
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PeerServer.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "transfer/HttpDownloadDlg.h"
#include "transfer/HttpFetch.h"
#include "transfer/InternetUrl.h"
#include "transfer/TransferJob.h"
#include "transfer/tests/TransferDlgFixture.h"
#include "transfer/tests/TransferTestSupport.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>

using namespace TransferTest;

namespace {

const char kHttpServer[] = "transfer/tests/servers/http_server.py";
// 1572941 bytes; the odd 77 at the end keeps the file from filling its last block.
const ULONGLONG kFileSize = 1536 * 1024 + 77;

class HttpDownloadDlgTest : public TransferDlgFixture
{
protected:
    HttpDownloadDlgTest() : TransferDlgFixture(kHttpServer) {}

    // The served file goes into the root folder first. The base SetUp runs only through the
    // explicit call, as this override replaces it; if the file cannot be made, ASSERT returns
    // early and the test body is skipped.
    void SetUp() override
    {
        ASSERT_TRUE(MakeFile(m_root.PathOf("file.bin"), kFileSize, 21));
        TransferDlgFixture::SetUp();
    }

    // The path has to start with a slash, since it follows the port directly. The server must be
    // running, as its port is asked for here.
    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_pServer->GetPort()) + path;
    }

    void Configure(CHttpDownloadDlg& dlg, const std::string& url)
    {
        dlg.m_sURL = url.c_str();
        dlg.m_sFileToDownloadInto = m_local.PathOf("download.bin").c_str();
    }
};

}  // namespace

TEST_F(HttpDownloadDlgTest, TheBarMovesOnlyWithALength)
{
    // At 600000 bytes a second the file takes about 2.6 seconds, so the driver can look at the
    // dialog after 1100000 bytes while the download still runs.
    ASSERT_EQ("ok 600000", m_pServer->Command("rate 600000"));
    for (bool bLength : {true, false}) {
        SCOPED_TRACE(bLength ? "with Content-Length" : "without Content-Length");
        // The first pass sends 1572941 bytes. Still counted, they would satisfy the second pass's
        // wait for 1100000 at once, before its rate is on show.
        ASSERT_EQ("ok 0", m_pServer->Command("resetbytes"));
        PromptScript script;
        CHttpDownloadDlg dlg;
        Configure(dlg, Url(bLength ? "/slow/file.bin" : "/slow/nolength/file.bin"));
        // Starts at -1 because 0 is the expected position without a length; a driver that did not
        // get this far cannot pass for one that read 0.
        int nPosition = -1;
        CString strRate;
        CString strTime;
        // The driver only looks and does not click, so the download runs to its end and DoModal
        // gives IDOK.
        CModalDriver driver([&](HWND hDlg) {
            // The sockets hold about half a megabyte; past a second the rate is on show.
            EXPECT_EQ(0u, m_pServer->Command("waitbytes 1100000").find("ok"));
            ::SendMessageA(hDlg, WM_TRANSFER_VIEW, 0, 0);
            nPosition = (int)::SendDlgItemMessageA(hDlg, IDC_TRANSFER_PROGRESS, PBM_GETPOS, 0, 0);
            strRate = GetControlText(hDlg, IDC_TRANSFER_RATE);
            strTime = GetControlText(hDlg, IDC_TRANSFER_TIME);
            SaveScreenshot(hDlg, bLength ? "HttpDownloadDlg-length" : "HttpDownloadDlg-nolength");
        });
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_TRUE(driver.Finish());
        EXPECT_EQ(0, strRate.Find(Text(IDS_HTTP_RATE_FAST))) << (LPCSTR)strRate;
        if (bLength) {
            EXPECT_GT(nPosition, 0);
            EXPECT_EQ(0, strTime.Find(Text(IDS_HTTP_TIME_LINE))) << (LPCSTR)strTime;
        } else {
            // Without a length there is no total to measure against, so the bar stays at 0 and the
            // time line stays empty, while the rate is shown in both passes.
            EXPECT_EQ(0, nPosition);
            EXPECT_TRUE(strTime.IsEmpty()) << (LPCSTR)strTime;
        }
        EXPECT_TRUE(HoldsPattern(m_local.PathOf("download.bin"), kFileSize, 21));
    }
}

TEST_F(HttpDownloadDlgTest, FailuresLeaveNoFile)
{
    struct Case
    {
        const char* pszPath;
        UINT nText;
        const char* pszDetail;
    };
    // The first case fails on the HTTP status. In the second the body stops early, and 12030 is
    // WinINet's code for an aborted connection.
    const Case cases[] = {
        {"/missing.bin", IDS_HTTP_STATUS_FAILED, "404"},
        {"/cut/file.bin", IDS_HTTP_READ_FAILED, "12030"},
    };
    for (const Case& c : cases) {
        // A file of the same name is replaced by the download, and gone when it fails.
        ASSERT_TRUE(MakeFile(m_local.PathOf("download.bin"), 10, 22));
        PromptScript script;
        script.ExpectMessageBox(IDOK, c.pszDetail);
        CHttpDownloadDlg dlg;
        Configure(dlg, Url(c.pszPath));
        EXPECT_EQ(IDCANCEL, dlg.DoModal()) << c.pszPath;
        ASSERT_EQ(1u, script.Asked().size());
        EXPECT_EQ(0, script.Asked()[0].strText.Find(Text(c.nText))) << (LPCSTR)script.Asked()[0].strText;
        EXPECT_EQ(0, CountFiles(m_local.Path(), "*")) << c.pszPath;
    }
}

TEST_F(HttpDownloadDlgTest, ACancelledPasswordQuestionIsACancel)
{
    PromptScript script;
    script.ExpectDialog("HttpPassword", IDCANCEL);
    CHttpDownloadDlg dlg;
    Configure(dlg, Url("/auth/file.bin"));
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(0, CountFiles(m_local.Path(), "*"));
    // IDCANCEL alone could also come from another failure; an empty script proves that the
    // password question was really asked.
    EXPECT_EQ(0u, script.Remaining());

    // With the account given the server lets the file through.
    CHttpDownloadDlg named;
    Configure(named, Url("/auth/file.bin"));
    named.m_sUserName = "zelvo";
    named.m_sPassword = "secret";
    EXPECT_EQ(IDOK, named.DoModal());
    EXPECT_TRUE(HoldsPattern(m_local.PathOf("download.bin"), kFileSize, 21));
}

TEST_F(HttpDownloadDlgTest, AnAddressWithoutSchemeIsHttp)
{
    PromptScript script;
    CHttpDownloadDlg dlg;
    // Without a scheme the first colon belongs to the port, so the host must not be taken for a
    // scheme.
    Configure(dlg, "127.0.0.1:" + std::to_string(m_pServer->GetPort()) + "/file.bin");
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(HoldsPattern(m_local.PathOf("download.bin"), kFileSize, 21));
    EXPECT_EQ("ok /file.bin", m_pServer->Command("requests"));
}

TEST_F(HttpDownloadDlgTest, CancelMidDownloadLeavesNoFile)
{
    // The whole file would take over five seconds at this rate, and Cancel comes after 300000 of
    // its 1572941 bytes.
    ASSERT_EQ("ok 300000", m_pServer->Command("rate 300000"));
    PromptScript script;
    CHttpDownloadDlg dlg;
    Configure(dlg, Url("/slow/file.bin"));
    CModalDriver driver([this](HWND hDlg) {
        EXPECT_EQ(0u, m_pServer->Command("waitbytes 300000").find("ok"));
        ClickButton(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(0, CountFiles(m_local.Path(), "*"));
}

TEST_F(HttpDownloadDlgTest, ALocalFileThatCannotBeMadeIsShown)
{
    PromptScript script;
    // Windows error 3 is a path that was not found: the folders above the file do not exist.
    script.ExpectMessageBox(IDOK, "Error 3");
    CHttpDownloadDlg dlg;
    dlg.m_sURL = Url("/file.bin").c_str();
    dlg.m_sFileToDownloadInto = m_local.PathOf("no\\such\\folder.bin").c_str();
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // The empty request list shows that the local file is tried before the server is asked for
    // anything.
    EXPECT_EQ("ok ", m_pServer->Command("requests"));
}

TEST(HttpFetchTest, RequestsToPort443OrHttpsAreSecure)
{
    // Expected values for a plain function, tested without a server or the fixture. The three
    // plain flags belong to each request; the secure set is added for port 443 or for the HTTPS
    // service on another port, while 8443 alone does not bring it in.
    const DWORD dwSecure =
        INTERNET_FLAG_SECURE | INTERNET_FLAG_IGNORE_CERT_DATE_INVALID | INTERNET_FLAG_IGNORE_CERT_CN_INVALID;
    const DWORD dwPlain = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION;
    EXPECT_EQ(dwPlain, CHttpFetch::RequestFlags(INTERNET_SERVICE_HTTP, 80));
    EXPECT_EQ(dwPlain, CHttpFetch::RequestFlags(INTERNET_SERVICE_HTTP, 8443));
    EXPECT_EQ(dwPlain | dwSecure, CHttpFetch::RequestFlags(INTERNET_SERVICE_HTTP, 443));
    EXPECT_EQ(dwPlain | dwSecure, CHttpFetch::RequestFlags(AFX_INET_SERVICE_HTTPS, 8443));
}
