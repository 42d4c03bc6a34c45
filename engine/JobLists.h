// The job lists of the pages and dialogs: list-view controls filled from the job folders.
// User-interface thread.
#pragma once

#include "mfc/Afx.h"

class COwnedObArray;

// A first row "new job", then one row per job; the current job's row is selected.
void FillProjectListControl(HWND hList);
// One row per job.
void FillJobNameList(HWND hList);
// One row per job that loads: name, whether the backup exists, and the backup path. The jobs
// whose backup exists are appended to projects (which owns them); their 1-based index is the
// row's data (0: no project).
void FillJobManagerList(HWND hList, COwnedObArray& projects);
