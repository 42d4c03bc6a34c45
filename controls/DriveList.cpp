/*
 * Sorts the drive roots reported by Windows into three lists by drive type, emptying them first so
 * that a repeated call adds no duplicates.
 */
#include "controls/DriveList.h"

BOOL CDriveList::Enumerate()
{
    m_cdromDrives.RemoveAll();
    m_removableDrives.RemoveAll();
    m_fixedDrives.RemoveAll();
    char szRoots[256] = "";
    DWORD nLength = ::GetLogicalDriveStringsA(sizeof(szRoots) - 1, szRoots);
    // On failure (0) or a list too long for the buffer the three lists stay empty.
    if (nLength == 0 || nLength >= sizeof(szRoots))
        return TRUE;
    // The roots lie end to end, so "C:\" and its terminator make a step of 3 + 1 = 4 bytes; an
    // empty string ends the walk.
    for (const char* pRoot = szRoots; *pRoot != '\0'; pRoot += lstrlenA(pRoot) + 1) {
        switch (::GetDriveTypeA(pRoot)) {
        case DRIVE_CDROM:
            m_cdromDrives.Add(pRoot);
            break;
        case DRIVE_REMOVABLE:
            m_removableDrives.Add(pRoot);
            break;
        case DRIVE_FIXED:
            m_fixedDrives.Add(pRoot);
            break;
        default:
            break;
        }
    }
    return TRUE;
}

void CDriveList::GetFixedDrives(CStringArray& roots) const
{
    roots.Copy(m_fixedDrives);
}
