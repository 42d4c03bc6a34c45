// Pixels for the tests of drawn controls: a 32-bit bitmap with its memory DC, which a control
// paints into or a window is copied into, read back pixel by pixel.
#pragma once

#include "mfc/DC.h"

#include <vector>

class CPixels
{
public:
    // A white bitmap of the size, selected into a memory DC.
    CPixels(int nWidth, int nHeight);
    // The window's pixels (frame and children included) as the screen shows them, after its
    // top-level window has been brought to the top and painted anew.
    explicit CPixels(HWND hWnd);
    ~CPixels();
    CPixels(const CPixels&) = delete;
    CPixels& operator=(const CPixels&) = delete;

    CDC* GetDC() { return &m_dc; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // CLR_INVALID outside the bitmap.
    COLORREF Pixel(int x, int y) const;
    void Fill(COLORREF clr);
    // The columns in [xFrom, xTo) holding a pixel other than clrBack in the rows [yFrom, yTo).
    std::vector<int> ColumnsNotOf(COLORREF clrBack, int xFrom, int xTo, int yFrom, int yTo) const;
    // The number of pixels of the colour in the rectangle.
    int Count(COLORREF clr, const RECT& rect) const;

private:
    void Create(int nWidth, int nHeight);

    int m_nWidth;
    int m_nHeight;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
    const DWORD* m_pBits;
    CDC m_dc;
};
