// Other programs' windows that a job asks to close (Outlook, Outlook Express), and the window
// that owns the engine's questions. Called on the user-interface thread.
#pragma once

#include "mfc/Afx.h"

// The program's main window (NULL: none yet): the owner of the engine's message boxes.
HWND GetProgramMainWindow();
// Waits until the window is gone or the time is over, while this thread's windows go on working.
void WaitForWindowToGo(HWND hWnd, DWORD dwTimeoutMs);
