/*
 * Drives a page host as users and pages do, through button clicks, WM_GPAGES messages and direct
 * calls, then checks which page is visible, where it lies and in what order pages were told to
 * leave and enter. The fixture owns the parent window and the host. Pages are made with new and
 * handed to the host, which deletes them with its window, while their log and deletion flags stay
 * in the fixture. Tests that use m_pages call InsertPages first, because SetUp leaves the host
 * empty. Later tests cover label colours, dragging, anchors, a background picture and mouse
 * capture.
 */
#include "classlib/GPropertiesPages.h"

#include "classlib/HLinkCtrl.h"
#include "mfc/Bitmap.h"

#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

const UINT kTemplates[] = {IDD_PAGETEST_FIRST, IDD_PAGETEST_SECOND, IDD_PAGETEST_THIRD};

// A page that writes what the host asks of it into a log shared by the test.
class CRecordingPage : public CGPageDlg
{
public:
    CRecordingPage(UINT nIDTemplate, int nNumber, std::vector<std::string>* pLog, BOOL* pDeleted)
        : CGPageDlg(nIDTemplate), m_nNumber(nNumber), m_pLog(pLog), m_pDeleted(pDeleted)
    {
    }
    // Writes through a plain pointer, so the flag must outlive the page. The fixture's flags do,
    // because TearDown destroys the windows before any member goes away.
    ~CRecordingPage() override { *m_pDeleted = TRUE; }

    void OnSetActive() override { m_pLog->push_back("set " + std::to_string(m_nNumber)); }
    BOOL OnKillActive() override
    {
        // Logged before the answer is given, so a refused attempt leaves a "kill" entry with no
        // "set" after it.
        m_pLog->push_back("kill " + std::to_string(m_nNumber));
        return !m_bRefuse;
    }
    void OnCreatePage() override { m_pLog->push_back("created " + std::to_string(m_nNumber)); }

    BOOL m_bRefuse = FALSE;

private:
    int m_nNumber;
    std::vector<std::string>* m_pLog;
    BOOL* m_pDeleted;
};

class GPropertiesPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // WS_VISIBLE is needed here: IsWindowVisible is true only when all the parents are visible
        // too, so under a hidden parent VisiblePage would find nothing.
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "Pages", WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20,
                                      520, 300, nullptr, nullptr));
        CRect client;
        m_parent.GetClientRect(client);
        // As every wizard of the program makes its host.
        ASSERT_TRUE(m_host.Create(&m_parent, client, 6, 0xFFFF));
    }

    void TearDown() override
    {
        // Takes the host window and its pages along, and the page destructors write to m_deleted.
        // It must happen here: m_log and m_deleted are declared after m_host, so they are
        // destroyed before it.
        m_parent.DestroyWindow();
        AfxDeleteTempMaps();
    }

    // Inserts the three test pages with the given flags.
    void InsertPages(UINT nFlags0 = 0, UINT nFlags1 = 0, UINT nFlags2 = 0)
    {
        UINT flags[] = {nFlags0, nFlags1, nFlags2};
        for (int i = 0; i < 3; ++i) {
            m_pages[i] = new CRecordingPage(kTemplates[i], i, &m_log, &m_deleted[i]);
            // The host gives out indexes in order of insertion, so a page's index, its number in
            // the log and its slot in m_pages agree. A failed assertion ends only this helper, not
            // the test that called it.
            ASSERT_EQ(m_host.InsertPage(kTemplates[i], m_pages[i], flags[i]), i);
        }
    }

    void Click(UINT nID) { ClickButton(m_host.m_hWnd, nID); }
    // Asks the windows themselves rather than the host, and gives -1 when none of the three is
    // shown. It looks at all three instead of stopping at the first hit: with pages 0 and 2 both
    // visible, the check fails at i = 2. A page inserted later, at index 3, is not looked at.
    int VisiblePage() const
    {
        int nVisible = -1;
        for (int i = 0; i < 3; ++i) {
            if (m_pages[i]->IsWindowVisible()) {
                EXPECT_EQ(nVisible, -1) << "two pages shown";
                nVisible = i;
            }
        }
        return nVisible;
    }
    // Works in the client coordinates of the host, so the result can be compared with GetPageRect
    // and with the host's client rectangle.
    CRect PageRect(int nIndex) const
    {
        CRect rect;
        m_pages[nIndex]->GetWindowRect(rect);
        m_host.ScreenToClient(rect);
        return rect;
    }

    // Declared first, so the resource module is there before the windows below are made and goes
    // only after them.
    CTestResourceModule m_pentra{"Pentra.dll"};
    CWnd m_parent;
    CGPropertiesPages m_host;
    // Not owned: the pointers are dead once the host window has been destroyed.
    CRecordingPage* m_pages[3] = {};
    BOOL m_deleted[3] = {};
    std::vector<std::string> m_log;
};

}  // namespace

