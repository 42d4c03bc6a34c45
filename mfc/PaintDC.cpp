#include "mfc/PaintDC.h"

#include "mfc/Wnd.h"

IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps(), m_hWnd(pWnd->GetSafeHwnd())
{
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC()
{
    // The DC belongs to the paint cycle: EndPaint frees it, not DeleteDC.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}
