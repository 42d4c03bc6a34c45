/*
 * Lets a painting change pens repeatedly: the DC's first pen goes back in before each old pen is
 * deleted, as a selected pen must not be.
 */
#include "controls/PenSelector.h"

CPenSelector::~CPenSelector()
{
    if (m_hFirstPen != nullptr)
        m_pDC->SelectObject(m_hFirstPen);
}

BOOL CPenSelector::SetPen(COLORREF clr, int nStyle, int nWidth)
{
    if (m_hFirstPen != nullptr)
        m_pDC->SelectObject(m_hFirstPen);
    m_pen.DeleteObject();
    if (!m_pen.CreatePen(nStyle, nWidth, clr))
        return FALSE;
    HGDIOBJ hPrevious = m_pDC->SelectObject((HGDIOBJ)m_pen.m_hObject);
    if (m_hFirstPen == nullptr)
        m_hFirstPen = hPrevious;
    return TRUE;
}
