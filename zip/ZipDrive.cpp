/*
 * Forwards free-space and label requests to ZipPlatform, and hands out one shared default drive
 * object.
 */
#include "zip/ZipDrive.h"

#include "zip/ZipPlatform.h"

ULONGLONG CZipDrive::FreeSpaceOf(LPCSTR lpszPath)
{
    return ZipPlatform::GetDeviceFreeSpace(lpszPath);
}

bool CZipDrive::LabelDrive(LPCSTR lpszPath, LPCSTR lpszLabel)
{
    return ZipPlatform::SetVolumeLabel(lpszPath, lpszLabel);
}

CZipDrive& CZipDrive::Platform()
{
    static CZipDrive s_drive;
    return s_drive;
}
