// Real mouse input for tests: the pointer is moved and the buttons pressed through SendInput, so
// the system finds the window under the pointer and sends it what a user's click sends.
#pragma once

#include "mfc/Afx.h"

// Brings hWnd's top-level window to the front, clicks at ptClient (client coordinates of hWnd)
// with the left (or right) button and handles the messages the click produced. FALSE when the
// input could not be sent.
BOOL ClickAt(HWND hWnd, POINT ptClient, BOOL bRightButton = FALSE);
// Moves the pointer to ptClient (client coordinates of hWnd) without pressing a button and handles
// the messages the move produced. FALSE when the input could not be sent.
BOOL MoveMouseTo(HWND hWnd, POINT ptClient);