TEST_F(GPropertiesPagesTest, PagesAreCreatedHiddenAndShownOneAtATimeByIndex)
{
    InsertPages();
    // InsertPage creates the page window at once, but the page is neither shown nor activated
    // until one is selected.
    EXPECT_THAT(m_log, ElementsAre("created 0", "created 1", "created 2"));
    EXPECT_EQ(VisiblePage(), -1);
    EXPECT_EQ(m_host.GetCurrentPage(), -1);
    m_log.clear();

    m_host.SendMessage(WM_GPAGES_SHOWFIRST);
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_EQ(PageRect(0), m_host.GetPageRect());
    Click(IDC_PAGES_NEXT);
    Click(IDC_PAGES_NEXT);
    EXPECT_EQ(VisiblePage(), 2);
    // Past the last page and before the first one nothing happens.
    Click(IDC_PAGES_NEXT);
    EXPECT_EQ(m_host.GetCurrentPage(), 2);
    Click(IDC_PAGES_PREVIOUS);
    Click(IDC_PAGES_PREVIOUS);
    Click(IDC_PAGES_PREVIOUS);
    EXPECT_EQ(VisiblePage(), 0);
    // Each switch logs the page left before the page entered. The Next at page 2 and the last
    // Previous at page 0 add nothing: those pages are not even asked to leave. That makes one
    // entry for the first page and two for each of the four real switches, nine in all.
    EXPECT_THAT(m_log, ElementsAre("set 0", "kill 0", "set 1", "kill 1", "set 2", "kill 2", "set 1", "kill 1", "set 0"));

    // An index outside 0 to 2 is answered with FALSE and the current page stays.
    EXPECT_FALSE(m_host.SetPage(3));
    EXPECT_FALSE(m_host.SetPage(-1));
    EXPECT_EQ(m_host.GetCurrentPage(), 0);
    EXPECT_EQ(m_host.GetCurrentPageDlg(), (UINT)IDD_PAGETEST_FIRST);
    EXPECT_EQ(m_host.GetPageDlgHandle(IDD_PAGETEST_THIRD), m_pages[2]->m_hWnd);
    EXPECT_EQ(m_host.GetPageDlgHandle(IDD_WNDTEST), nullptr);
    // Page 0 has no handle here, as the callers of the host expect.
    EXPECT_EQ(m_host.GetPageHandleWnd(0), nullptr);
    EXPECT_EQ(m_host.GetPageHandleWnd(1), m_pages[1]->m_hWnd);
    EXPECT_EQ(m_host.GetPageHandleWnd(3), nullptr);
}

