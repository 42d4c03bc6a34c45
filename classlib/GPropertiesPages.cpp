/*
 * Keeps a list of page windows and shows one of them above a bar of buttons. Clicks on Next and
 * Previous and the selecting messages end in SetPage, which asks the current page to leave, hides
 * it, shows the new one, sets the bar and then activates the page. GetPageRect works out the page
 * area from the bar and the extra strip, and the placing methods build on it. The window must be
 * created before pages are inserted, since they become its children; OnDestroy deletes them.
 */
#include "classlib/GPropertiesPages.h"

#include "mfc/PaintDC.h"
#include "resources/ResourceIds.h"

IMPLEMENT_DYNAMIC(CGPropertiesPages, CWnd)

BEGIN_MESSAGE_MAP(CGPropertiesPages, CWnd)
    ON_MESSAGE(WM_GPAGES_SHOWFIRST, OnShowFirst)
    ON_MESSAGE(WM_GPAGES_SHOWTEMPLATE, OnShowTemplate)
    ON_MESSAGE(WM_GPAGES_SHOWTAG, OnShowTag)
    ON_COMMAND(IDC_PAGES_NEXT, OnNext)
    ON_COMMAND(IDC_PAGES_PREVIOUS, OnPrevious)
    ON_COMMAND(IDC_PAGES_EXTRA, OnExtra)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

const COLORREF kPageAreaColour = RGB(0, 0, 200);
const int kButtonWidth = 80;
const int kButtonHeight = 20;
const int kButtonGap = 5;

}  // namespace

CGPropertiesPages::CGPropertiesPages()
    : m_nCurrent(-1), m_nIncomingTemplate(0), m_bBarShown(TRUE), m_clrBar(::GetSysColor(COLOR_BTNFACE)),
      m_clrFace(::GetSysColor(COLOR_BTNFACE)), m_clrFaceHot(::GetSysColor(COLOR_BTNFACE)), m_nFlags(0),
      m_nTargetPrevious(0), m_nTargetNext(0), m_pNext(nullptr), m_pPrevious(nullptr), m_pExtra(nullptr),
      m_bExtraHeight(FALSE), m_nExtraHeight(0), m_pExtraWnd(nullptr)
{
}

// The window has to go here and not in the base destructor, so that OnDestroy still runs with
// m_pages and the buttons intact.
CGPropertiesPages::~CGPropertiesPages()
{
    // A host destroyed with its window still open: WM_DESTROY frees the pages and buttons.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CGPropertiesPages::Create(CWnd* pParentWnd, const RECT& rect, UINT nID, UINT nFlags)
{
    LPCSTR lpszClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CWnd::Create(lpszClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParentWnd, nID))
        return FALSE;
    // The flags must be set before ReCalcLayout, which reads them to decide on the buttons. An
    // earlier OnSize, sent during creation, finds no buttons or pages and moves nothing.
    m_nFlags = nFlags;
    ReCalcLayout();
    return TRUE;
}

int CGPropertiesPages::InsertPage(UINT nIDTemplate, CGPageDlg* pPage, UINT nFlags)
{
    if (pPage == nullptr)
        return -1;
    if (!pPage->CreatePage(nIDTemplate, this)) {
        delete pPage;
        return -1;
    }
    pPage->SetParent(this);
    CRect rect = GetPageRect();
    // Only the position is set here; the page gets its size from PlaceCurrentPage once it is
    // shown.
    pPage->SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pPage->EnableWindow(TRUE);
    // The page is not in m_pages yet, so during OnCreatePage a lookup by template does not find
    // it, and GetPageCount equals the index it is about to get.
    pPage->OnCreatePage();
    m_pages.push_back(Page{nFlags, nIDTemplate, pPage->m_hWnd, pPage, nullptr, 0});
    return (int)m_pages.size() - 1;
}

int CGPropertiesPages::InsertWndPage(CGPageWnd* pPage, UINT nTag, UINT nFlags)
{
    // Unlike InsertPage, a refusal here does not delete the object, which stays with the caller.
    if (pPage == nullptr || pPage->m_hWnd == nullptr)
        return -1;
    pPage->SetParent(this);
    pPage->ShowWindow(SW_HIDE);
    m_pages.push_back(Page{nFlags, 0, pPage->m_hWnd, nullptr, pPage, nTag});
    return (int)m_pages.size() - 1;
}

