// The global allocation operators of the test programs that link mfc_testkit_tracked_new: all
// go through the allocation tracker (AllocationTracker.h).
#include "mfc/testkit/AllocationTracker.h"

#include <new>

// Turns the tracker's null into std::bad_alloc, since callers of plain new do not test for null.
void* operator new(size_t nSize)
{
    void* p = AllocationTracker::Allocate(nSize);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

// Throws as the single-object form does, by going through it.
void* operator new[](size_t nSize)
{
    return ::operator new(nSize);
}

// Hands the tracker's null straight to the caller, who must test for it.
void* operator new(size_t nSize, const std::nothrow_t&) noexcept
{
    return AllocationTracker::Allocate(nSize);
}

void* operator new[](size_t nSize, const std::nothrow_t&) noexcept
{
    return AllocationTracker::Allocate(nSize);
}

void operator delete(void* p) noexcept
{
    AllocationTracker::Free(p);
}

void operator delete[](void* p) noexcept
{
    AllocationTracker::Free(p);
}

// The size is ignored; the tracker gets the address alone.
void operator delete(void* p, size_t) noexcept
{
    AllocationTracker::Free(p);
}

void operator delete[](void* p, size_t) noexcept
{
    AllocationTracker::Free(p);
}

// Runs when a constructor throws inside a new (std::nothrow) expression.
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    AllocationTracker::Free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    AllocationTracker::Free(p);
}
