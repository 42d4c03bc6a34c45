// The HTML page as a page of the page host, beside a dialog page: shown, left and clicked in a
// real window, as the wizards use it.
#include "classlib/GPage.h"
#include "classlib/GPropertiesPages.h"

#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using ::testing::ElementsAre;

namespace {

const UINT kHtmlTag = 4711;
const COLORREF kHostPageArea = RGB(0, 0, 200);

using Command = std::tuple<std::string, std::string, std::string>;

// Path of the running test program, which is passed to NavigateRes as the module holding the
// SUMMARY page.
CString ThisProgram()
{
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// Records when the host activates and leaves the dialog page. The log belongs to the fixture and
// is shared with the HTML page, so the entries show the order of calls across both pages.
class CLoggingDialogPage : public CGPageDlg
{
public:
    explicit CLoggingDialogPage(std::vector<std::string>* pLog) : CGPageDlg(IDD_PAGETEST_FIRST), m_pLog(pLog) {}

    void OnSetActive() override { m_pLog->push_back("set dialog"); }
    BOOL OnKillActive() override
    {
        m_pLog->push_back("kill dialog");
        return TRUE;
    }

private:
    std::vector<std::string>* m_pLog;
};

class CLoggingHtmlPage : public CGPage
{
public:
    CLoggingHtmlPage(std::vector<std::string>* pLog, BOOL* pDeleted) : m_pLog(pLog), m_pDeleted(pDeleted) {}
    // Writes to the fixture's flag, so the page has to be deleted while the fixture still exists.
    ~CLoggingHtmlPage() override { *m_pDeleted = TRUE; }

    void OnSetActive() override { m_pLog->push_back("set html"); }
    BOOL OnKillActive() override
    {
        // Logged before the answer, so a refused attempt to leave the page appears in the log as
        // well.
        m_pLog->push_back("kill html");
        return !m_bRefuse;
    }
    void OnCommand(CString strWord1, CString strWord2, CString strWord3) override
    {
        m_commands.emplace_back((LPCSTR)strWord1, (LPCSTR)strWord2, (LPCSTR)strWord3);
    }
    void OnDocumentComplete() override { ++m_nCompleted; }

    BOOL m_bRefuse = FALSE;
    int m_nCompleted = 0;
    std::vector<Command> m_commands;

private:
    std::vector<std::string>* m_pLog;
    BOOL* m_pDeleted;
};

// Builds a parent window, the host inside it, and two pages: the dialog at index 0 and the HTML
// page at index 1. Each test starts with the dialog shown, the HTML document loaded and the log
// empty.
class GPageInHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "Wizard", WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN, 20,
                                      20, 600, 480, nullptr, nullptr));
        CRect client;
        m_parent.GetClientRect(client);
        ASSERT_TRUE(m_host.Create(&m_parent, client, 6, 0xFFFF));

        m_pDialog = new CLoggingDialogPage(&m_log);
        ASSERT_EQ(m_host.InsertPage(IDD_PAGETEST_FIRST, m_pDialog, 0), 0);
        m_pHtml = new CLoggingHtmlPage(&m_log, &m_bHtmlDeleted);
        ASSERT_TRUE(m_pHtml->Create(0, CRect(0, 0, 10, 10), &m_host, 0));
        ASSERT_EQ(m_host.InsertWndPage(m_pHtml, kHtmlTag, 0), 1);
        m_pHtml->GetHtmlCtrl().NavigateRes("SUMMARY", ThisProgram());
        // Loading finishes while messages are pumped. Without the wait, a test could ask for link
        // positions before the document is there.
        ASSERT_TRUE(PumpUntil([&] { return m_pHtml->m_nCompleted == 1; }));
        EXPECT_FALSE(m_pHtml->IsWindowVisible());

        m_host.SendMessage(WM_GPAGES_SHOWFIRST);
        ASSERT_TRUE(m_pDialog->IsWindowVisible());
        // Drops what showing the first page logged, so the tests compare their own page changes
        // only.
        m_log.clear();
    }

    void TearDown() override
    {
        // Takes the host and its pages down with the parent, while the log and the deleted flag
        // they write to still exist.
        m_parent.DestroyWindow();
        AfxDeleteTempMaps();
    }

    // Clicks the middle of the HTML page's first link with that address, as the user would.
    void ClickLink(LPCSTR lpszHref)
    {
        RECT rc;
        ASSERT_TRUE(m_pHtml->GetHtmlCtrl().GetLinkRect(lpszHref, rc)) << lpszHref;
        ASSERT_TRUE(ClickAt(m_pHtml->GetHtmlCtrl(), POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
    }

    // Converts a window's screen rectangle to the host's client coordinates, so it can be compared
    // with GetPageRect and GetClientRect.
    CRect RectInHost(HWND hWnd) const
    {
        CRect rect;
        ::GetWindowRect(hWnd, rect);
        m_host.ScreenToClient(rect);
        return rect;
    }

    // Declared first, so the module is there before the windows are constructed and goes after
    // them.
    CTestResourceModule m_pentra{"Pentra.dll"};
    CWnd m_parent;
    CGPropertiesPages m_host;
    CLoggingDialogPage* m_pDialog = nullptr;
    CLoggingHtmlPage* m_pHtml = nullptr;
    BOOL m_bHtmlDeleted = FALSE;
    std::vector<std::string> m_log;
};

}  // namespace

