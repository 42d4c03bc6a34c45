/*
 * Loads HTML pages from the resources of the running test program and clicks their links to see
 * where each kind leads: command links to the parent window, resource links to another page, web
 * links to the shell. Loading goes on in the background, so the fixtures pump messages until the
 * completion count reaches the awaited number, and only then does a test touch the page. CHtmlHost
 * receives what CHtmlCtrl posts as it comes, while a CGPage gets it as calls of OnCommand with
 * three words and of OnDocumentComplete.
 */
#include "classlib/GPage.h"
#include "classlib/HtmlCtrl.h"

#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestWait.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

const UINT kHtmlId = 1200;

CString HtmlTestProgram()
{
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// Clicks the middle of the first link with that address, as the user would.
void ClickLink(CHtmlView& view, LPCSTR lpszHref)
{
    RECT rc;
    // Fails when the page has no such link. The assertion ends only this helper, so the calling
    // test goes on and fails later at its own wait.
    ASSERT_TRUE(view.GetLinkRect(lpszHref, rc)) << lpszHref;
    ASSERT_TRUE(ClickAt(view, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
}

// A dialog-like window holding an HTML control; it records what the control posts it.
class CHtmlHost : public CWnd
{
public:
    BOOL CreateTop()
    {
        if (!CreateEx(0, nullptr, "Html host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 560, 640, nullptr, nullptr))
            return FALSE;
        RECT rc = {0, 0, 540, 600};
        return m_html.CreateHtmlWnd(rc, this, kHtmlId, 0);
    }

    CHtmlCtrl m_html;
    std::vector<std::string> m_commands;
    int m_nCompleted = 0;

protected:
    afx_msg LRESULT OnGEvent(WPARAM wParam, LPARAM lParam)
    {
        EXPECT_EQ(wParam, 0u);
        // The text comes in a global memory block that belongs to the receiver. It is copied while
        // the block is locked and the block is then freed here; a parent that ignored the message
        // would leak it.
        HGLOBAL hText = reinterpret_cast<HGLOBAL>(lParam);
        m_commands.push_back(static_cast<const char*>(::GlobalLock(hText)));
        ::GlobalUnlock(hText);
        EXPECT_EQ(::GlobalFree(hText), nullptr);
        return 0;
    }
    afx_msg LRESULT OnComplete(WPARAM, LPARAM)
    {
        ++m_nCompleted;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHtmlHost, CWnd)
    ON_MESSAGE(WM_HTMLCTRL_GEVENT, OnGEvent)
    ON_MESSAGE(WM_HTMLCTRL_COMPLETE, OnComplete)
END_MESSAGE_MAP()

class HtmlCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateTop());
        m_host.m_html.NavigateRes("SUMMARY", HtmlTestProgram());
        // Until the page is complete there are no links to find, so clicks made earlier would
        // fail.
        ASSERT_TRUE(PumpUntil([&] { return m_host.m_nCompleted == 1; }));
    }

    // Declared before the host, so it is recording before the control exists and still there when
    // the control goes.
    SystemActionsRecorder m_actions;
    CHtmlHost m_host;
};

TEST_F(HtmlCtrlTest, CommandLinksArePostedToTheParentInsteadOfFollowed)
{
    CString strPage = m_host.m_html.GetLocationURL();
    ClickLink(m_host.m_html, "gevent:GE_CANCEL");
    // The prefix counts in either case, and the parent gets the address exactly as it is written
    // in the link.
    ClickLink(m_host.m_html, "GEVENT:A:B:C:D");
    ASSERT_TRUE(PumpUntil([&] { return m_host.m_commands.size() == 2; }));
    EXPECT_EQ(m_host.m_commands, (std::vector<std::string>{"gevent:GE_CANCEL", "GEVENT:A:B:C:D"}));
    EXPECT_EQ(m_host.m_html.GetLocationURL(), strPage);
    PumpPending();
    // Pending messages are handled first, so a navigation started by mistake has had a chance to
    // show up in the count.
    EXPECT_EQ(m_host.m_nCompleted, 1);
}

TEST_F(HtmlCtrlTest, ResourceLinksNavigateAndEachPageCompletesOnce)
{
    EXPECT_EQ(m_host.m_html.GetLocationURL(), "res://" + HtmlTestProgram() + "/SUMMARY");
    EXPECT_EQ(m_host.m_html.GetLocationName(), "Backup summary");
    ClickLink(m_host.m_html, "DETAILS");
    ASSERT_TRUE(PumpUntil([&] { return m_host.m_nCompleted == 2; }));
    // The link holds only "DETAILS". It is resolved against the address of the current page, so it
    // stays within the same program.
    EXPECT_EQ(m_host.m_html.GetLocationURL(), "res://" + HtmlTestProgram() + "/DETAILS");
    ClickLink(m_host.m_html, "SUMMARY");
    ASSERT_TRUE(PumpUntil([&] { return m_host.m_nCompleted == 3; }));
    EXPECT_EQ(m_host.m_html.GetLocationName(), "Backup summary");
    PumpPending();
    // Waiting for "== 3" ends at the third completion, and a page that completes twice would be
    // missed there. The extra pumping brings such a second one to light.
    EXPECT_EQ(m_host.m_nCompleted, 3);
}

TEST_F(HtmlCtrlTest, WebLinksGoToTheShellAndTheViewStays)
{
    CString strPage = m_host.m_html.GetLocationURL();
    ClickLink(m_host.m_html, "http://www.example.com/help");
    // Checked straight after the click, with no wait in between: the call to the shell does not
    // come by a posted message to the parent.
    ASSERT_EQ(m_actions.Calls().size(), 1u);
    EXPECT_EQ(m_actions.Calls()[0].strAction, "ShellExecute");
    EXPECT_EQ(m_actions.Calls()[0].strVerb, "open");
    EXPECT_EQ(m_actions.Calls()[0].strTarget, "http://www.example.com/help");
    EXPECT_EQ(m_host.m_html.GetLocationURL(), strPage);
    PumpPending();
    EXPECT_EQ(m_host.m_nCompleted, 1);
}

TEST_F(HtmlCtrlTest, NavigateResWithoutModuleUsesTheResourceModule)
{
    HINSTANCE hPrevious = AfxGetResourceHandle();
    AfxSetResourceHandle(::GetModuleHandleA(nullptr));
    m_host.m_html.NavigateRes("DETAILS", "");
    // Put back before the page has loaded. "Details" still arrives, so the module is settled
    // during the call to NavigateRes.
    AfxSetResourceHandle(hPrevious);
    ASSERT_TRUE(PumpUntil([&] { return m_host.m_nCompleted == 2; }));
    EXPECT_EQ(m_host.m_html.GetLocationName(), "Details");
}

TEST_F(HtmlCtrlTest, EditElementsAreFoundUnderThePoint)
{
    CHtmlCtrl& html = m_host.m_html;
    RECT rcLink;
    ASSERT_TRUE(html.GetLinkRect("DETAILS", rcLink));
    POINT ptText = {(rcLink.left + rcLink.right) / 2, (rcLink.top + rcLink.bottom) / 2};
    // The input box sits on the line below the links; look for it across that band.
    POINT ptInput = {-1, -1};
    RECT rcClient;
    html.GetClientRect(&rcClient);
    // Searches a grid from the link line downwards, every 2 pixels in height and every 4 across.
    // The first hit makes ptInput.x zero or more, which ends both loops; -1 afterwards means that
    // no input box was found.
    for (int y = rcLink.bottom; y < rcClient.bottom && ptInput.x < 0; y += 2) {
        for (int x = 0; x < rcClient.right && ptInput.x < 0; x += 4) {
            if (html.GetElementTagAt(POINT{x, y}) == "input")
                ptInput = POINT{x, y};
        }
    }
    ASSERT_GE(ptInput.x, 0);
    // Link rectangles and tag lookups use client coordinates, while IsEditElementAt and the pt of
    // a message use screen coordinates, so both points are converted once here.
    html.ClientToScreen(&ptText);
    html.ClientToScreen(&ptInput);
    EXPECT_FALSE(html.IsEditElementAt(ptText));
    EXPECT_TRUE(html.IsEditElementAt(ptInput));

    // Right clicks are swallowed except over an input box.
    html.SetCancelRButton(TRUE);
    MSG msg = {html.m_hWnd, WM_RBUTTONDOWN, 0, 0, 0, ptText};
    // TRUE means the message is used up and must not be dispatched. It is only shown to the
    // control and never sent, so pt has to be filled in by hand as the message loop would do.
    EXPECT_TRUE(html.PreTranslateMessage(&msg));
    msg.pt = ptInput;
    EXPECT_FALSE(html.PreTranslateMessage(&msg));
    html.SetCancelRButton(FALSE);
    msg.pt = ptText;
    EXPECT_FALSE(html.PreTranslateMessage(&msg));

    // Dragging with a button held is swallowed too when selecting is cancelled.
    html.SetCancelMouseSelect(TRUE);
    MSG drag = {html.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, 0, 0, ptText};
    EXPECT_TRUE(html.PreTranslateMessage(&drag));
    drag.pt = ptInput;
    EXPECT_FALSE(html.PreTranslateMessage(&drag));
    // With no button held it is a plain move, which has to pass even over text.
    drag.wParam = 0;
    drag.pt = ptText;
    EXPECT_FALSE(html.PreTranslateMessage(&drag));
}

TEST_F(HtmlCtrlTest, CreateFromStaticTakesItsPlaceAndId)
{
    RECT rc = {20, 30, 220, 130};
    HWND hStatic = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, rc.left, rc.top, 200, 100, m_host,
                                     (HMENU)(UINT_PTR)1300, nullptr, nullptr);
    ASSERT_NE(hStatic, nullptr);
    CHtmlCtrl html;
    ASSERT_TRUE(html.CreateFromStatic(1300, &m_host));
    EXPECT_FALSE(::IsWindow(hStatic));
    // The new control answers to the id of the label it replaced, so code that looks the child up
    // by id keeps working.
    EXPECT_EQ(::GetDlgItem(m_host, 1300), html.m_hWnd);
    RECT rcNow;
    ::GetWindowRect(html, &rcNow);
    m_host.ScreenToClient(&rcNow);
    EXPECT_EQ(rcNow.left, rc.left);
    EXPECT_EQ(rcNow.top, rc.top);
    EXPECT_EQ(rcNow.right, rc.right);
    EXPECT_EQ(rcNow.bottom, rc.bottom);
    CHtmlCtrl missing;
    // No child has this id, so there is no place to take and nothing is created.
    EXPECT_FALSE(missing.CreateFromStatic(1301, &m_host));
}

// A page that records its commands.
class CHtmlRecordingPage : public CGPage
{
public:
    std::vector<std::tuple<std::string, std::string, std::string>> m_commands;
    int m_nCompleted = 0;

    void OnCommand(CString strWord1, CString strWord2, CString strWord3) override
    {
        m_commands.emplace_back((LPCSTR)strWord1, (LPCSTR)strWord2, (LPCSTR)strWord3);
    }
    void OnDocumentComplete() override { ++m_nCompleted; }
};

class GPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, "Page", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 580, 660, nullptr,
                                   nullptr));
        RECT rc = {0, 0, 400, 300};
        ASSERT_TRUE(m_page.Create(WS_VISIBLE, rc, &m_top, 1));
        RECT rcClient;
        m_top.GetClientRect(&rcClient);
        // The page is made smaller than the window and then enlarged to fill it. The HTML control
        // follows the page's size.
        m_page.MoveWindow(&rcClient);
        m_page.GetHtmlCtrl().NavigateRes("SUMMARY", HtmlTestProgram());
        ASSERT_TRUE(PumpUntil([&] { return m_page.m_nCompleted == 1; }));
    }

    CWnd m_top;
    CHtmlRecordingPage m_page;
};

