/*
 * Puts swapped sides in order in place, and returns intersections and unions as new rectangles,
 * leaving both operands unchanged.
 */
#include "mfc/Rect.h"

#include <utility>

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

// Rectangles that do not overlap give an all-zero result.
CRect CRect::operator&(const RECT& rect) const
{
    CRect result;
    ::IntersectRect(&result, this, &rect);
    return result;
}

CRect CRect::operator|(const RECT& rect) const
{
    CRect result;
    ::UnionRect(&result, this, &rect);
    return result;
}
