// The update check from end to end: update.xml served by http.server on 127.0.0.1, fetched by the
// check's thread, and read by the main dialog, which offers, installs or says nothing.
#include "foundation/AppPaths.h"
#include "mfc/testkit/PeerServer.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "transfer/UpdateCheck.h"
#include "ui/wizard/VaultraDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The main dialog with the two calls of the offers recorded, and which message ended the check.
class CRecordingMainDlg : public CVaultraDlg
{
public:
    // Records the offer as one text instead of acting on it; kOfferCall is the text that kOffer51
    // gives.
    void OfferProgramUpdate(LPCSTR pszDownloadUrl, LPCSTR pszMoreInfoUrl, LPCSTR pszFileName) override
    {
        m_calls.push_back(std::string("offer ") + pszDownloadUrl + " " + pszMoreInfoUrl + " " + pszFileName);
    }

    // Records the call and answers with m_bInstall. In a manual check TRUE ends in the "installed"
    // message and FALSE in "nothing new", so the test chooses the outcome without installing
    // anything.
    BOOL UpdateProgramDefinitions(int nVersion, LPCSTR pszInfoUrl, LPCSTR pszFileUrl, int nReserved) override
    {
        m_calls.push_back("definitions " + std::to_string(nVersion) + " " + pszInfoUrl + " " + pszFileUrl + " " +
                          std::to_string(nReserved));
        return m_bInstall;
    }

    // A manual check shows a note while it runs.
    void ShowNote()
    {
        // Kept in the dialog's own member, so that the program's handlers find it and close it at
        // the end of the check, as the tests then expect.
        m_pUpdateNote = new CDialog;
        ASSERT_TRUE(m_pUpdateNote->Create(IDD_WNDTEST, this));
    }

    void SetCheckProgramUpdates(WORD wCheck) { m_wCheckProgramUpdates = wCheck; }
    // Tells only of the current check: a cancelled one no longer counts here, though its thread
    // may still run.
    bool IsCheckRunning() const { return m_pUpdateThread != nullptr; }
    bool IsNoteOpen() const { return m_pUpdateNote != nullptr; }
    HWND GetNote() const { return m_pUpdateNote != nullptr ? m_pUpdateNote->m_hWnd : nullptr; }
    // A cancelled check whose thread still fetches.
    bool IsCancelledCheckFetching() const
    {
        for (CWinThread* pThread : m_cancelledChecks) {
            // A wait of zero milliseconds only asks for the state: a thread's handle is signalled
            // once the thread has ended, so a timeout means that it still runs.
            if (::WaitForSingleObject(pThread->m_hThread, 0) == WAIT_TIMEOUT)
                return true;
        }
        return false;
    }
    size_t CancelledChecks() const { return m_cancelledChecks.size(); }

