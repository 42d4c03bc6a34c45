// Closing the main dialog as its close box does, from a test's thread or another process: the
// exit question and any message still open are answered with their first button.
#pragma once

#include "mfc/Afx.h"

// Posts WM_CLOSE to the main window and answers what it brings up (the exit dialog, a message)
// until the window is hidden or gone; FALSE when it is still there in time.
BOOL CloseMainWindow(HWND hMain);
