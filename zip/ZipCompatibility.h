// ZipCompatibility: the attribute forms of the host systems an entry may come from (numbered as
// in the ZIP format) and the conversions between them through the common MS-DOS/Windows form.
#pragma once

#include "mfc/Afx.h"

namespace ZipCompatibility
{
enum ZipPlatforms {
    zcDosFat = 0,
    zcAmiga = 1,
    zcVaxVms = 2,
    zcUnix = 3,
    zcVmCms = 4,
    zcAtari = 5,
    zcOs2Hpfs = 6,
    zcMacintosh = 7,
    zcZsystem = 8,
    zcCpm = 9,
    zcNtfs = 10,
};

// The systems whose attributes this program understands: 0, 3, 6, 7 and 10.
bool IsPlatformSupported(int iSystem);
// Attributes of system iFromSystem in the form of iToSystem. Unchanged when both are the same or
// either is 11 or above; cause 115 when either system has no converter.
DWORD ConvertToSystem(DWORD uAttr, int iFromSystem, int iToSystem);
}  // namespace ZipCompatibility
