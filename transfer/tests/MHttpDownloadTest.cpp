// The background downloader against Python's http.server: what it reports for each kind of
// answer, and what it leaves on disk.
#include "mfc/testkit/PeerServer.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "transfer/MHttpDownload.h"
#include "transfer/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

using namespace TransferTest;

namespace {

const char kDownloadServer[] = "transfer/tests/servers/http_server.py";
const ULONGLONG kSize = 200000;

}  // namespace

TEST(MHttpDownloadTest, OnlyAWholeAnnouncedBodyIsComplete)
{
    CTestResourceModule pentra("Pentra.dll");
    TempFolder root;
    // The served file and the old local file are kept in separate folders, both named update.xml,
    // so a count in local never sees the server's copy.
    TempFolder local;
    ASSERT_TRUE(MakeFile(root.PathOf("update.xml"), kSize, 31));
    CPeerServer server(kDownloadServer, {CPeerServer::UnixPath(root.Path())});
    ASSERT_TRUE(server.IsRunning()) << server.GetError();
    const std::string base = "http://127.0.0.1:" + std::to_string(server.GetPort());
    struct Case
    {
        const char* pszPath;
        DWORD dwFlags;
        BOOL bComplete;
        // The length the download reports, not the bytes that arrived: the cut answer still gives
        // 200000 although it never completes, and an answer without a length gives 0.
        ULONGLONG nLength;
        bool bFileLeft;      // the old local file is replaced by the download, or kept
        // Sought anywhere in m_strError, so a case names just the telling part of the text, such
        // as "404".
        const char* pszError;
    };
    const Case cases[] = {
        {"/update.xml", 1602, TRUE, kSize, true, ""},
        {"/nolength/update.xml", 1602, TRUE, 0, true, ""},
        {"/cut/update.xml", 1602, FALSE, kSize, false, "12030"},
        {"/missing.xml", 1602, FALSE, 0, true, "404"},
        // Only the length asked: no body.
        {"/update.xml", MHttpDownload::queryContentLength, FALSE, kSize, true, ""},
    };
    PromptScript script;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszPath);
        // Written anew for each case, since the case before may have replaced or removed it. Its
        // 10 bytes of pattern 32 cannot pass for the 200000 bytes of pattern 31.
        ASSERT_TRUE(MakeFile(local.PathOf("update.xml"), 10, 32));
        MHttpDownload download;
        download.m_strURL = (base + c.pszPath).c_str();
        download.m_strLocalFile = local.PathOf("update.xml").c_str();
        ASSERT_TRUE(download.Download(c.dwFlags));
        // The transfer runs in the background and Download returns before its end, so the members
        // below are read after this wait.
        download.WaitForEnd();
        // Done means ended, not succeeded: the cut and the missing file expect it as well.
        EXPECT_TRUE(download.m_bDone);
        EXPECT_EQ(c.bComplete, download.IsComplete());
        EXPECT_EQ(c.nLength, download.m_dwContentLength);
        EXPECT_EQ(c.bFileLeft, CountFiles(local.Path(), "update.xml") == 1);
        EXPECT_GE(download.m_strError.Find(c.pszError), 0) << (LPCSTR)download.m_strError;
        if (c.bComplete) {
            EXPECT_TRUE(HoldsPattern(local.PathOf("update.xml"), kSize, 31));
        }
        // The case without a length is left out here. The served file was written moments ago by
        // this test, so its year cannot be before 2024.
        if (c.bComplete && c.nLength != 0) {
            EXPECT_GE(download.m_tLastModified.wYear, 2024);
        }
    }
}

TEST(MHttpDownloadTest, ATargetThatCannotBeOpenedIsShownAndNothingIsWritten)
{
    CTestResourceModule pentra("Pentra.dll");
    TempFolder root;
    TempFolder local;
    ASSERT_TRUE(MakeFile(root.PathOf("update.xml"), 100, 33));
    CPeerServer server(kDownloadServer, {CPeerServer::UnixPath(root.Path())});
    ASSERT_TRUE(server.IsRunning()) << server.GetError();
    PromptScript script;
    // Both boxes are scripted before the download starts, as they may come up at any time after
    // that.
    script.ExpectMessageBox(IDOK, "Failed To open file").ExpectMessageBox(IDOK, "3");
    MHttpDownload download;
    // No scheme: http.
    download.m_strURL = ("127.0.0.1:" + std::to_string(server.GetPort()) + "/update.xml").c_str();
    // The folder "missing" is never made, so the local file cannot be created although the server
    // has the file.
    download.m_strLocalFile = local.PathOf("missing\\update.xml").c_str();
    ASSERT_TRUE(download.Download(1602));
    download.WaitForEnd();
    EXPECT_FALSE(download.IsComplete());
    // The 100 comes from the server's answer, so the failure to open the target does not wipe the
    // length already learnt.
    EXPECT_EQ(100u, download.m_dwContentLength);
    EXPECT_EQ(0, CountFiles(local.Path(), "*"));
}
