// Free space of the drive that holds a path, and whether that drive answers at all.
#pragma once

#include "mfc/String.h"

// The root of the path: "C:\" for a drive path, "\\server\share\" for a network path, empty for
// anything else.
CString GetPathRoot(LPCSTR pszPath);
// The drive of the path as a person names it ("R:", "\\server\share"); empty as GetPathRoot.
CString GetPathDrive(LPCSTR pszPath);
// Whether the drive or share of the path answers: FALSE when there is no disk in the drive, or the
// drive or its folder is not there. A path without a root is taken as reachable.
BOOL IsPathRootReachable(LPCSTR pszPath);
// Bytes free for the caller at the root of the path (the extended call where the system has it,
// else sectors, bytes per sector and free clusters multiplied); 0 when the drive cannot be asked.
ULONGLONG GetDiskFreeSpaceMB(LPCSTR pszPath);
// Bytes per cluster of the drive of the path: what a file of one byte takes there (4096 when the
// drive cannot be asked).
DWORD GetClusterSize(LPCSTR pszPath);
// The bytes a file of the size takes on a drive of that cluster size.
ULONGLONG RoundUpToCluster(ULONGLONG uSize, DWORD nCluster);
