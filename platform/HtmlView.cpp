/*
 * Shows one parsed HTML page at a time in a scrolling window. Navigate2 resolves an address,
 * offers it to OnBeforeNavigate2, then jumps within the page, loads a local page through ShowPage,
 * or hands the address to the shell. ShowPage replaces the node tree and the cached bitmaps, has
 * Relayout rebuild m_layout for the window's width, and posts the message that leads to
 * OnDocumentComplete. Painting, hit testing and scrolling all read m_layout, which is in page
 * coordinates; m_nScroll is the page row at the top of the client area. Printing lays the same
 * tree out again in its own CHtmlPages and leaves m_layout alone.
 */
#include "platform/HtmlView.h"

#include "mfc/SystemActions.h"
#include "platform/HtmlPainter.h"
#include "platform/HtmlParser.h"
#include "platform/HtmlSource.h"

#include <algorithm>

namespace {

const UINT WM_HTMLVIEW_LOADED = WM_USER + 0x100;
const int kLineStep = 16;

// Shown under the address that failed to load, so GetLocationURL gives that address and
// GetLocationName gives this title.
const char kErrorPage[] =
    "<html><head><title>The page cannot be displayed</title></head><body><h2>The page cannot be displayed</h2><p>The page you are looking for is not available.</p></body></html>";

// Holds the screen DC for one scope, so that Relayout releases it on every way out. Copying is
// deleted because two copies would release the same handle.
class CScreenDC
{
public:
    CScreenDC() : m_hDC(::GetDC(nullptr)) {}
    ~CScreenDC() { ::ReleaseDC(nullptr, m_hDC); }
    CScreenDC(const CScreenDC&) = delete;
    CScreenDC& operator=(const CScreenDC&) = delete;
    operator HDC() const { return m_hDC; }

private:
    HDC m_hDC;
};

}  // namespace

BEGIN_MESSAGE_MAP(CHtmlView, CWnd)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_MESSAGE(WM_HTMLVIEW_LOADED, OnLoaded)
END_MESSAGE_MAP()

CHtmlView::CHtmlView() : m_nScroll(0), m_nLayoutWidth(-1), m_nPressedLink(-1), m_nNavigations(0) {}

// The window goes first, while the members its message handlers use still exist; a base class
// destructor would destroy it too late for that.
CHtmlView::~CHtmlView()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
    FreeImages();
}

BOOL CHtmlView::CreateView(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // CS_DBLCLKS makes the second press of a double click arrive as WM_LBUTTONDBLCLK, which has no
    // handler here. m_nPressedLink is then still -1 at the second release, so a double click
    // follows a link only once.
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CreateEx(0, lpszClass, "", dwStyle | WS_VSCROLL, rect, pParentWnd, nID);
}

// An override receives the resolved address, not the link as written, and sets the flag to TRUE to
// stop the navigation. It is also called for addresses that will be opened neither here nor by the
// shell.
void CHtmlView::OnBeforeNavigate2(LPCSTR, BOOL*)
{
}

void CHtmlView::OnDocumentComplete(LPCSTR)
{
}

void CHtmlView::Navigate2(LPCSTR lpszURL)
{
    CString strTarget = ResolveHtmlUrl(m_strURL, lpszURL != nullptr ? lpszURL : "");
    if (strTarget.IsEmpty())
        return;
    BOOL bCancel = FALSE;
    OnBeforeNavigate2(strTarget, &bCancel);
    // The window is tested after the callback, since an override may have destroyed it.
    if (bCancel || m_hWnd == nullptr)
        return;
    if (IsLocalHtmlUrl(strTarget)) {
        CString strPage = HtmlUrlWithoutFragment(strTarget);
        // Page addresses are compared without regard to case. A jump parses nothing again and
        // reports no OnDocumentComplete; the address of the shown page without a fragment loads it
        // afresh.
        if (m_pDocument && strPage.CompareNoCase(HtmlUrlWithoutFragment(m_strURL)) == 0 &&
            !HtmlUrlFragment(strTarget).IsEmpty()) {
            // Only a place on the page shown.
            m_strURL = strTarget;
            ScrollTo(m_layout.GetAnchorTop(HtmlUrlFragment(strTarget)));
            return;
        }
        std::string text;
        if (!LoadHtmlText(strTarget, text))
            text = kErrorPage;
        ShowPage(strTarget, text);
        return;
    }
    // Web and mail addresses are the shell's; anything else is not opened at all.
    if (IsShellHtmlUrl(strTarget))
        CSystemActions::Current().ShellExecute(m_hWnd, "open", strTarget, nullptr, nullptr, SW_SHOWNORMAL);
}

