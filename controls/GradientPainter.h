// CGradientPainter: the two colours of a gradient and the painting of a rectangle in bands that
// run from the first colour to the second.
#pragma once

#include "mfc/DC.h"

class CGradientPainter
{
public:
    CGradientPainter() : m_clrFirst(RGB(0, 0, 0)), m_clrSecond(RGB(0, 0, 0)) {}
    virtual ~CGradientPainter() = default;

    void SetGradientColors(COLORREF clrFirst, COLORREF clrSecond);

    // Paints the rectangle in bands (at most 128 of them, each at least one pixel) along its
    // width (bHorizontal) or height. Each channel at position p of extent E is
    // c2 + (c1 - c2) * p / E. With bDirection set, c1 ends at the left (top) edge and c2 at the
    // right (bottom) one; a horizontal fill leaves the pixels at its start edge that fill no whole
    // band unpainted.
    static void GradientFillRect(CDC* pDC, const RECT& rect, COLORREF c1, COLORREF c2, BOOL bHorizontal,
                                 BOOL bDirection);

protected:
    COLORREF m_clrFirst;
    COLORREF m_clrSecond;
};
