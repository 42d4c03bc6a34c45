/*
 * Fills a window with one HTML control and turns the control's messages into virtual calls.
 * OnCreate makes the control and OnSize keeps it as large as the page. OnGEvent cuts a command
 * text into words for OnCommand, and OnHtmlComplete calls OnDocumentComplete; both have empty
 * defaults for derived pages to override.
 */
#include "classlib/GPage.h"

namespace {

const UINT kHtmlCtrlId = 100;

}  // namespace

BEGIN_MESSAGE_MAP(CGPage, CGPageWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_HTMLCTRL_GEVENT, OnGEvent)
    ON_MESSAGE(WM_HTMLCTRL_COMPLETE, OnHtmlComplete)
END_MESSAGE_MAP()

BOOL CGPage::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    return CGPageWnd::Create(nullptr, "", dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParent, nID);
}

void CGPage::OnCommand(CString, CString, CString)
{
}

void CGPage::OnDocumentComplete()
{
}

int CGPage::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CGPageWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    RECT rc;
    GetClientRect(&rc);
    // Returning -1 makes the creation of the page itself fail.
    return m_htmlCtrl.CreateHtmlWnd(rc, this, kHtmlCtrlId, 0) ? 0 : -1;
}

void CGPage::OnSize(UINT, int cx, int cy)
{
    if (m_htmlCtrl.m_hWnd != nullptr)
        m_htmlCtrl.MoveWindow(0, 0, cx, cy);
}

void CGPage::OnDestroy()
{
    if (m_htmlCtrl.m_hWnd != nullptr)
        m_htmlCtrl.DestroyWindow();
    CGPageWnd::OnDestroy();
}

LRESULT CGPage::OnPaintMessage(WPARAM, LPARAM)
{
    // The control covers the whole page.
    ValidateRect(nullptr);
    return 0;
}

LRESULT CGPage::OnGEvent(WPARAM, LPARAM lParam)
{
    HGLOBAL hText = reinterpret_cast<HGLOBAL>(lParam);
    CString strText;
    if (const char* pText = static_cast<const char*>(::GlobalLock(hText))) {
        // The block's size bounds the scan, so the text may lack a terminator.
        strText = CString(pText, (int)strnlen(pText, ::GlobalSize(hText)));
        ::GlobalUnlock(hText);
    }
    ::GlobalFree(hText);
    CString words[4];
    // "GEVENT:A::C" gives "GEVENT", "A", "" and "C"; the first word is not passed on.
    for (int nWord = 0, nStart = 0; nWord < 4 && nStart <= strText.GetLength(); ++nWord) {
        int nColon = strText.Find(':', nStart);
        int nEnd = nColon < 0 ? strText.GetLength() : nColon;
        words[nWord] = strText.Mid(nStart, nEnd - nStart);
        if (nColon < 0)
            break;
        nStart = nColon + 1;
    }
    OnCommand(words[1], words[2], words[3]);
    return 0;
}

LRESULT CGPage::OnHtmlComplete(WPARAM, LPARAM)
{
    OnDocumentComplete();
    return 0;
}
