/*
 * Drives a real view window inside a visible top-level window, and the layout alone without a
 * window. The view tests write pages into a temporary folder, navigate or click, then pump
 * messages until the recording view has noted the completed page. Shell calls land in a recorder,
 * so a test can tell a followed link from one handed to the system. The layout tests parse a
 * string, build the boxes for a given width and compare their rectangles and colours.
 */
#include "platform/HtmlView.h"

#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/tests/TempFolder.h"
#include "platform/HtmlLayout.h"
#include "platform/HtmlParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A view that records the navigations offered to it and the pages completed.
class CRecordingView : public CHtmlView
{
public:
    std::vector<std::string> m_offered;
    std::vector<std::string> m_completed;
    std::string m_cancel;

    void OnBeforeNavigate2(LPCSTR lpszURL, BOOL* pbCancel) override
    {
        // Noted before the answer is given, so m_offered also holds the navigations that are then
        // cancelled.
        m_offered.push_back(lpszURL);
        *pbCancel = m_cancel == lpszURL;
    }
    void OnDocumentComplete(LPCSTR lpszURL) override { m_completed.push_back(lpszURL); }
};

class HtmlViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, "View", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 420, 340, nullptr,
                                   nullptr));
        // The view's size is fixed here, and the scrolling and hit tests count on it being about
        // 400 by 300.
        RECT rc = {0, 0, 400, 300};
        ASSERT_TRUE(m_view.CreateView(WS_CHILD | WS_VISIBLE, rc, &m_top, 1));
    }

    void WritePage(const char* pszName, const std::string& html) { ASSERT_TRUE(m_folder.WriteBytes(pszName, html)); }

    // Navigates and waits for the page to complete.
    void Open(const std::string& url)
    {
        // The count is taken before navigating, so pages completed earlier in the test cannot
        // satisfy the wait.
        size_t nCompleted = m_view.m_completed.size();
        m_view.Navigate2(url.c_str());
        ASSERT_TRUE(PumpUntil([&] { return m_view.m_completed.size() == nCompleted + 1; }));
    }

    void ClickLink(LPCSTR lpszHref)
    {
        // Fails when the current page has no link with exactly this href as written in the markup,
        // not the resolved address. The click goes to the middle of the link's rectangle.
        RECT rc;
        ASSERT_TRUE(m_view.GetLinkRect(lpszHref, rc)) << lpszHref;
        ASSERT_TRUE(ClickAt(m_view, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
    }

    // Members are destroyed in reverse order: the view goes before its parent window, and the
    // folder with the pages goes last.
    TempFolder m_folder;
    SystemActionsRecorder m_actions;
    CWnd m_top;
    CRecordingView m_view;
};

TEST_F(HtmlViewTest, FileLinksAreFollowedAndEachPageCompletesOnceAfterTheCall)
{
    WritePage("a.htm", "<title>A</title><p><a href=\"sub/b.htm\">to b</a></p>");
    ASSERT_TRUE(m_folder.MakeFolder("sub"));
    WritePage("sub\\b.htm", "<title>B</title><p><a href=\"../a.htm\">back</a></p>");
    std::string a = m_folder.PathOf("a.htm");
    m_view.Navigate2(a.c_str());
    // Reported from the message loop, as the browser control does: not inside the call.
    EXPECT_TRUE(m_view.m_completed.empty());
    ASSERT_TRUE(PumpUntil([&] { return m_view.m_completed.size() == 1; }));
    EXPECT_EQ(m_view.m_completed[0], a);
    EXPECT_EQ(m_view.GetLocationName(), "A");

    ClickLink("sub/b.htm");
    ASSERT_TRUE(PumpUntil([&] { return m_view.m_completed.size() == 2; }));
    EXPECT_EQ(m_view.m_completed[1], m_folder.PathOf("sub\\b.htm"));
    EXPECT_EQ(m_view.GetLocationName(), "B");
    ClickLink("../a.htm");
    ASSERT_TRUE(PumpUntil([&] { return m_view.m_completed.size() == 3; }));
    EXPECT_EQ(m_view.GetLocationName(), "A");
    // Handles whatever is still queued, so that a second report for the same page would show up in
    // the count.
    PumpPending();
    EXPECT_EQ(m_view.m_completed.size(), 3u);
    // Links between local files are followed in the view itself; nothing is passed to the shell.
    EXPECT_TRUE(m_actions.Calls().empty());
}

TEST_F(HtmlViewTest, MissingPageShowsTheErrorPage)
{
    Open(m_folder.PathOf("missing.htm"));
    EXPECT_EQ(m_view.GetLocationName(), "The page cannot be displayed");
    // The location stays the address that was asked for, even though the error page is shown in
    // its place.
    EXPECT_EQ(m_view.GetLocationURL(), m_folder.PathOf("missing.htm").c_str());
}

TEST_F(HtmlViewTest, OnlyWebAndMailAddressesReachTheShell)
{
    WritePage("links.htm", "<p><a href=\"mailto:help@example.com\">mail</a> <a href=\"javascript:alert(1)\">script</a> "
                           "<a href=\"\\\\server\\share\\x.htm\">share</a> <a href=\"other.exe\">program</a></p>");
    Open(m_folder.PathOf("links.htm"));
    for (LPCSTR lpszHref : {"mailto:help@example.com", "javascript:alert(1)", "\\\\server\\share\\x.htm"})
        ClickLink(lpszHref);
    // Three clicks, one shell call: the script and the share are dropped without a trace. The link
    // to other.exe is on the page but is not clicked.
    ASSERT_EQ(m_actions.Calls().size(), 1u);
    EXPECT_EQ(m_actions.Calls()[0].strTarget, "mailto:help@example.com");
    EXPECT_EQ(m_view.GetLocationURL(), m_folder.PathOf("links.htm").c_str());
    // Gives a page load started by one of the clicks the chance to complete, which would raise the
    // count to 2.
    PumpPending();
    EXPECT_EQ(m_view.m_completed.size(), 1u);
}

TEST_F(HtmlViewTest, CancelledNavigationChangesNothing)
{
    WritePage("a.htm", "<title>A</title><a href=\"b.htm\">b</a>");
    WritePage("b.htm", "<title>B</title>");
    Open(m_folder.PathOf("a.htm"));
    // The comparison is with the resolved address that the view offers, hence the full path and
    // not the href "b.htm".
    m_view.m_cancel = m_folder.PathOf("b.htm");
    ClickLink("b.htm");
    PumpPending();
    EXPECT_EQ(m_view.m_offered.back(), m_folder.PathOf("b.htm"));
    EXPECT_EQ(m_view.GetLocationName(), "A");
    EXPECT_EQ(m_view.m_completed.size(), 1u);
}

TEST_F(HtmlViewTest, LongPageScrollsByBarWheelKeysAndAnchors)
{
    std::string html = "<p><a href=\"#end\">to the end</a></p>";
    for (int i = 0; i < 60; ++i)
        html += "<p>Paragraph " + std::to_string(i) + "</p>";
    html += "<p><a name=\"end\">The end</a></p>";
    WritePage("long.htm", html);
    Open(m_folder.PathOf("long.htm"));
    RECT rc;
    m_view.GetClientRect(&rc);
    // The furthest scroll position puts the last line of the document at the lower edge of the
    // window.
    int nMaxScroll = m_view.GetDocumentHeight() - rc.bottom;
    // The steps below need room: one page down is at most the view's 300 pixels and must not
    // already reach the end.
    ASSERT_GT(nMaxScroll, 500);

    m_view.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(m_view.GetScrollTop(), rc.bottom);
    m_view.SendMessage(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(m_view.GetScrollTop(), nMaxScroll);
    // The position of the window's own scroll bar has to agree with the one the view keeps.
    EXPECT_EQ(::GetScrollPos(m_view, SB_VERT), nMaxScroll);
    // The wheel movement is in the high word; a positive value means turning away from the user,
    // so the page moves up.
    m_view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_LT(m_view.GetScrollTop(), nMaxScroll);
    m_view.SendMessage(WM_KEYDOWN, VK_HOME);
    EXPECT_EQ(m_view.GetScrollTop(), 0);

    ClickLink("#end");
    // The anchor is in the last paragraph and cannot be brought to the top of the window, so the
    // scroll stops at its maximum.
    EXPECT_EQ(m_view.GetScrollTop(), nMaxScroll);
    PumpPending();
    // A place on the same page is no new page.
    EXPECT_EQ(m_view.m_completed.size(), 1u);
}

TEST_F(HtmlViewTest, ElementsUnderThePoint)
{
    WritePage("form.htm", "<p>Text <input type=\"text\" value=\"v\"></p><textarea rows=3>t</textarea>");
    Open(m_folder.PathOf("form.htm"));
    std::vector<std::string> tags;
    // Samples 60 by 40 points over the upper left part of the page and notes a tag when it differs
    // from the one before. This finds the controls without knowing their exact places, which
    // depend on the fonts.
    for (int y = 0; y < 120; y += 3) {
        for (int x = 0; x < 300; x += 5) {
            std::string tag(m_view.GetElementTagAt(POINT{x, y}));
            if (tags.empty() || tags.back() != tag)
                tags.push_back(tag);
        }
    }
    EXPECT_NE(std::find(tags.begin(), tags.end(), "input"), tags.end());
    EXPECT_NE(std::find(tags.begin(), tags.end(), "textarea"), tags.end());
    EXPECT_NE(std::find(tags.begin(), tags.end(), "p"), tags.end());
    EXPECT_NE(std::find(tags.begin(), tags.end(), "body"), tags.end());
    // A point outside the window belongs to no element, not even to the body.
    EXPECT_EQ(m_view.GetElementTagAt(POINT{-5, 10}), "");
}

// Layout alone, on a screen device context.
class HtmlLayoutTest : public ::testing::Test
{
protected:
    // The screen's device context serves for measuring during Build only and is given back at
    // once; the tests then read the finished boxes. The tree is kept in a member so that it
    // outlives the layout.
    void Build(const std::string& html, int nWidth)
    {
        m_pDocument = ParseHtml(html.data(), html.size());
        HDC hDC = ::GetDC(nullptr);
        m_layout.Build(*m_pDocument, hDC, nWidth, nullptr);
        ::ReleaseDC(nullptr, hDC);
    }
    // Leaves out fills and other boxes and keeps the order of the layout, one box for each word.
    // The pointers refer to the layout's own boxes, so they must not be used after another Build.
    std::vector<const CHtmlBox*> TextBoxes() const
    {
        std::vector<const CHtmlBox*> boxes;
        for (const CHtmlBox& box : m_layout.GetBoxes()) {
            if (box.nKind == CHtmlBox::TEXT)
                boxes.push_back(&box);
        }
        return boxes;
    }

    std::unique_ptr<CHtmlNode> m_pDocument;
    CHtmlLayout m_layout;
};

TEST_F(HtmlLayoutTest, WordsWrapWithinTheWidth)
{
    Build("<p>one two three four five six seven eight nine ten eleven twelve thirteen fourteen</p>", 200);
    std::vector<const CHtmlBox*> words = TextBoxes();
    ASSERT_EQ(words.size(), 14u);
    int nLines = 1;
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_GE(words[i]->rc.left, 8);
        // The page has a margin of 8 pixels on each side: 200 - 8 = 192.
        EXPECT_LE(words[i]->rc.right, 192);
        // A word that sits lower than the one before begins a new line and must start at the left
        // margin.
        if (i > 0 && words[i]->rc.top > words[i - 1]->rc.top) {
            ++nLines;
            EXPECT_EQ(words[i]->rc.left, 8);
        }
    }
    EXPECT_GE(nLines, 3);
}

TEST_F(HtmlLayoutTest, TableCellsLineUpInColumnsAndRows)
{
    Build("<table><tr><td>a</td><td>longer text</td></tr><tr><td>much longer text</td><td>b</td></tr></table>", 600);
    std::vector<const CHtmlBox*> words = TextBoxes();
    ASSERT_EQ(words.size(), 7u);  // a | longer text / much longer text | b
    EXPECT_EQ(words[0]->rc.left, words[3]->rc.left);  // a, much
    EXPECT_EQ(words[1]->rc.left, words[6]->rc.left);  // longer, b
    EXPECT_GT(words[1]->rc.left, words[5]->rc.right);  // the second column starts after "much longer text"
    // The second row starts below the first one, so rows do not overlap.
    EXPECT_GT(words[3]->rc.top, words[0]->rc.bottom);
}

TEST_F(HtmlLayoutTest, DeeplyNestedTablesAreStillLaidOut)
{
    std::string html;
    // The tables are left open on purpose; the parser closes them at the end of the text. Each
    // level puts the next table into its second cell.
    for (int i = 0; i < 30; ++i)
        html += "<table border=1><tr><td>a</td><td>";
    html += "deep";
    Build(html, 600);
    std::vector<const CHtmlBox*> words = TextBoxes();
    ASSERT_FALSE(words.empty());
    // The innermost text comes last and must still get a box, however little width is left at that
    // depth.
    EXPECT_EQ(words.back()->strText, "deep");
}

TEST_F(HtmlLayoutTest, ColoursOfBodyFontsAndCells)
{
    Build("<body bgcolor=\"#102030\" text=\"white\"><p>x <font color=red>y</font> <span style=\"color:#00ff00\">z</span></p>"
          "<table><tr><td bgcolor=\"#abc\">c</td></tr></table></body>", 400);
    EXPECT_EQ(m_layout.GetBackground(), RGB(0x10, 0x20, 0x30));
    std::vector<const CHtmlBox*> words = TextBoxes();
    ASSERT_EQ(words.size(), 4u);
    // The plain word takes the body's text colour; the font element and the style each override it
    // for their own word.
    EXPECT_EQ(words[0]->crColor, RGB(255, 255, 255));
    EXPECT_EQ(words[1]->crColor, RGB(255, 0, 0));
    EXPECT_EQ(words[2]->crColor, RGB(0, 255, 0));
    bool bCellFill = false;
    // Looks for a filled box in the cell's colour that contains the top left corner of the word
    // "c". The short form #abc doubles each digit, giving AA BB CC.
    for (const CHtmlBox& box : m_layout.GetBoxes())
        bCellFill = bCellFill || (box.nKind == CHtmlBox::FILL && box.crColor == RGB(0xAA, 0xBB, 0xCC) &&
                                  ::PtInRect(&box.rc, POINT{words[3]->rc.left, words[3]->rc.top}));
    EXPECT_TRUE(bCellFill);
}

}  // namespace
