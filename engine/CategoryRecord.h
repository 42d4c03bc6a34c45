// CategoryRecord: the item data of a row of the main items tree and of the contents tree of a
// backup opened for restore: the row's category code (3 the root, 0 Outlook, 1 the Outlook Express
// parent, 2 one identity, 4 and 48 My Files, 13 Favorites, 15 Address Book, 22 Programs, 24 Fonts,
// 29 Eudora, 30 Desktop, 51 Registry, 52 Internet Explorer settings, 55 Windows settings, 72 MSN)
// and an index (an identity's position; in the contents tree the position of the backup's record).
// The restore run reads the checked rows of the contents tree by their codes.
#pragma once

#include "mfc/Afx.h"

struct CategoryRecord
{
    DWORD index = 0;
    DWORD code = 0;
};
