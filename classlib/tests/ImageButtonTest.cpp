/*
 * Checks an owner-drawn image button by drawing it into a memory bitmap and reading single pixels
 * back. The fixture creates a real parent window and button, and Render hands the button a
 * hand-filled draw request, so colours can be compared without the screen being painted. Mouse
 * moves are sent as messages and change state inside the button, so a test has to render again
 * before it reads a pixel. Helper windows paint the background for transparent buttons and record
 * the command ids that reach them. The last test uses a real dialog instead, because Enter is
 * handled there by the dialog's own keyboard rules.
 */
#include "classlib/ImageButton.h"

#include "mfc/Bitmap.h"
#include "mfc/ClientDC.h"
#include "mfc/DC.h"
#include "mfc/Dialog.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const COLORREF kFace = RGB(200, 100, 50);  // the face colour of the test bitmap
const COLORREF kHot = RGB(250, 220, 0);
const COLORREF kParentBackground = RGB(0, 120, 120);
const COLORREF kWhite = RGB(255, 255, 255);

// Gives the test the disabled copy the button made.
class CTestImageButton : public CImageButton
{
public:
    // Reads one pixel of the protected disabled bitmap through a temporary memory DC. A bitmap can
    // be selected into only one DC at a time, so the old one is selected back before returning;
    // otherwise the button could not select its own bitmap for drawing.
    COLORREF DisabledPixel(int x, int y)
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* pOld = dc.SelectObject(&m_bmpDisabled);
        COLORREF clr = dc.GetPixel(x, y);
        dc.SelectObject(pOld);
        return clr;
    }
    BOOL HasDisabledImage() const { return m_bmpDisabled.m_hObject != nullptr; }
};

// A parent that paints its background for transparent buttons and records the commands it gets.
class CButtonParent : public CWnd
{
public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam holds the control or command id; the high word holds the
        // notification code and is dropped here.
        m_commands.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
    afx_msg LRESULT OnPaintBackground(WPARAM wParam, LPARAM)
    {
        // The message carries a pointer to a CDC object, not a raw HDC. The whole client area is
        // filled, so any pixel the button leaves alone shows the parent's colour.
        CDC* pDC = reinterpret_cast<CDC*>(wParam);
        CRect rect;
        GetClientRect(rect);
        pDC->FillSolidRect(rect, kParentBackground);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CButtonParent, CWnd)
    ON_MESSAGE(WM_IMAGEBUTTON_PAINTBKGND, OnPaintBackground)
END_MESSAGE_MAP()

// The dialog of the Enter test: records commands; OK would end (hide) it.
class CButtonDialog : public CDialog
{
public:
    CButtonDialog() : CDialog(IDD_BUTTONTEST) {}
    std::vector<UINT> m_commands;
    CImageButton m_button;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Attaches m_button to the control the dialog template has already created, which can only
        // be done once the dialog's controls exist.
        return m_button.SubclassDlgItem(IDC_BUTTONTEST_IMAGE, this);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the base class acts, so an IDOK would be in the list even though
        // handling it hides the dialog.
        m_commands.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
};

class ImageButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "Buttons", WS_POPUP | WS_VISIBLE, 40, 40, 300, 120, nullptr, nullptr));
        // The button measures 110 - 10 by 40 - 10, so 100 x 30, the same size as the canvas and
        // the rectangle used by Render.
        ASSERT_TRUE(m_button.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &m_parent, 100));
        ASSERT_TRUE(m_canvas.CreateCompatibleDC(nullptr));
        CClientDC screen(nullptr);
        // Made compatible with the screen, not with m_canvas: a new memory DC holds a monochrome
        // bitmap, and a bitmap compatible with that would lose the colours the tests compare.
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&screen, 100, 30));
        m_pOld = m_canvas.SelectObject(&m_bitmap);
    }
    void TearDown() override
    {
        // The bitmap must leave the DC first, since m_bitmap is declared after m_canvas and so is
        // destroyed before it. The pointer from SelectObject may be a temporary object, so it is
        // used before the temporary maps are emptied.
        m_canvas.SelectObject(m_pOld);
        m_parent.DestroyWindow();
        AfxDeleteTempMaps();
    }

    // Draws the button into the 100 x 30 canvas as its parent's WM_DRAWITEM would.
    void Render(UINT nState = 0)
    {
        // Only the ODS_ flags vary between calls. Whether the button is hot is not part of this
        // structure; it comes from the mouse messages the button got earlier.
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = 100;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = nState;
        dis.hwndItem = m_button.m_hWnd;
        dis.hDC = m_canvas.m_hDC;
        dis.rcItem = CRect(0, 0, 100, 30);
        m_button.DrawItem(&dis);
    }
    COLORREF Pixel(int x, int y) { return m_canvas.GetPixel(x, y); }
    // Sends the message directly, so the real cursor stays where it is. Negative client
    // coordinates work because the words are read back as signed: -5 is packed as 0xFFFB and
    // unpacked as -5.
    void MouseMove(int x, int y) { m_button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

    // The tooltip window the button made, if any (a pop-up: owned by the button's top-level window).
    HWND Tooltip() const
    {
        // Windows makes a pop-up's owner a top-level window even when a child is passed as the
        // owner, so the search compares with the button's root window.
        TooltipSearch search = {::GetAncestor(m_button.m_hWnd, GA_ROOT), nullptr};
        ::EnumThreadWindows(::GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&search));
        return search.hFound;
    }
    struct TooltipSearch
    {
        HWND hOwner;
        HWND hFound;
    };
    static BOOL CALLBACK FindTooltip(HWND hWnd, LPARAM lParam)
    {
        auto* p = reinterpret_cast<TooltipSearch*>(lParam);
        char name[64] = "";
        ::GetClassNameA(hWnd, name, sizeof name);
        if (lstrcmpiA(name, TOOLTIPS_CLASSA) == 0 && ::GetWindow(hWnd, GW_OWNER) == p->hOwner)
            p->hFound = hWnd;
        // Returning FALSE ends the enumeration, so the first matching tooltip is the one reported.
        return p->hFound == nullptr;
    }

    // Declared first, so the module is set up before the windows and outlives them.
    CTestResourceModule m_pentra{"Pentra.dll"};
    CButtonParent m_parent;
    CTestImageButton m_button;
    CDC m_canvas;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};

}  // namespace

