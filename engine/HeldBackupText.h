// What the person reads when the earlier backup cannot make way for the new one: a file of it
// that a program holds open (a window of this program with the backup open on its restore page,
// or another program), one the system does not allow to change, or one that cannot be moved for
// another reason. Each text names the file and says what to do.
#pragma once

#include "mfc/String.h"

// Whether the system's error dwError of a rename of the backup's file, or of a replacement of it,
// comes from a program that holds it open or from a file that may not be changed: the person can
// act on those.
BOOL IsBackupInTheWay(DWORD dwError);
// The earlier backup's file could not make way for the new backup (be set aside, or replaced by
// an update), for the reason dwError gives as above (0: none known). A denied access is told
// apart by the file itself, which a holder keeps from being opened alone.
CString BackupInTheWayText(LPCSTR pszFile, DWORD dwError);
