// What the person reads when the drive of a job's destination does not answer (no disk in it, or
// the folder it stands for not there): before a run, when a removable disk is asked for, and when
// it went away while a run wrote. Each text names the destination folder and its drive.
#pragma once

#include "mfc/String.h"

// The destination cannot be reached.
CString UnreachableDestinationText(LPCSTR pszFolder);
// There is no disk in the drive of the folder.
CString NoDiskInDriveText(LPCSTR pszFolder);
// The run could not be finished: the destination could no longer be reached.
CString LostDestinationText(LPCSTR pszFolder);
