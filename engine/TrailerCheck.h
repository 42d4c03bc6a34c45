// What surrounds the opening of a one-file backup for restore, and the copies of a Blowfish
// volume set: the check of the backup's 80-byte trailer (its stored password asked for, its last
// part number kept, whether it lies on a disc in a writer drive), the protection flag of a volume
// set's header, and the deciphering copy of a .bf0 file. Called on the user-interface thread
// (the trailer check, which may ask) or on the job's worker (the copy). No exception leaves them.
#pragma once

#include "mfc/String.h"
#include "mfc/StringArray.h"

// Clears the restore state of the current job, puts back a backup that a run ended from outside
// left aside (CBackupAside::RecoverAside; not while a live run writes it), then reads the trailer: a stored password is
// asked for (the password dialog, again after a wrong one with string 220) until the text typed
// equals it without regard to case; the restore key becomes the stored password (the text typed
// may differ in case, the key may not), and the Blowfish flag is set. Unattended runs try the
// job's own password and ask nothing. The last part's number is kept; a backup on a CD-ROM drive
// whose writer holds a DVD-kind medium sets the disc flag. TRUE when the backup may be opened
// (also without a trailer); FALSE when it cannot be read or the password was not given. What
// the person must know of the recovery (an earlier backup left where it lies) goes to pNotices.
BOOL ReadBackupTrailer(LPCSTR pszBackupPath, CStringArray* pNotices = nullptr);

// The same for a volume set: clears the restore state, sorts out what a killed run left beside the
// set (CSetStaging::RecoverAside; not while a live run writes it), reads the set's header main.zbm (the path names it, or
// the set's folder), asks for a stored password in the same way and sets the restore
// archive mode 1. FALSE when the header cannot be read or the password was not given.
BOOL ReadVolumeSetHeader(LPCSTR pszPath, CStringArray* pNotices = nullptr);

// The set's folder a path names: the folder itself, or the folder of its header main.zbm (also
// while neither is there).
CString SetFolderOfPath(LPCSTR pszPath);
// For an opening of a path whose header main.zbm is not there: what a killed run left of that
// set is sorted out (CSetStaging::RecoverAside); TRUE when its header is there now.
BOOL IsSetHeaderToOpen(LPCSTR pszPath, CStringArray* pNotices = nullptr);

// TRUE when the file exists, can be read, and its byte at offset 3 is 1 (the protection flag of a
// volume set's header main.zbm).
BOOL CheckFileFlagByte(LPCSTR pszPath);

// Deciphers the .bf0 copy into the destination (replaced) with the restore key, cut to the file's
// own size (0: unknown, the cipher's zero fill stays). FALSE with a run-log line when the source
// cannot be read or the destination written.
BOOL DecipherFileCopy(LPCSTR pszSource, LPCSTR pszDestination, DWORD nOwnSize);
// The same under the given key (an update deciphers with the job's password).
BOOL DecipherFileCopyWithKey(LPCSTR pszSource, LPCSTR pszDestination, DWORD nOwnSize, LPCSTR pszKey);
