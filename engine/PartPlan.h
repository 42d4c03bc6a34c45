// How a one-file backup is cut into parts: the size of each part, the room reserved for every
// entry's headers, and how much of a file goes into the part being written. All sizes are
// unsigned and 64-bit: files and parts of 2 GiB and more are planned like the others.
#pragma once

#include "mfc/Afx.h"

struct CPartPlan
{
    // A part on removable media is never made larger than this, whatever the medium holds.
    static const ULONGLONG maxRemovablePart = 2000000000ull;
    // A part of media without a part size: the format's own limit (4 GiB - 1), less the room of
    // its central directory.
    static const ULONGLONG unlimitedPart = 4000000000ull;
    // A disc of 2 GiB and more is filled with parts of this size.
    static const ULONGLONG largeDiscPart = 0x7CE00000ull;
    // Entries a part may hold.
    static const int maxEntriesInPart = 65435;

    // The size of the next part: media kind 0 the folder volume size, 1 the free space of the
    // medium in the drive now (each medium measured anew, a hundredth of it kept free), 2 the
    // disc's capacity (a hundredth of a disc below 2 GiB kept free); 0 from a kind without a
    // size, or a folder without a volume size, is no limit but the format's.
    static ULONGLONG PartSize(int nMediaKind, ULONGLONG uFolderVolumeSize, ULONGLONG uFreeSpace,
                              ULONGLONG uDiscCapacity);
    // The room kept in a part for each entry's headers: 400 in parts of exactly 2,000,000,000
    // bytes, else by the number of files of the job.
    static DWORD EntryOverhead(ULONGLONG uPartSize, INT_PTR nFiles);
    // The bytes of a file, of which uLeft are still to be written, that go into the part: all of
    // them when they fit beside the nEntries entries and uBytesInPart bytes already there, else
    // the room left (0 when the part is full).
    static ULONGLONG LengthInPart(ULONGLONG uPartSize, DWORD nOverhead, int nEntries, ULONGLONG uBytesInPart,
                                  ULONGLONG uLeft);
};
