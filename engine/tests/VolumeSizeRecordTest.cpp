/*
 * Checks how a volume size record derives its size rule and byte count from media settings and its
 * own input flag. A table drives UpdateVolumeSize through each media kind, and a second test
 * checks that Reset overwrites earlier values.
 */
#include "engine/VolumeSizeRecord.h"

#include <gtest/gtest.h>

namespace {

struct VolumeCase
{
    const char* name;
    int mediaKind;
    int flag;
    int customSplit;
    ULONGLONG discSize;
    int storage;
    int rule;
    ULONGLONG size;
};

const ULONGLONG k47GB = 4700000000ull;
// Differs from every size the update is expected to write, so finding it afterwards shows the
// field was left alone.
const ULONGLONG kUnchanged = 12345;

}  // namespace

TEST(VolumeSizeRecord, RuleAndSizeFollowTheMediaSettings)
{
    // With storage 1, a 4700000000-byte disc is capped at 0x80000000 (2147483648), while
    // 0x7FFFFFFF passes through; storage 0 keeps the full size.
    const VolumeCase cases[] = {
        {"folder", 0, 0, 0, 0, 1, 3, 650000000},
        {"folder, flag", 0, 1, 0, 0, 1, 2, 1400000},
        {"removable", 1, 0, 0, 0, 1, 3, 0},
        {"removable, flag", 1, 1, 0, 0, 1, 2, 1400000},
        {"folder, flag 2", 0, 2, 0, 0, 1, 9, kUnchanged},
        {"disc, no split", 2, 0, 0, k47GB, 1, 2, 1400000},
        {"disc, flag", 2, 1, 1, k47GB, 1, 2, 1400000},
        {"disc, 700 MB", 2, 0, 1, 700000000, 1, 3, 700000000},
        {"disc, 4.7 GB, one archive", 2, 0, 1, k47GB, 1, 3, 0x80000000ull},
        {"disc, 4.7 GB, volume set", 2, 0, 1, k47GB, 0, 3, k47GB},
        {"disc, just under 2 GB", 2, 0, 1, 0x7FFFFFFF, 1, 3, 0x7FFFFFFF},
        {"split files", 3, 1, 0, 0, 1, 3, 100000},
        {"unknown media", 4, 0, 1, k47GB, 1, 9, kUnchanged},
    };
    for (const VolumeCase& c : cases) {
        CVolumeSizeRecord record;
        // Rule 9 is likewise a marker: flag 2 and media kind 4 must leave both fields as preset.
        record.m_nSizeRule = 9;
        record.m_uVolumeSize = kUnchanged;
        record.m_bInputFlag = c.flag;
        CMediaSettings media;
        media.m_nMediaKind = c.mediaKind;
        media.m_nVolumeSize0 = 650000000;
        media.m_nVolumeSize3 = 100000;
        media.m_bCustomSplit = c.customSplit;
        media.m_nVolumeSize = c.discSize;
        media.m_nStorage = c.storage;
        record.UpdateVolumeSize(media);
        EXPECT_EQ(c.rule, record.m_nSizeRule) << c.name;
        EXPECT_EQ(c.size, record.m_uVolumeSize) << c.name;
    }
}

TEST(VolumeSizeRecord, ResetGivesOneFileOf1400000)
{
    CVolumeSizeRecord record;
    // Start from values unlike the expected defaults, so a Reset that skips a field fails.
    record.m_nSizeRule = 3;
    record.m_uVolumeSize = 5;
    record.m_bInputFlag = 1;
    record.Reset();
    EXPECT_EQ(2, record.m_nSizeRule);
    EXPECT_EQ(1400000u, record.m_uVolumeSize);
    EXPECT_EQ(0, record.m_bInputFlag);
}
