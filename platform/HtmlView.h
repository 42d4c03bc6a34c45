// CHtmlView: a window that shows HTML pages of our own, in place of the system's web browser
// control, which has no engine here. It loads pages from module resources and local files (see
// HtmlSource.h), never from a network and never runs scripts; it lays them out (HtmlLayout.h),
// scrolls, and follows links: local pages itself, web and mail addresses through the shell seam
// (CSystemActions). Every navigation is offered to OnBeforeNavigate2 first, which may cancel it;
// OnDocumentComplete follows each loaded page, from a posted message, as the browser control
// reports it after the call that navigated has returned. Used on the thread that created it.
#pragma once

#include "mfc/Wnd.h"
#include "platform/HtmlLayout.h"
#include "platform/HtmlNode.h"
#include "platform/HtmlPages.h"
#include "platform/HtmlPrintSink.h"

#include <map>
#include <memory>

class CHtmlView : public CWnd
{
public:
    CHtmlView();
    ~CHtmlView() override;

    BOOL CreateView(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Goes to the address; relative addresses are taken from the page shown now.
    void Navigate2(LPCSTR lpszURL);
    // The address of the page shown (empty before the first navigation).
    CString GetLocationURL() const { return m_strURL; }
    // The text of the page's <title>.
    CString GetLocationName() const;

    // The tag of the innermost element at the point (client coordinates), "body" elsewhere on
    // the page and empty outside the window.
    CString GetElementTagAt(POINT ptClient) const;
    // The client rectangle of the first link whose address, as written in the page, is lpszHref.
    BOOL GetLinkRect(LPCSTR lpszHref, RECT& rcClient) const;
    int GetDocumentHeight() const { return m_layout.GetHeight(); }
    // The page shown laid out for paper of sizePage units with half-inch margins, measured on hDC
    // (mapped with CHtmlPages::SetPaperMapping); FALSE when no page is shown.
    BOOL LayoutPages(CHtmlPages& pages, HDC hDC, SIZE sizePage);
    // Prints the page shown through the sink: the number of pages printed; 0 when no page is shown
    // or the sink fails (a document started is given up then).
    int PrintPages(CHtmlPrintSink& sink, LPCSTR lpszDocName);
    int GetScrollTop() const { return m_nScroll; }
    void ScrollTo(int nTop);

    virtual void OnBeforeNavigate2(LPCSTR lpszURL, BOOL* pbCancel);
    virtual void OnDocumentComplete(LPCSTR lpszURL);

protected:
    afx_msg LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt);
    afx_msg void OnLButtonDown(UINT nFlags, POINT point);
    afx_msg void OnLButtonUp(UINT nFlags, POINT point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg LRESULT OnLoaded(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(const CString& strURL, const std::string& text);
    void Relayout();
    void UpdateScrollBar();
    HBITMAP LoadImage(const CString& strSource);
    void FreeImages();
    int LinkAtClient(POINT ptClient) const;

    std::unique_ptr<CHtmlNode> m_pDocument;
    CHtmlLayout m_layout;
    CString m_strURL;
    std::map<CString, HBITMAP> m_images;  // owned, by resolved address
    int m_nScroll;
    int m_nLayoutWidth;
    int m_nPressedLink;
    UINT m_nNavigations;
    // Navigations whose completion is not reported yet, with their addresses.
    std::map<UINT, CString> m_completions;
};