BOOL CGPropertiesPages::SetPageTag(int nIndex, UINT nTag)
{
    if (nIndex < 0 || nIndex >= GetPageCount())
        return FALSE;
    m_pages[nIndex].nTag = nTag;
    return TRUE;
}

// TRUE means that the index was valid, not that the page changed: a refusal by the current page
// also gives TRUE. A caller that must know compares m_nCurrent afterwards, as ShowSelected does.
// Selecting the page already shown still runs its OnKillActive and OnSetActive.
BOOL CGPropertiesPages::SetPage(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetPageCount())
        return FALSE;
    if (m_nCurrent >= 0) {
        Page& old = m_pages[m_nCurrent];
        // Set just for the length of the OnKillActive call, where the page can read it through
        // GetIncomingPageDlg.
        m_nIncomingTemplate = m_pages[nIndex].nIDTemplate;
        BOOL bLeave = old.pDialog != nullptr ? old.pDialog->OnKillActive() : old.pWindow->OnKillActive();
        m_nIncomingTemplate = 0;
        if (!bLeave)
            return TRUE;
        // A control of the page that holds the mouse (a hot button) lets it go: hidden, it would
        // still take the next click at its place, meant for the page shown there now.
        HWND hCapture = ::GetCapture();
        if (hCapture != nullptr && (hCapture == old.hWnd || ::IsChild(old.hWnd, hCapture)))
            ::SendMessageA(hCapture, WM_CANCELMODE, 0, 0);
        ::ShowWindow(old.hWnd, SW_HIDE);
    }
    // The index changes before the placing, because PlaceCurrentPage and SetControlVisible work on
    // m_nCurrent.
    m_nCurrent = nIndex;
    Page& page = m_pages[nIndex];
    ::ShowWindow(page.hWnd, SW_SHOW);
    PlaceCurrentPage();
    BOOL bEnableButtons = TRUE;
    // A page with neither flag leaves the bar as the page before it had it.
    if ((page.nFlags & GPAGE_SHOWBAR) && !m_bBarShown) {
        SetControlVisible(TRUE);
    } else if ((page.nFlags & GPAGE_HIDEBAR) && m_bBarShown) {
        SetControlVisible(FALSE);
        bEnableButtons = FALSE;
    }
    if (bEnableButtons && m_bBarShown) {
        // Both buttons are enabled before OnSetActive, so a page that disables one there has the
        // last word, and the next page starts with both usable again.
        EnableNextButton(TRUE);
        EnableBackButton(TRUE);
    }
    if (page.pDialog != nullptr)
        page.pDialog->OnSetActive();
    else
        page.pWindow->OnSetActive();
    return TRUE;
}

// With a client area of 600 by 400, the bar shown and an extra height of 40, the bottom is 400 -
// 25 - 40 = 335. In a window too low for both, the height becomes 0 rather than negative.
CRect CGPropertiesPages::GetPageRect() const
{
    CRect rect;
    ::GetClientRect(m_hWnd, rect);
    if (m_bBarShown)
        rect.bottom -= kBarHeight;
    if (m_bExtraHeight)
        rect.bottom -= m_nExtraHeight;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
    return rect;
}

