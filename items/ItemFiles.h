// Steps the items share: listing a file for the backup once it can be read, and reading the
// item's list back out of the backup being restored.
#pragma once

#include "engine/BackupItem.h"

#include <functional>

class CCheckListRows;

// Appends a record of the file (its stored name and text, the item code, its size and folder
// flag) to the item's backup list once CheckFileReadable lets it (retried while the user asks).
// 0 added, 8 skipped (missing, or the user's choice), 7 stop.
int AddCheckedFile(CBackupItem& item, LPCSTR pszPath, int nCode, LPCSTR pszStoredName, LPCSTR pszText);
// The stored name of a file of the item code: the code's archive folder, a backslash, the
// sub-folder and a backslash when one is given, and the file-name part of the path.
CString MakeStoredName(int nCode, LPCSTR pszSubFolder, LPCSTR pszPath);
// Replaces the item's backup list by its data file from the backup being restored: 0, or the
// error code of the extraction; 0 with an empty list when the file cannot be read.
int LoadItemDataForRestore(CBackupItem& item);
// The stored file of the backup being restored as a file on this machine: found in the backup's
// temporary folder (taken out of a one-file backup only when it is not there yet) or in the volume
// set. Its path, empty when it cannot be had.
CString GetStoredFileCopy(LPCSTR pszStoredName);
// Appends to the item's restore list a record that takes the stored file of the backup record
// into the folder, as the target path (empty: the folder and the file-name part of the record's
// path).
void AddRestoreRecord(CBackupItem& item, const CAddInfo& record, LPCSTR pszFolder, LPCSTR pszTargetPath = nullptr);
// Calls onRow, in tree order, for each checked row of the tree window (none when the window is
// gone) that carries a selection-tree tag. 0 when every row was walked; 12 when the backup is
// stopped before a row; 7 or 12 as soon as onRow returns it (its other codes go on).
int ForEachCheckedTag(HWND hTree, const std::function<int(HTREEITEM, const CTreeItemTag&)>& onRow);
// Fills the item's restore page list: empties it and, in restore mode, reads the item's list out
// of the backup being restored, lets addRows add the rows and leaves them all unchecked. 0, or
// the error code of the extraction; nothing happens without a list.
int FillRestoreRows(CBackupItem& item, CCheckListRows* pList, const std::function<void()>& addRows);
