// CPenSelector: selects pens of its own into a DC for a painting and puts the DC's own pen back
// when it ends.
#pragma once

#include "mfc/DC.h"
#include "mfc/Pen.h"

class CPenSelector
{
public:
    explicit CPenSelector(CDC* pDC) : m_pDC(pDC), m_hFirstPen(nullptr) {}
    ~CPenSelector();
    CPenSelector(const CPenSelector&) = delete;
    CPenSelector& operator=(const CPenSelector&) = delete;

    // Replaces the pen made before (if any) by a new one and selects it. FALSE when the pen
    // cannot be made; the DC then holds its own pen.
    BOOL SetPen(COLORREF clr, int nStyle = PS_SOLID, int nWidth = 1);

private:
    CDC* m_pDC;
    CPen m_pen;
    HGDIOBJ m_hFirstPen;  // the pen the DC held before the first SetPen
};
