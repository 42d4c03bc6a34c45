// CWindowDC: the DC of a whole window, frame included; given back when destroyed.
#pragma once

#include "mfc/DC.h"

class CWnd;

class CWindowDC : public CDC
{
    DECLARE_DYNAMIC(CWindowDC)
public:
    // NULL: the whole screen.
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

private:
    HWND m_hWnd;
};
