/*
 * Paints a two-colour gradient as a row of solid bands, each filled with its own brush.
 * GradientFillRect derives a band size from the extent, then steps a position p from the c2 end to
 * the c1 end and asks ColorAt for the colour at each step. It is static and takes its colours as
 * arguments, so the stored pair has to be passed in by the caller.
 */
#include "controls/GradientPainter.h"

#include "mfc/Brush.h"

namespace {

const int kMaxBands = 128;

int Channel(int c1, int c2, int p, int nExtent)
{
    // With c1 = 200, c2 = 100 and p = 50 of 200 this gives 125; p = nExtent gives exactly c1.
    return c2 + (c1 - c2) * p / nExtent;
}

COLORREF ColorAt(COLORREF c1, COLORREF c2, int p, int nExtent)
{
    return RGB(Channel(GetRValue(c1), GetRValue(c2), p, nExtent), Channel(GetGValue(c1), GetGValue(c2), p, nExtent),
               Channel(GetBValue(c1), GetBValue(c2), p, nExtent));
}

void PaintBand(CDC* pDC, int x, int y, int cx, int cy, COLORREF clr)
{
    CBrush brush(clr);
    CBrush* pOld = pDC->SelectObject(&brush);
    pDC->PatBlt(x, y, cx, cy, PATCOPY);
    // The brush must be out of the DC before its destructor deletes it.
    pDC->SelectObject(pOld);
}

}  // namespace

void CGradientPainter::SetGradientColors(COLORREF clrFirst, COLORREF clrSecond)
{
    m_clrFirst = clrFirst;
    m_clrSecond = clrSecond;
}

void CGradientPainter::GradientFillRect(CDC* pDC, const RECT& rect, COLORREF c1, COLORREF c2, BOOL bHorizontal,
                                        BOOL bDirection)
{
    int nExtent = bHorizontal ? rect.right - rect.left : rect.bottom - rect.top;
    // Also keeps the division by nExtent in Channel from dividing by zero.
    if (nExtent <= 0)
        return;
    int nBand = nExtent / kMaxBands;
    if (nBand < 2)
        nBand = 1;
    int nRemaining = nExtent;
    int p = 0;
    if (bHorizontal) {
        int cy = rect.bottom - rect.top;
        while (nRemaining >= nBand) {
            nRemaining -= nBand;
            p += nBand;
            int x = bDirection ? rect.left + nRemaining : rect.right - nBand - nRemaining;
            PaintBand(pDC, x, rect.top, nBand, cy, ColorAt(c1, c2, p, nExtent));
        }
        return;
    }
    int cx = rect.right - rect.left;
    while (nRemaining > 0) {
        nRemaining -= nBand;
        // For a height of 1000 the band is 7: after 142 bands 6 pixels remain, nRemaining becomes
        // -1, p is held at 1000 and the last band is 6 high.
        p = nRemaining >= 0 ? p + nBand : nExtent;
        // The last band, when the extent is no multiple of a band, ends at the edge rather than
        // beyond it.
        int cy = nRemaining >= 0 ? nBand : nBand + nRemaining;
        int y = bDirection ? rect.top + (nRemaining > 0 ? nRemaining : 0) : rect.bottom - nBand - nRemaining;
        PaintBand(pDC, rect.left, y, cx, cy, ColorAt(c1, c2, p, nExtent));
    }
}
