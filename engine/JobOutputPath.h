// What a job writes, as the user is shown it: the self-extractor, the folder of a volume set, or
// the backup file; and the bytes a run left there.
#pragma once

#include "engine/ProjectData.h"

CString GetJobOutputPath(const CProjectData& project);
// The size of the backup as it lies now: the file with its earlier parts, or every file of the
// set's folder; 0 when nothing is there.
ULONGLONG GetWrittenBackupSize(const CProjectData& project);
