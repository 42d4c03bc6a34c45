/*
 * Paints frame, gradient and text in that order, each over the last.
 */
#include "controls/CaptionPanel.h"

void CCaptionPanel::Paint()
{
    DrawFrame();
    CRect rcBar = m_rcCaption;
    rcBar.right -= m_nMargin;
    GradientFillRect(m_pDC, rcBar, m_clrFirst, m_clrSecond, TRUE, TRUE);
    DrawCaptionText();
}
