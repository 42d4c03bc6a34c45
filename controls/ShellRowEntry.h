// CShellRowEntry: what one row of a file list beside a folder tree shows: a sub-folder (its tree
// item) or a file (its entry in the folder's record), with a copy of the object's id list and its
// size. The list owns its rows' entries; the tree item and the file entry belong to the tree.
#pragma once

#include "controls/Pidl.h"

#include <commctrl.h>

class CShellFileEntry;

struct CShellRowEntry
{
    enum Kind { kindFolder = 0, kindFile = 1 };

    HTREEITEM hItem = nullptr;          // a folder row's tree item
    CShellFileEntry* pFile = nullptr;   // a file row's entry
    int nKind = kindFolder;
    CPidl pidl;
    ULONGLONG uSize = 0;                // bytes; 0 for folders
};
