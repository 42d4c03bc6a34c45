// The drive list of the test environment: C: and Y: fixed, R: removable, S: CD-ROM.
#include "controls/DriveList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::set<std::string> AsSet(const CStringArray& roots)
{
    std::set<std::string> result;
    for (INT_PTR i = 0; i < roots.GetSize(); ++i)
        result.insert((LPCSTR)roots[i]);
    return result;
}

TEST(DriveList, DrivesAreSortedByKind)
{
    CDriveList drives;
    EXPECT_TRUE(drives.Enumerate());
    std::set<std::string> fixed = AsSet(drives.m_fixedDrives);
    EXPECT_TRUE(fixed.count("C:\\")) << "fixed drives";
    EXPECT_TRUE(fixed.count("Y:\\"));
    EXPECT_FALSE(fixed.count("R:\\"));
    EXPECT_EQ(std::set<std::string>{"R:\\"}, AsSet(drives.m_removableDrives));
    EXPECT_EQ(std::set<std::string>{"S:\\"}, AsSet(drives.m_cdromDrives));

    // In the system's order, and what the current job is given.
    for (INT_PTR i = 1; i < drives.m_fixedDrives.GetSize(); ++i)
        EXPECT_LT(drives.m_fixedDrives[i - 1].Compare(drives.m_fixedDrives[i]), 0);
    CStringArray given;
    drives.GetFixedDrives(given);
    EXPECT_EQ(fixed, AsSet(given));
}

TEST(DriveList, RefreshStartsAnew)
{
    CDriveList drives;
    drives.m_fixedDrives.Add("Q:\\");
    drives.m_cdromDrives.Add("Q:\\");
    EXPECT_TRUE(drives.Refresh());
    EXPECT_FALSE(AsSet(drives.m_fixedDrives).count("Q:\\"));
    EXPECT_EQ(1, drives.m_cdromDrives.GetSize());
}

}  // namespace