TEST_F(GPropertiesPagesTest, OneShotTargetsByTemplateAndByTag)
{
    InsertPages();
    // A tag is a second way to name a page beside its template id. Both button targets and
    // WM_GPAGES_SHOWTAG can use it.
    ASSERT_TRUE(m_host.SetPageTag(0, 77));
    m_host.SetPage(0);

    // The target may be a template id, as here, or a tag, as with 77 below. By index Next would go
    // from page 0 to page 1, so landing on page 2 shows that the target was taken.
    EXPECT_EQ(m_host.SetBtnNextPage(IDD_PAGETEST_THIRD), 1);
    Click(IDC_PAGES_NEXT);
    EXPECT_EQ(m_host.GetCurrentPage(), 2);
    EXPECT_EQ(m_host.SetBtnPrivousPage(77), 1);
    Click(IDC_PAGES_PREVIOUS);
    EXPECT_EQ(m_host.GetCurrentPage(), 0);
    // Used once: Next goes by index again.
    Click(IDC_PAGES_NEXT);
    EXPECT_EQ(m_host.GetCurrentPage(), 1);

    // A target no page has changes nothing and stays armed.
    m_host.SetBtnNextPage(IDD_WNDTEST);
    Click(IDC_PAGES_NEXT);
    EXPECT_EQ(m_host.GetCurrentPage(), 1);
    Click(IDC_PAGES_NEXT);
    EXPECT_EQ(m_host.GetCurrentPage(), 1);
    // A page selected by message clears it.
    m_host.SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, IDD_PAGETEST_FIRST);
    EXPECT_EQ(m_host.GetCurrentPage(), 0);
    Click(IDC_PAGES_NEXT);
    // If the unknown target were still armed, this click would change nothing and page 0 would
    // stay.
    EXPECT_EQ(m_host.GetCurrentPage(), 1);

    m_host.SendMessage(WM_GPAGES_SHOWTAG, 0, 77);
    EXPECT_EQ(m_host.GetCurrentPage(), 0);
    // Unknown template ids and tags leave the page alone, and its one-shot targets too.
    m_host.SetBtnNextPage(IDD_PAGETEST_THIRD);
    m_host.SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, IDD_WNDTEST);
    m_host.SendMessage(WM_GPAGES_SHOWTAG, 0, 78);
    EXPECT_EQ(VisiblePage(), 0);
    Click(IDC_PAGES_NEXT);
    // By index this would be page 1. Page 2 shows that the two messages with unknown targets left
    // the armed one in place.
    EXPECT_EQ(m_host.GetCurrentPage(), 2);
    m_host.SetPage(0);
    m_host.SetBtnPrivousPage(IDD_PAGETEST_SECOND);
    m_host.SendMessage(WM_GPAGES_SHOWTAG, 0, 78);
    Click(IDC_PAGES_PREVIOUS);
    // By index Previous does nothing on page 0, so only the armed target can lead to page 1.
    EXPECT_EQ(m_host.GetCurrentPage(), 1);
}

TEST_F(GPropertiesPagesTest, APageThatRefusesToBeLeftStaysCurrent)
{
    InsertPages();
    m_host.SetPage(1);
    m_pages[1]->m_bRefuse = TRUE;
    m_log.clear();
    Click(IDC_PAGES_NEXT);
    Click(IDC_PAGES_PREVIOUS);
    m_host.SendMessage(WM_GPAGES_SHOWTEMPLATE, 1, IDD_PAGETEST_THIRD);
    // TRUE although the page refuses: the result speaks for the index being valid, not for the
    // switch having happened. A caller that needs to know must ask GetCurrentPage.
    EXPECT_TRUE(m_host.SetPage(0));
    EXPECT_EQ(VisiblePage(), 1);
    // One "kill" for each of the four attempts, two by button, one by message and one by SetPage,
    // and no "set" at all: a refused page is not activated again.
    EXPECT_THAT(m_log, ElementsAre("kill 1", "kill 1", "kill 1", "kill 1"));

    // Refused with a target armed: the page names it again before it lets go.
    m_pages[1]->m_bRefuse = FALSE;
    m_host.SetBtnNextPage(IDD_PAGETEST_FIRST);
    Click(IDC_PAGES_NEXT);
    // From page 1, Next by index would go to page 2, so page 0 shows that the target was used.
    EXPECT_EQ(m_host.GetCurrentPage(), 0);
}

TEST_F(GPropertiesPagesTest, ASwitchPostedFromAPageIsDroppedOnceThePageWasLeft)
{
    InsertPages();
    m_host.SetPage(0);
    // Posted by the first page while it is current, then the road moves on before it arrives.
    m_host.PostMessage(WM_GPAGES_SHOWTEMPLATE, GPAGES_FROM(IDD_PAGETEST_FIRST), IDD_PAGETEST_THIRD);
    // A message sent within one thread is handled at once, while a posted one waits in the queue.
    // This switch therefore overtakes the one posted just before, whose page is no longer current
    // when it arrives.
    m_host.SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, IDD_PAGETEST_SECOND);
    // Armed after the switch, because a page selected by message clears the targets. The stale
    // message must not clear it either: by index the click below would go from page 1 to page 2,
    // not to page 0.
    m_host.SetBtnNextPage(IDD_PAGETEST_FIRST);
    m_log.clear();
    PumpPending();
    EXPECT_EQ(m_host.GetCurrentPage(), 1);
    EXPECT_TRUE(m_log.empty()) << "the second page is neither left nor activated again";
    Click(IDC_PAGES_NEXT);
    EXPECT_EQ(m_host.GetCurrentPage(), 0) << "the target armed before is still there";

    // Arriving while its page is still current, it switches, with the bar as wParam asks.
    m_host.SetControlVisible(FALSE);
    m_host.PostMessage(WM_GPAGES_SHOWTEMPLATE, GPAGES_FROM(IDD_PAGETEST_FIRST) | 1, IDD_PAGETEST_THIRD);
    PumpPending();
    EXPECT_EQ(m_host.GetCurrentPage(), 2);
    // The bar was hidden just before, so it is visible only because of the 1 combined with the
    // sender's id in wParam.
    EXPECT_TRUE(m_host.IsControlVisible());
}

