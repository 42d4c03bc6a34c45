#include "mfc/testkit/AllocationTracker.h"

#include <windows.h>

#include <atomic>
#include <sstream>
#include <stdlib.h>
#include <string.h>

namespace {

const unsigned kLive = 0x4556494C;
const unsigned kQuarantined = 0x4E415551;
const unsigned kFreed = 0x45455246;

// Before each block; 16 bytes aligned, as operator new's blocks must be.
struct alignas(16) BlockHeader
{
    BlockHeader* pPrev;
    BlockHeader* pNext;
    size_t nSize;
    unsigned nState;
    unsigned bCounted;   // allocated in a scope and not yet deleted
};

// All constant-initialised: the operators run before any constructor of the program does.
std::atomic_flag g_lock = ATOMIC_FLAG_INIT;
std::atomic<bool> g_bOn{false};
std::atomic<bool> g_bOperatorsSeen{false};
BlockHeader* g_pCounted = nullptr;   // blocks allocated in the scope and alive
size_t g_nCounted = 0;
size_t g_nBadDeletes = 0;
// Deleted blocks, oldest first; the oldest go back to the heap beyond the limit.
BlockHeader* g_pQuarantineFirst = nullptr;
BlockHeader* g_pQuarantineLast = nullptr;
size_t g_nQuarantineBytes = 0;
const size_t kQuarantineLimit = 64 * 1024 * 1024;

// A spin lock: it needs no construction, and it is held only for a few pointer moves.
class TrackerLock
{
public:
    TrackerLock()
    {
        while (g_lock.test_and_set(std::memory_order_acquire))
            ::SwitchToThread();
    }
    ~TrackerLock() { g_lock.clear(std::memory_order_release); }
    TrackerLock(const TrackerLock&) = delete;
    TrackerLock& operator=(const TrackerLock&) = delete;
};

void Unlink(BlockHeader* pBlock)
{
    if (pBlock->pPrev != nullptr)
        pBlock->pPrev->pNext = pBlock->pNext;
    else
        g_pCounted = pBlock->pNext;
    if (pBlock->pNext != nullptr)
        pBlock->pNext->pPrev = pBlock->pPrev;
    pBlock->pPrev = pBlock->pNext = nullptr;
}

// Puts the block in quarantine; returns the chain of blocks that leave it (to be freed unlocked).
BlockHeader* Quarantine(BlockHeader* pBlock)
{
    pBlock->nState = kQuarantined;
    memset(pBlock + 1, 0xDD, pBlock->nSize);
    pBlock->pPrev = nullptr;
    pBlock->pNext = nullptr;
    if (g_pQuarantineLast != nullptr)
        g_pQuarantineLast->pNext = pBlock;
    else
        g_pQuarantineFirst = pBlock;
    g_pQuarantineLast = pBlock;
    g_nQuarantineBytes += sizeof(BlockHeader) + pBlock->nSize;
    BlockHeader* pLeaving = nullptr;
    BlockHeader** ppTail = &pLeaving;
    while (g_nQuarantineBytes > kQuarantineLimit && g_pQuarantineFirst != pBlock) {
        BlockHeader* pOldest = g_pQuarantineFirst;
        g_pQuarantineFirst = pOldest->pNext;
        g_nQuarantineBytes -= sizeof(BlockHeader) + pOldest->nSize;
        pOldest->nState = kFreed;
        pOldest->pNext = nullptr;
        *ppTail = pOldest;
        ppTail = &pOldest->pNext;
    }
    return pLeaving;
}

std::string StackText()
{
    void* frames[24];
    USHORT nFrames = ::RtlCaptureStackBackTrace(3, 24, frames, nullptr);
    std::ostringstream out;
    for (USHORT i = 0; i < nFrames; ++i) {
        HMODULE hModule = nullptr;
        char szModule[MAX_PATH] = "?";
        if (::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 static_cast<LPCSTR>(frames[i]), &hModule))
            ::GetModuleFileNameA(hModule, szModule, MAX_PATH);
        const char* pszName = strrchr(szModule, '\\');
        out << "    " << (pszName != nullptr ? pszName + 1 : szModule) << "+0x" << std::hex
            << (ULONG_PTR)((BYTE*)frames[i] - (BYTE*)hModule) << std::dec << "\n";
    }
    return out.str();
}

void ReportBadDelete(const char* pszWhat, bool bSizeKnown, size_t nSize)
{
    // The report allocates: a fault while it is made is not reported again.
    static thread_local bool t_bReporting = false;
    if (t_bReporting)
        return;
    t_bReporting = true;
    {
        TrackerLock lock;
        ++g_nBadDeletes;
    }
    std::ostringstream text;
    text << "operator delete of " << pszWhat;
    if (bSizeKnown)
        text << " (a block of " << nSize << " bytes)";
    text << "; nothing is freed. Stack of the delete:\n" << StackText();
    ADD_FAILURE() << text.str();
    t_bReporting = false;
}

}  // namespace

