// Copying bitmaps, whole, in part or tiled, onto a device context.
#pragma once

#include "mfc/Afx.h"

// The bitmap of the resource module (the UI resource library) with that id, at (x, y).
BOOL DrawBitmapResource(UINT nBitmapId, HDC hDC, int x, int y);
BOOL DrawBitmap(HBITMAP hBitmap, HDC hDC, int x, int y);
// The cx x cy part at (xSource, ySource) of the bitmap, at (x, y).
BOOL DrawBitmapPart(HBITMAP hBitmap, HDC hDC, int x, int y, int xSource, int ySource, int cx, int cy);
// Tiles of nStep pixels taken from the bitmap's left (or top) edge, across the area's width from
// its left (or down its height from its top). The last tile down is cut at the area's bottom.
void TileBitmapX(HBITMAP hBitmap, HDC hDC, const RECT& rcArea, int nStep);
void TileBitmapY(HBITMAP hBitmap, HDC hDC, const RECT& rcArea, int nStep);
