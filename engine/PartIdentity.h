// The identity of a run that writes a backup, and of each part of a backup in parts. A run draws
// an identity of 16 hexadecimal digits; the names of the pieces of its cut files hold it (see
// CCDTOCItemManager::PieceName), and every part carries it with its own number in its ZIP comment,
// which the archive reads with its directory. A part of another run, or another part of the same
// run put in a part's place, is told apart when it is opened, with nothing more to read.
#pragma once

#include "mfc/String.h"

class CZipArchive;

// A new run identity: 16 upper-case hexadecimal digits.
CString NewRunId();
// The comment of part nPart of the run.
CString PartComment(LPCSTR pszRunId, int nPart);
// Whether the open archive's comment names it part nPart of the run.
BOOL IsPartOfRun(const CZipArchive& archive, LPCSTR pszRunId, int nPart);
// Whether the file is a part of the run, whichever its number: FALSE for a file that is no archive.
BOOL IsFileOfRun(LPCSTR pszPath, LPCSTR pszRunId);
