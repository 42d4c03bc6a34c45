/*
 * Gives tests a 32-bit bitmap whose pixels can be read straight from memory. Both constructors go
 * through Create, which makes the bitmap, selects it into the memory DC and paints it white; the
 * window constructor then copies the window over it. Drawing goes through GDI and reading through
 * m_pBits, so GDI is flushed before a read.
 */
#include "controls/tests/Pixels.h"

#include "mfc/testkit/TestWait.h"

CPixels::CPixels(int nWidth, int nHeight)
{
    Create(nWidth, nHeight);
}

CPixels::CPixels(HWND hWnd)
{
    HWND hWndTop = ::GetAncestor(hWnd, GA_ROOT);
    ::SetWindowPos(hWndTop, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ::RedrawWindow(hWndTop, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    Create(rc.right - rc.left, rc.bottom - rc.top);
    // The window DC starts at the corner of the frame, which matches the size taken from
    // GetWindowRect.
    HDC hdcWindow = ::GetWindowDC(hWnd);
    ::BitBlt(m_dc.m_hDC, 0, 0, m_nWidth, m_nHeight, hdcWindow, 0, 0, SRCCOPY);
    ::ReleaseDC(hWnd, hdcWindow);
    ::GdiFlush();
}

void CPixels::Create(int nWidth, int nHeight)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = nWidth;
    // A negative height makes the rows run from the top down, so row 0 comes first in memory.
    bmi.bmiHeader.biHeight = -nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HDC hdcScreen = ::GetDC(nullptr);
    m_hBitmap = ::CreateDIBSection(hdcScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_dc.Attach(::CreateCompatibleDC(hdcScreen));
    ::ReleaseDC(nullptr, hdcScreen);
    // The bits belong to the bitmap and are valid only until it is deleted.
    m_pBits = static_cast<const DWORD*>(pBits);
    m_hOld = ::SelectObject(m_dc.m_hDC, m_hBitmap);
    Fill(RGB(255, 255, 255));
}

CPixels::~CPixels()
{
    ::SelectObject(m_dc.m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
}

COLORREF CPixels::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || m_pBits == nullptr)
        return CLR_INVALID;
    ::GdiFlush();
    // Rows of 32-bit pixels need no padding: in a bitmap 10 wide, (3, 2) is at index 23.
    DWORD dw = m_pBits[(size_t)y * m_nWidth + x];
    // A DIB pixel has red in the high byte and a COLORREF in the low one: 0x00FF8000 becomes
    // RGB(255, 128, 0).
    return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
}

void CPixels::Fill(COLORREF clr)
{
    RECT rc = {0, 0, m_nWidth, m_nHeight};
    m_dc.FillSolidRect(&rc, clr);
}

std::vector<int> CPixels::ColumnsNotOf(COLORREF clrBack, int xFrom, int xTo, int yFrom, int yTo) const
{
    std::vector<int> columns;
    for (int x = xFrom; x < xTo; x++) {
        for (int y = yFrom; y < yTo; y++) {
            if (Pixel(x, y) != clrBack) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

int CPixels::Count(COLORREF clr, const RECT& rect) const
{
    int nCount = 0;
    for (int y = rect.top; y < rect.bottom; y++)
        for (int x = rect.left; x < rect.right; x++)
            nCount += Pixel(x, y) == clr ? 1 : 0;
    return nCount;
}