TEST_F(GPropertiesPagesTest, PageFlagsShowAndHideTheButtonBar)
{
    // Page 0 has no flag and leaves the bar visible as it was at the start, page 1 hides it and
    // page 2 brings it back.
    InsertPages(0, GPAGE_HIDEBAR, GPAGE_SHOWBAR);
    CImageButton* pNext = m_host.GetButton(IDC_PAGES_NEXT);
    ASSERT_NE(pNext, nullptr);
    CRect client;
    m_host.GetClientRect(client);

    m_host.SetPage(0);
    EXPECT_TRUE(pNext->IsWindowVisible());
    // The page takes the whole client height less the bar. When the bar is hidden, the page gets
    // that strip as well, so a change of the bar also resizes the page.
    EXPECT_EQ(PageRect(0).Height(), client.Height() - CGPropertiesPages::kBarHeight);
    m_host.SetPage(1);
    EXPECT_FALSE(m_host.IsControlVisible());
    EXPECT_FALSE(pNext->IsWindowVisible());
    EXPECT_EQ(PageRect(1).Height(), client.Height());
    m_host.SetPage(2);
    EXPECT_TRUE(pNext->IsWindowVisible());
    EXPECT_EQ(PageRect(2).Height(), client.Height() - CGPropertiesPages::kBarHeight);

    // wParam 1 shows the bar even for a page that hides it; the tag message can hide it.
    m_host.SendMessage(WM_GPAGES_SHOWTEMPLATE, 1, IDD_PAGETEST_SECOND);
    EXPECT_TRUE(m_host.IsControlVisible());
    ASSERT_TRUE(m_host.SetPageTag(0, 5));
    // In wParam, 1 shows the bar and 2 hides it. Page 0 has no flag of its own, so the bar goes
    // because of the message.
    m_host.SendMessage(WM_GPAGES_SHOWTAG, 2, 5);
    EXPECT_EQ(m_host.GetCurrentPage(), 0);
    EXPECT_FALSE(m_host.IsControlVisible());
    EXPECT_EQ(PageRect(0).Height(), client.Height());

    // Showing a page enables the buttons a page had disabled.
    m_host.SetControlVisible(TRUE);
    // TRUE means that there is a button to enable or disable. On a host made without buttons the
    // same calls give FALSE.
    EXPECT_TRUE(m_host.EnableNextButton(FALSE));
    EXPECT_TRUE(m_host.EnableBackButton(FALSE));
    m_host.SetPage(2);
    EXPECT_TRUE(pNext->IsWindowEnabled());
    EXPECT_TRUE(m_host.GetButton(IDC_PAGES_PREVIOUS)->IsWindowEnabled());
}

