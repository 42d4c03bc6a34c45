/*
 * Routes the label's window messages to the colour and blink code of CLabelColors, and hands
 * CLabel the ones that code does not answer.
 */
#include "controls/ColorLabel.h"

IMPLEMENT_DYNAMIC(CColorLabel, CLabel)

BEGIN_MESSAGE_MAP(CColorLabel, CLabel)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CColorLabel::CColorLabel(UINT nSetFlags, UINT nClearFlags, int nHeight) : CLabel(nSetFlags, nClearFlags, nHeight)
{
}

void CColorLabel::PreSubclassWindow()
{
    CLabel::PreSubclassWindow();
    // A window attached by subclassing gets no WM_CREATE here, so blinking has to start in this
    // place too.
    StartBlinking();
}

int CColorLabel::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CLabel::OnCreate(lpCreateStruct) == -1)
        return -1;
    StartBlinking();
    return 0;
}

void CColorLabel::OnTimer(UINT_PTR nIDEvent)
{
    if (!OnBlinkTimer(nIDEvent))
        CLabel::OnTimer(nIDEvent);
}

void CColorLabel::OnDestroy()
{
    // Blinking ends first, while the window handle still exists.
    StopBlinking();
    CLabel::OnDestroy();
}

HBRUSH CColorLabel::CtlColor(CDC* pDC, UINT nCtlColor)
{
    return LabelCtlColor(pDC, nCtlColor);
}

HBRUSH CColorLabel::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hBrush = LabelCtlColor(pDC, nCtlColor);
    return hBrush != nullptr ? hBrush : CLabel::OnCtlColor(pDC, pWnd, nCtlColor);
}
