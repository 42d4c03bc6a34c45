// The job lists of the pages and dialogs: list-view controls filled from the job folders.
// User-interface thread.
#pragma once

#include "mfc/Afx.h"
#include "mfc/String.h"

#include <vector>

class COwnedObArray;

// A first row "new job", then one row per job; the current job's row is selected.
void FillProjectListControl(HWND hList);
// One row per job.
void FillJobNameList(HWND hList);
// A saved job and its backup, as the test dialog lists them.
struct CJobBackupRow
{
    CString strName;
    CString strStatus;   // whether the backup exists
    CString strPath;     // the backup file, or a set's folder
    int nProject;        // 1-based index of the job in the projects; 0 when its backup is missing
};
// One row per job that loads. The jobs whose backup exists are appended to projects (which owns
// them).
void ListJobBackups(COwnedObArray& projects, std::vector<CJobBackupRow>& rows);
