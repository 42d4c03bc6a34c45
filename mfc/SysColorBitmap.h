// AfxLoadSysColorBitmap: a bitmap resource of up to 256 colours whose standard button colours
// are shown in this system's: black as COLOR_BTNTEXT, dark grey (128, 128, 128) as
// COLOR_BTNSHADOW, light grey (192, 192, 192) as COLOR_BTNFACE and white as COLOR_BTNHIGHLIGHT.
// A bitmap without a colour table is loaded as it is.
#pragma once

#include "mfc/Afx.h"

// A new bitmap the caller deletes; NULL when the resource cannot be loaded or is damaged.
HBITMAP AfxLoadSysColorBitmap(HINSTANCE hInst, HRSRC hRsrc);
