// Writes 24-bit RGB pixels as a PNG file (for screenshots of tests).
#pragma once

#include "mfc/Afx.h"

#include <vector>

// rgb holds nHeight rows of nWidth pixels, three bytes each (red, green, blue), top row first.
BOOL WritePngFile(LPCSTR lpszPath, int nWidth, int nHeight, const std::vector<BYTE>& rgb);
