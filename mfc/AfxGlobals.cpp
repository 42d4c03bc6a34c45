// Module-wide handles and the assertion handler of the core.
#include "mfc/Afx.h"

#include <atomic>
#include <stdio.h>

namespace {

// Both default to the program's own module, which is right until a resource library is loaded.
std::atomic<HINSTANCE> g_hInstance{nullptr};
std::atomic<HINSTANCE> g_hResource{nullptr};

}  // namespace

HINSTANCE AfxGetInstanceHandle()
{
    HINSTANCE h = g_hInstance.load();
    return h != nullptr ? h : ::GetModuleHandleA(nullptr);
}

void AfxSetInstanceHandle(HINSTANCE hInstance)
{
    g_hInstance = hInstance;
}

HINSTANCE AfxGetResourceHandle()
{
    HINSTANCE h = g_hResource.load();
    return h != nullptr ? h : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hResource)
{
    g_hResource = hResource;
}

HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType)
{
    HINSTANCE hResource = AfxGetResourceHandle();
    if (::FindResourceA(hResource, lpszName, lpszType) != nullptr)
        return hResource;
    return AfxGetInstanceHandle();
}

namespace {

bool IsReadablePage(const MEMORY_BASIC_INFORMATION& mbi)
{
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                           PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return mbi.State == MEM_COMMIT && (mbi.Protect & readable) != 0 && (mbi.Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0;
}

}  // namespace

BOOL AfxIsValidString(LPCSTR lpsz, int nLength)
{
    if (lpsz == nullptr)
        return FALSE;
    // Walk the memory one region at a time, reading only inside regions the system says are readable.
    const char* p = lpsz;
    for (;;) {
        MEMORY_BASIC_INFORMATION mbi;
        if (::VirtualQuery(p, &mbi, sizeof(mbi)) != sizeof(mbi) || !IsReadablePage(mbi))
            return FALSE;
        const char* regionEnd = static_cast<const char*>(mbi.BaseAddress) + mbi.RegionSize;
        if (nLength >= 0) {
            if ((size_t)(regionEnd - lpsz) >= (size_t)nLength)
                return TRUE;
        } else {
            for (; p < regionEnd; ++p) {
                if (*p == '\0')
                    return TRUE;
            }
        }
        p = regionEnd;
    }
}

void AfxAssertFailed(const char* file, int line)
{
    char text[512];
    snprintf(text, sizeof(text), "Assertion failed: %s(%d)\n", file, line);
    ::OutputDebugStringA(text);
    if (::IsDebuggerPresent())
        ::DebugBreak();
}
