// The bytes a run left where the job writes (CProjectData::GetOwnBackupPath names the place).
#pragma once

#include "engine/ProjectData.h"

// The size of the backup as it lies now: the file with its earlier parts, or every file of the
// set's folder; 0 when nothing is there.
ULONGLONG GetWrittenBackupSize(const CProjectData& project);
