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

void AfxAssertFailed(const char* file, int line)
{
    char text[512];
    snprintf(text, sizeof(text), "Assertion failed: %s(%d)\n", file, line);
    ::OutputDebugStringA(text);
    if (::IsDebuggerPresent())
        ::DebugBreak();
}
