// The archive folder of each item code: the stored name of an item's file begins with the folder
// of its code. Codes without a folder, and codes outside the table, give the empty text.
#pragma once

#include <windows.h>

constexpr int kCategoryFolderCount = 78;

extern const LPCSTR CategoryFolderTable[kCategoryFolderCount];

LPCSTR GetCategoryFolder(int nCode);
