// Keeping the records of files a type 1 update leaves in the backup: the job's new data file lists
// only the current selection, so the records of deleted files are taken over from the stored one,
// or the restore would no longer offer those files.
#pragma once

#include "mfc/String.h"

#include <functional>

class CAddInfo;

// The name, in the job's temporary folder, of the stored data file taken out of the backup.
extern const char g_szStoredDataCopy[];

// Appends to the data file of the record dataFile the records of the stored copy strStoredCopy
// whose entry name (by pfnEntryName) is not in it and for which isKept says the entry stays in the backup; the
// record's size follows the file. A file that does not load as a list of records (another item's
// data) is left as it was: FALSE, nothing changed.
BOOL KeepStoredRecords(const CString& strStoredCopy, CAddInfo& dataFile, CString (*pfnEntryName)(const CAddInfo&),
                       const std::function<BOOL(const CAddInfo&)>& isKept);