TEST_F(ImageButtonTest, FaceAndHotColoursByPixel)
{
    m_button.SetFaceColor(kFace);
    m_button.SetFaceColorHot(kHot);
    Render();
    EXPECT_EQ(Pixel(50, 15), kFace);
    // The raised frame: light at the top left, dark at the bottom right.
    EXPECT_NE(Pixel(0, 0), kFace);
    EXPECT_NE(Pixel(99, 29), kFace);

    MouseMove(5, 5);
    EXPECT_TRUE(m_button.IsHot());
    EXPECT_EQ(::GetCapture(), m_button.m_hWnd);
    Render();
    EXPECT_EQ(Pixel(50, 15), kHot);

    // A point left of the button: this ends the hot state, and the button has to give up the mouse
    // capture it took on entering.
    MouseMove(-5, 5);
    EXPECT_FALSE(m_button.IsHot());
    EXPECT_NE(::GetCapture(), m_button.m_hWnd);
    Render();
    EXPECT_EQ(Pixel(50, 15), kFace);
}

TEST_F(ImageButtonTest, BorderStylesAndPressedFace)
{
    m_button.SetFaceColor(kFace);
    m_button.SetBorderStyle(CImageButton::BORDER_NONE);
    Render();
    EXPECT_EQ(Pixel(0, 0), kFace);
    m_button.SetBorderStyle(CImageButton::BORDER_FLAT);
    Render();
    EXPECT_EQ(Pixel(0, 0), kFace) << "flat: no frame unless hot";
    MouseMove(5, 5);
    Render();
    EXPECT_NE(Pixel(0, 0), kFace);
    // Pressed: sunken, so the top left is the dark side now.
    MouseMove(-5, -5);
    m_button.SetBorderStyle(CImageButton::BORDER_RAISED);
    Render();
    // The frame colours are not fixed in the test; the pressed corner is only compared with the
    // raised one.
    COLORREF clrRaisedTopLeft = Pixel(0, 0);
    Render(ODS_SELECTED);
    EXPECT_NE(Pixel(0, 0), clrRaisedTopLeft);
}

TEST_F(ImageButtonTest, DisabledImageWhitensFaceColouredPixels)
{
    EXPECT_FALSE(m_button.MakeDisabledImage()) << "no bitmap yet";
    m_button.SetFaceColor(kFace);
    // The face colour is set before the image because the disabled copy depends on it: pixels of
    // that colour turn white.
    ASSERT_TRUE(m_button.SetImage(IDB_BUTTONTEST_FACE));
    ASSERT_TRUE(m_button.HasDisabledImage());
    EXPECT_EQ(m_button.DisabledPixel(3, 8), kWhite) << "face colour";
    EXPECT_EQ(m_button.DisabledPixel(12, 8), RGB(0, 0, 128)) << "other colours stay";
    EXPECT_EQ(m_button.DisabledPixel(0, 0), kWhite) << "white stays white";

    // Another face colour: the copy is made anew, and the old face pixels stay.
    m_button.SetFaceColor(RGB(0, 0, 128));
    EXPECT_EQ(m_button.DisabledPixel(3, 8), kFace);
    EXPECT_EQ(m_button.DisabledPixel(12, 8), kWhite);

    // The normal image is drawn in the middle of a button without text.
    m_button.SetFaceColor(RGB(10, 10, 10));
    // The face (10, 10, 10) matches neither image colour, so both pixels below come from the
    // image. They are nine columns apart, like columns 3 and 12 read from the disabled copy above.
    Render();
    EXPECT_EQ(Pixel(45, 10), kFace);
    EXPECT_EQ(Pixel(54, 10), RGB(0, 0, 128));
}