void* AllocationTracker::Allocate(size_t nSize) noexcept
{
    if (!g_bOperatorsSeen.load(std::memory_order_relaxed))
        g_bOperatorsSeen.store(true, std::memory_order_relaxed);
    if (nSize > (size_t)-1 - 2 * sizeof(BlockHeader))
        return nullptr;
    auto* pBlock = static_cast<BlockHeader*>(malloc(sizeof(BlockHeader) + (nSize != 0 ? nSize : 1)));
    if (pBlock == nullptr)
        return nullptr;
    pBlock->pPrev = pBlock->pNext = nullptr;
    pBlock->nSize = nSize;
    pBlock->nState = kLive;
    pBlock->bCounted = 0;
    if (g_bOn.load(std::memory_order_acquire)) {
        TrackerLock lock;
        if (g_bOn.load(std::memory_order_relaxed)) {
            pBlock->bCounted = 1;
            pBlock->pNext = g_pCounted;
            if (g_pCounted != nullptr)
                g_pCounted->pPrev = pBlock;
            g_pCounted = pBlock;
            ++g_nCounted;
        }
    }
    return pBlock + 1;
}

void AllocationTracker::Free(void* p) noexcept
{
    if (p == nullptr)
        return;
    BlockHeader* pBlock = static_cast<BlockHeader*>(p) - 1;
    // Outside a scope a block that was never counted goes straight back, without the lock.
    if (pBlock->nState == kLive && !pBlock->bCounted && !g_bOn.load(std::memory_order_acquire)) {
        pBlock->nState = kFreed;
        free(pBlock);
        return;
    }
    const char* pszFault = nullptr;
    bool bSizeKnown = false;
    size_t nSize = 0;
    bool bFree = false;
    BlockHeader* pLeaving = nullptr;
    {
        TrackerLock lock;
        if (pBlock->nState == kLive) {
            if (pBlock->bCounted) {
                Unlink(pBlock);
                pBlock->bCounted = 0;
                --g_nCounted;
            }
            if (g_bOn.load(std::memory_order_relaxed))
                pLeaving = Quarantine(pBlock);
            else
                bFree = true;
        } else if (pBlock->nState == kQuarantined) {
            // Still held here, so its header can be trusted: a fault with or without a scope.
            pszFault = "a block deleted before";
            bSizeKnown = true;
            nSize = pBlock->nSize;
        } else if (g_bOn.load(std::memory_order_relaxed)) {
            pszFault = "something operator new never gave (or a block deleted before the scope)";
        }
    }
    if (bFree) {
        pBlock->nState = kFreed;
        free(pBlock);
    }
    while (pLeaving != nullptr) {
        BlockHeader* pNext = pLeaving->pNext;
        free(pLeaving);
        pLeaving = pNext;
    }
    if (pszFault != nullptr)
        ReportBadDelete(pszFault, bSizeKnown, nSize);
}

AllocationScope::AllocationScope()
{
    if (!g_bOperatorsSeen.load())
        ADD_FAILURE() << "this test program does not link mfc_testkit_tracked_new: nothing is tracked";
    TrackerLock lock;
    if (g_bOn.load())
        ADD_FAILURE() << "allocation scopes do not nest";
    m_nBadDeletesBefore = g_nBadDeletes;
    g_bOn.store(true, std::memory_order_release);
}

AllocationScope::~AllocationScope()
{
    TrackerLock lock;
    g_bOn.store(false, std::memory_order_release);
    // What is left is no longer counted: deleted later, it goes straight back to the heap.
    for (BlockHeader* pBlock = g_pCounted; pBlock != nullptr;) {
        BlockHeader* pNext = pBlock->pNext;
        pBlock->bCounted = 0;
        pBlock->pPrev = pBlock->pNext = nullptr;
        pBlock = pNext;
    }
    g_pCounted = nullptr;
    g_nCounted = 0;
}

size_t AllocationScope::LiveBlocks() const
{
    TrackerLock lock;
    return g_nCounted;
}

size_t AllocationScope::BadDeletes() const
{
    TrackerLock lock;
    return g_nBadDeletes - m_nBadDeletesBefore;
}

::testing::AssertionResult AllocationScope::NothingLive() const
{
    // Read under the lock without allocating; the text is made afterwards.
    const int kShown = 8;
    size_t sizes[kShown] = {};
    size_t nLive = 0;
    {
        TrackerLock lock;
        nLive = g_nCounted;
        int n = 0;
        for (BlockHeader* pBlock = g_pCounted; pBlock != nullptr && n < kShown; pBlock = pBlock->pNext)
            sizes[n++] = pBlock->nSize;
    }
    if (nLive == 0)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << nLive << " block(s) allocated in the scope are still alive; the newest are of";
    for (size_t i = 0; i < nLive && i < (size_t)kShown; ++i)
        result << " " << sizes[i];
    result << " bytes";
    return result;
}
