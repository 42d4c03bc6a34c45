// CProgressCtrlX: a progress bar painted by the program: a colour gradient for the filled part and
// an optional text (percentage or position) over it, drawn in one colour over the filled part and
// in another over the empty part. Style bits (beside the control's own PBS_VERTICAL):
//   PBS_X_PERCENT / PBS_X_POSITION  the text shown (the window text is its format, "%d%%" / "%d")
//   PBS_X_TEXTONBAR                 the text only inside the filled part, and only when it fits
//   PBS_X_REVERSE                   fill from the right (or from the top)
//   PBS_X_SNAKE                     a segment moving along the bar instead of a filled part
// An empty range (lower = upper) draws an empty bar and 0%. Used on the thread of its window only.
#pragma once

#include "mfc/DC.h"
#include "mfc/ProgressCtrl.h"

#include <vector>

#define PBS_X_PERCENT 0x0100
#define PBS_X_POSITION 0x0200
#define PBS_X_TEXTMASK 0x0300
#define PBS_X_TEXTONBAR 0x1000
#define PBS_X_REVERSE 0x4000
#define PBS_X_SNAKE 0x8000

class CProgressCtrlX : public CProgressCtrl
{
    DECLARE_DYNAMIC(CProgressCtrlX)
public:
    // What the painting functions share: the DC, the client area and the bar's direction. Spans
    // along the bar are rectangles whose left and right count from the bar's start.
    struct PaintState
    {
        CDC* pDC;
        CRect rectClient;
        BOOL bVertical;
        BOOL bReversed;
        int Length() const { return bVertical ? rectClient.Height() : rectClient.Width(); }
    };

    CProgressCtrlX();

    BOOL SetRange(int nLower, int nUpper, int nStep);
    // The previous position; the whole bar is repainted.
    int SetPos(int nPos);
    void SetPosMax();
    void SetPosMin();
    // Format and kind (PBS_X_PERCENT or PBS_X_POSITION) of the text; NULL, "" or 0 removes the text.
    void SetTextFormat(LPCSTR lpszFormat, DWORD dwStyle);

    // The filled part's gradient (one colour: solid), the empty part's colour, the text colours.
    std::vector<COLORREF> m_clrGradient;
    COLORREF m_clrBk;
    COLORREF m_clrTextOnBar;
    COLORREF m_clrTextOnBk;
    // Brushes (not owned) that replace the gradient and the background colour when set.
    HBRUSH m_hbrBar;
    HBRUSH m_hbrBk;
    // Length of the moving segment, in positions.
    int m_nSnakeLength;

    virtual void DrawMultiGradient(const PaintState& state, const CRect& rectBar, const CRect& rectClip);
    virtual void DrawGradient(const PaintState& state, const CRect& rectBar, const CRect& rectClip, COLORREF clrFrom,
                              COLORREF clrTo);
    virtual void DrawBarText(const PaintState& state, const CRect& rectBar, const CRect& rectFilled);
    virtual void DrawClippedText(const PaintState& state, const CRect& rectSpan, const CString& strText,
                                 CPoint ptOrigin);
    // Moves the segment to nPos (relative: by nPos); false without PBS_X_SNAKE.
    virtual bool SetSnakePos(int& nOldPos, int nPos, BOOL bRelative);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The filled part as a span along a bar of nLength pixels (empty when nothing is drawn).
    CRect FilledSpan(int nLength) const;
    // The text the bar shows, empty when it shows none.
    CString BarText() const;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CRect MapSpan(const PaintState& state, int nFrom, int nTo) const;

    int m_nStep;
    int m_nSnakeTail;  // where the moving segment starts
};
