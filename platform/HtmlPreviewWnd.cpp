/*
 * Shows the pages of an HTML view in a modal window. DoModal lays the pages out, creates the
 * window and its controls and runs the modal loop. Commands either go through ShowPage, which
 * changes the current page and refreshes the controls, or end that loop. OnPaint draws the current
 * page scaled into the rectangle that PageRect computes. DoModal destroys the window once the loop
 * has ended.
 */
#include "platform/HtmlPreviewWnd.h"

#include "mfc/DC.h"

#include <algorithm>

namespace {

// A Letter sheet in the layout's units.
const SIZE kPreviewSheet = {kHtmlUnitsPerInch * 17 / 2, kHtmlUnitsPerInch * 11};
const int kBarHeight = 36;
const int kGap = 12;
const COLORREF kPreviewBackground = RGB(128, 128, 128);

}  // namespace

BEGIN_MESSAGE_MAP(CHtmlPreviewWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_KEYDOWN()
    ON_BN_CLICKED(idPrevious, OnPrevious)
    ON_BN_CLICKED(idNext, OnNext)
    ON_BN_CLICKED(IDCANCEL, OnCloseButton)
END_MESSAGE_MAP()

CHtmlPreviewWnd::CHtmlPreviewWnd() : m_nPage(0) {}

int CHtmlPreviewWnd::DoModal(CHtmlView& view, CWnd* pOwner, LPCSTR lpszCaption, LPCSTR lpszPageFormat)
{
    m_strPageFormat = lpszPageFormat;
    HDC hScreen = ::GetDC(nullptr);
    // The layout is made once, in sheet units; resizing the window later only changes the scale,
    // so the page breaks stay put.
    BOOL bLaidOut = view.LayoutPages(m_pages, hScreen, kPreviewSheet);
    ::ReleaseDC(nullptr, hScreen);
    if (!bLaidOut)
        return 0;
    HWND hOwner = pOwner != nullptr ? pOwner->m_hWnd : nullptr;
    LPCSTR lpszClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
    RECT rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    // The work area leaves out the taskbar. At the full height of 760 the width is 570.
    int nHeight = std::min(760, (int)(rcWork.bottom - rcWork.top));
    int nWidth = nHeight * 3 / 4;
    if (!CreateEx(WS_EX_DLGMODALFRAME, lpszClass, lpszCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                  rcWork.left + (rcWork.right - rcWork.left - nWidth) / 2, rcWork.top + (rcWork.bottom - rcWork.top - nHeight) / 2,
                  nWidth, nHeight, hOwner, nullptr))
        return 0;
    HFONT hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    m_previous.Create("< &Previous", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, {8, 6, 98, 30}, this, idPrevious);
    m_next.Create("&Next >", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, {104, 6, 194, 30}, this, idNext);
    m_close.Create("&Close", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, {200, 6, 290, 30}, this, IDCANCEL);
    m_pageText.Create("STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, {300, 6, 460, 30}, this, idPageText);
    for (CWnd* pChild : {(CWnd*)&m_previous, (CWnd*)&m_next, (CWnd*)&m_close, &m_pageText})
        pChild->SendMessage(WM_SETFONT, (WPARAM)hFont, TRUE);
    // Has to follow the creation of the controls, since it sets the page text and enables the
    // buttons.
    ShowPage(0);
    if (hOwner != nullptr)
        ::EnableWindow(hOwner, FALSE);
    ShowWindow(SW_SHOW);
    UpdateWindow();
    ::SetFocus(m_close.m_hWnd);
    RunModalLoop();
    // The owner is enabled before the preview is destroyed; Windows cannot activate a disabled
    // window and could bring another program to the front instead.
    if (hOwner != nullptr) {
        ::EnableWindow(hOwner, TRUE);
        ::SetActiveWindow(hOwner);
    }
    if (m_hWnd != nullptr)
        DestroyWindow();
    return m_pages.GetPageCount();
}

BOOL CHtmlPreviewWnd::PreTranslateMessage(MSG* pMsg)
{
    // Key messages go to the window with the focus, usually a button, so Escape is caught here
    // before it is dispatched. IsChild does not count the window itself, hence the separate test.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        EndModalLoop(IDCANCEL);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CHtmlPreviewWnd::ShowPage(int nPage)
{
    // The clamp lets callers pass one less than the first page or one more than the last without
    // checking; with no pages the result is 0.
    m_nPage = std::max(0, std::min(nPage, m_pages.GetPageCount() - 1));
    CString strPage, strCount, strText;
    strPage.Format("%d", m_nPage + 1);
    strCount.Format("%d", m_pages.GetPageCount());
    // With the format "%1 of %2" the first of three pages reads "1 of 3".
    strText = m_strPageFormat;
    strText.Replace("%1", strPage);
    strText.Replace("%2", strCount);
    m_pageText.SetWindowText(strText);
    m_previous.EnableWindow(m_nPage > 0);
    m_next.EnableWindow(m_nPage + 1 < m_pages.GetPageCount());
    Invalidate(FALSE);
}

RECT CHtmlPreviewWnd::PageRect() const
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // In a client area of 600 by 700 the room is 576 by 640. The full width would need a height of
    // 745, so the height becomes 640 and the width 495, giving the rectangle 52, 48, 547, 688. The
    // lower bound of 1 keeps a tiny window from producing a negative size.
    int nRoomX = std::max(1, (int)rc.right - 2 * kGap);
    int nRoomY = std::max(1, (int)rc.bottom - kBarHeight - 2 * kGap);
    // The sheet as large as it fits, its proportions kept.
    int nWidth = nRoomX;
    int nHeight = MulDiv(nWidth, kPreviewSheet.cy, kPreviewSheet.cx);
    if (nHeight > nRoomY) {
        nHeight = nRoomY;
        nWidth = MulDiv(nHeight, kPreviewSheet.cx, kPreviewSheet.cy);
    }
    int nLeft = (rc.right - nWidth) / 2;
    int nTop = kBarHeight + kGap + (nRoomY - nHeight) / 2;
    return {nLeft, nTop, nLeft + nWidth, nTop + nHeight};
}

BOOL CHtmlPreviewWnd::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased: OnPaint covers the whole client area, and erasing first
    // would flicker.
    return TRUE;
}

void CHtmlPreviewWnd::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    HDC hMemDC = ::CreateCompatibleDC(hDC);
    // Made compatible with hDC, not hMemDC: a new memory context holds a monochrome bitmap, and
    // the page would lose its colors.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, std::max(1L, rc.right), std::max(1L, rc.bottom));
    HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
    RECT rcBar = {0, 0, rc.right, kBarHeight};
    ::FillRect(hMemDC, &rcBar, ::GetSysColorBrush(COLOR_BTNFACE));
    RECT rcBack = {0, kBarHeight, rc.right, rc.bottom};
    HBRUSH hBack = ::CreateSolidBrush(kPreviewBackground);
    ::FillRect(hMemDC, &rcBack, hBack);
    ::DeleteObject(hBack);
    RECT rcPage = PageRect();
    RECT rcShadow = rcPage;
    ::OffsetRect(&rcShadow, 4, 4);
    ::FillRect(hMemDC, &rcShadow, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    ::FillRect(hMemDC, &rcPage, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    // Maps the sheet's 816 by 1056 units onto the page rectangle, so DrawPage works in layout
    // units at any window size. The state is restored before the copy to the window, which counts
    // in pixels.
    int nSaved = ::SaveDC(hMemDC);
    ::SetMapMode(hMemDC, MM_ANISOTROPIC);
    ::SetWindowExtEx(hMemDC, kPreviewSheet.cx, kPreviewSheet.cy, nullptr);
    ::SetViewportExtEx(hMemDC, rcPage.right - rcPage.left, rcPage.bottom - rcPage.top, nullptr);
    ::SetViewportOrgEx(hMemDC, rcPage.left, rcPage.top, nullptr);
    m_pages.DrawPage(hMemDC, m_nPage);
    ::RestoreDC(hMemDC, nSaved);
    ::BitBlt(hDC, 0, kBarHeight, rc.right, rc.bottom - kBarHeight, hMemDC, 0, kBarHeight, SRCCOPY);
    ::BitBlt(hDC, 0, 0, rc.right, kBarHeight, hMemDC, 0, 0, SRCCOPY);
    ::SelectObject(hMemDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMemDC);
    ::EndPaint(m_hWnd, &ps);
}

void CHtmlPreviewWnd::OnSize(UINT, int, int)
{
    // The page's scale and position depend on the client size, so all of it is redrawn.
    Invalidate(FALSE);
}

void CHtmlPreviewWnd::OnClose()
{
    // Only ends the loop; the window must last until DoModal has enabled the owner again.
    EndModalLoop(IDCANCEL);
}

void CHtmlPreviewWnd::OnCloseButton()
{
    EndModalLoop(IDCANCEL);
}

void CHtmlPreviewWnd::OnPrevious()
{
    ShowPage(m_nPage - 1);
}

void CHtmlPreviewWnd::OnNext()
{
    ShowPage(m_nPage + 1);
}

void CHtmlPreviewWnd::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == VK_NEXT)
        ShowPage(m_nPage + 1);
    else if (nChar == VK_PRIOR)
        ShowPage(m_nPage - 1);
}
