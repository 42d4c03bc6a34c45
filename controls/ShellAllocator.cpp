/*
 * Asks the shell for its allocator once, when a function-local static is first built, and releases
 * it at process exit; callers borrow the pointer, null if the request failed.
 */
#include "controls/ShellAllocator.h"

namespace {

class CShellAllocatorHolder
{
public:
    CShellAllocatorHolder()
    {
        if (FAILED(::SHGetMalloc(&m_pMalloc)))
            m_pMalloc = nullptr;
    }
    ~CShellAllocatorHolder()
    {
        if (m_pMalloc != nullptr)
            m_pMalloc->Release();
    }
    CShellAllocatorHolder(const CShellAllocatorHolder&) = delete;
    CShellAllocatorHolder& operator=(const CShellAllocatorHolder&) = delete;

    IMalloc* m_pMalloc = nullptr;
};

}  // namespace

IMalloc* GetShellAllocator()
{
    static CShellAllocatorHolder s_holder;
    return s_holder.m_pMalloc;
}
