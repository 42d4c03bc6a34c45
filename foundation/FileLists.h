// Listing, measuring and deleting the files of a folder or a folder tree. Plain files are those that
// are neither folders nor hidden nor system files.
#pragma once

#include "mfc/String.h"
#include "mfc/StringArray.h"

// Appends the plain files of the folder that match the pattern, as full paths or names. FALSE when
// nothing at all matches the pattern.
BOOL ListFiles(LPCSTR pszFolder, CStringArray& files, LPCSTR pszPattern, BOOL bFullPaths);
// Appends every file of the tree whose extension (".txt") equals the given one without regard to
// case; every file when the extension is empty or "*.*".
void ListFilesRecursive(LPCSTR pszFolder, CStringArray& files, LPCSTR pszExtension, BOOL bFullPaths);
// Replaces the array's content, when the folder can be listed, with the names of its plain files
// that match the pattern (bFiles) or of its sub-folders that match it. FALSE when nothing is found.
BOOL ListFolderEntries(CStringArray& names, LPCSTR pszFolder, LPCSTR pszPattern, BOOL bFiles);
// Deletes the plain files of the folder.
void DeleteFilesInFolder(LPCSTR pszFolder);
// Deletes what the folder holds, sub-folders with their content only when bRecurse is set; the
// folder itself stays. FALSE when the folder cannot be listed.
BOOL DeleteTree(LPCSTR pszFolder, BOOL bClearReadOnly, BOOL bRecurse);
ULONGLONG GetFolderSize(LPCSTR pszFolder);
int CountFilesInTree(LPCSTR pszFolder);
// TRUE when the folder holds nothing (a folder that cannot be listed counts as empty).
BOOL IsFolderEmpty(LPCSTR pszFolder);
