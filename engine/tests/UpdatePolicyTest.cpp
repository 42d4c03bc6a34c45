// The update's decision for a file already in the backup, by policy, as one table.
#include "engine/UpdateWorker.h"

#include <gtest/gtest.h>

namespace {

struct PolicyCase
{
    int nPolicy;
    BOOL bSplit;
    int nFound;        // the entry of the name, -1 none
    time_t tStored;
    BOOL bTimeKnown;
    time_t tSource;
    BOOL bWrite;
    int nIndex;
};

const PolicyCase g_cases[] = {
    // A file not in the backup is added, whatever the policy.
    {0, FALSE, -1, 0, TRUE, 100, TRUE, -1},
    {3, FALSE, -1, 0, TRUE, 100, TRUE, -1},
    // 0: always replaced.
    {0, FALSE, 4, 200, TRUE, 100, TRUE, 4},
    // 1: added again as a new entry (the last of a name is the file's).
    {1, FALSE, 4, 200, TRUE, 100, TRUE, -1},
    // 2: replaced only when the source is newer; the stored time is kept to two seconds.
    {2, FALSE, 4, 100, TRUE, 200, TRUE, 4},
    {2, FALSE, 4, 200, TRUE, 200, FALSE, 4},
    {2, FALSE, 4, 200, TRUE, 201, FALSE, 4},
    {2, FALSE, 4, 200, TRUE, 202, TRUE, 4},
    {2, FALSE, 4, 100, FALSE, 0, FALSE, 4},
    // 3: never replaced, still matched.
    {3, FALSE, 4, 100, TRUE, 200, FALSE, 4},
    // An archive of several volumes: 0 and 2 act as 1.
    {0, TRUE, 4, 100, TRUE, 200, TRUE, -1},
    {2, TRUE, 4, 200, TRUE, 100, TRUE, -1},
    {3, TRUE, 4, 100, TRUE, 200, FALSE, 4},
};

TEST(UpdatePolicy, EachPolicyDecidesByTheTable)
{
    for (const PolicyCase& c : g_cases) {
        int nIndex = 99;
        BOOL bWrite =
            CUpdateWorker::CheckUpdatePolicy(c.nPolicy, c.bSplit, c.nFound, c.tStored, c.bTimeKnown, c.tSource, nIndex);
        EXPECT_EQ(c.bWrite, bWrite) << "policy " << c.nPolicy << " source " << c.tSource;
        EXPECT_EQ(c.nIndex, nIndex) << "policy " << c.nPolicy << " source " << c.tSource;
    }
}

}  // namespace
