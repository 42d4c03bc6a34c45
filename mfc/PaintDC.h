// CPaintDC: the DC of a window's WM_PAINT; BeginPaint when made, EndPaint when destroyed.
#pragma once

#include "mfc/DC.h"

class CWnd;

class CPaintDC : public CDC
{
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};
