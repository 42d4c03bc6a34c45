// CLabelColors: the colours, background pictures and blinking of a coloured label, shared by the
// label window classes (CColorLabel, CBlinkStatic) that derive from it beside their window class.
//
// Colours are given in the label encoding: LABEL_DEFAULT_COLOR (top byte 0xFF) leaves the colour
// to the system, LabelSysColor(index) (top byte 0x80) is a system colour, any other value an RGB
// colour in its low 24 bits. Blinking alternates two phases on a timer started when the window is
// subclassed or created with a blink flag set; a flag set later takes effect at the next creation.
// Used on the thread of the label's window.
#pragma once

#include "mfc/Bitmap.h"
#include "mfc/Brush.h"
#include "mfc/DC.h"

class CWnd;

const COLORREF LABEL_DEFAULT_COLOR = 0xFF000000;
inline COLORREF LabelSysColor(int nIndex)
{
    return 0x80000000 | (COLORREF)nIndex;
}

class CLabelColors
{
public:
    CLabelColors();
    virtual ~CLabelColors();
    CLabelColors(const CLabelColors&) = delete;
    CLabelColors& operator=(const CLabelColors&) = delete;

    // The colour a label-encoded value stands for; CLR_INVALID for the default.
    static COLORREF DecodeColor(COLORREF clrLabel);

    // Each redraws the window when it exists.
    void SetTextColor(COLORREF clr);
    void SetBkColor(COLORREF clr);
    void SetBlinkTextColors(COLORREF clrPhase0, COLORREF clrPhase1);
    void SetBlinkBkColors(COLORREF clrPhase0, COLORREF clrPhase1);
    // Background pictures (bitmap resources of the resource module, 0 for none), drawn as a
    // pattern behind the text.
    BOOL SetBkBitmap(UINT nBitmapID);
    BOOL SetBlinkBitmaps(UINT nPhase0ID, UINT nPhase1ID);
    void SetBlinkPeriod(UINT nMilliseconds) { m_nBlinkPeriod = nMilliseconds; }
    void EnableTextBlink(BOOL bBlink) { m_bTextBlink = bBlink; }
    void EnableBkBlink(BOOL bBlink) { m_bBkBlink = bBlink; }
    // The colours become the nearest the DC can show (and the text is drawn opaque).
    void SetNearestColor(BOOL bNearest) { m_bNearestColor = bNearest; }
    void SetOpaque(BOOL bOpaque) { m_bOpaque = bOpaque; }

    UINT_PTR GetBlinkTimer() const { return m_nBlinkTimer; }
    int GetBlinkPhase() const { return m_nBlinkPhase; }

protected:
    // The label's window.
    virtual CWnd* GetLabelWindow() = 0;

    // Starts the blink timer when a blink flag is set and none runs (the window has just been
    // subclassed or created).
    void StartBlinking();
    // TRUE when the timer was the blink timer.
    BOOL OnBlinkTimer(UINT_PTR nIDEvent);
    void StopBlinking();
    // The brush and colours of the label for a WM_CTLCOLOR request of the type; NULL leaves the
    // answer to the system.
    HBRUSH LabelCtlColor(CDC* pDC, UINT nCtlColor);

private:
    void Redraw();
    static BOOL LoadBitmap(CBitmap& bitmap, UINT nBitmapID);

    UINT_PTR m_nBlinkTimer;
    int m_nBlinkPhase;
    UINT m_nBlinkPeriod;
    BOOL m_bTextBlink;
    BOOL m_bBkBlink;
    BOOL m_bNearestColor;
    BOOL m_bOpaque;
    COLORREF m_clrText;
    COLORREF m_clrBlinkText[2];
    COLORREF m_clrBack;
    CBitmap m_bmpBack;
    COLORREF m_clrBlinkBack[2];
    CBitmap m_bmpBlink[2];
    CBrush m_brush;
};
