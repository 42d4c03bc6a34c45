// The desktop folder of the shell namespace, one for the process, taken on first use and kept:
// the shell trees and file lists parse, bind and compare item id lists through it.
#pragma once

#include <shlobj.h>

// NULL when the shell gives none. Not AddRef'd for the caller.
IShellFolder* GetDesktopShellFolder();
// The order of two items as a folder's CompareIDs gives it: its code is a signed 16-bit number
// (-1, 0, 1 and other values alike), also when the result is returned as 0x0000FFFF.
int CompareShellIds(IShellFolder* pFolder, LPARAM lParam, LPCITEMIDLIST pidlFirst, LPCITEMIDLIST pidlSecond);
