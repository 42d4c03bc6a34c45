// The check every restore target passes before anything is written to it. A target is built from
// names a backup holds and from the folder the restore was told to use: a backup made elsewhere
// or altered could name a device, climb out with "..", or be joined to an empty folder and land
// relative to whatever the current folder is. Such a target is refused, never written.
#pragma once

#include "mfc/String.h"

enum RestoreTargetCheck
{
    targetOk = 0,
    targetNotFull,   // no drive or share root: it would land relative to the current folder
    targetDotPart,   // a part made of dots only ("." or "..", or "..." that Windows cuts to ".")
    targetDevice,    // a part Windows opens as a device (CON, NUL.txt, ...)
    targetOutside,   // not below the folder the restore chose
};

// pszRoot is the folder the restore chose for the file, or empty when the file goes back to where
// it came from. Separators may be "\" or "/".
RestoreTargetCheck CheckRestoreTarget(LPCSTR pszTarget, LPCSTR pszRoot);
