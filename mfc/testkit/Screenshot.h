// Screenshots of windows under test, kept as PNG files in the build tree's screenshots folder
// for anyone to look at.
#pragma once

#include "mfc/String.h"

#include <vector>

// The folder screenshots go to: "screenshots" in the build tree that holds this test program
// (the first folder above it with a CMakeCache.txt), created when missing.
CString ScreenshotFolder();

// Brings the window to the top, lets it paint, and saves its pixels (frame and child controls
// included) as <folder>\<lpszName>.png. The path written, or an empty text on failure. Called on
// the window's own thread: from another, its painting may still be under way.
CString SaveScreenshot(HWND hWnd, LPCSTR lpszName);

// The pixel at (x, y) of the window as SaveScreenshot sees it, relative to its top-left corner.
COLORREF ScreenshotPixel(HWND hWnd, int x, int y);

// What the screen shows in rect (screen coordinates), other windows over it included: the pixels
// a person sees, read back from the display, row by row. Empty when they cannot be read. Unlike
// SaveScreenshot, nothing is brought to the top or painted first.
std::vector<COLORREF> ScreenPixels(const RECT& rect);
// The window as it draws itself (its own device context, frame included), row by row, with nothing
// brought to the top or painted first.
std::vector<COLORREF> WindowPixels(HWND hWnd);
// The same screen pixels saved as <folder>\<lpszName>.png; the path written, or an empty text.
CString SaveScreenArea(const RECT& rect, LPCSTR lpszName);