    std::vector<std::string> m_calls;
    // 0 until a check has ended, then the last end message. After a cancel it changes a second
    // time, when the cancelled thread reports what it fetched.
    UINT m_nEndMessage = 0;
    BOOL m_bInstall = FALSE;

protected:
    afx_msg LRESULT OnNotFetchedRecorded(WPARAM wParam, LPARAM lParam)
    {
        // The message is noted first, then the program's own handler does the real work, so the
        // test sees the dialog's true behaviour.
        m_nEndMessage = WM_UPDATE_NOT_FETCHED;
        return OnUpdateNotFetched(wParam, lParam);
    }
    afx_msg LRESULT OnDownloadedRecorded(WPARAM wParam, LPARAM lParam)
    {
        m_nEndMessage = WM_UPDATE_DOWNLOADED;
        return OnUpdateDownloaded(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

// MFC searches the derived class's map before the base's, so these entries take both messages
// first; the handlers then call the base versions themselves.
BEGIN_MESSAGE_MAP(CRecordingMainDlg, CVaultraDlg)
    ON_MESSAGE(WM_UPDATE_NOT_FETCHED, OnNotFetchedRecorded)
    ON_MESSAGE(WM_UPDATE_DOWNLOADED, OnDownloadedRecorded)
END_MESSAGE_MAP()

const char kOffer51[] = "<Main><Update><UpdateID>51</UpdateID><EXEDownloadURL>http://example.com/Vaultra5.exe"
                        "</EXEDownloadURL><MoreInfoURL>http://example.com/new</MoreInfoURL><EXEFileName>Vaultra5.exe"
                        "</EXEFileName></Update></Main>";
// Differs from kOffer51 only in the number: 51 is expected to count as newer and 50 as the program
// already running.
const char kOffer50[] = "<Main><Update><UpdateID>50</UpdateID><EXEDownloadURL>http://example.com/Vaultra5.exe"
                        "</EXEDownloadURL><MoreInfoURL>http://example.com/new</MoreInfoURL><EXEFileName>Vaultra5.exe"
                        "</EXEFileName></Update></Main>";
// This text and the next two each leave out one of the three fields an offer needs, while the
// number 51 alone would make it newer.
const char kNoFileName[] = "<Main><Update><UpdateID>51</UpdateID><EXEDownloadURL>http://example.com/Vaultra5.exe"
                           "</EXEDownloadURL><MoreInfoURL>http://example.com/new</MoreInfoURL></Update></Main>";
const char kNoDownloadUrl[] = "<Main><Update><UpdateID>51</UpdateID><MoreInfoURL>http://example.com/new</MoreInfoURL>"
                              "<EXEFileName>Vaultra5.exe</EXEFileName></Update></Main>";
const char kNoMoreInfo[] = "<Main><Update><UpdateID>51</UpdateID><EXEDownloadURL>http://example.com/Vaultra5.exe"
                           "</EXEDownloadURL><EXEFileName>Vaultra5.exe</EXEFileName></Update></Main>";
// All fields are present, but the file name climbs out of its folder with "..\", and the expected
// result is no offer at all.
const char kPathAsName[] = "<Main><Update><UpdateID>51</UpdateID><EXEDownloadURL>http://example.com/Vaultra5.exe"
                           "</EXEDownloadURL><MoreInfoURL>http://example.com/new</MoreInfoURL><EXEFileName>"
                           "..\\..\\Startup\\Vaultra5.exe</EXEFileName></Update></Main>";
// Written with a declaration, indents and line ends, unlike the other texts, so the reader must
// also cope with white space between elements.
const char kScriptOnly[] = "<?xml version=\"1.0\"?>\r\n<Main>\r\n  <ScriptFile>\r\n    <Version>7</Version>\r\n"
                           "    <InfoURL>http://example.com/info</InfoURL>\r\n"
                           "    <ScriptFileURL>http://example.com/main.zpc</ScriptFileURL>\r\n  </ScriptFile>\r\n</Main>\r\n";
const char kScriptNoUrl[] = "<Main><ScriptFile><Version>7</Version><InfoURL>http://example.com/info</InfoURL>"
                            "</ScriptFile></Main>";
// The definitions come before the program here, so the program's precedence cannot come from the
// order in the file.
const char kBoth[] = "<Main><ScriptFile><Version>8</Version><InfoURL>http://example.com/info</InfoURL><ScriptFileURL>"
                     "http://example.com/main.zpc</ScriptFileURL></ScriptFile><Update><UpdateID>51</UpdateID>"
                     "<EXEDownloadURL>http://example.com/Vaultra5.exe</EXEDownloadURL><MoreInfoURL>"
                     "http://example.com/new</MoreInfoURL><EXEFileName>Vaultra5.exe</EXEFileName></Update></Main>";
// The Update element is never closed, so this is not well-formed XML.
const char kBroken[] = "<Main><Update><UpdateID>51</UpdateID></Main>";
// Well formed, but the number 51 stands under a root other than Main and must not be found.
const char kOtherRoot[] = "<Other><Update><UpdateID>51</UpdateID></Update></Other>";

const char kOfferCall[] = "offer http://example.com/Vaultra5.exe http://example.com/new Vaultra5.exe";

// One row of the table: what is served and how the check is started, then what the dialog must
// have done when it is over.
struct Case
{
    const char* pszName;
    const char* pszXml;          // NULL: no file is served (404)
    const char* pszPath;         // the address's path before "update.xml"
    // A manual check has a note open and tells its result; a scheduled one has no note and stays
    // silent when it finds nothing.
    bool bManual;
    WORD wCheckProgramUpdates;
    BOOL bInstall;
    // Not fetched and downloaded are told apart here because a manual check can show the same
    // "nothing new" text after either.
    UINT nEndMessage;
    std::vector<std::string> calls;
    UINT nMessage;               // the string shown at the end; 0 none
};

}  // namespace

TEST(UpdateCheckTest, EveryDescriptionGetsItsAnswer)
{
    // The last 0 is the nReserved argument, which the recorder writes out too.
    const std::string defs7 = "definitions 7 http://example.com/info http://example.com/main.zpc 0";
    const Case cases[] = {
        {"newer program", kOffer51, "/", true, 1, FALSE, WM_UPDATE_DOWNLOADED, {kOfferCall}, 0},
        {"same program", kOffer50, "/", true, 1, FALSE, WM_UPDATE_DOWNLOADED, {}, IDS_UPDATE_NOTHING_NEW},
        {"same program, scheduled", kOffer50, "/", false, 1, FALSE, WM_UPDATE_DOWNLOADED, {}, 0},
        // An offer that cannot be taken up ends as a check that found nothing.
        {"no file name", kNoFileName, "/", true, 1, FALSE, WM_UPDATE_DOWNLOADED, {}, IDS_UPDATE_NOTHING_NEW},
        {"no download address", kNoDownloadUrl, "/", true, 1, FALSE, WM_UPDATE_DOWNLOADED, {}, IDS_UPDATE_NOTHING_NEW},
        {"no page about it", kNoMoreInfo, "/", true, 1, FALSE, WM_UPDATE_DOWNLOADED, {}, IDS_UPDATE_NOTHING_NEW},
        {"no file name, scheduled", kNoFileName, "/", false, 1, FALSE, WM_UPDATE_DOWNLOADED, {}, 0},
        {"a path for a file name", kPathAsName, "/", true, 1, FALSE, WM_UPDATE_DOWNLOADED, {}, IDS_UPDATE_NOTHING_NEW},
        {"definitions installed", kScriptOnly, "/", true, 1, TRUE, WM_UPDATE_DOWNLOADED, {defs7},
         IDS_UPDATE_DEFINITIONS_INSTALLED},
        {"definitions not newer", kScriptOnly, "/", true, 1, FALSE, WM_UPDATE_DOWNLOADED, {defs7}, IDS_UPDATE_NOTHING_NEW},
        {"definitions, scheduled", kScriptOnly, "/", false, 1, TRUE, WM_UPDATE_DOWNLOADED, {defs7}, 0},
        {"definitions without address", kScriptNoUrl, "/", true, 1, FALSE, WM_UPDATE_DOWNLOADED, {},
         IDS_UPDATE_NOTHING_NEW},
        {"both: the program wins", kBoth, "/", true, 1, FALSE, WM_UPDATE_DOWNLOADED, {kOfferCall}, 0},
        {"both, program updates off", kBoth, "/", true, 0, FALSE, WM_UPDATE_DOWNLOADED,
         {"definitions 8 http://example.com/info http://example.com/main.zpc 0"}, IDS_UPDATE_NOTHING_NEW},
        {"broken XML", kBroken, "/", true, 1, FALSE, WM_UPDATE_DOWNLOADED, {}, IDS_UPDATE_NOTHING_NEW},
        {"another root", kOtherRoot, "/", true, 1, FALSE, WM_UPDATE_DOWNLOADED, {}, IDS_UPDATE_NOTHING_NEW},
        // Without a length the description is not taken, though it arrived.
        {"no Content-Length", kOffer51, "/nolength/", true, 1, FALSE, WM_UPDATE_NOT_FETCHED, {}, IDS_UPDATE_NOTHING_NEW},
        {"no Content-Length, scheduled", kOffer51, "/nolength/", false, 1, FALSE, WM_UPDATE_NOT_FETCHED, {}, 0},
        {"cut short", kOffer51, "/cut/", true, 1, FALSE, WM_UPDATE_NOT_FETCHED, {}, IDS_UPDATE_NOTHING_NEW},
        {"404", nullptr, "/", true, 1, FALSE, WM_UPDATE_NOT_FETCHED, {}, IDS_UPDATE_NOTHING_NEW},
        {"404, scheduled", nullptr, "/", false, 1, FALSE, WM_UPDATE_NOT_FETCHED, {}, 0},
    };
    CTestResourceModule pentra("Pentra.dll");
    TempFolder root;
    // The server is given the temporary folder to serve. It is declared after the folder and so is
    // destroyed before the folder is.
    CPeerServer server("transfer/tests/servers/http_server.py", {CPeerServer::UnixPath(root.Path())});
    ASSERT_TRUE(server.IsRunning()) << server.GetError();
    const CString strCached = GetCacheFolder("update.xml");
    ASSERT_FALSE(strCached.IsEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ::DeleteFileA(root.PathOf("update.xml").c_str());
        // With the old file deleted above, a row without XML gets a 404 rather than the
        // description of the row before.
        if (c.pszXml != nullptr) {
            ASSERT_TRUE(root.WriteBytes("update.xml", c.pszXml));
        }
        // An offer left from before must not be read again.
        ASSERT_TRUE(WriteWholeFile((LPCSTR)strCached, kOffer51));
        SetUpdateDescriptionUrl(("http://127.0.0.1:" + std::to_string(server.GetPort()) + c.pszPath + "update.xml").c_str());

        PromptScript script;
        // The text is loaded from the same string resource the row names, so the box must show
        // that very message and is answered with OK.
        if (c.nMessage != 0) {
            CString strText;
            strText.LoadString(c.nMessage);
            script.ExpectMessageBox(IDOK, strText);
        }
        CRecordingMainDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_VAULTRA_DIALOG));
        // Both settings must be in place before the thread starts, because the handlers use them
        // when its message arrives.
        dlg.m_bInstall = c.bInstall;
        dlg.SetCheckProgramUpdates(c.wCheckProgramUpdates);
        if (c.bManual)
            dlg.ShowNote();
        ASSERT_TRUE(dlg.StartUpdateThread());
        // The thread's result arrives as a window message, so the test has to pump. The end
        // message is noted before the program's handler runs, hence the second condition: the
        // check itself must be over as well.
        EXPECT_TRUE(PumpUntil([&] { return dlg.m_nEndMessage != 0 && !dlg.IsCheckRunning(); }));
        EXPECT_EQ(c.nEndMessage, dlg.m_nEndMessage);
        EXPECT_EQ(c.calls, dlg.m_calls);
        // For a scheduled row no note was ever opened; for a manual one this shows that the end of
        // the check closed it.
        EXPECT_FALSE(dlg.IsNoteOpen());
        // Nothing left over means that the expected message really appeared.
        EXPECT_EQ(0u, script.Remaining());
        dlg.DestroyWindow();
    }
    SetUpdateDescriptionUrl("");
}