TEST_F(GPropertiesPagesTest, ButtonBarLayoutTextsAndScreenshot)
{
    InsertPages();
    struct
    {
        UINT nID;
        LPCSTR lpszText;
        // Distance from the right edge of the host to the right edge of the button. Buttons are 80
        // wide with gaps of 5, so 5 + 80 + 5 = 90 for the second and 90 + 80 + 5 = 175 for the
        // third.
        int nRightFromEdge;
    } const expected[] = {
        {IDC_PAGES_EXTRA, "Exit", 5},
        {IDC_PAGES_NEXT, "Next", 90},
        {IDC_PAGES_PREVIOUS, "Previous", 175},
    };
    CRect client;
    m_host.GetClientRect(client);
    for (const auto& button : expected) {
        CImageButton* pButton = m_host.GetButton(button.nID);
        ASSERT_NE(pButton, nullptr) << button.lpszText;
        CString text;
        pButton->GetWindowText(text);
        EXPECT_STREQ(text, button.lpszText);
        CRect rect;
        pButton->GetWindowRect(rect);
        m_host.ScreenToClient(rect);
        EXPECT_EQ(rect, CRect(client.right - button.nRightFromEdge - 80, client.bottom - 22,
                              client.right - button.nRightFromEdge, client.bottom - 2))
            << button.lpszText;
    }
    m_host.SetTextNext("Forward");
    m_host.SetTextPrevious("Back");
    CString text;
    m_host.GetButton(IDC_PAGES_NEXT)->GetWindowText(text);
    EXPECT_STREQ(text, "Forward");
    m_host.GetButton(IDC_PAGES_PREVIOUS)->GetWindowText(text);
    EXPECT_STREQ(text, "Back");

    const COLORREF kBar = RGB(60, 90, 140);
    m_host.SetControlColorBg(kBar);
    m_host.SetPage(1);
    CString path = SaveScreenshot(m_parent.m_hWnd, "PageHostBar");
    EXPECT_FALSE(path.IsEmpty());
    CRect rcParent;
    CRect rcHost;
    // ScreenshotPixel counts from the corner of the whole window, caption included, so the
    // position is taken from window rectangles and not from client ones.
    m_parent.GetWindowRect(rcParent);
    m_host.GetWindowRect(rcHost);
    // Left of the buttons the bar shows its colour.
    EXPECT_EQ(ScreenshotPixel(m_parent.m_hWnd, rcHost.left - rcParent.left + 10, rcHost.bottom - rcParent.top - 10),
              kBar);
}

TEST_F(GPropertiesPagesTest, TheHostDeletesItsPagesWithItsWindow)
{
    InsertPages();
    m_host.SetPage(0);
    // Read now, because the page object is deleted by the call below and may not be touched
    // afterwards.
    HWND hPage = m_pages[0]->m_hWnd;
    m_host.DestroyWindow();
    EXPECT_TRUE(m_deleted[0] && m_deleted[1] && m_deleted[2]);
    EXPECT_FALSE(::IsWindow(hPage));
}

TEST_F(GPropertiesPagesTest, WithoutButtonFlagsThereAreNoButtons)
{
    CGPropertiesPages host;
    ASSERT_TRUE(host.Create(&m_parent, CRect(0, 0, 200, 100), 7, 0));
    EXPECT_FALSE(host.EnableNextButton(TRUE));
    EXPECT_FALSE(host.EnableBackButton(TRUE));
    EXPECT_EQ(host.GetButton(IDC_PAGES_NEXT), nullptr);
    std::vector<std::string> log;
    BOOL bDeleted = FALSE;
    // InsertPage takes over the page even when it fails: it gives -1 and the page is already
    // deleted, so the caller must neither use nor delete the pointer.
    EXPECT_EQ(host.InsertPage(28999, new CRecordingPage(28999, 9, &log, &bDeleted), 0), -1);
    EXPECT_TRUE(bDeleted);
}

namespace {

// A page that is a plain window, activated like the dialog pages.
class CRecordingWndPage : public CGPageWnd
{
public:
    explicit CRecordingWndPage(std::vector<std::string>* pLog) : m_pLog(pLog) {}
    void OnSetActive() override { m_pLog->push_back("set window"); }
    BOOL OnKillActive() override
    {
        m_pLog->push_back("kill window");
        return TRUE;
    }

private:
    std::vector<std::string>* m_pLog;
};

}  // namespace

TEST_F(GPropertiesPagesTest, AWindowPageIsFoundByItsTag)
{
    InsertPages();
    auto* pWndPage = new CRecordingWndPage(&m_log);
    // Unlike a dialog page, a window page has its window made before it is inserted. It is created
    // without WS_VISIBLE, so it appears only when the host shows it.
    ASSERT_TRUE(pWndPage->Create(nullptr, "window page", WS_CHILD, CRect(0, 0, 10, 10), &m_host, 300));
    EXPECT_EQ(m_host.InsertWndPage(pWndPage, 42, 0), 3);
    m_host.SetPage(2);
    m_log.clear();
    m_host.SendMessage(WM_GPAGES_SHOWTAG, 0, 42);
    EXPECT_EQ(m_host.GetCurrentPage(), 3);
    EXPECT_TRUE(pWndPage->IsWindowVisible());
    // A window page has no dialog template, so the host reports 0 for it.
    EXPECT_EQ(m_host.GetCurrentPageDlg(), 0u);
    CRect rect;
    pWndPage->GetWindowRect(rect);
    m_host.ScreenToClient(rect);
    EXPECT_EQ(rect, m_host.GetPageRect());
    Click(IDC_PAGES_PREVIOUS);
    // Window pages take part in the same leave and enter order as dialog pages, and Previous goes
    // by index from 3 to 2.
    EXPECT_THAT(m_log, ElementsAre("kill 2", "set window", "kill window", "set 2"));
}

