// The question put when a file of the backup cannot be read: the file error dialog, through the
// prompt layer (unattended runs skip the file), with the exchange written into the job's report.
// Called on the thread that checks the file.
#pragma once

#include "mfc/Afx.h"

// The dialog for the file and item error code (ItemErrors.h): fileRetry, fileSkip or IDCANCEL.
int ShowFileError(LPCSTR pszPath, int nCode);
