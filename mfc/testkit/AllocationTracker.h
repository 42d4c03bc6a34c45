// AllocationTracker: global operator new and delete that keep the blocks of a test, for tests of
// code that owns what it reads (Wine's heap lets a double delete pass without a sound).
//
// A test program opts in by linking the library mfc_testkit_tracked_new, which replaces the
// global operators; every other program keeps the runtime's own. In such a program every block
// carries a small header, and while an AllocationScope is alive:
// - each block allocated is counted until it is deleted (LiveBlocks, NothingLive);
// - each block deleted waits in a quarantine, filled with 0xDD, instead of going back to the heap,
//   so that a second delete of it is seen and a call through it fails at once;
// - a second delete of a block, or a delete of something that is no block of these operators,
//   fails the current test with the block's size and the stack of the delete, and frees nothing.
// A block deleted a second time is also caught after the scope, while it is still in quarantine.
// Outside a scope the operators only add and check the header: a test program stays as fast.
#pragma once

#include <gtest/gtest.h>

#include <stddef.h>
#include <string>

class AllocationScope
{
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    // Blocks allocated since the scope began and not deleted.
    size_t LiveBlocks() const;
    // Success when no block allocated in the scope is left; else their count and first sizes.
    ::testing::AssertionResult NothingLive() const;
    // Faults seen in the scope: double deletes and deletes of what was never allocated.
    size_t BadDeletes() const;

private:
    size_t m_nBadDeletesBefore = 0;
};

// The header of every block: for the operators of mfc_testkit_tracked_new only.
namespace AllocationTracker
{
void* Allocate(size_t nSize) noexcept;
void Free(void* p) noexcept;
}
