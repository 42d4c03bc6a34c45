// CCompilerApp: the application object of the program-definition compiler. InitInstance loads
// the resource library Tonvel, runs the main dialog and returns FALSE: the program ends when the
// dialog closes. The library stays loaded until the process ends.
#pragma once

#include "mfc/WinApp.h"

class CCompilerApp : public CWinApp
{
public:
    CCompilerApp();

    // Always FALSE.
    BOOL InitInstance() override;

    HINSTANCE m_hResourceDll;   // NULL until loaded
};
