// Saving a file of the backup being restored under a name the user chose: the file is had in the
// backup's temporary folder first (or in the volume set), so that nothing is written into the
// chosen folder but the chosen file itself.
#pragma once

#include "mfc/Afx.h"

// The stored file under the target path, replacing only a file of that name (the save dialog has
// asked). FALSE when the stored file cannot be had or written; the target's folder is then as it
// was.
BOOL SaveStoredFileAs(LPCSTR pszStoredName, LPCSTR pszTarget);
// The stored file under the target path only where no file of that name exists (TRUE then too).
BOOL SaveStoredFileIfAbsent(LPCSTR pszStoredName, LPCSTR pszTarget);
// The save-file dialog of the system (explorer style, asking before a file is replaced) owned by
// the main window: the chosen path, empty when cancelled. The filter is in the dialog's form (pairs
// of texts, two NULs at the end).
CString AskSaveFileName(LPCSTR pszFilter, LPCSTR pszTitle, LPCSTR pszDefaultExtension, LPCSTR pszInitialName);
