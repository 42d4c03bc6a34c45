// CZipDrive: what spanning over removable disks asks of a drive: its free space and a new label.
// The storage uses the platform layer through the default object; tests put their own in its
// place, since a test drive has neither a real size nor a real label.
#pragma once

#include "mfc/String.h"

class CZipDrive
{
public:
    virtual ~CZipDrive() = default;
    // Free bytes on the drive of the path.
    virtual ULONGLONG FreeSpaceOf(LPCSTR lpszPath);
    // Labels the drive of the path; false when that fails.
    virtual bool LabelDrive(LPCSTR lpszPath, LPCSTR lpszLabel);

    // The platform layer's drive, used unless a storage is given another.
    static CZipDrive& Platform();
};