// The order matters: m_strURL must be set before Relayout, because LoadImage resolves image
// addresses against it, and the old bitmaps must go before the new layout asks for its own. A
// width of -1 matches no window width, so Relayout cannot skip the build. A pressed link is an
// index into the old page's links and is dropped with them.
void CHtmlView::ShowPage(const CString& strURL, const std::string& text)
{
    m_pDocument = ParseHtml(text.data(), text.size());
    m_strURL = strURL;
    FreeImages();
    m_nLayoutWidth = -1;
    m_nPressedLink = -1;
    Relayout();
    int nAnchor = m_layout.GetAnchorTop(HtmlUrlFragment(strURL));
    ScrollTo(nAnchor > 0 ? nAnchor : 0);
    // ScrollTo does not repaint when the position is unchanged, as when both the old and the new
    // page stand at the top.
    Invalidate();
    // The number ties the posted message to its address, so two navigations made before messages
    // are handled are both reported, each with its own address.
    UINT nNavigation = ++m_nNavigations;
    m_completions[nNavigation] = strURL;
    PostMessage(WM_HTMLVIEW_LOADED, nNavigation);
}

LRESULT CHtmlView::OnLoaded(WPARAM wParam, LPARAM)
{
    auto found = m_completions.find((UINT)wParam);
    if (found == m_completions.end())
        return 0;
    // The address is copied and the entry erased before the callback, which may navigate again and
    // so change the map.
    CString strURL = found->second;
    m_completions.erase(found);
    OnDocumentComplete(strURL);
    return 0;
}

// The bitmaps come from the cache the screen layout uses. The next ShowPage deletes them, so draw
// the pages before navigating.
BOOL CHtmlView::LayoutPages(CHtmlPages& pages, HDC hDC, SIZE sizePage)
{
    if (!m_pDocument)
        return FALSE;
    pages.Build(*m_pDocument, hDC, sizePage, kHtmlUnitsPerInch / 2,
                [this](const CString& strSource) { return LoadImage(strSource); });
    return TRUE;
}

int CHtmlView::PrintPages(CHtmlPrintSink& sink, LPCSTR lpszDocName)
{
    HDC hReference = sink.GetReferenceDC();
    SIZE sizeDevice = sink.GetPageSize();
    SIZE sizeDpi = sink.GetResolution();
    if (!m_pDocument || hReference == nullptr || sizeDpi.cx <= 0 || sizeDpi.cy <= 0)
        return 0;
    // Turns device dots into layout units: 4800 dots at 600 dpi are 8 inches, so 8 *
    // kHtmlUnitsPerInch.
    SIZE sizePage = {MulDiv(sizeDevice.cx, kHtmlUnitsPerInch, sizeDpi.cx), MulDiv(sizeDevice.cy, kHtmlUnitsPerInch, sizeDpi.cy)};
    // The pages are laid out before the document starts, on a reference DC that gets its own
    // mapping back afterwards. Each page's DC therefore needs the mapping set again below.
    int nSaved = ::SaveDC(hReference);
    CHtmlPages::SetPaperMapping(hReference, sizeDpi.cx, sizeDpi.cy);
    CHtmlPages pages;
    LayoutPages(pages, hReference, sizePage);
    ::RestoreDC(hReference, nSaved);
    if (!sink.StartDocument(lpszDocName))
        return 0;
    for (int nPage = 0; nPage < pages.GetPageCount(); nPage++) {
        HDC hPage = sink.StartPage();
        if (hPage == nullptr) {
            sink.AbortDocument();
            return 0;
        }
        int nPageSaved = ::SaveDC(hPage);
        CHtmlPages::SetPaperMapping(hPage, sizeDpi.cx, sizeDpi.cy);
        pages.DrawPage(hPage, nPage);
        ::RestoreDC(hPage, nPageSaved);
        if (!sink.EndPage()) {
            sink.AbortDocument();
            return 0;
        }
    }
    return sink.EndDocument() ? pages.GetPageCount() : 0;
}

// Walks the tree with its own stack instead of recursion, so deep nesting costs no call stack.
// Later siblings are visited first; the result is empty when there is no title.
CString CHtmlView::GetLocationName() const
{
    std::vector<const CHtmlNode*> pending;
    if (m_pDocument)
        pending.push_back(m_pDocument.get());
    while (!pending.empty()) {
        const CHtmlNode* pNode = pending.back();
        pending.pop_back();
        if (pNode->Is("title"))
            return pNode->GetInnerText();
        for (const auto& pChild : pNode->m_children)
            pending.push_back(pChild.get());
    }
    return CString();
}

