// The files of a finished one-file backup. A backup of several parts keeps its earlier parts
// beside it as name.000, name.001, ...; the last part has the backup's own name and ends in the
// 80-byte trailer record, whose first two bytes give the number of the last part.
#pragma once

#include "mfc/StringArray.h"

// The number of the backup's last part from its trailer (0: a backup of one part); FALSE when the
// file cannot be read or does not end in a trailer record.
BOOL ReadLastPartNumber(LPCSTR pszBackup, int& nLastPart);
// Every part in order, the backup itself last; FALSE (and no parts) when the trailer cannot be read.
BOOL ListBackupParts(LPCSTR pszBackup, CStringArray& parts);
