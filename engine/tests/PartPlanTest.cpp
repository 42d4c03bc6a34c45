// How a one-file backup is cut into parts: part sizes, the room per entry and the length of a
// file that goes into a part, in 64 bits.
#include "engine/PartPlan.h"

#include <gtest/gtest.h>

namespace {

const ULONGLONG kGiB = 1024ull * 1024 * 1024;
const ULONGLONG kPlanMB = 1000000ull;

struct PartSizeCase
{
    int nMediaKind;
    ULONGLONG uFolderVolume;
    ULONGLONG uFree;
    ULONGLONG uDisc;
    ULONGLONG uExpected;
};

TEST(PartPlan, PartSizesByMedia)
{
    const PartSizeCase cases[] = {
        {0, 1400000, 0, 0, 1400000},
        {0, 2000000000, 0, 0, 2000000000},
        {0, 0, 0, 0, CPartPlan::unlimitedPart},   // a folder without a volume size
        // Removable media: each medium's own room, never past 2,000,000,000 (4 GiB + 1 MB free
        // once gave parts of its low 32 bits: 1 MB).
        {1, 0, 4 * kGiB + kPlanMB, 0, CPartPlan::maxRemovablePart},
        {1, 0, 700 * kPlanMB, 0, 693 * kPlanMB},
        {1, 0, 0, 0, 0},
        // A disc keeps a hundredth for the part's headers and directory.
        {2, 0, 0, 700 * kPlanMB, 693 * kPlanMB},
        {2, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF - 0x7FFFFFFF / 100},
        {2, 0, 0, 0x80000000ull, CPartPlan::largeDiscPart},
        {2, 0, 0, 4700 * kPlanMB, CPartPlan::largeDiscPart},
        {3, 5000, 0, 0, CPartPlan::unlimitedPart},
    };
    for (const PartSizeCase& c : cases)
        EXPECT_EQ(c.uExpected, CPartPlan::PartSize(c.nMediaKind, c.uFolderVolume, c.uFree, c.uDisc))
            << "media " << c.nMediaKind << " free " << c.uFree << " disc " << c.uDisc;
}

TEST(PartPlan, RoomPerEntry)
{
    EXPECT_EQ(400u, CPartPlan::EntryOverhead(2000000000ull, 5));
    EXPECT_EQ(100u, CPartPlan::EntryOverhead(1400000, 1999));
    EXPECT_EQ(120u, CPartPlan::EntryOverhead(1400000, 2000));
    EXPECT_EQ(120u, CPartPlan::EntryOverhead(1400000, 9999));
    EXPECT_EQ(200u, CPartPlan::EntryOverhead(1400000, 10000));
}

struct LengthCase
{
    ULONGLONG uPart;
    DWORD nOverhead;
    int nEntries;
    ULONGLONG uInPart;
    ULONGLONG uLeft;
    ULONGLONG uExpected;
};

TEST(PartPlan, LengthOfAFileInThePart)
{
    const LengthCase cases[] = {
        {1000000, 100, 0, 0, 500000, 500000},              // fits whole
        {1000000, 100, 10, 600000, 500000, 399000},        // cut to the room left
        {1000000, 100, 10, 999000, 500000, 0},             // the part is full
        {1000000, 100, 10, 999500, 500000, 0},             // and past full: nothing, not a wrapped size
        {1000000, 100, 0, 0, 0, 0},                        // an empty file fits anywhere
        // A 3 GiB file on removable media with 4 GiB + 1 MB free: two pieces, in 64 bits.
        {CPartPlan::maxRemovablePart, 400, 0, 0, 3 * kGiB, CPartPlan::maxRemovablePart},
        {CPartPlan::maxRemovablePart, 400, 0, 0, 3 * kGiB - CPartPlan::maxRemovablePart,
         3 * kGiB - CPartPlan::maxRemovablePart},
        {CPartPlan::unlimitedPart, 100, 1, 0, 3 * kGiB, 3 * kGiB},
    };
    for (const LengthCase& c : cases)
        EXPECT_EQ(c.uExpected, CPartPlan::LengthInPart(c.uPart, c.nOverhead, c.nEntries, c.uInPart, c.uLeft))
            << "part " << c.uPart << " entries " << c.nEntries << " in part " << c.uInPart << " left " << c.uLeft;
}

}  // namespace
