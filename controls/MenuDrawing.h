// Drawing steps of the owner-drawn menu: check marks, radio dots and embossed (disabled) images.
#pragma once

#include "mfc/DC.h"

// A check mark 7 pixels wide and 5 high with its top-left corner at (x, y).
void DrawCheckMark(CDC* pDC, int x, int y, COLORREF clr);
// A filled dot in the rectangle (x, y) to (x + 6, y + 6).
void DrawRadioDot(CDC* pDC, int x, int y, COLORREF clr);
// The w x h part at (xSrc, ySrc) of the bitmap, as a disabled image at (x, y): its glyph (the
// pixels neither COLOR_3DFACE nor COLOR_3DHILIGHT) in COLOR_3DSHADOW with a COLOR_3DHILIGHT copy
// one pixel right and down, on clrBack. The bitmap is painted over in the process.
void DrawEmbossedImage(CDC* pDC, int x, int y, int w, int h, HBITMAP hBitmap, int xSrc, int ySrc, COLORREF clrBack);
