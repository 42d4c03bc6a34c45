/*
 * Sends mouse, cursor and colour messages to a link control and reads back its state, its text
 * colour and who holds the mouse. The dialog puts the link in place of one of its labels while it
 * is being initialised, so the link works as soon as Create returns, and SetUp then gives it its
 * address. Clicks are made while a SystemActionsRecorder is alive, which collects the calls for
 * opening an address and can be made to report failure.
 */
#include "classlib/HLinkCtrl.h"

#include "mfc/DC.h"
#include "mfc/Dialog.h"
#include "mfc/HandleMap.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kNormal = RGB(0, 0, 255);
const COLORREF kVisited = RGB(128, 0, 128);
const COLORREF kHover = RGB(255, 0, 0);

class CLinkDialog : public CDialog
{
public:
    CLinkDialog() : CDialog(IDD_BUTTONTEST) {}
    CHLinkCtrl m_link;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The controls of the template exist by the time a dialog is initialised, so the label can
        // be taken over here.
        return m_link.SubclassDlgItem(IDC_BUTTONTEST_LINK, this);
    }
};

class HLinkCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Create(IDD_BUTTONTEST));
        m_dlg.ShowWindow(SW_SHOW);
        m_dlg.m_link.SetHyperLink("www.example.com");
    }
    void TearDown() override
    {
        m_dlg.DestroyWindow();
        AfxDeleteTempMaps();
    }

    // The text colour the link asks its parent's painting for, and the brush it gives.
    COLORREF LinkColour(HBRUSH* phBrush = nullptr)
    {
        HDC hDC = ::GetDC(m_dlg.m_link.m_hWnd);
        LRESULT hBrush = m_dlg.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)m_dlg.m_link.m_hWnd);
        // The link leaves its text colour in the device context, so it must be read before the
        // context is released.
        COLORREF clr = ::GetTextColor(hDC);
        ::ReleaseDC(m_dlg.m_link.m_hWnd, hDC);
        if (phBrush != nullptr)
            *phBrush = (HBRUSH)hBrush;
        return clr;
    }
    // Relative to the link, so negative values lie outside it. They travel as 16-bit words: -3
    // arrives as 65533 unless it is read as signed.
    void Move(int x, int y) { m_dlg.m_link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    void Click() { m_dlg.m_link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2)); }

    CTestResourceModule m_pentra{"Pentra.dll"};
    CLinkDialog m_dlg;
};

}  // namespace

TEST_F(HLinkCtrlTest, ColoursOfNormalHoverAndVisited)
{
    HBRUSH hBrush = nullptr;
    EXPECT_EQ(LinkColour(&hBrush), kNormal);
    EXPECT_EQ(hBrush, (HBRUSH)::GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(m_dlg.m_link.GetStyle() & SS_NOTIFY) << "clicks must reach the link";
    LOGFONTA lf = {};
    ::GetObjectA((HFONT)m_dlg.m_link.SendMessage(WM_GETFONT), sizeof lf, &lf);
    EXPECT_TRUE(lf.lfUnderline);

    Move(3, 3);
    EXPECT_EQ(m_dlg.m_link.GetState(), CHLinkCtrl::STATE_HOVER);
    // Once the mouse is outside, its moves reach the link only because it holds the capture.
    EXPECT_EQ(::GetCapture(), m_dlg.m_link.m_hWnd);
    EXPECT_EQ(LinkColour(), kHover);
    // Leaving gives the state before back, and the mouse.
    Move(-3, -3);
    EXPECT_EQ(LinkColour(), kNormal);
    EXPECT_NE(::GetCapture(), m_dlg.m_link.m_hWnd);

    SystemActionsRecorder recorder;
    Move(3, 3);
    Click();
    Move(-3, -3);
    EXPECT_EQ(m_dlg.m_link.GetState(), CHLinkCtrl::STATE_VISITED);
    EXPECT_EQ(LinkColour(), kVisited);
    // Hovering a visited link and leaving it again keeps it visited.
    Move(3, 3);
    EXPECT_EQ(LinkColour(), kHover);
    // A context menu ends the hover without any mouse move: the state from before returns and the
    // capture is given up.
    m_dlg.m_link.SendMessage(WM_CONTEXTMENU, (WPARAM)m_dlg.m_link.m_hWnd, MAKELPARAM(0, 0));
    EXPECT_EQ(LinkColour(), kVisited);
    EXPECT_NE(::GetCapture(), m_dlg.m_link.m_hWnd);

    EXPECT_FALSE(SaveScreenshot(m_dlg.m_hWnd, "HyperlinkVisited").IsEmpty());

    // Another window taking the mouse ends the hover too.
    Move(3, 3);
    EXPECT_EQ(LinkColour(), kHover);
    // Windows tells the old holder when the capture passes to another window, and the link takes
    // that as the end of the hover.
    m_dlg.SetCapture();
    EXPECT_EQ(LinkColour(), kVisited);
    ::ReleaseCapture();
}

TEST_F(HLinkCtrlTest, ClickOpensTheLinkThroughTheSystemActions)
{
    SystemActionsRecorder recorder;
    Click();
    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_STREQ(calls[0].strAction, "OpenInternetShortcut");
    EXPECT_STREQ(calls[0].strTarget, "www.example.com");
    EXPECT_EQ(calls[0].hwnd, m_dlg.m_hWnd);
    EXPECT_EQ(m_dlg.m_link.GetState(), CHLinkCtrl::STATE_VISITED);
}

TEST_F(HLinkCtrlTest, WhenTheShortcutObjectFailsTheShellOpensIt)
{
    SystemActionsRecorder recorder;
    recorder.m_bSucceed = FALSE;
    Click();
    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    // The first call is the failed shortcut and the second the fallback, so one click gives two
    // calls.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_STREQ(calls[1].strAction, "ShellExecute");
    EXPECT_STREQ(calls[1].strVerb, "open");
    EXPECT_STREQ(calls[1].strTarget, "www.example.com");
    EXPECT_EQ(calls[1].nFlags, (UINT)SW_SHOW);
    // Nothing opened: not visited.
    EXPECT_EQ(m_dlg.m_link.GetState(), CHLinkCtrl::STATE_NORMAL);

    // A disabled link opens nothing.
    m_dlg.m_link.m_bLinkEnabled = FALSE;
    Click();
    // The recorder still fails, so a click that got through would have made it four calls.
    EXPECT_EQ(recorder.Calls().size(), 2u);
}

TEST_F(HLinkCtrlTest, HandCursorUnlessOverridden)
{
    HCURSOR hHand = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_HANDCURSOR));
    ASSERT_NE(hHand, nullptr);
    // TRUE tells Windows that the cursor has been set, so nothing else replaces it.
    EXPECT_TRUE(m_dlg.m_link.SendMessage(WM_SETCURSOR, (WPARAM)m_dlg.m_link.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::GetCursor(), hHand);
    // The cursor is emptied after this, or the hand left from the first half would still be there
    // and hide a failure.
    m_dlg.m_link.m_bCursorOverride = TRUE;
    ::SetCursor(nullptr);
    m_dlg.m_link.SendMessage(WM_SETCURSOR, (WPARAM)m_dlg.m_link.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(::GetCursor(), hHand);
}
