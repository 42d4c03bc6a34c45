// Tells text files from other files by their extension.
#pragma once

#include "mfc/Afx.h"

// TRUE for the extensions of text that holds paths: .reg .txt .log .c .cpp .h .bat .ini .html
// .xml .java .jav .htm .asp .cgi .js .vbs .css .rc .csv, in any case.
BOOL IsTextFile(LPCSTR pszPath);
