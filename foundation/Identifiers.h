// Identifiers made by the program: new GUID texts and drive letters from drive bit masks.
#pragma once

#include "mfc/String.h"

// A new GUID in its registry form "{8-4-4-4-12}" of upper-case hexadecimal digits; with bStrip set,
// only the 32 digits. Empty when the system cannot make one.
CString NewGuidString(BOOL bStrip);

// The letter of the lowest drive in a mask whose bit 0 is A: ... bit 25 is Z:; '[' (the character
// after 'Z') when none of the 26 drive bits is set.
char DriveLetterFromMask(DWORD dwMask);
