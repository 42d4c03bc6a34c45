/*
 * Turns mouse messages and direct requests into a balloon by way of timers. Arm stores the spot
 * and text and starts a show timer; OnTimer shows the balloon and replaces that timer with a watch
 * timer, which hides it once the cursor has left the spot. m_point links these steps: it is the
 * tail's target, the test for a resting mouse and an input to the shape. PlaceAndShow and OnPaint
 * both take the outline from BuildRegion, so the window's shape and its painting agree. Create has
 * to come before a balloon is armed, since the timers belong to the window.
 */
#include "controls/BalloonTip.h"

#include "mfc/Brush.h"
#include "mfc/ClientDC.h"
#include "mfc/PaintDC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CBalloonTip, CWnd)

namespace {

// Milliseconds: the wait before showing, then the interval between cursor checks for a hover
// balloon and for one put up by Show.
const UINT kDelay = 500;
const UINT kHoverWatch = 500;
const UINT kShowWatch = 5000;
// Room around the text, and the tail's height below (or above) the body.
const int kMarginX = 12;
const int kMarginY = 10;
const int kTail = 25;
const int kIconGap = 5;

}  // namespace

BEGIN_MESSAGE_MAP(CBalloonTip, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBalloonTip::CBalloonTip()
    : m_strClass(AfxRegisterWndClass(0)),
      m_nDelay(kDelay),
      m_point{0, 0},
      m_nShowTimer(0),
      m_nHideTimer(0),
      m_hIcon(nullptr),
      m_cxIcon(0),
      m_cyIcon(0),
      m_bForced(FALSE),
      m_bTailOnTop(FALSE),
      m_hCurrentTool(nullptr),
      m_hFocusAtArming(nullptr)
{
}

CBalloonTip::~CBalloonTip()
{
    // The window goes first, with the icons it loaded, while this object handles its messages.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

BOOL CBalloonTip::Create(CWnd* pParentWnd)
{
    // Created hidden and without size; PlaceAndShow gives it both size and place.
    if (!CreateEx(0, m_strClass, "", WS_POPUP, 0, 0, 0, 0, pParentWnd->GetSafeHwnd(), nullptr))
        return FALSE;
    m_font.CreateStockObject(DEFAULT_GUI_FONT);
    return TRUE;
}

void CBalloonTip::AddTool(HWND hWndControl, LPCSTR lpszText, HICON hIcon)
{
    m_tools[hWndControl] = Tool{lpszText, hIcon};
}

BOOL CBalloonTip::AddToolWithIcon(HWND hWndControl, LPCSTR lpszText, UINT nIconID)
{
    LPCSTR lpszIcon = MAKEINTRESOURCEA(nIconID);
    // Size 0 without LR_DEFAULTSIZE loads the icon at its resource's own size. The handle is not a
    // shared one, so it goes on the list that OnDestroy frees.
    HICON hIcon = (HICON)::LoadImageA(AfxFindResourceHandle(lpszIcon, (LPCSTR)RT_GROUP_ICON), lpszIcon, IMAGE_ICON, 0,
                                      0, 0);
    if (hIcon != nullptr)
        m_loadedIcons.push_back(hIcon);
    // The text is registered even when the icon did not load; FALSE then means only that the icon
    // is missing.
    AddTool(hWndControl, lpszText, hIcon);
    return hIcon != nullptr;
}

void CBalloonTip::SetIcon(HICON hIcon)
{
    m_hIcon = hIcon;
    m_cxIcon = 0;
    m_cyIcon = 0;
    ICONINFO info = {};
    if (hIcon != nullptr && ::GetIconInfo(hIcon, &info)) {
        // An icon's hot spot is its centre, so a hot spot of 16 gives a size of 32. GetIconInfo
        // creates both bitmaps for its caller, so they are deleted here.
        m_cxIcon = (int)((info.xHotspot * 2) & 0xFF);
        m_cyIcon = (int)((info.yHotspot * 2) & 0xFF);
        if (info.hbmMask != nullptr)
            ::DeleteObject(info.hbmMask);
        if (info.hbmColor != nullptr)
            ::DeleteObject(info.hbmColor);
    }
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void CBalloonTip::Show(LPCSTR lpszText, const POINT* pPoint)
{
    // While this is set RelayEvent ignores mouse moves; the watch timer or a button press clears
    // it.
    m_bForced = TRUE;
    Arm(TIMER_SHOW, lpszText, pPoint);
}

void CBalloonTip::ShowDelayed(LPCSTR lpszText, const POINT* pPoint)
{
    Arm(TIMER_HOVER_SHOW, lpszText, pPoint);
}

void CBalloonTip::Arm(UINT_PTR nTimer, LPCSTR lpszText, const POINT* pPoint)
{
    if (pPoint != nullptr)
        m_point = *pPoint;
    else
        ::GetCursorPos(&m_point);
    m_strText = lpszText;
    // Setting a timer that is already running restarts it, so each further move over a control
    // puts the hover off by another 500 ms.
    m_nShowTimer = SetTimer(nTimer, m_nDelay);
}

void CBalloonTip::RelayEvent(const MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_MOUSEMOVE: {
        if (m_bForced)
            return;
        if (!IsCursorAtPoint()) {
            Hide();
            m_hCurrentTool = nullptr;
        }
        POINT ptCursor;
        ::GetCursorPos(&ptCursor);
        HWND hWndUnder = ::WindowFromPoint(ptCursor);
        auto it = m_tools.find(hWndUnder);
        if (it == m_tools.end())
            return;
        m_point = ptCursor;
        m_hFocusAtArming = ::GetFocus();
        if (hWndUnder != m_hCurrentTool)
            SetIcon(it->second.hIcon);
        ShowDelayed(it->second.strText, &ptCursor);
        m_hCurrentTool = hWndUnder;
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        KillTimers();
        Hide();
        m_hCurrentTool = nullptr;
        m_bForced = FALSE;
        return;
    default:
        return;
    }
}

BOOL CBalloonTip::IsCursorAtPoint() const
{
    POINT ptCursor;
    ::GetCursorPos(&ptCursor);
    return ptCursor.x == m_point.x && ptCursor.y == m_point.y;
}

void CBalloonTip::KillTimers()
{
    if (m_nShowTimer != 0)
        KillTimer(m_nShowTimer);
    if (m_nHideTimer != 0)
        KillTimer(m_nHideTimer);
    m_nShowTimer = 0;
    m_nHideTimer = 0;
}

void CBalloonTip::Hide()
{
    if (m_hWnd != nullptr)
        ShowWindow(SW_HIDE);
}

void CBalloonTip::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case TIMER_HOVER_SHOW:
        KillTimers();
        // The mouse must have rested and the focus must not have moved since arming, so tabbing
        // away cancels the hover.
        if (IsCursorAtPoint() && ::GetFocus() == m_hFocusAtArming) {
            PlaceAndShow();
            m_nHideTimer = SetTimer(TIMER_HOVER_WATCH, kHoverWatch);
        }
        break;
    case TIMER_SHOW:
        KillTimers();
        PlaceAndShow();
        m_nHideTimer = SetTimer(TIMER_SHOW_WATCH, kShowWatch);
        break;
    case TIMER_HOVER_WATCH:
    case TIMER_SHOW_WATCH:
        if (!IsCursorAtPoint()) {
            m_bForced = FALSE;
            KillTimers();
            Hide();
            m_hCurrentTool = nullptr;
        }
        break;
    default:
        CWnd::OnTimer(nIDEvent);
        break;
    }
}

BOOL CBalloonTip::BuildRegion(CDC* pDC, CRgn& region, CSize& sizeBody)
{
    CFont* pOldFont = pDC->SelectObject(&m_font);
    CRect rcText(0, 0, 0, 0);
    pDC->DrawText(m_strText, rcText, DT_CALCRECT);
    pDC->SelectObject(pOldFont);
    rcText.InflateRect(kMarginX, kMarginY);
    int w = rcText.Width();
    int h = rcText.Height();
    if (m_hIcon != nullptr) {
        w += m_cxIcon + kIconGap;
        h = std::max(h, m_cyIcon);
    }
    POINT tail[3];
    // With room on the left, the body extends left from the spot and the tail sits near its right
    // edge. A text 100 wide with a 16-pixel icon gives w = 124 + 16 + 5 = 145 and a tip at x =
    // 133.
    if (m_point.x - w > 0) {
        tail[0].x = tail[1].x = w - kMarginX;
        tail[2].x = w - 37;
    } else {
        tail[0].x = tail[1].x = kMarginX;
        tail[2].x = 37;
    }
    // The body goes above the spot if it fits. With h = 36, a spot at y = 300 puts the tip at 51,
    // below the body; a spot at y = 40 gives 40 - 36 - 10 = -6, so the tail goes on top.
    m_bTailOnTop = !(m_point.y - h - 10 > 0);
    if (!m_bTailOnTop) {
        tail[0].y = tail[2].y = h - 10;
        tail[1].y = h + 15;
    } else {
        tail[0].y = tail[2].y = 25;
        tail[1].y = 10;
    }
    CRgn body;
    CRgn pointer;
    int nTop = m_bTailOnTop ? kTail : 0;
    if (!body.CreateRoundRectRgn(0, nTop, w, h + nTop, 12, 10) ||
        !pointer.Attach(::CreatePolygonRgn(tail, 3, ALTERNATE)) || !region.CreateRectRgn(0, 0, w, h + kTail))
        return FALSE;
    region.CombineRgn(&body, &pointer, RGN_OR);
    sizeBody = CSize(w, h);
    return TRUE;
}

void CBalloonTip::PlaceAndShow()
{
    CClientDC dc(this);
    CRgn region;
    CSize size;
    if (!BuildRegion(&dc, region, size))
        return;
    // The window owns its outline from here on.
    SetWindowRgn((HRGN)region.Detach(), TRUE);
    // With w = 145 and a spot at x = 400 the window starts at 267, and the tip, 133 further right,
    // meets the spot. x < 13 is the same case as the left-hand tail in BuildRegion, so the two
    // tests must change together.
    int x = m_point.x - size.cx + kMarginX;
    if (x < 13)
        x += size.cx;
    // The tip lies h + 15 below the window's top, or 10 below it with the tail on top; either way
    // it comes out at m_point.y.
    int y = m_point.y - (size.cy + kTail) + kMarginY;
    if (m_bTailOnTop)
        y += size.cy + kTail - 20;
    ::SetWindowPos(m_hWnd, HWND_TOP, x, y, size.cx, size.cy + kTail, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CBalloonTip::OnPaint()
{
    CPaintDC dc(this);
    // The region given to the window belongs to the system, so painting builds its own.
    CRgn region;
    CSize size;
    if (!BuildRegion(&dc, region, size))
        return;
    CBrush brushBack(::GetSysColor(COLOR_WINDOW));
    CBrush brushOuter(::GetSysColor(COLOR_SCROLLBAR));
    CBrush brushInner(::GetSysColor(COLOR_WINDOWTEXT));
    ::FillRgn(dc.m_hDC, region, brushBack);
    ::FrameRgn(dc.m_hDC, region, brushOuter, 3, 3);
    ::FrameRgn(dc.m_hDC, region, brushInner, 1, 1);

    CRect rcText;
    GetClientRect(rcText);
    rcText.left += kMarginX;
    rcText.top += kMarginY;
    if (m_hIcon != nullptr)
        rcText.OffsetRect(m_cxIcon + kIconGap, 0);
    if (m_bTailOnTop)
        rcText.OffsetRect(0, kTail);
    CFont* pOldFont = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(m_strText, rcText, 0);
    dc.SelectObject(pOldFont);
    if (m_hIcon != nullptr)
        ::DrawIconEx(dc.m_hDC, kMarginX, m_bTailOnTop ? kMarginY + kTail : kMarginY, m_hIcon, m_cxIcon, m_cyIcon, 0,
                     nullptr, DI_NORMAL);
}

void CBalloonTip::OnDestroy()
{
    KillTimers();
    for (HICON hIcon : m_loadedIcons)
        ::DestroyIcon(hIcon);
    m_loadedIcons.clear();
    m_tools.clear();
    // This may be one of the icons just destroyed.
    m_hIcon = nullptr;
    CWnd::OnDestroy();
}
