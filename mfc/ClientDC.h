// CClientDC: the DC of a window's client area outside WM_PAINT; given back when destroyed.
#pragma once

#include "mfc/DC.h"

class CWnd;

class CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)
public:
    // NULL: the whole screen.
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

private:
    HWND m_hWnd;
};