TEST_F(GPropertiesPagesTest, PageBackgroundColourReachesItsLabels)
{
    InsertPages();
    const COLORREF kPage = RGB(220, 240, 255);
    m_pages[0]->SetBackgroundColor(kPage, TRUE);
    m_host.SetPage(0);

    HWND hLabel = ::GetDlgItem(m_pages[0]->m_hWnd, IDC_PAGETEST_TEXT);
    HWND hEdit = ::GetDlgItem(m_pages[0]->m_hWnd, IDC_PAGETEST_EDIT);
    // The messages Windows sends when a control paints are sent by hand with this device context,
    // and the colour the page sets is then read back from it.
    HDC hDC = ::GetDC(hLabel);
    m_pages[0]->SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)hLabel);
    EXPECT_EQ(::GetBkColor(hDC), kPage);
    m_pages[0]->SendMessage(WM_CTLCOLOREDIT, (WPARAM)hDC, (LPARAM)hEdit);
    // The context still holds the page colour from the label's message, so white shows that the
    // edit box's message sets a colour of its own.
    EXPECT_EQ(::GetBkColor(hDC), RGB(255, 255, 255));
    ::ReleaseDC(hLabel, hDC);

    CRect rcParent;
    CRect rcPage;
    m_parent.GetWindowRect(rcParent);
    m_pages[0]->GetWindowRect(rcPage);
    EXPECT_EQ(ScreenshotPixel(m_parent.m_hWnd, rcPage.right - rcParent.left - 20, rcPage.bottom - rcParent.top - 20),
              kPage);
}

TEST_F(GPropertiesPagesTest, AMovablePageFollowsTheMouse)
{
    InsertPages();
    m_host.SetPage(0);
    CGPageDlg* pPage = m_pages[0];
    pPage->SetMovable(TRUE);
    CRect before = PageRect(0);
    pPage->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(::GetCapture(), pPage->m_hWnd);
    // The points are relative to the page. Gripped at (10, 10) and dragged to (30, 25), the page
    // moves by the difference, 20 across and 15 down.
    pPage->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 25));
    // The page has moved by now, so the same numbers name a point further on. The position checked
    // below shows that letting go does not move the page again.
    pPage->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(30, 25));
    EXPECT_NE(::GetCapture(), pPage->m_hWnd);
    CRect after = PageRect(0);
    EXPECT_EQ(after.TopLeft(), before.TopLeft() + CSize(20, 15));
    EXPECT_EQ(after.Size(), before.Size());
}

TEST_F(GPropertiesPagesTest, AControlOnAPageKeepsTheColoursItChooses)
{
    InsertPages();
    m_pages[0]->SetBackgroundColor(RGB(255, 255, 255), TRUE);
    CHLinkCtrl link;
    ASSERT_TRUE(link.SubclassDlgItem(IDC_PAGETEST_TEXT, m_pages[0]));
    HDC hDC = ::GetDC(link.m_hWnd);
    // The page gets the message, but the link supplies the answer: its own text colour and an
    // empty brush, although the page has a background colour set.
    LRESULT hBrush = m_pages[0]->SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)link.m_hWnd);
    EXPECT_EQ(::GetTextColor(hDC), link.m_clrNormal);
    ::ReleaseDC(link.m_hWnd, hDC);
    EXPECT_EQ((HBRUSH)hBrush, (HBRUSH)::GetStockObject(NULL_BRUSH));
    // The label's window lives until TearDown but the link object only to the end of this test, so
    // the two are parted first.
    link.UnsubclassWindow();
}

