// CDriveRoots: the fixed drives of the machine as the current job sees them, and the room on each
// (the drive list of the shell-browsing utilities implements it; tests give their own).
#pragma once

#include "mfc/StringArray.h"

class CDriveRoots
{
public:
    virtual ~CDriveRoots() = default;
    // The roots ("C:\") of the fixed drives, in the order the system lists its drives.
    virtual void GetFixedDrives(CStringArray& roots) const = 0;
    // Bytes free for the caller on the drive (GetDiskFreeSpaceMB).
    virtual ULONGLONG GetFreeBytes(LPCSTR pszRoot) const;
};
