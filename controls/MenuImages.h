// Pictures of the owner-drawn menu's items: the faded and shadowed variants of an item's image,
// and bitmap resources whose button colours follow the system's.
#pragma once

#include "mfc/Afx.h"

// Every pixel that is not COLOR_3DFACE (as the bitmap's device shows it) lightened by 0.3.
void FadeBitmap(HBITMAP hBitmap);
// Every pixel that is not COLOR_3DFACE in the shadow colour: COLOR_3DSHADOW on Windows XP with a
// theme, else COLOR_3DSHADOW lightened by 0.5.
void ShadowBitmap(HBITMAP hBitmap);
// The number of colours of a bitmap's colour table: the header's count, else 2, 16 or 256 for
// 1, 4 or 8 bits a pixel, else 0.
int BitmapColourCount(const BITMAPINFOHEADER* pHeader);
// A 16-colour bitmap resource (of the resource module, else the program) with the system's
// button colours; NULL for a missing or damaged resource or one of another number of colours.
HBITMAP LoadSysColorBitmap(UINT nBitmapID);