TEST_F(GPropertiesPagesTest, AnExtraStripAboveTheBarHoldsItsWindow)
{
    InsertPages();
    CWnd extra;
    ASSERT_TRUE(extra.Create(nullptr, "extra", WS_CHILD, CRect(0, 0, 10, 10), &m_host, 400));
    m_host.SetExtraWnd(&extra);
    m_host.SetExtraHeight(40);
    m_host.EnableExtraHeight(TRUE);
    // Makes the strip settings count. Further down the same call alone moves the current page and
    // hides the extra window, with no page switch.
    ASSERT_TRUE(m_host.ReCalcLayout());
    m_host.SetPage(0);

    CRect client;
    m_host.GetClientRect(client);
    // From top to bottom the host holds the page, the strip of 40 and the button bar.
    const int nPagesBottom = client.bottom - CGPropertiesPages::kBarHeight - 40;
    EXPECT_EQ(PageRect(0), CRect(0, 0, client.right, nPagesBottom));
    CRect rect;
    extra.GetWindowRect(rect);
    m_host.ScreenToClient(rect);
    EXPECT_EQ(rect, CRect(0, nPagesBottom, client.right, nPagesBottom + 40));
    EXPECT_TRUE(extra.IsWindowVisible());

    m_host.EnableExtraHeight(FALSE);
    m_host.ReCalcLayout();
    EXPECT_FALSE(extra.IsWindowVisible());
    EXPECT_EQ(PageRect(0).bottom, client.bottom - CGPropertiesPages::kBarHeight);
}

TEST_F(GPropertiesPagesTest, BackgroundBitmapAtACornerOfThePage)
{
    InsertPages();
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(IDB_BUTTONTEST_FACE));
    const COLORREF kPage = RGB(255, 255, 255);
    m_pages[0]->SetBackgroundColor(kPage, FALSE);
    // Detach gives the handle away. Otherwise the local CBitmap would delete the picture at the
    // end of the test while the page still had it in use.
    m_pages[0]->SetBackgroundBitmap((HBITMAP)bitmap.Detach(), CGPageDlgBase::BITMAP_BOTTOMRIGHT, TRUE);
    m_host.SetPage(0);

    CRect rcParent;
    CRect rcPage;
    m_parent.GetWindowRect(rcParent);
    m_pages[0]->GetWindowRect(rcPage);
    int x = rcPage.right - rcParent.left;
    int y = rcPage.bottom - rcParent.top;
    // The test picture: navy on its right half, the face colour on its left half.
    EXPECT_EQ(ScreenshotPixel(m_parent.m_hWnd, x - 3, y - 3), RGB(0, 0, 128));
    EXPECT_EQ(ScreenshotPixel(m_parent.m_hWnd, x - 12, y - 3), RGB(200, 100, 50));
    // Offsets count from the right edge of the page. This point lies left of the picture, which
    // fits one between 12 and 19 pixels wide: 12 is still inside it and 20 is past it.
    EXPECT_EQ(ScreenshotPixel(m_parent.m_hWnd, x - 20, y - 3), kPage);
}

namespace {

TEST_F(GPropertiesPagesTest, AnchoredControlsFollowThePageSize)
{
    InsertPages();
    m_host.SetPage(0);
    CGPageDlg* pPage = m_pages[0];
    HWND hEdit = ::GetDlgItem(pPage->m_hWnd, IDC_PAGETEST_EDIT);
    auto editRect = [&] {
        CRect rect;
        ::GetWindowRect(hEdit, &rect);
        pPage->ScreenToClient(rect);
        return rect;
    };
    // The left edge of the edit box is tied to the left of the page and its right edge to the
    // right. A page 50 wider therefore makes the box 50 wider and leaves its corner where it was.
    pPage->AddAnchor(hEdit, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    CRect before = editRect();
    CRect page = PageRect(0);
    pPage->SetWindowPos(nullptr, 0, 0, page.Width() + 50, page.Height(), SWP_NOMOVE | SWP_NOZORDER);
    CRect after = editRect();
    EXPECT_EQ(before.TopLeft(), after.TopLeft());
    EXPECT_EQ(before.Width() + 50, after.Width());
}

}  // namespace

TEST_F(GPropertiesPagesTest, AHotButtonOfAPageLetsTheMouseGoWhenAnotherPageIsShown)
{
    InsertPages();
    m_host.SetPage(0);
    CImageButton button;
    ASSERT_TRUE(button.Create("Help", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 50, 90, 70), m_pages[0], 500));
    // The mouse over the button: it holds the mouse to see it leave.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(button.m_hWnd, ::GetCapture());
    // The next page shown at the same place while the mouse stays: the hidden button must not
    // take the click meant for it.
    m_host.SetPage(1);
    EXPECT_NE(button.m_hWnd, ::GetCapture());
    // The button object ends with this test while its parent page lives until TearDown, so its
    // window is destroyed first.
    button.DestroyWindow();
}
