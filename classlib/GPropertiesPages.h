// CGPropertiesPages: the page host of every wizard and multi-page window. A child window holding
// pages (CGPageDlg dialogs, or CGPageWnd windows) of which one is shown at a time, over a bar of
// buttons along its bottom: Previous (2002), Next (2001) and an optional extra button (2003), whose
// click the host's parent gets as command 2003.
//
// Next and Previous go to the neighbouring page, unless the current page named a one-shot target
// (SetBtnNextPage/SetBtnPrivousPage: a template id or a tag). Messages select pages too:
// WM_GPAGES_SHOWFIRST shows page 0, WM_GPAGES_SHOWTEMPLATE the page with a template id (lParam;
// wParam 1 also shows the bar) and WM_GPAGES_SHOWTAG the page with a tag (lParam; wParam 1 shows,
// 2 hides the bar). A WM_GPAGES_SHOWTEMPLATE whose wParam names a template in its high word
// (GPAGES_FROM) switches only while that page is current: a page that posts a switch and is left
// before it arrives has it dropped, with nothing changed. The host owns its pages and deletes them
// when its window is destroyed. Used on the thread of its window only.
#pragma once

#include "classlib/GPageDlg.h"
#include "classlib/GPageWnd.h"
#include "classlib/ImageButton.h"

#include <vector>

#define WM_GPAGES_SHOWFIRST (WM_USER + 1)
#define WM_GPAGES_SHOWTEMPLATE (WM_USER + 4)
#define WM_GPAGES_SHOWTAG (WM_USER + 5)
// The wParam of WM_GPAGES_SHOWTEMPLATE that switches only while the page of nFrom is current.
#define GPAGES_FROM(nFrom) ((WPARAM)MAKELONG(0, (nFrom)))

// Creation flags: the buttons are made only with both of the first two; the third adds the extra button.
#define GPAGES_BUTTONS1 0x0002
#define GPAGES_BUTTONS2 0x0004
#define GPAGES_EXTRABUTTON 0x0008
// Page flags: the bar is shown (or hidden) when the page becomes current.
#define GPAGE_SHOWBAR 0x0002
#define GPAGE_HIDEBAR 0x0004

class CGPropertiesPages : public CWnd
{
    DECLARE_DYNAMIC(CGPropertiesPages)
public:
    static const int kBarHeight = 25;

    CGPropertiesPages();
    ~CGPropertiesPages() override;

    BOOL Create(CWnd* pParentWnd, const RECT& rect, UINT nID, UINT nFlags);
    // Creates the page from its template (hidden) and appends it; its index, -1 when the page
    // cannot be created (the page object is then deleted).
    int InsertPage(UINT nIDTemplate, CGPageDlg* pPage, UINT nFlags);
    // Appends a window page already created as a child of the host, known by its tag.
    int InsertWndPage(CGPageWnd* pPage, UINT nTag, UINT nFlags);
    // The tag (another key than the template id) of the page at nIndex.
    BOOL SetPageTag(int nIndex, UINT nTag);

    // Leaves the current page (unless it refuses) and shows page nIndex; FALSE for a bad index.
    BOOL SetPage(int nIndex);
    int GetCurrentPage() const { return m_nCurrent; }
    // While the current page is asked whether it may be left (its OnKillActive), the template id
    // of the page the host is to show then (0 for a window page); 0 at other times. A page may
    // refuse to be left for one page and not for another.
    UINT GetIncomingPageDlg() const { return m_nIncomingTemplate; }
    int GetPageCount() const { return (int)m_pages.size(); }
    BOOL ReCalcLayout();
    void SetControlVisible(BOOL bShow);
    BOOL IsControlVisible() const { return m_bBarShown; }
    void SetControlColorBg(COLORREF clr);
    void SetBtnColors(COLORREF clrFace, COLORREF clrHot);
    int SetBtnNextPage(UINT nTarget);
    int SetBtnPrivousPage(UINT nTarget);
    BOOL EnableNextButton(BOOL bEnable);
    BOOL EnableBackButton(BOOL bEnable);
    HWND GetPageDlgHandle(UINT nIDTemplate) const;
    // The page window at nIndex, for 0 < nIndex < count (NULL for page 0).
    HWND GetPageHandleWnd(int nIndex) const;
    UINT GetCurrentPageDlg() const;
    void SetTextNext(const CString& strText);
    void SetTextPrevious(const CString& strText);
    // A strip of nHeight pixels above the bar holding pWnd.
    void EnableExtraHeight(BOOL bEnable);
    void SetExtraHeight(int nHeight);
    void SetExtraWnd(CWnd* pWnd);
    CRect GetPageRect() const;
    CImageButton* GetButton(UINT nID);

protected:
    afx_msg LRESULT OnShowFirst(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowTemplate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowTag(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNext();
    afx_msg void OnPrevious();
    // The extra button's click goes on to the host's parent as its own command.
    afx_msg void OnExtra();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct Page
    {
        UINT nFlags;
        UINT nIDTemplate;  // 0 for a window page
        HWND hWnd;
        CGPageDlg* pDialog;
        CGPageWnd* pWindow;
        UINT nTag;
    };

    int FindPage(UINT nTarget, BOOL bTemplate, BOOL bTag) const;
    BOOL GoToTarget(UINT nTarget);
    // What a selecting message asks of the bar (the wParam of WM_GPAGES_SHOWTAG).
    enum { BAR_AS_PAGE = 0, BAR_SHOW = 1, BAR_HIDE = 2 };
    // Clears the targets and shows page nIndex (none when -1); the bar as nBar asks.
    BOOL ShowSelected(int nIndex, int nBar);
    void PlaceCurrentPage();
    void PlaceButtons();
    void PlaceExtraWnd();
    BOOL CreateButton(CImageButton*& pButton, UINT nID, UINT nTextID, UINT nIconID, int nImagePosition,
                      const CRect& rect);
    void DestroyButton(CImageButton*& pButton);

    std::vector<Page> m_pages;
    int m_nCurrent;
    UINT m_nIncomingTemplate;
    BOOL m_bBarShown;
    COLORREF m_clrBar;
    COLORREF m_clrFace;
    COLORREF m_clrFaceHot;
    UINT m_nFlags;
    UINT m_nTargetPrevious;
    UINT m_nTargetNext;
    CImageButton* m_pNext;
    CImageButton* m_pPrevious;
    CImageButton* m_pExtra;
    BOOL m_bExtraHeight;
    int m_nExtraHeight;
    CWnd* m_pExtraWnd;
};
