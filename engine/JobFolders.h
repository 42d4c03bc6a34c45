// Job folders: every backup job lives in a folder named after it under the program's data folder
// (the user's application data, "\Zelvo-Soft\Zelvo"), with its ProjectData.xdat, the report of its
// last backup and its purge list. Switching, renaming and removing jobs, and the shortcut that
// starts a job unattended. User-interface thread.
#pragma once

#include "mfc/String.h"
#include "mfc/StringArray.h"

class CProjectData;

// The data folder, then "\" and the sub-path when one is given.
CString GetAppDataProductFolder(LPCSTR pszSubPath);
// The data folder, the project's name and the file name, separated by backslashes.
CString GetProjectFolderPath(const CProjectData& project, LPCSTR pszFileName);
// The same for the current job.
CString GetProjectFolderPath(LPCSTR pszFileName);
// Creates the data folder with its parents; at start-up.
void CreateDataFolder();
// The job folders of the data folder, in the order the system lists them, without the easy
// backup's (string IDS_JOBLIST_HIDDEN_ENTRY); files are not jobs.
void ListJobNames(CStringArray& names);
// TRUE when a job of that name has a folder.
BOOL JobFolderExists(LPCSTR pszName);
// The backup names (without extension and date stamp) that the saved jobs write, the easy
// backup's included: a renamed job keeps writing its old backup name. Jobs whose project file
// cannot be read are left out.
void ListSavedBackupNames(CStringArray& names);

// Saves the current job into its folder, made when missing.
BOOL SaveCurrentJob();
// Makes the named job current: the stored one, or a fresh default job for a name without folder.
// Selecting the current name does nothing. FALSE when the stored job cannot be loaded: the
// current job is then unchanged, and a damaged project file's reason is in the run log.
BOOL SelectJob(LPCSTR pszName);
// Moves a job's folder to a new name and renames the job inside it. FALSE when the new name's
// folder exists or the move fails; TRUE when there is nothing to move.
BOOL RenameProjectFiles(LPCSTR pszOldName, LPCSTR pszNewName);
// Deletes the job's folder with everything in it; TRUE.
BOOL RemoveProjectFolder(LPCSTR pszName);
// A shortcut "<folder>\<job>.lnk" that starts this program with -e -job "<job>" (and -novalidate
// when the preference says never validate). An existing shortcut is kept; TRUE then. FALSE when
// a folder of that name is in the shortcut's place, or the shortcut cannot be saved.
BOOL CreateJobShortcut(LPCSTR pszJobName, LPCSTR pszFolder);
