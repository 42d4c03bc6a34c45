#include "engine/PartPlan.h"

ULONGLONG CPartPlan::PartSize(int nMediaKind, ULONGLONG uFolderVolumeSize, ULONGLONG uFreeSpace,
                              ULONGLONG uDiscCapacity)
{
    ULONGLONG uSize = 0;
    switch (nMediaKind) {
    case 0:
        uSize = uFolderVolumeSize;
        break;
    case 1:
        // A hundredth of the medium stays free for what compression adds to data that does not
        // compress, and for the archive's directory.
        uSize = uFreeSpace - uFreeSpace / 100;
        return uSize < maxRemovablePart ? uSize : maxRemovablePart;
    case 2:
        // A part that fills a disc keeps a hundredth of it for its headers and directory, as on
        // removable media: a part of the disc's very size does not go onto it.
        uSize = uDiscCapacity <= 0x7FFFFFFFull ? uDiscCapacity - uDiscCapacity / 100 : largeDiscPart;
        break;
    default:
        break;
    }
    return uSize == 0 || uSize > unlimitedPart ? unlimitedPart : uSize;
}

DWORD CPartPlan::EntryOverhead(ULONGLONG uPartSize, INT_PTR nFiles)
{
    if (uPartSize == 2000000000ull)
        return 400;
    if (nFiles < 2000)
        return 100;
    return nFiles < 10000 ? 120 : 200;
}

ULONGLONG CPartPlan::LengthInPart(ULONGLONG uPartSize, DWORD nOverhead, int nEntries, ULONGLONG uBytesInPart,
                                  ULONGLONG uLeft)
{
    ULONGLONG uReserved = (ULONGLONG)nOverhead * (ULONGLONG)(nEntries > 0 ? nEntries : 0) + uBytesInPart;
    ULONGLONG uRoom = uPartSize > uReserved ? uPartSize - uReserved : 0;
    return uLeft <= uRoom ? uLeft : uRoom;
}
