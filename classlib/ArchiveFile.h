// Saving a file in the archive stream format without putting the previous one at risk: the stream
// goes into a new file beside the target, which takes the target's place only once it is complete.
// Called on any thread.
#pragma once

#include "mfc/Archive.h"
#include "mfc/Exception.h"

#include <functional>

// The result of SaveArchiveFile.
enum ArchiveFileResult {
    archiveFileSaved,
    archiveFileNotCreated,   // the new file could not be created
    archiveFileNotWritten,   // writing threw (see ppError), or the file could not take the target's place
};

// Writes the stream through `write` and moves it into place. On failure the new file is removed
// and the target keeps what it held. A file or archive exception of the writing is handed to the
// caller through ppError (who reports and deletes it) or deleted when ppError is NULL.
ArchiveFileResult SaveArchiveFile(LPCSTR pszPath, const std::function<void(CArchive&)>& write,
                                  CException** ppError = nullptr);

// Moves the file over the target (MoveFileEx with the flags and MOVEFILE_REPLACE_EXISTING). A
// target someone reads cannot be replaced meanwhile (a browser showing a report, another copy of
// the program loading a job): the move is tried again for a few seconds before it fails, with the
// system's error left for GetLastError.
BOOL MoveOverWhenFree(LPCSTR pszFrom, LPCSTR pszTo, DWORD dwFlags = 0);
