#include "classlib/MemDC.h"

CMemDC::CMemDC(CDC* pDC) : m_pTarget(pDC), m_pOldBitmap(nullptr), m_bDirect(FALSE)
{
    pDC->GetClipBox(m_rect);
    Begin();
}

CMemDC::CMemDC(CDC* pDC, const RECT& rect) : m_pTarget(pDC), m_pOldBitmap(nullptr), m_rect(rect), m_bDirect(FALSE)
{
    Begin();
}

void CMemDC::Begin()
{
    CDC* pDC = m_pTarget;
    m_bDirect = ::GetObjectType(pDC->m_hDC) == OBJ_MEMDC;
    if (!m_bDirect && CreateCompatibleDC(pDC) && m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height())) {
        m_pOldBitmap = SelectObject(&m_bitmap);
        SetWindowOrg(m_rect.left, m_rect.top);
        return;
    }
    // Directly on the target when it is a memory DC already, or when no memory copy can be made.
    DeleteDC();
    m_bDirect = TRUE;
    m_hDC = pDC->m_hDC;
}

CMemDC::~CMemDC()
{
    if (m_bDirect) {
        Detach();
        return;
    }
    m_pTarget->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                      SRCCOPY);
    SelectObject(m_pOldBitmap);
}
