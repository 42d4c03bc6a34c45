/*
 * Answers the default free-space query through the shared disk-space helper.
 */
#include "engine/DriveRoots.h"

#include "engine/DiskSpace.h"

ULONGLONG CDriveRoots::GetFreeBytes(LPCSTR pszRoot) const
{
    return GetDiskFreeSpaceMB(pszRoot);
}