// Hidden pages are not resized along with the host; each is fitted when SetPage shows it.
void CGPropertiesPages::PlaceCurrentPage()
{
    if (m_nCurrent < 0)
        return;
    CRect rect = GetPageRect();
    ::SetWindowPos(m_pages[m_nCurrent].hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGPropertiesPages::PlaceExtraWnd()
{
    if (m_pExtraWnd == nullptr || m_pExtraWnd->m_hWnd == nullptr)
        return;
    if (!m_bExtraHeight) {
        m_pExtraWnd->ShowWindow(SW_HIDE);
        return;
    }
    // The strip begins where the page area ends: from 335 to 375 in the example at GetPageRect,
    // with the bar below it.
    CRect rect = GetPageRect();
    CRect client;
    GetClientRect(client);
    m_pExtraWnd->SetWindowPos(nullptr, client.left, rect.bottom, client.Width(), m_nExtraHeight,
                              SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// pButton refers to the member itself. It goes back to null on failure, so a later ReCalcLayout
// tries again to create the button.
BOOL CGPropertiesPages::CreateButton(CImageButton*& pButton, UINT nID, UINT nTextID, UINT nIconID,
                                     int nImagePosition, const CRect& rect)
{
    CString strText;
    strText.LoadString(nTextID);
    pButton = new CImageButton;
    if (!pButton->Create(strText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, rect, this, nID)) {
        delete pButton;
        pButton = nullptr;
        return FALSE;
    }
    pButton->SetFaceColor(m_clrFace);
    pButton->SetFaceColorHot(m_clrFaceHot);
    // A button that cannot be used must look so (a wizard's Back on its first page).
    pButton->SetDisableColors(0x8C8C8C, 0xDCDCDC);
    pButton->SendMessage(WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), FALSE);
    if (nIconID != 0) {
        LPCSTR lpszIcon = MAKEINTRESOURCEA(nIconID);
        HICON hIcon = (HICON)::LoadImageA(AfxFindResourceHandle(lpszIcon, (LPCSTR)RT_GROUP_ICON), lpszIcon,
                                          IMAGE_ICON, 16, 16, 0);
        pButton->SetImage(hIcon, TRUE);
        pButton->SetImagePosition(nImagePosition);
    }
    return TRUE;
}

void CGPropertiesPages::DestroyButton(CImageButton*& pButton)
{
    if (pButton == nullptr)
        return;
    // The window is destroyed while its object still exists to receive the last messages.
    pButton->DestroyWindow();
    delete pButton;
    pButton = nullptr;
}

BOOL CGPropertiesPages::ReCalcLayout()
{
    // Both bits are needed: 0x0002 alone makes no buttons, 0x0006 makes Next and Previous, and
    // 0x000E adds the extra one.
    if ((m_nFlags & (GPAGES_BUTTONS1 | GPAGES_BUTTONS2)) != (GPAGES_BUTTONS1 | GPAGES_BUTTONS2)) {
        PlaceCurrentPage();
        PlaceExtraWnd();
        return TRUE;
    }
    CRect client;
    GetClientRect(client);
    // In a client area of 600 by 400 the rightmost button spans 515 to 595 across and 378 to 398
    // down, inside the 25 pixels of the bar.
    CRect rect(client.right - kButtonGap - kButtonWidth, client.bottom - 2 - kButtonHeight, client.right - kButtonGap,
               client.bottom - 2);
    BOOL bExtra = (m_nFlags & GPAGES_EXTRABUTTON) != 0;
    if (bExtra) {
        // Buttons that exist are kept, so the method can be called again at any time after
        // creation just to place things anew.
        if (m_pExtra == nullptr) {
            if (!CreateButton(m_pExtra, IDC_PAGES_EXTRA, IDS_PAGES_EXIT, 0, CImageButton::IMAGE_LEFT, rect))
                return FALSE;
            m_pExtra->SetDisableColors(RGB(140, 140, 140), RGB(220, 220, 220));
        }
        rect.OffsetRect(-(kButtonWidth + kButtonGap), 0);
    }
    if (m_pNext == nullptr &&
        !CreateButton(m_pNext, IDC_PAGES_NEXT, IDS_PAGES_NEXT, IDI_PAGES_NEXT, CImageButton::IMAGE_RIGHT, rect))
        return FALSE;
    rect.OffsetRect(-(kButtonWidth + kButtonGap), 0);
    if (m_pPrevious == nullptr && !CreateButton(m_pPrevious, IDC_PAGES_PREVIOUS, IDS_PAGES_PREVIOUS,
                                                IDI_PAGES_PREVIOUS, CImageButton::IMAGE_LEFT, rect))
        return FALSE;
    PlaceButtons();
    PlaceCurrentPage();
    PlaceExtraWnd();
    return TRUE;
}

void CGPropertiesPages::PlaceButtons()
{
    CRect client;
    GetClientRect(client);
    CRect rect(client.right - kButtonGap - kButtonWidth, client.bottom - 2 - kButtonHeight, client.right - kButtonGap,
               client.bottom - 2);
    // The order is from right to left, and a missing button takes no room. In a width of 600 the
    // left edges are 515, 430 and 345 with the extra button; without it, Next moves to 515.
    for (CImageButton* pButton : {m_pExtra, m_pNext, m_pPrevious}) {
        if (pButton == nullptr)
            continue;
        pButton->MoveWindow(&rect);
        rect.OffsetRect(-(kButtonWidth + kButtonGap), 0);
    }
}

void CGPropertiesPages::SetControlVisible(BOOL bShow)
{
    m_bBarShown = bShow;
    for (CImageButton* pButton : {m_pNext, m_pPrevious}) {
        if (pButton == nullptr)
            continue;
        pButton->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        // Showing the bar also enables Next and Previous, so a caller that wants one disabled must
        // do that afterwards. The extra button keeps its state.
        if (bShow)
            pButton->EnableWindow(TRUE);
    }
    if (m_pExtra != nullptr)
        m_pExtra->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    // The page area gains or loses the height of the bar, so the page and the strip have to be
    // placed again.
    PlaceCurrentPage();
    PlaceExtraWnd();
    Invalidate();
}

void CGPropertiesPages::SetControlColorBg(COLORREF clr)
{
    m_clrBar = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CGPropertiesPages::SetBtnColors(COLORREF clrFace, COLORREF clrHot)
{
    // CreateButton reads these colours, so they reach only buttons made later; set them before
    // Create.
    m_clrFace = clrFace;
    m_clrFaceHot = clrHot;
}

int CGPropertiesPages::SetBtnNextPage(UINT nTarget)
{
    // 0 stands for the neighbouring page. The target lasts until GoToTarget or ShowSelected finds
    // a page to show; a direct SetPage does not clear it.
    m_nTargetNext = nTarget;
    return 1;
}

int CGPropertiesPages::SetBtnPrivousPage(UINT nTarget)
{
    m_nTargetPrevious = nTarget;
    return 1;
}

BOOL CGPropertiesPages::EnableNextButton(BOOL bEnable)
{
    if (m_pNext == nullptr)
        return FALSE;
    m_pNext->EnableWindow(bEnable);
    return TRUE;
}

BOOL CGPropertiesPages::EnableBackButton(BOOL bEnable)
{
    if (m_pPrevious == nullptr)
        return FALSE;
    m_pPrevious->EnableWindow(bEnable);
    return TRUE;
}

HWND CGPropertiesPages::GetPageDlgHandle(UINT nIDTemplate) const
{
    int nIndex = FindPage(nIDTemplate, TRUE, FALSE);
    return nIndex < 0 ? nullptr : m_pages[nIndex].hWnd;
}

HWND CGPropertiesPages::GetPageHandleWnd(int nIndex) const
{
    return nIndex > 0 && nIndex < GetPageCount() ? m_pages[nIndex].hWnd : nullptr;
}

UINT CGPropertiesPages::GetCurrentPageDlg() const
{
    // 0 comes back both when no page is current and when the current one is a window page.
    return m_nCurrent < 0 ? 0 : m_pages[m_nCurrent].nIDTemplate;
}

void CGPropertiesPages::SetTextNext(const CString& strText)
{
    if (m_pNext != nullptr) {
        m_pNext->SetWindowText(strText);
        m_pNext->Invalidate();
    }
}

void CGPropertiesPages::SetTextPrevious(const CString& strText)
{
    if (m_pPrevious != nullptr) {
        m_pPrevious->SetWindowText(strText);
        m_pPrevious->Invalidate();
    }
}

void CGPropertiesPages::EnableExtraHeight(BOOL bEnable)
{
    // This and SetExtraHeight only store the value; ReCalcLayout or a resize applies it.
    m_bExtraHeight = bEnable;
}

void CGPropertiesPages::SetExtraHeight(int nHeight)
{
    m_nExtraHeight = nHeight < 0 ? 0 : nHeight;
}

void CGPropertiesPages::SetExtraWnd(CWnd* pWnd)
{
    // The host does not delete this window, so its owner must keep the object alive or pass null
    // first.
    m_pExtraWnd = pWnd;
}

CImageButton* CGPropertiesPages::GetButton(UINT nID)
{
    switch (nID) {
    case IDC_PAGES_NEXT:
        return m_pNext;
    case IDC_PAGES_PREVIOUS:
        return m_pPrevious;
    case IDC_PAGES_EXTRA:
        return m_pExtra;
    default:
        return nullptr;
    }
}

// The first match wins, so an earlier page hides a later one with the same key. A tag of 0 means
// untagged and does not match.
int CGPropertiesPages::FindPage(UINT nTarget, BOOL bTemplate, BOOL bTag) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        const Page& page = m_pages[i];
        if ((bTemplate && page.nIDTemplate == nTarget) || (bTag && page.nTag != 0 && page.nTag == nTarget))
            return i;
    }
    return -1;
}

BOOL CGPropertiesPages::GoToTarget(UINT nTarget)
{
    int nIndex = FindPage(nTarget, TRUE, TRUE);
    if (nIndex < 0)
        return FALSE;
    // Cleared before SetPage, because the new page may name its own targets in OnSetActive and
    // clearing later would wipe them. They are gone even when the current page then refuses to
    // leave.
    m_nTargetNext = m_nTargetPrevious = 0;
    SetPage(nIndex);
    return TRUE;
}

void CGPropertiesPages::OnNext()
{
    if (m_nTargetNext != 0) {
        GoToTarget(m_nTargetNext);
        return;
    }
    // Before a page is shown m_nCurrent is -1, so Next goes to page 0. On the last page it does
    // nothing.
    if (m_nCurrent + 1 < GetPageCount())
        SetPage(m_nCurrent + 1);
}

void CGPropertiesPages::OnPrevious()
{
    if (m_nTargetPrevious != 0) {
        GoToTarget(m_nTargetPrevious);
        return;
    }
    if (m_nCurrent > 0)
        SetPage(m_nCurrent - 1);
}

void CGPropertiesPages::OnExtra()
{
    // What the extra button does is the owner's to say.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PAGES_EXTRA, BN_CLICKED), (LPARAM)m_hWnd);
}

LRESULT CGPropertiesPages::OnShowFirst(WPARAM, LPARAM)
{
    return SetPage(0);
}

LRESULT CGPropertiesPages::OnShowTemplate(WPARAM wParam, LPARAM lParam)
{
    // If the high word is 120 and page 130 is current, the message ends here, before ShowSelected
    // can clear any target. A high word of 0 accepts whichever page is current.
    UINT nFrom = HIWORD(wParam);
    if (nFrom != 0 && GetCurrentPageDlg() != nFrom)
        return FALSE;
    return ShowSelected(FindPage((UINT)lParam, TRUE, FALSE), LOWORD(wParam) == 1 ? BAR_SHOW : BAR_AS_PAGE);
}

LRESULT CGPropertiesPages::OnShowTag(WPARAM wParam, LPARAM lParam)
{
    return ShowSelected(FindPage((UINT)lParam, FALSE, TRUE), (int)wParam);
}

BOOL CGPropertiesPages::ShowSelected(int nIndex, int nBar)
{
    // A message naming no page changes nothing: the targets of the page shown stay armed.
    if (nIndex < 0)
        return FALSE;
    // As in GoToTarget, the targets are cleared first so that those set in the new page's
    // OnSetActive survive.
    m_nTargetNext = m_nTargetPrevious = 0;
    SetPage(nIndex);
    // The bar as the message asks, once the page really is current.
    if (m_nCurrent == nIndex && nBar == BAR_SHOW && !m_bBarShown)
        SetControlVisible(TRUE);
    else if (m_nCurrent == nIndex && nBar == BAR_HIDE && m_bBarShown)
        SetControlVisible(FALSE);
    return TRUE;
}

void CGPropertiesPages::OnSize(UINT, int, int)
{
    PlaceButtons();
    PlaceCurrentPage();
    PlaceExtraWnd();
}

BOOL CGPropertiesPages::OnEraseBkgnd(CDC*)
{
    // OnPaint covers everything.
    return TRUE;
}

void CGPropertiesPages::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    CRect pages = client;
    if (m_bBarShown)
        pages.bottom -= kBarHeight;
    // The extra strip is not subtracted, so any part of it that its window leaves bare shows the
    // page area colour. WS_CLIPCHILDREN keeps the fills off the children.
    dc.FillSolidRect(pages, kPageAreaColour);
    if (m_bBarShown)
        dc.FillSolidRect(CRect(client.left, pages.bottom, client.right, client.bottom), m_clrBar);
}

void CGPropertiesPages::OnDestroy()
{
    for (Page& page : m_pages) {
        // The host gets WM_DESTROY before its children do, so the page windows normally still
        // exist and are destroyed before their objects are deleted.
        if (::IsWindow(page.hWnd))
            ::DestroyWindow(page.hWnd);
        // Each entry has one of the two pointers null, and deleting null does nothing.
        delete page.pDialog;
        delete page.pWindow;
    }
    m_pages.clear();
    m_nCurrent = -1;
    DestroyButton(m_pNext);
    DestroyButton(m_pPrevious);
    DestroyButton(m_pExtra);
    CWnd::OnDestroy();
}
