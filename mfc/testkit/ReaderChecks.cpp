/*
 * Feeds damaged and mutated copies of a stored stream to a reader and watches its allocations. The
 * first check demands that each copy is refused without a trace; the second accepts either outcome
 * and looks only at memory.
 */
#include "mfc/testkit/ReaderChecks.h"

#include "mfc/testkit/AllocationTracker.h"

#include <gtest/gtest.h>

void ExpectDamagedCopiesRefused(const StoredStream& stream, const StreamReader& reader)
{
    std::vector<DamagedStream> copies = DamagedCopies(stream);
    // With no copies the loop would pass without having tested anything.
    ASSERT_FALSE(copies.empty()) << "the stream holds no record";
    ASSERT_TRUE(reader.load(stream.bytes)) << "the writer's own stream";
    for (const DamagedStream& copy : copies) {
        SCOPED_TRACE(copy.name);
        // Taken before the scope opens, since this text is still held when NothingLive is asked.
        std::string before = reader.state();
        // The sound load after the refused one is tracked too: it lets go of what the reader
        // held, which a reader that took an object twice deletes twice.
        AllocationScope scope;
        EXPECT_FALSE(reader.load(copy.bytes));
        EXPECT_TRUE(scope.NothingLive());
        EXPECT_EQ(before, reader.state());
        EXPECT_TRUE(reader.load(stream.bytes)) << "the writer's own stream after the damaged one";
        EXPECT_EQ(0u, scope.BadDeletes());
    }
}

void ExpectMutationsRefusedOrLoaded(const StoredStream& stream, const StreamReader& reader, unsigned nSeed,
                                    int nCopies)
{
    StreamMutator mutator(stream, nSeed);
    AllocationScope scope;
    for (int i = 0; i < nCopies; ++i) {
        std::string what;
        std::string bytes = mutator.Next(&what);
        reader.load(bytes);
        // Stops at the first bad delete; the index and seed in the message tell which copy to make
        // again.
        if (scope.BadDeletes() != 0) {
            ADD_FAILURE() << "copy " << i << " of seed " << nSeed << ": " << what;
            break;
        }
    }
    // Calling an empty std::function would throw.
    if (reader.clear)
        reader.clear();
    EXPECT_TRUE(scope.NothingLive());
    EXPECT_EQ(0u, scope.BadDeletes());
}
