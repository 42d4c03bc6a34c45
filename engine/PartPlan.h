// How a one-file backup is cut into parts: the most a part file may hold on each medium, what an
// entry may add to a part beyond its data, and how much of a file goes into the part being
// written. A part's limit counts everything its file holds: the entries' headers and data, the
// central directory and end record, and in the last part the catalog and the trailer record; so
// a part planned for a medium of its limit's size fits on it. All sizes are unsigned and 64-bit.
#pragma once

#include "mfc/Afx.h"

struct CPartPlan
{
    // A part on removable media is never made larger than this, whatever the medium holds.
    static constexpr ULONGLONG maxRemovablePart = 2000000000ull;
    // A part of media without a part size: the format's own limit (4 GiB - 1), less the room of
    // its central directory.
    static constexpr ULONGLONG unlimitedPart = 4000000000ull;
    // A part on a disc is never larger than this: a DVD takes two of them and a part filling the
    // rest.
    static constexpr ULONGLONG largeDiscPart = 0x7CE00000ull;
    // Entries a part may hold.
    static constexpr int maxEntriesInPart = 65435;
    // A disc is written in blocks; each file on it takes whole blocks and one more for its
    // directory record.
    static constexpr ULONGLONG discBlock = 2048;
    // A disc or removable disk with less room left than a part of this size takes no part: it is
    // full.
    static constexpr ULONGLONG leastPart = 65536;
    // The trailer record at the end of the last part.
    static constexpr ULONGLONG trailerBytes = 80;

    // The limit of the next part in a folder (its volume size; 0: none, the format's) and on a
    // removable medium (the free space of the medium in the drive, a hundredth of it kept free for
    // its clusters; 0 when it has none).
    static ULONGLONG FolderPart(ULONGLONG uVolumeSize);
    static ULONGLONG RemovablePart(ULONGLONG uFreeSpace);
    // The largest part that goes into uRoom bytes of a disc (whole blocks, its directory record
    // counted), at most the chosen split size (0: none) and largeDiscPart; 0 when none fits.
    static ULONGLONG DiscPart(ULONGLONG uRoom, ULONGLONG uSplitSize);
    // The smallest part worth a disc's room: leastPart, or a smaller volume size chosen for discs.
    static ULONGLONG LeastPart(ULONGLONG uSplitSize);
    // Whether the rest of a disc (uLeft bytes) takes another part after the ones on it: a rest
    // smaller than a sixteenth of a whole part (what is left of a disc filled to the slack kept for
    // compression) stays empty rather than becoming a part of a few kilobytes.
    static BOOL DiscTakesAnotherPart(ULONGLONG uLeft, ULONGLONG uSplitSize);
    // The room a part file of the size takes on a disc.
    static ULONGLONG RoomOnDisc(ULONGLONG uPartBytes);
    // The most a new entry adds to a part besides uData bytes of data of a file with a stored
    // name of nNameLength characters: its local header and central record, a cipher header and
    // data descriptor, the .bf0 ending and cipher blocks of Blowfish, and with bDeflated what
    // deflating data that does not compress adds to it.
    static ULONGLONG EntryCost(int nNameLength, ULONGLONG uData, BOOL bDeflated);
    // The bytes of a file, of which uLeft are still to be written, that go into a part with uRoom
    // bytes left: all of them when the entry fits whole, else the most whose entry fits (0 when
    // none does).
    static ULONGLONG LengthInPart(ULONGLONG uRoom, int nNameLength, ULONGLONG uLeft);
};
