/*
 * Answers questions about the drive or share that holds a path. Each query first cuts the path
 * down to its root by text alone, without touching the disk, and then asks the system about that
 * root. A path without a root gives an empty string, which the size queries pass on as NULL,
 * meaning the current drive.
 */
#include "engine/DiskSpace.h"

CString GetPathRoot(LPCSTR pszPath)
{
    CString strPath = pszPath != nullptr ? pszPath : "";
    if (strPath.GetLength() >= 2 && strPath[1] == ':')
        return strPath.Left(2) + "\\";
    if (strPath.Left(2) != "\\\\")
        return CString();
    // For "\\srv\data\x" the first search finds the backslash after "srv", the second the one
    // after "data", giving "\\srv\data\". A server name without a share has no root.
    int nShare = strPath.Find('\\', 2);
    if (nShare < 0)
        return CString();
    int nEnd = strPath.Find('\\', nShare + 1);
    return (nEnd < 0 ? strPath : strPath.Left(nEnd)) + "\\";
}

CString GetPathDrive(LPCSTR pszPath)
{
    CString strRoot = GetPathRoot(pszPath);
    return strRoot.IsEmpty() ? strRoot : strRoot.Left(strRoot.GetLength() - 1);
}

BOOL IsPathRootReachable(LPCSTR pszPath)
{
    CString strRoot = GetPathRoot(pszPath);
    return strRoot.IsEmpty() || ::GetFileAttributesA(strRoot) != INVALID_FILE_ATTRIBUTES;
}

ULONGLONG GetDiskFreeSpaceMB(LPCSTR pszPath)
{
    CString strRoot = GetPathRoot(pszPath);
    LPCSTR pszRoot = strRoot.IsEmpty() ? nullptr : (LPCSTR)strRoot;
    typedef BOOL(WINAPI * PFNFREESPACEEX)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    // Looked up at run time, so the program still loads on a system whose kernel32 does not export
    // it.
    auto pfnFreeSpaceEx = reinterpret_cast<PFNFREESPACEEX>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetDiskFreeSpaceExA")));
    if (pfnFreeSpaceEx != nullptr) {
        ULARGE_INTEGER uFree, uTotal, uTotalFree;
        return pfnFreeSpaceEx(pszRoot, &uFree, &uTotal, &uTotalFree) ? uFree.QuadPart : 0;
    }
    DWORD nSectors = 0, nBytes = 0, nFreeClusters = 0, nClusters = 0;
    if (!::GetDiskFreeSpaceA(pszRoot, &nSectors, &nBytes, &nFreeClusters, &nClusters))
        return 0;
    // The cast comes first to keep the product in 64 bits: 8 sectors of 512 bytes times 2,000,000
    // clusters is 8,192,000,000, too much for a DWORD.
    return (ULONGLONG)nSectors * nBytes * nFreeClusters;
}

DWORD GetClusterSize(LPCSTR pszPath)
{
    CString strRoot = GetPathRoot(pszPath);
    DWORD nSectors = 0, nBytes = 0, nFreeClusters = 0, nClusters = 0;
    if (!::GetDiskFreeSpaceA(strRoot.IsEmpty() ? nullptr : (LPCSTR)strRoot, &nSectors, &nBytes, &nFreeClusters,
                             &nClusters) ||
        nSectors == 0 || nBytes == 0)
        return 4096;
    return nSectors * nBytes;
}

ULONGLONG RoundUpToCluster(ULONGLONG uSize, DWORD nCluster)
{
    // With clusters of 4096, 4097 bytes give 8192 / 4096 = 2 clusters, or 8192 bytes; 4096 stays
    // 4096 and 0 stays 0.
    return nCluster == 0 ? uSize : (uSize + nCluster - 1) / nCluster * nCluster;
}
