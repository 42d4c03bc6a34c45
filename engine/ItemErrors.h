// The result codes 0 to 20 of backup items, program definitions and the backup and restore
// workers, with their short and long texts, and the results of the file access check.
#pragma once

#include "mfc/Afx.h"

enum ItemError
{
    itemOk = 0,
    itemNoOutlook = 1,
    itemNoOEIdentities = 2,
    itemOEUnsupported = 3,
    itemNoOERegistry = 4,
    itemFileLocked = 5,
    itemReadError = 6,
    itemCancel = 7,
    itemSkipFile = 8,
    itemInvalidBackup = 9,
    itemExtractError = 10,
    itemBadPassword = 11,
    itemAbortScan = 12,
    itemNothingToRestore = 13,
    itemNoFonts = 14,
    itemTestError = 15,
    itemRestoreCancel = 16,
    itemNoNameIndex = 17,
    itemNoIndex = 18,
    itemNoMsn = 19,
    itemNoProgramData = 20,
    itemErrorCount
};

// Results of CBackupItem::CheckFileReadable; any other value is a cancel (IDCANCEL when the
// file dialog was closed).
enum FileCheckResult
{
    fileReadable = 0,
    fileSkip = 1016,
    fileRetry = 1021,
};

// The texts of a code; an empty text for a code outside 0 to 20.
LPCSTR GetItemErrorText(int nCode);
LPCSTR GetItemErrorLongText(int nCode);