// Failures are cached as null too, so a missing image is looked for once per page however often it
// is used. Addresses that are not local are never fetched. The bitmap stays owned by m_images;
// callers must not delete it.
HBITMAP CHtmlView::LoadImage(const CString& strSource)
{
    CString strURL = ResolveHtmlUrl(m_strURL, strSource);
    auto found = m_images.find(strURL);
    if (found != m_images.end())
        return found->second;
    HBITMAP hBitmap = IsLocalHtmlUrl(strURL) ? LoadHtmlImage(strURL) : nullptr;
    m_images[strURL] = hBitmap;
    return hBitmap;
}

void CHtmlView::FreeImages()
{
    for (auto& image : m_images) {
        if (image.second != nullptr)
            ::DeleteObject(image.second);
    }
    m_images.clear();
}

// Builds the layout only when the width has changed, since height does not affect it. ShowPage
// forces a build through m_nLayoutWidth.
void CHtmlView::Relayout()
{
    if (m_hWnd == nullptr || !m_pDocument)
        return;
    RECT rc;
    GetClientRect(&rc);
    // The width with the scroll bar shown, so that showing it never changes the layout.
    int nWidth = rc.right + (GetStyle() & WS_VSCROLL ? 0 : ::GetSystemMetrics(SM_CXVSCROLL));
    // At least 1, so that a very narrow window still gives a positive layout width.
    nWidth = std::max(nWidth - ::GetSystemMetrics(SM_CXVSCROLL), 1);
    if (nWidth == m_nLayoutWidth)
        return;
    m_nLayoutWidth = nWidth;
    CScreenDC dc;
    m_layout.Build(*m_pDocument, dc, nWidth, [this](const CString& strSource) { return LoadImage(strSource); });
    UpdateScrollBar();
}

void CHtmlView::UpdateScrollBar()
{
    RECT rc;
    GetClientRect(&rc);
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    // SIF_DISABLENOSCROLL greys the bar out instead of hiding it when the page fits, so the client
    // width stays the same.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    // The range is inclusive and the page size counts: for a page 1000 high in a client area 300
    // high, nMax is 999, nPage 300 and the last position 700.
    si.nMax = std::max(0, m_layout.GetHeight() - 1);
    si.nPage = (UINT)std::max(0L, rc.bottom);
    m_nScroll = std::max(0, std::min(m_nScroll, m_layout.GetHeight() - (int)rc.bottom));
    si.nPos = m_nScroll;
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

// Takes any value and clamps it, so callers can pass a negative position or the full page height.
// A page shorter than the window stays at 0.
void CHtmlView::ScrollTo(int nTop)
{
    if (m_hWnd == nullptr)
        return;
    RECT rc;
    GetClientRect(&rc);
    int nScroll = std::max(0, std::min(nTop, m_layout.GetHeight() - (int)rc.bottom));
    if (nScroll == m_nScroll)
        return;
    m_nScroll = nScroll;
    UpdateScrollBar();
    Invalidate();
}

void CHtmlView::OnSize(UINT, int, int)
{
    Relayout();
    // Needed although Relayout updates the bar as well: when only the height changes, Relayout
    // returns early.
    UpdateScrollBar();
    Invalidate();
}

void CHtmlView::OnVScroll(UINT nSBCode, UINT, CWnd*)
{
    RECT rc;
    GetClientRect(&rc);
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    // The message carries only 16 bits of the thumb position; the scroll info gives all 32, which
    // tall pages need.
    si.fMask = SIF_TRACKPOS;
    ::GetScrollInfo(m_hWnd, SB_VERT, &si);
    switch (nSBCode) {
    case SB_LINEUP: ScrollTo(m_nScroll - kLineStep); break;
    case SB_LINEDOWN: ScrollTo(m_nScroll + kLineStep); break;
    case SB_PAGEUP: ScrollTo(m_nScroll - rc.bottom); break;
    case SB_PAGEDOWN: ScrollTo(m_nScroll + rc.bottom); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(m_layout.GetHeight()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(si.nTrackPos); break;
    default: break;
    }
}

BOOL CHtmlView::OnMouseWheel(UINT, short zDelta, POINT)
{
    // One wheel notch of 120 moves 120 * 3 * 16 / 120 = 48 pixels. Multiplying first keeps the
    // small steps of fine wheels: a delta of 30 still moves 12.
    ScrollTo(m_nScroll - zDelta * 3 * kLineStep / WHEEL_DELTA);
    return TRUE;
}

void CHtmlView::OnKeyDown(UINT nChar, UINT, UINT)
{
    RECT rc;
    GetClientRect(&rc);
    switch (nChar) {
    case VK_UP: ScrollTo(m_nScroll - kLineStep); break;
    case VK_DOWN: ScrollTo(m_nScroll + kLineStep); break;
    case VK_PRIOR: ScrollTo(m_nScroll - rc.bottom); break;
    case VK_NEXT: ScrollTo(m_nScroll + rc.bottom); break;
    case VK_HOME: ScrollTo(0); break;
    case VK_END: ScrollTo(m_layout.GetHeight()); break;
    default: Default(); break;
    }
}

UINT CHtmlView::OnGetDlgCode()
{
    // Without this, a dialog would take the arrow keys to move the focus and OnKeyDown would not
    // see them.
    return DLGC_WANTARROWS;
}

int CHtmlView::LinkAtClient(POINT ptClient) const
{
    if (!m_pDocument)
        return -1;
    // Client to page coordinates: with m_nScroll 200, a click at y 50 is at page row 250. Only y
    // shifts, as there is no horizontal scrolling.
    POINT pt = {ptClient.x, ptClient.y + m_nScroll};
    return m_layout.LinkAt(pt);
}

void CHtmlView::OnLButtonDown(UINT, POINT point)
{
    SetFocus();
    m_nPressedLink = LinkAtClient(point);
}

void CHtmlView::OnLButtonUp(UINT, POINT point)
{
    int nLink = LinkAtClient(point);
    // A click counts only when pressed and released on the same link; dragging off it cancels.
    BOOL bFollow = nLink >= 0 && nLink == m_nPressedLink;
    m_nPressedLink = -1;
    // Navigating replaces the page and its links: take the address first.
    if (bFollow)
        Navigate2(CString(m_layout.GetLinks()[(size_t)nLink]));
}

BOOL CHtmlView::OnSetCursor(CWnd*, UINT nHitTest, UINT)
{
    POINT pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    if (nHitTest == HTCLIENT && LinkAtClient(pt) >= 0) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        // TRUE stops further processing, which would put the class's arrow cursor back.
        return TRUE;
    }
    return (BOOL)Default();
}

CString CHtmlView::GetElementTagAt(POINT ptClient) const
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    if (!::PtInRect(&rc, ptClient))
        return CString();
    POINT pt = {ptClient.x, ptClient.y + m_nScroll};
    const CHtmlNode* pElement = m_pDocument ? m_layout.ElementAt(pt) : nullptr;
    return pElement != nullptr && !pElement->Is("#document") ? pElement->m_strTag : CString("body");
}