TEST_F(ImageButtonTest, DisabledColoursKeepAnEarlierFace)
{
    m_button.SetDisableColors(RGB(1, 1, 1), RGB(90, 90, 90));
    // kSystemColor as the second colour leaves the earlier face of (90, 90, 90) in force instead
    // of resetting it.
    m_button.SetDisableColors(RGB(2, 2, 2), CImageButton::kSystemColor);
    m_button.EnableWindow(FALSE);
    Render(ODS_DISABLED);
    EXPECT_EQ(Pixel(50, 15), RGB(90, 90, 90));
}

TEST_F(ImageButtonTest, TooltipOnlyWhenTheTextIsClipped)
{
    m_button.SetWindowText("OK");
    Render();
    HWND hTip = Tooltip();
    // Both outcomes are accepted: no tooltip window at all, or one that has no tool registered.
    EXPECT_TRUE(hTip == nullptr || ::SendMessageA(hTip, TTM_GETTOOLCOUNT, 0, 0) == 0);

    const char* kLong = "A caption far too long for a button a hundred pixels wide";
    m_button.SetWindowText(kLong);
    Render();
    hTip = Tooltip();
    ASSERT_NE(hTip, nullptr);
    ASSERT_EQ(::SendMessageA(hTip, TTM_GETTOOLCOUNT, 0, 0), 1);
    char text[128] = "";
    TTTOOLINFOA info = {};
    info.cbSize = sizeof info;
    info.hwnd = m_button.m_hWnd;
    // With TTF_IDISHWND the tool is identified by a window handle in uId, so hwnd and uId both
    // name the button.
    info.uFlags = TTF_IDISHWND;
    info.uId = (UINT_PTR)m_button.m_hWnd;
    info.lpszText = text;
    ::SendMessageA(hTip, TTM_GETTEXTA, 0, (LPARAM)&info);
    EXPECT_STREQ(text, kLong);

    m_button.SetWindowText("OK");
    Render();
    EXPECT_EQ(::SendMessageA(hTip, TTM_GETTOOLCOUNT, 0, 0), 0);

    // A text that fits no longer once the button is made narrower.
    m_button.SetWindowText("Twelve chars");
    Render();
    EXPECT_EQ(::SendMessageA(hTip, TTM_GETTOOLCOUNT, 0, 0), 0);
    m_button.SetWindowPos(nullptr, 0, 0, 30, 30, SWP_NOMOVE | SWP_NOZORDER);
    // Render cannot be used here because its rectangle is fixed at 100 pixels wide; this one
    // matches the new 30 x 30 button.
    DRAWITEMSTRUCT dis = {ODT_BUTTON, 100, 0, ODA_DRAWENTIRE, 0, m_button.m_hWnd, m_canvas.m_hDC, {0, 0, 30, 30}, 0};
    m_button.DrawItem(&dis);
    EXPECT_EQ(::SendMessageA(hTip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(ImageButtonTest, TransparentButtonShowsItsParentsBackground)
{
    m_button.SetTransparent(TRUE);
    m_button.SetBorderStyle(CImageButton::BORDER_NONE);
    Render();
    EXPECT_EQ(Pixel(50, 15), kParentBackground);
}

TEST_F(ImageButtonTest, HandCursorFontAndOwnerDrawStyle)
{
    // SetUp asked for BS_PUSHBUTTON, so the button itself has switched its type to owner-drawn.
    EXPECT_EQ(m_button.GetStyle() & BS_TYPEMASK, (DWORD)BS_OWNERDRAW);
    m_button.SetMouseCursorHand();
    // Loading the same cursor resource again yields the same shared handle, which is why handles
    // can be compared below.
    HCURSOR hHand = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_HANDCURSOR));
    ASSERT_NE(hHand, nullptr);
    EXPECT_TRUE(m_button.SendMessage(WM_SETCURSOR, (WPARAM)m_button.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::GetCursor(), hHand);

    HFONT hFont = (HFONT)::GetStockObject(ANSI_FIXED_FONT);
    EXPECT_EQ(m_button.SendMessage(WM_SETFONT, (WPARAM)hFont, FALSE), 0);
    EXPECT_EQ((HFONT)m_button.SendMessage(WM_GETFONT), hFont);
}

TEST_F(ImageButtonTest, EnterInADialogReachesTheParentAsTheButtonsCommand)
{
    CButtonDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_BUTTONTEST));
    dlg.ShowWindow(SW_SHOW);
    dlg.GotoDlgCtrl(&dlg.m_button);
    // Enter in a dialog normally becomes IDOK. Here the first command must carry the button's id,
    // no command may be IDOK, and the dialog must stay visible.
    PressKey(dlg.m_button.m_hWnd, VK_RETURN);
    ASSERT_FALSE(dlg.m_commands.empty());
    EXPECT_EQ(dlg.m_commands.front(), (UINT)IDC_BUTTONTEST_IMAGE);
    for (UINT nID : dlg.m_commands)
        EXPECT_NE(nID, (UINT)IDOK);
    EXPECT_TRUE(dlg.IsWindowVisible());

    dlg.m_button.SetFaceColor(RGB(230, 230, 250));
    dlg.m_button.SetImage(IDB_BUTTONTEST_FACE);
    EXPECT_FALSE(SaveScreenshot(dlg.m_hWnd, "ImageButtonDialog").IsEmpty());
    dlg.DestroyWindow();
}