// Cancel in the note of a manual check ends the wait at once, while the description still comes
// slowly; when it has come, no newer program is offered, though it names one.
TEST(UpdateCheckTest, CancelEndsTheWaitAndTheCancelledCheckOffersNothingLater)
{
    CTestResourceModule pentra("Pentra.dll");
    TempFolder root;
    // The description, more than the server's first piece, sent at 600 bytes a second.
    std::string xml = std::string("<Main>") + std::string(3000, ' ') + (kOffer51 + strlen("<Main>"));
    // The text is <Main>, 3000 spaces, then kOffer51 without its own <Main>, so it is still one
    // well-formed offer. Of its roughly 3200 bytes about 2100 follow the first 1024; at 600 a
    // second they take more than three seconds, which leaves time to cancel.
    ASSERT_TRUE(root.WriteBytes("update.xml", xml.c_str()));
    CPeerServer server("transfer/tests/servers/http_server.py", {CPeerServer::UnixPath(root.Path())});
    ASSERT_TRUE(server.IsRunning()) << server.GetError();
    // The position 0 means that the reply begins with "ok"; a reply without it gives npos and
    // fails.
    ASSERT_EQ(0u, server.Command("rate 600").find("ok"));
    SetUpdateDescriptionUrl(("http://127.0.0.1:" + std::to_string(server.GetPort()) + "/slow/update.xml").c_str());
    ::DeleteFileA(GetCacheFolder("update.xml"));

    CRecordingMainDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_VAULTRA_DIALOG));
    // Sent, not posted: the command's handler has returned before the next line, so the note and
    // the thread can be checked at once.
    dlg.SendMessage(WM_COMMAND, ID_MAIN_CHECK_UPDATE);
    HWND hNote = dlg.GetNote();
    ASSERT_NE(nullptr, hNote);
    ASSERT_TRUE(dlg.IsCheckRunning());
    // The first piece of the description has gone: the check is waiting for the rest.
    ASSERT_EQ(0u, server.Command("waitbytes 1024").find("ok"));
    {
        PromptScript script;
        script.ExpectMessageBox(IDOK, LoadText(IDS_UPDATE_NOTHING_NEW));
        ClickButton(hNote, IDCANCEL);
        // Both must come true: the note closed, and the "nothing new" message shown and answered.
        EXPECT_TRUE(PumpUntil([&] { return !dlg.IsNoteOpen() && script.Remaining() == 0; }));
        EXPECT_EQ((UINT)WM_UPDATE_NOT_FETCHED, dlg.m_nEndMessage);
        // The dialog has let go of the check, while the next expectation shows that its thread
        // lives on among the cancelled ones.
        EXPECT_FALSE(dlg.IsCheckRunning());
        // The wait ended before the description came whole.
        EXPECT_TRUE(dlg.IsCancelledCheckFetching());
    }
    {
        // A fresh script that expects nothing; a question asked by the late result would be listed
        // in Asked().
        PromptScript script;
        // The value is still "not fetched" from the cancel, so this waits for the cancelled
        // thread's own report, which comes once the whole description has arrived.
        EXPECT_TRUE(PumpUntil([&] { return dlg.m_nEndMessage == WM_UPDATE_DOWNLOADED; }));
        // Messages still queued are handled now, so that a late offer could not slip past the
        // checks below.
        PumpPending();
        EXPECT_EQ(0u, dlg.CancelledChecks());
        // The text after << is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(dlg.m_calls.empty()) << dlg.m_calls.front();
        EXPECT_TRUE(script.Asked().empty());
    }
    dlg.DestroyWindow();
    SetUpdateDescriptionUrl("");
}
