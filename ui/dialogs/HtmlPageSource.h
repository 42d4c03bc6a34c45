// CHtmlPageSource: where the program's own HTML pages come from. The main program keeps the
// identity wizard's pages in its page library (Pagrel.dll beside it) and its stand-alone pages as
// files in "htmlpages" beside it (the tour in "Tour" and "flash"); the restore program carries
// both in its own file and names it at start. Set once at start-up, read on the user-interface
// thread.
#pragma once

#include "mfc/String.h"

class CHtmlPageSource
{
public:
    // The module that carries every page (empty: the main program's places).
    static void SetModule(LPCSTR pszModulePath);
    // The module of the pages shown as resources ("res://" addresses).
    static CString GetLibrary();
    // The address of a page opened on its own.
    static CString GetPageAddress(LPCSTR pszName);
    // Opens a page on its own through the shell. When the shell cannot, the person is told the
    // page's address and the shell's reason in a box owned by hOwner, and the result is FALSE.
    static BOOL OpenPage(LPCSTR pszName, HWND hOwner);
    // The same for a page at a full address (a file beside the program, such as the tour).
    static BOOL OpenAddress(LPCSTR pszAddress, HWND hOwner);
};
