// Start values of the Blowfish P-array and S-boxes (the fractional hexadecimal digits of pi).
#pragma once

#include "mfc/Afx.h"

extern const DWORD g_blowfishInitP[18];
extern const DWORD g_blowfishInitS[4][256];
