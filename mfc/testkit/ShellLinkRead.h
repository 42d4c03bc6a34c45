// A shell link (.lnk) read back as the shell reads it: for tests of the shortcuts the programs make.
#pragma once

#include "mfc/Afx.h"
#include "mfc/String.h"

struct ShortcutRead
{
    CString path;
    CString arguments;
    CString workingDir;
};

// The link's target, arguments and working folder; all empty when it cannot be read.
ShortcutRead ReadShortcut(const CString& strFile);