TEST_F(GPageTest, CommandsArriveSplitIntoThreeWords)
{
    ClickLink(m_page.GetHtmlCtrl(), "gevent:GE_CANCEL");
    ClickLink(m_page.GetHtmlCtrl(), "GEVENT:A:B:C:D");
    ASSERT_TRUE(PumpUntil([&] { return m_page.m_commands.size() == 2; }));
    EXPECT_EQ(m_page.m_commands[0], std::make_tuple(std::string("GE_CANCEL"), std::string(), std::string()));
    // The prefix is removed and the rest is split at the colons. Of "A:B:C:D" the first three
    // words arrive and D is dropped; words that are missing, as in the first command, arrive
    // empty.
    EXPECT_EQ(m_page.m_commands[1], std::make_tuple(std::string("A"), std::string("B"), std::string("C")));
}

TEST_F(GPageTest, ControlFillsThePage)
{
    m_page.MoveWindow(0, 0, 300, 200);
    RECT rc;
    m_page.GetHtmlCtrl().GetWindowRect(&rc);
    EXPECT_EQ(rc.right - rc.left, 300);
    EXPECT_EQ(rc.bottom - rc.top, 200);
    m_page.DestroyWindow();
    // The control's window goes with the page, and its object no longer holds a handle.
    EXPECT_EQ(m_page.GetHtmlCtrl().m_hWnd, nullptr);
}

