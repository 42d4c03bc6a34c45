// What the two pages of each backup item have in common, by the item's type code: their templates,
// their caption strings, their help panes in the help-pane library and the category of the
// selection summary the backup page keeps up to date.
#pragma once

#include "mfc/Afx.h"

struct ItemPageInfo
{
    DWORD nCode;
    UINT nBackupTemplate;
    UINT nRestoreTemplate;
    UINT nBackupCaption;
    UINT nRestoreCaption;
    const char* pszBackupPane;
    const char* pszRestorePane;
    int nCategory;   // -1: the item keeps no summary
};

// The entry of the item's code; NULL for a code without pages of its own.
const ItemPageInfo* FindItemPageInfo(DWORD nCode);