TEST_F(GPageInHostTest, NextShowsTheHtmlPageWhoseLinksReachItsCommandsAndPreviousGoesBack)
{
    ClickButton(m_host, IDC_PAGES_NEXT);
    EXPECT_EQ(m_host.GetCurrentPage(), 1);
    EXPECT_TRUE(m_pHtml->IsWindowVisible());
    EXPECT_FALSE(m_pDialog->IsWindowVisible());
    EXPECT_EQ(RectInHost(*m_pHtml), m_host.GetPageRect());
    EXPECT_EQ(RectInHost(m_pHtml->GetHtmlCtrl()), m_host.GetPageRect());
    // The page being left is asked before the new one is activated.
    EXPECT_THAT(m_log, ElementsAre("kill dialog", "set html"));

    // The page is drawn over the host's page area: its white body, not the host's blue.
    CString path = SaveScreenshot(m_parent, "html_page_in_host");
    ASSERT_FALSE(path.IsEmpty());
    CRect rcParent;
    CRect rcPage;
    m_parent.GetWindowRect(rcParent);
    m_pHtml->GetWindowRect(rcPage);
    // Samples 30 pixels in from the page's right edge and 10 up from its bottom, counted from the
    // parent window's corner. With the parent at x 20 and the page ending at x 610, the sample is
    // at x 560.
    COLORREF clrPage = ScreenshotPixel(m_parent, rcPage.right - rcParent.left - 30, rcPage.bottom - rcParent.top - 10);
    EXPECT_EQ(clrPage, RGB(255, 255, 255));
    EXPECT_NE(clrPage, kHostPageArea);

    ClickLink("gevent:GE_CANCEL");
    // The upper-case scheme must work too, and of its four words the fourth is dropped, as
    // OnCommand takes three. Words that are absent, as in the first link, arrive as empty strings.
    ClickLink("GEVENT:A:B:C:D");
    ASSERT_TRUE(PumpUntil([&] { return m_pHtml->m_commands.size() == 2; }));
    EXPECT_THAT(m_pHtml->m_commands, ElementsAre(Command("GE_CANCEL", "", ""), Command("A", "B", "C")));
    EXPECT_EQ(m_host.GetCurrentPage(), 1);

    ClickButton(m_host, IDC_PAGES_PREVIOUS);
    EXPECT_EQ(m_host.GetCurrentPage(), 0);
    EXPECT_TRUE(m_pDialog->IsWindowVisible());
    EXPECT_FALSE(m_pHtml->IsWindowVisible());
    EXPECT_THAT(m_log, ElementsAre("kill dialog", "set html", "kill html", "set dialog"));
}

TEST_F(GPageInHostTest, TheHtmlPageIsFoundByItsTagAndFollowsTheHostsSize)
{
    // Mode 2 shows the page without the host's button bar, so the page fills the whole client
    // area. Mode 1, used below, brings the bar back and shortens the page by kBarHeight.
    m_host.SendMessage(WM_GPAGES_SHOWTAG, 2, kHtmlTag);
    EXPECT_EQ(m_host.GetCurrentPage(), 1);
    EXPECT_EQ(m_host.GetCurrentPageDlg(), 0u);
    EXPECT_FALSE(m_host.IsControlVisible());
    CRect client;
    m_host.GetClientRect(client);
    EXPECT_EQ(RectInHost(m_pHtml->GetHtmlCtrl()), client);

    m_host.MoveWindow(0, 0, 400, 300);
    EXPECT_EQ(RectInHost(m_pHtml->GetHtmlCtrl()), CRect(0, 0, 400, 300));
    m_host.SendMessage(WM_GPAGES_SHOWTAG, 1, kHtmlTag);
    EXPECT_EQ(RectInHost(m_pHtml->GetHtmlCtrl()), CRect(0, 0, 400, 300 - CGPropertiesPages::kBarHeight));
}

TEST_F(GPageInHostTest, AnHtmlPageThatRefusesToBeLeftStaysCurrent)
{
    m_host.SetPage(1);
    m_pHtml->m_bRefuse = TRUE;
    // Tries two ways out, the button and a message naming the dialog's template; the refusal has
    // to stop both.
    ClickButton(m_host, IDC_PAGES_PREVIOUS);
    m_host.SendMessage(WM_GPAGES_SHOWTEMPLATE, 1, IDD_PAGETEST_FIRST);
    EXPECT_EQ(m_host.GetCurrentPage(), 1);
    EXPECT_TRUE(m_pHtml->IsWindowVisible());
    EXPECT_FALSE(m_pDialog->IsWindowVisible());

    m_pHtml->m_bRefuse = FALSE;
    m_host.SendMessage(WM_GPAGES_SHOWTEMPLATE, 1, IDD_PAGETEST_FIRST);
    EXPECT_EQ(m_host.GetCurrentPage(), 0);
    // The three "kill html" entries are the two refused attempts and the one allowed. No "set
    // html" follows a refusal, because the page never stopped being current.
    EXPECT_THAT(m_log, ElementsAre("kill dialog", "set html", "kill html", "kill html", "kill html", "set dialog"));
}

TEST_F(GPageInHostTest, TheHostDestroysAndDeletesTheHtmlPageWithItself)
{
    m_host.SetPage(1);
    // The handles are saved first, because m_pHtml points to a deleted object once the host is
    // destroyed.
    HWND hPage = m_pHtml->m_hWnd;
    HWND hHtml = m_pHtml->GetHtmlCtrl().m_hWnd;
    m_host.DestroyWindow();
    EXPECT_TRUE(m_bHtmlDeleted);
    EXPECT_FALSE(::IsWindow(hPage));
    EXPECT_FALSE(::IsWindow(hHtml));
}