TEST_F(GPageTest, ScreenshotOfTheRenderedPage)
{
    CString path = SaveScreenshot(m_top, "html_page");
    ASSERT_FALSE(path.IsEmpty());
    // The table's header cells are filled with their row's colour: look just inside the first one,
    // in its padding.
    CHtmlCtrl& html = m_page.GetHtmlCtrl();
    POINT ptCell = {-1, -1};
    for (int y = 0; y < 400 && ptCell.x < 0; y += 2) {
        for (int x = 0; x < 400 && ptCell.x < 0; x += 1) {
            // The first hit is the very edge of the cell, so one pixel is added to land inside,
            // before any text begins.
            if (html.GetElementTagAt(POINT{x, y}) == "th")
                ptCell = POINT{x + 1, y};
        }
    }
    ASSERT_GE(ptCell.x, 0);
    ::MapWindowPoints(html, m_top, &ptCell, 1);
    // The screenshot counts from the corner of the whole window, so the client origin is added and
    // the window's corner taken off. With the cell at x = 12, the client origin at 18 and the
    // window at 10, the pixel is 12 + 18 - 10 = 20.
    POINT ptOrigin = {0, 0};
    ::MapWindowPoints(m_top, nullptr, &ptOrigin, 1);
    RECT rcTop;
    ::GetWindowRect(m_top, &rcTop);
    EXPECT_EQ(ScreenshotPixel(m_top, ptCell.x + ptOrigin.x - rcTop.left, ptCell.y + ptOrigin.y - rcTop.top),
              RGB(0xDD, 0xE8, 0xF4));
}

}  // namespace
