// CHtmlPreviewWnd: the print preview of an HTML view's page: one page at a time, as it would be
// printed on a Letter sheet with half-inch margins, scaled into the window, with Previous, Next
// and Close. It runs modally over its owner (which is disabled meanwhile), so the page it shows
// cannot change under it. User-interface thread.
#pragma once

#include "mfc/Button.h"
#include "mfc/Wnd.h"
#include "platform/HtmlView.h"

class CHtmlPreviewWnd : public CWnd
{
public:
    enum { idPrevious = 101, idNext = 102, idPageText = 103 };

    CHtmlPreviewWnd();

    // Lays out the view's page and shows it until the window is closed: the number of pages, 0
    // (showing nothing) when the view shows no page. lpszPageFormat holds %1 and %2 for the page
    // and the count.
    int DoModal(CHtmlView& view, CWnd* pOwner, LPCSTR lpszCaption, LPCSTR lpszPageFormat);
    int GetPage() const { return m_nPage; }
    int GetPageCount() const { return m_pages.GetPageCount(); }
    const CHtmlPages& GetPages() const { return m_pages; }
    // Escape closes the preview wherever the focus is.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnPrevious();
    afx_msg void OnNext();
    afx_msg void OnCloseButton();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(int nPage);
    // Where the page is drawn in the client area.
    RECT PageRect() const;

    CHtmlPages m_pages;
    int m_nPage;
    CString m_strPageFormat;
    CButton m_previous;
    CButton m_next;
    CButton m_close;
    CWnd m_pageText;
};
