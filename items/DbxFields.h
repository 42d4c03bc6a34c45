// The names and type codes of the 32 fields of the folder and message records of .dbx files (type
// 1 a number, 4 a NUL-terminated text; 8 and 0 as they stand). Both record kinds answer with this
// one table.
#pragma once

#include "mfc/Afx.h"

enum DbxField
{
    dbxFolderIndex = 0,
    dbxParentIndex = 1,
    dbxFolderName = 2,
    dbxFileName = 3,
    dbxMessageText = 4,
    dbxMessageCount = 7,
};

// Both throw "Wrong index !" for an index outside 0 to 31.
LPCSTR GetDbxFieldName(int i);
int GetDbxFieldType(int i);
