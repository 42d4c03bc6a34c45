#include "mfc/HandleMap.h"

#include "mfc/tests/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A wrapper that records the handle it held when it was destroyed. One list for all threads: the
// tests look at it only while no worker runs.
struct Wrapper
{
    HANDLE m_h = nullptr;
    ~Wrapper() { destroyedWith().push_back(m_h); }
    static std::vector<HANDLE>& destroyedWith()
    {
        static std::vector<HANDLE> list;
        return list;
    }
};

void SetWrapperHandle(Wrapper* p, HANDLE h)
{
    p->m_h = h;
}

// Made on the heap as the class library's own maps are: a thread of the class library deletes its
// maps as it ends.
CHandleMap<Wrapper, HANDLE>& TestMap()
{
    static thread_local CHandleMapBase* t_pMap = nullptr;
    return AfxThreadMap<CHandleMap<Wrapper, HANDLE>>(t_pMap, SetWrapperHandle);
}

HANDLE FakeHandle(UINT_PTR n)
{
    return reinterpret_cast<HANDLE>(n);
}
}

class HandleMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AfxDeleteTempMaps();
        Wrapper::destroyedWith().clear();
    }
    void TearDown() override { AfxDeleteTempMaps(); }
};

TEST_F(HandleMapTest, ForeignHandleGivesOneTemporaryWrapperUntilIdle)
{
    Wrapper* p = TestMap().FromHandle(FakeHandle(0x40));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_h, FakeHandle(0x40));
    EXPECT_EQ(TestMap().FromHandle(FakeHandle(0x40)), p);
    EXPECT_EQ(TestMap().FromHandle(nullptr), nullptr);

    AfxDeleteTempMaps();
    // Freed with its handle cleared, so a wrapper's destructor never destroys a foreign handle.
    ASSERT_EQ(Wrapper::destroyedWith().size(), 1u);
    EXPECT_EQ(Wrapper::destroyedWith()[0], nullptr);
    EXPECT_EQ(TestMap().LookupTemporary(FakeHandle(0x40)), nullptr);
}

TEST_F(HandleMapTest, PermanentWrapperWinsAndReplacesATemporaryOne)
{
    TestMap().FromHandle(FakeHandle(0x50));
    Wrapper owner;
    owner.m_h = FakeHandle(0x50);
    TestMap().SetPermanent(FakeHandle(0x50), &owner);
    EXPECT_EQ(Wrapper::destroyedWith().size(), 1u);
    EXPECT_EQ(TestMap().FromHandle(FakeHandle(0x50)), &owner);

    AfxDeleteTempMaps();
    EXPECT_EQ(TestMap().LookupPermanent(FakeHandle(0x50)), &owner);
    TestMap().RemoveHandle(FakeHandle(0x50));
    EXPECT_EQ(TestMap().LookupPermanent(FakeHandle(0x50)), nullptr);
}

TEST_F(HandleMapTest, EachThreadHasItsOwnMap)
{
    Wrapper* mine = TestMap().FromHandle(FakeHandle(0x60));
    Wrapper* theirs = nullptr;
    RunOnWorker([&]() -> UINT {
        theirs = TestMap().FromHandle(FakeHandle(0x60));
        return 0;
    });
    EXPECT_NE(theirs, mine);
    // The worker's temporary wrapper went with the worker; ours is still here.
    EXPECT_EQ(TestMap().LookupTemporary(FakeHandle(0x60)), mine);
}
