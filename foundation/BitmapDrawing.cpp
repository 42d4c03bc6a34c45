/*
 * Draws bitmaps by selecting them into a temporary memory DC and copying from there with BitBlt.
 * DrawBitmapPart does the copying; the whole-bitmap, resource and tiling calls all end there, so
 * each tile sets up and frees a memory DC of its own.
 */
#include "foundation/BitmapDrawing.h"

#include <algorithm>

BOOL DrawBitmapResource(UINT nBitmapId, HDC hDC, int x, int y)
{
    HBITMAP hBitmap = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapId));
    if (hBitmap == nullptr)
        return FALSE;
    BOOL bDrawn = DrawBitmap(hBitmap, hDC, x, y);
    ::DeleteObject(hBitmap);
    return bDrawn;
}

BOOL DrawBitmap(HBITMAP hBitmap, HDC hDC, int x, int y)
{
    BITMAP bitmap = {};
    if (::GetObjectA(hBitmap, sizeof(bitmap), &bitmap) == 0)
        return FALSE;
    return DrawBitmapPart(hBitmap, hDC, x, y, 0, 0, bitmap.bmWidth, bitmap.bmHeight);
}

BOOL DrawBitmapPart(HBITMAP hBitmap, HDC hDC, int x, int y, int xSource, int ySource, int cx, int cy)
{
    HDC hMemory = ::CreateCompatibleDC(hDC);
    if (hMemory == nullptr)
        return FALSE;
    HGDIOBJ hOld = ::SelectObject(hMemory, hBitmap);
    BOOL bDrawn = hOld != nullptr && ::BitBlt(hDC, x, y, cx, cy, hMemory, xSource, ySource, SRCCOPY);
    // DeleteObject fails on a bitmap still selected into a DC, so it is taken out here for callers
    // such as DrawBitmapResource, which delete it next.
    if (hOld != nullptr)
        ::SelectObject(hMemory, hOld);
    ::DeleteDC(hMemory);
    return bDrawn;
}

void TileBitmapX(HBITMAP hBitmap, HDC hDC, const RECT& rcArea, int nStep)
{
    if (nStep <= 0)
        return;
    for (int x = rcArea.left; x < rcArea.right; x += nStep)
        DrawBitmapPart(hBitmap, hDC, x, rcArea.top, 0, 0, nStep, rcArea.bottom - rcArea.top);
}

void TileBitmapY(HBITMAP hBitmap, HDC hDC, const RECT& rcArea, int nStep)
{
    if (nStep <= 0)
        return;
    // An area from 0 to 25 with a step of 10 gets tiles at 0, 10 and 20, the last one 5 high.
    for (int y = rcArea.top; y < rcArea.bottom; y += nStep)
        DrawBitmapPart(hBitmap, hDC, rcArea.left, y, 0, 0, rcArea.right - rcArea.left, std::min(nStep, (int)rcArea.bottom - y));
}
