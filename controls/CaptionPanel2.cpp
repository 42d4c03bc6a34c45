/*
 * Paints the gradient first, since it covers the whole panel, then the text and the bottom line
 * over it.
 */
#include "controls/CaptionPanel2.h"

#include "controls/PenSelector.h"

void CCaptionPanel2::Paint()
{
    GradientFillRect(m_pDC, m_rcPanel, m_clrFirst, m_clrSecond, TRUE, TRUE);
    DrawCaptionText();
    CPenSelector pens(m_pDC);
    pens.SetPen(m_clrFrame, PS_SOLID, m_nMargin);
    // The rectangle's bottom is exclusive, so its last row is bottom - 1.
    m_pDC->MoveTo(m_rcPanel.left, m_rcPanel.bottom - 1);
    m_pDC->LineTo(m_rcPanel.right, m_rcPanel.bottom - 1);
}

void CCaptionPanel2::DrawCaptionText()
{
    // The shadow first, one pixel right and down.
    CRect rc = m_rcText;
    rc.OffsetRect(1, 1);
    DrawCaptionTextAt(rc, RGB(0, 0, 0));
    DrawCaptionTextAt(m_rcText, m_clrText);
}
