// Device names: the names Windows opens as a device instead of a file, in any folder and with any
// extension (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$). Writing to
// "C:\out\nul.txt" writes into the null device and the data is gone, so no name read from an
// archive, a catalog or a download may become such a target.
//
// The one test for every writer of files whose names come from outside: the zip engine's
// extraction, the restore's target check and the update check's file name. A name is compared
// as Windows compares it: without case, with or without an extension, with trailing dots and
// spaces ignored ("CON .txt", "nul." and "Aux.log" are devices).
#pragma once

#include "mfc/String.h"

// One component of a path (no separators): true when Windows would open a device for it.
bool IsDeviceName(LPCSTR lpszName);
// True when any component of the path, split at "\" and "/", is a device name.
bool HasDeviceName(LPCSTR lpszPath);