BOOL CHtmlView::GetLinkRect(LPCSTR lpszHref, RECT& rcClient) const
{
    const std::vector<CString>& links = m_layout.GetLinks();
    for (size_t i = 0; i < links.size(); ++i) {
        // Compares the text as written, not the resolved address, and passes over a matching link
        // that has no rectangle. The result may lie outside the client area when the link is
        // scrolled away.
        if (links[i] == lpszHref && m_layout.GetLinkRect((int)i, rcClient)) {
            ::OffsetRect(&rcClient, 0, -m_nScroll);
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT CHtmlView::OnEraseBackground(WPARAM, LPARAM)
{
    // Claims the background is erased; OnPaintMessage fills it off screen, which avoids flicker.
    return 1;
}

LRESULT CHtmlView::OnPaintMessage(WPARAM, LPARAM)
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(&rc);
    HDC hMemDC = ::CreateCompatibleDC(hDC);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, std::max(1L, rc.right), std::max(1L, rc.bottom));
    if (hMemDC != nullptr && hBitmap != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
        HBRUSH hBackground = ::CreateSolidBrush(m_pDocument ? m_layout.GetBackground() : RGB(255, 255, 255));
        ::FillRect(hMemDC, &rc, hBackground);
        ::DeleteObject(hBackground);
        if (m_pDocument) {
            ::SetBkMode(hMemDC, TRANSPARENT);
            for (const CHtmlBox& box : m_layout.GetBoxes()) {
                // Skips boxes outside the update rectangle. The whole client area is copied below,
                // but BeginPaint clips the copy to the update region, so the skipped parts are not
                // overwritten.
                if (box.rc.bottom - m_nScroll >= ps.rcPaint.top && box.rc.top - m_nScroll <= ps.rcPaint.bottom)
                    DrawHtmlBox(hMemDC, box, m_layout, m_nScroll);
            }
        }
        ::BitBlt(hDC, 0, 0, rc.right, rc.bottom, hMemDC, 0, 0, SRCCOPY);
        ::SelectObject(hMemDC, hOld);
    }
    if (hBitmap != nullptr)
        ::DeleteObject(hBitmap);
    if (hMemDC != nullptr)
        ::DeleteDC(hMemDC);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}
