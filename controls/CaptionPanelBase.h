// CCaptionPanelBase: the titled frame a page draws around a group of controls: a caption bar with
// a bold text, a frame, and optionally a small icon button at the right end of the bar. A panel
// is no window: its page places it (SetRect, SetRectFromDlgItem) and paints it from its own
// painting (Draw). Used on the thread of its page.
#pragma once

#include "classlib/ImageButton.h"
#include "controls/FontDesc.h"
#include "mfc/DC.h"
#include "mfc/Rect.h"

class CCaptionPanelBase
{
public:
    CCaptionPanelBase();
    virtual ~CCaptionPanelBase();
    CCaptionPanelBase(const CCaptionPanelBase&) = delete;
    CCaptionPanelBase& operator=(const CCaptionPanelBase&) = delete;

    // Paints the panel into the page's DC.
    virtual void Draw(CDC* pDC);

    // The panel's place; the caption and (unless fixed) the text rectangles follow. The button is
    // not moved.
    void SetRect(int nLeft, int nTop, int nRight, int nBottom);
    // The place of the page's control nID (an invisible frame), in the page's client coordinates.
    BOOL SetRectFromDlgItem(UINT nID, CWnd* pDialog);
    // Fixes where the text goes; later SetRect calls leave it.
    void SetTextRect(int nLeft, int nTop, int nRight, int nBottom);
    void SetColors(COLORREF clrText, COLORREF clrFrame, COLORREF clrCaptionBack);
    void SetText(LPCSTR lpszText) { m_strText = lpszText; }
    // A text of the resource module's string table.
    BOOL LoadText(UINT nStringID) { return m_strText.LoadString(nStringID); }
    BOOL SetCaptionFont(int nHeight, int nWeight, BOOL bItalic, BOOL bUnderline, LPCSTR lpszFaceName);
    // Makes the page's control nID the panel's icon button (white, the hand cursor, the icon
    // IDI_PANEL_BUTTON), makes room for it in the caption bar and, with bPlaceNow, moves it there.
    BOOL SetupButton(UINT nID, CWnd* pDialog, BOOL bPlaceNow);
    // Moves the button, 20 x 20, to the right end of the caption bar.
    void PlaceButton();

    const CRect& GetPanelRect() const { return m_rcPanel; }
    const CRect& GetCaptionRect() const { return m_rcCaption; }
    const CRect& GetTextRect() const { return m_rcText; }
    CImageButton& GetButton() { return m_button; }

protected:
    virtual void Paint();
    virtual void DrawCaptionText();
    void DrawFrame();
    // The caption text in its font on a transparent background.
    void DrawCaptionTextAt(const CRect& rect, COLORREF clr);
    BOOL HasButton() const { return ::IsWindow(m_button.m_hWnd); }

    CDC* m_pDC;
    COLORREF m_clrFrame;
    COLORREF m_clrCaptionBack;
    COLORREF m_clrText;
    CRect m_rcPanel;
    CRect m_rcCaption;
    CRect m_rcText;
    CFontDesc m_font;
    int m_nCaptionHeight;
    int m_nMargin;
    CString m_strText;
    CImageButton m_button;
    BOOL m_bTextRectFixed;
};
