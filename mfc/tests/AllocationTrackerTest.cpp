// The allocation tracker of the test kit: what it counts, and the faults it fails a test for.
#include "mfc/testkit/AllocationTracker.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

// Through a volatile pointer, so that the compiler sees nothing to warn about or to fold away.
void DeleteBlock(void* p)
{
    void* volatile pBlock = p;
    ::operator delete(pBlock);
}

TEST(AllocationTracker, CountsOnlyWhatIsAllocatedInTheScope)
{
    void* pBefore = ::operator new(16);
    AllocationScope scope;
    // This block is older than the scope, so its delete must neither lower the live count nor
    // count as a bad delete.
    DeleteBlock(pBefore);
    EXPECT_EQ(0u, scope.LiveBlocks());
    void* pKept = ::operator new(40);
    void* pDropped = ::operator new(8);
    DeleteBlock(pDropped);
    EXPECT_EQ(1u, scope.LiveBlocks());
    {
        ::testing::AssertionResult live = scope.NothingLive();
        // The result and its message sit in an inner block, so that they are gone before
        // NothingLive is asked again below.
        EXPECT_FALSE(live);
        EXPECT_NE(std::string::npos, std::string(live.message()).find("of 40 bytes")) << live.message();
    }
    DeleteBlock(pKept);
    EXPECT_TRUE(scope.NothingLive());
    EXPECT_EQ(0u, scope.BadDeletes());
}

TEST(AllocationTracker, ADeletedBlockWaitsFilledSoThatACallThroughItFails)
{
    AllocationScope scope;
    auto* pBytes = static_cast<unsigned char*>(::operator new(12));
    pBytes[0] = 1;
    DeleteBlock(pBytes);
    // Volatile makes the compiler really read the bytes after the delete. The 1 written first
    // shows that the fill replaced what the block held.
    const volatile unsigned char* pWaiting = pBytes;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(0xDD, pWaiting[i]) << i;
}

TEST(AllocationTracker, ASecondDeleteFailsTheTestWithTheSizeAndAStack)
{
    AllocationScope scope;
    void* p = ::operator new(24);
    DeleteBlock(p);
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // The reporter catches the failure this delete raises on the current thread, so that it
        // lands in results and does not fail this test.
        DeleteBlock(p);
    }
    ASSERT_EQ(1, results.size());
    std::string message = results.GetTestPartResult(0).message();
    EXPECT_NE(std::string::npos, message.find("a block deleted before (a block of 24 bytes)")) << message;
    EXPECT_NE(std::string::npos, message.find("mfc_tests.exe+0x")) << message;
    EXPECT_EQ(1u, scope.BadDeletes());
}

TEST(AllocationTracker, ASecondDeleteIsSeenAfterTheScopeWhileTheBlockWaits)
{
    void* p = nullptr;
    {
        AllocationScope scope;
        p = ::operator new(32);
        // The block is deleted once inside the scope; the second delete comes after the scope has
        // ended and must still be recognised, with its size.
        DeleteBlock(p);
    }
    EXPECT_NONFATAL_FAILURE(DeleteBlock(p), "a block deleted before (a block of 32 bytes)");
}

TEST(AllocationTracker, ADeleteOfWhatOperatorNewNeverGaveFails)
{
    // The address handed to delete lies 64 bytes into the array, so the memory just before it is
    // readable too.
    alignas(16) static unsigned char s_bytes[128] = {};
    AllocationScope scope;
    EXPECT_NONFATAL_FAILURE(DeleteBlock(s_bytes + 64), "something operator new never gave");
    EXPECT_EQ(1u, scope.BadDeletes());
}

}  // namespace
