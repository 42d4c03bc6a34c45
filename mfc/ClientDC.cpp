/*
 * Borrows a window's DC for the life of the object.
 */
#include "mfc/ClientDC.h"

#include "mfc/Wnd.h"

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    m_hDC = ::GetDC(m_hWnd);
}

CClientDC::~CClientDC()
{
    // Detached first, so that the base destructor no longer holds a handle that must be released,
    // not deleted.
    HDC hDC = Detach();
    if (hDC != nullptr)
        ::ReleaseDC(m_hWnd, hDC);
}
