#include "engine/PartPlan.h"

#include "zip/ZipFileHeader.h"

namespace {

// Local header 30 and central record 46 bytes, the name in both (with ".bf0" under Blowfish), the
// time field in both, a cipher header of 12 bytes, a data descriptor of 16 and up to two cipher
// blocks of padding.
const ULONGLONG kHeaderBytes = CZipFileHeader::localSize + CZipFileHeader::centralSize + 2 * 4 +
                               2 * CZipFileHeader::timeFieldSize + 12 + 16 + 16;

// What deflating adds to data that does not compress: zlib's own bound is under a 4096th of the
// data and a few bytes; the stored stretches between deflated ones cost a few bytes each.
ULONGLONG DeflateSlack(ULONGLONG uData)
{
    return (uData >> 11) + 64;
}

}  // namespace

ULONGLONG CPartPlan::FolderPart(ULONGLONG uVolumeSize)
{
    return uVolumeSize == 0 || uVolumeSize > unlimitedPart ? unlimitedPart : uVolumeSize;
}

ULONGLONG CPartPlan::RemovablePart(ULONGLONG uFreeSpace)
{
    ULONGLONG uSize = uFreeSpace - uFreeSpace / 100;
    return uSize < maxRemovablePart ? uSize : maxRemovablePart;
}

ULONGLONG CPartPlan::DiscPart(ULONGLONG uRoom, ULONGLONG uSplitSize)
{
    if (uRoom < 2 * discBlock)
        return 0;
    ULONGLONG uPart = (uRoom - discBlock) / discBlock * discBlock;
    if (uSplitSize != 0 && uSplitSize < uPart)
        uPart = uSplitSize;
    return uPart < largeDiscPart ? uPart : largeDiscPart;
}

ULONGLONG CPartPlan::LeastPart(ULONGLONG uSplitSize)
{
    return uSplitSize != 0 && uSplitSize < leastPart ? uSplitSize : leastPart;
}

BOOL CPartPlan::DiscTakesAnotherPart(ULONGLONG uLeft, ULONGLONG uSplitSize)
{
    ULONGLONG uWhole = uSplitSize != 0 && uSplitSize < largeDiscPart ? uSplitSize : largeDiscPart;
    ULONGLONG uLeast = LeastPart(uSplitSize);
    return DiscPart(uLeft, uSplitSize) >= (uWhole / 16 > uLeast ? uWhole / 16 : uLeast);
}

ULONGLONG CPartPlan::RoomOnDisc(ULONGLONG uPartBytes)
{
    return (uPartBytes + discBlock - 1) / discBlock * discBlock + discBlock;
}

ULONGLONG CPartPlan::EntryCost(int nNameLength, ULONGLONG uData, BOOL bDeflated)
{
    return kHeaderBytes + 2 * (ULONGLONG)(nNameLength > 0 ? nNameLength : 0) + (bDeflated ? DeflateSlack(uData) : 0);
}

ULONGLONG CPartPlan::LengthInPart(ULONGLONG uRoom, int nNameLength, ULONGLONG uLeft)
{
    if (uLeft + EntryCost(nNameLength, uLeft, TRUE) <= uRoom)
        return uLeft;
    ULONGLONG uFixed = EntryCost(nNameLength, 0, TRUE);
    if (uRoom <= uFixed)
        return 0;
    // A piece of the room less the fixed cost: its own slack is no more than the room's.
    ULONGLONG uFree = uRoom - uFixed;
    ULONGLONG uLength = uFree - (uFree >> 11);
    return uLength < uLeft ? uLength : uLeft;
}
