// How a one-file backup is cut into parts: the limits of parts on each medium, what a part takes
// on a disc, and the length of a file that goes into a part with everything its entry adds, in
// 64 bits.
#include "engine/PartPlan.h"

#include <gtest/gtest.h>

namespace {

const ULONGLONG kGiB = 1024ull * 1024 * 1024;
const ULONGLONG kPlanMB = 1000000ull;
const ULONGLONG kDvd = 4700372992ull;

TEST(PartPlan, FolderAndRemovableParts)
{
    EXPECT_EQ(1400000u, CPartPlan::FolderPart(1400000));
    EXPECT_EQ(CPartPlan::unlimitedPart, CPartPlan::FolderPart(0));   // a folder without a volume size
    EXPECT_EQ(CPartPlan::unlimitedPart, CPartPlan::FolderPart(5 * kGiB));
    // Removable media: each medium's own room, never past 2,000,000,000 (4 GiB + 1 MB free once
    // gave parts of its low 32 bits: 1 MB).
    EXPECT_EQ(CPartPlan::maxRemovablePart, CPartPlan::RemovablePart(4 * kGiB + kPlanMB));
    EXPECT_EQ(693 * kPlanMB, CPartPlan::RemovablePart(700 * kPlanMB));
    EXPECT_EQ(0u, CPartPlan::RemovablePart(0));
}

struct DiscCase
{
    const char* pszWhat;
    ULONGLONG uRoom;
    ULONGLONG uSplit;
    ULONGLONG uExpected;
};

TEST(PartPlan, PartsOnADiscOfEverySize)
{
    const ULONGLONG kBlock = CPartPlan::discBlock;
    const DiscCase cases[] = {
        {"a DVD", kDvd, 0, CPartPlan::largeDiscPart},
        {"a DVD of more than 4 GiB", 8 * kGiB, 0, CPartPlan::largeDiscPart},
        {"the rest of a DVD after two parts", kDvd - 2 * CPartPlan::RoomOnDisc(CPartPlan::largeDiscPart), 0,
         (kDvd - 2 * CPartPlan::RoomOnDisc(CPartPlan::largeDiscPart) - kBlock) / kBlock * kBlock},
        {"a CD", 700 * kPlanMB, 0, 700 * kPlanMB / kBlock * kBlock - kBlock},
        {"a volume size smaller than the room", 700 * kPlanMB, kPlanMB, kPlanMB},
        {"a volume size larger than the room", 3 * kPlanMB, 5 * kPlanMB, 3 * kPlanMB / kBlock * kBlock - kBlock},
        {"a volume size of 3 GB on a DVD", kDvd, 3000 * kPlanMB, CPartPlan::largeDiscPart},
        {"room for its directory record only", 2 * kBlock - 1, 0, 0},
        {"no room", 0, 0, 0},
    };
    for (const DiscCase& c : cases) {
        EXPECT_EQ(c.uExpected, CPartPlan::DiscPart(c.uRoom, c.uSplit)) << c.pszWhat;
        if (c.uExpected > 0) {
            EXPECT_LE(CPartPlan::RoomOnDisc(c.uExpected), c.uRoom) << c.pszWhat;
        }
    }
    // Every size of room takes a part that fits into it, whole blocks and directory record counted.
    for (ULONGLONG uRoom = 2 * kBlock; uRoom < 64 * kBlock; uRoom += 333) {
        ULONGLONG uPart = CPartPlan::DiscPart(uRoom, 0);
        EXPECT_LE(CPartPlan::RoomOnDisc(uPart), uRoom) << uRoom;
        EXPECT_GT(uPart + 2 * kBlock, uRoom) << uRoom;
    }
    EXPECT_EQ(2 * kBlock, CPartPlan::RoomOnDisc(1));
    EXPECT_EQ(2 * kBlock, CPartPlan::RoomOnDisc(kBlock));
    EXPECT_EQ(3 * kBlock, CPartPlan::RoomOnDisc(kBlock + 1));
}

TEST(PartPlan, ARestOfADiscTakesAnotherPartWhenItIsWorthOne)
{
    const ULONGLONG kPart = CPartPlan::RoomOnDisc(CPartPlan::largeDiscPart);
    // A DVD takes two whole parts and one filling its rest; what the slack of that one leaves
    // (a few hundred kilobytes) stays empty.
    EXPECT_TRUE(CPartPlan::DiscTakesAnotherPart(kDvd - kPart, 0));
    EXPECT_TRUE(CPartPlan::DiscTakesAnotherPart(kDvd - 2 * kPart, 0));
    EXPECT_FALSE(CPartPlan::DiscTakesAnotherPart(190000, 0));
    // Parts of 1 MB: three on a disc of 3.3 MB and one filling the rest, as on a DVD.
    EXPECT_TRUE(CPartPlan::DiscTakesAnotherPart(3300000 - 3 * CPartPlan::RoomOnDisc(1048576), 1048576));
    EXPECT_FALSE(CPartPlan::DiscTakesAnotherPart(60000, 1048576));
    // A volume size smaller than the least part: a rest of that size takes one.
    EXPECT_TRUE(CPartPlan::DiscTakesAnotherPart(CPartPlan::RoomOnDisc(30000), 30000));
    EXPECT_FALSE(CPartPlan::DiscTakesAnotherPart(CPartPlan::RoomOnDisc(30000) - 1, 30000));
}

struct LengthCase
{
    const char* pszWhat;
    ULONGLONG uRoom;
    int nName;
    ULONGLONG uLeft;
    bool bWhole;
};

TEST(PartPlan, AFileGoesIntoAPartWithEverythingItsEntryAdds)
{
    const LengthCase cases[] = {
        {"a small file in a large room", 1000000, 20, 500000, true},
        {"a file just fitting with its headers and slack", 500000 + CPartPlan::EntryCost(20, 500000, TRUE), 20, 500000,
         true},
        {"a file one byte too large for that", 500000 + CPartPlan::EntryCost(20, 500000, TRUE) - 1, 20, 500000, false},
        {"an empty file", CPartPlan::EntryCost(20, 0, TRUE), 20, 0, true},
        {"a file of 3 GiB in a part of 2,000,000,000", CPartPlan::maxRemovablePart, 30, 3 * kGiB, false},
        {"a long name", 100000, 2000, 50000, true},
    };
    for (const LengthCase& c : cases) {
        ULONGLONG uLength = CPartPlan::LengthInPart(c.uRoom, c.nName, c.uLeft);
        if (c.bWhole) {
            EXPECT_EQ(c.uLeft, uLength) << c.pszWhat;
        } else {
            EXPECT_LT(uLength, c.uLeft) << c.pszWhat;
            EXPECT_GT(uLength, 0u) << c.pszWhat;
        }
        EXPECT_LE(uLength + CPartPlan::EntryCost(c.nName, uLength, TRUE), c.uRoom) << c.pszWhat;
    }
    // A part without room for an entry's headers takes nothing, not a wrapped length.
    EXPECT_EQ(0u, CPartPlan::LengthInPart(CPartPlan::EntryCost(20, 0, TRUE), 20, 500000));
    EXPECT_EQ(0u, CPartPlan::LengthInPart(0, 20, 500000));
    // A cut piece fills its room: no more than the slack of the room is left over.
    for (ULONGLONG uRoom : {300000ull, 1048576ull, 2095054848ull, 3999999999ull}) {
        ULONGLONG uLength = CPartPlan::LengthInPart(uRoom, 40, 5 * kGiB);
        ULONGLONG uCost = uLength + CPartPlan::EntryCost(40, uLength, TRUE);
        EXPECT_LE(uCost, uRoom) << uRoom;
        EXPECT_GE(uCost + (uRoom >> 11) + 1, uRoom) << uRoom;
    }
}

}  // namespace
