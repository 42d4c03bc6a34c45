#include "mfc/Afx.h"

#include <gtest/gtest.h>

#include <string.h>

namespace afx_globals_test {

// Two pages: the first readable and writable, the second not accessible at all.
class GuardedPages
{
public:
    GuardedPages()
    {
        SYSTEM_INFO si;
        ::GetSystemInfo(&si);
        m_page = si.dwPageSize;
        m_base = static_cast<char*>(::VirtualAlloc(nullptr, 2 * m_page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        if (m_base != nullptr)
            ::VirtualProtect(m_base + m_page, m_page, PAGE_NOACCESS, &old);
    }
    ~GuardedPages()
    {
        if (m_base != nullptr)
            ::VirtualFree(m_base, 0, MEM_RELEASE);
    }
    // The last n bytes of the readable page.
    char* Tail(size_t n) { return m_base + m_page - n; }
    char* Base() { return m_base; }

private:
    DWORD m_page = 0;
    char* m_base = nullptr;
};

TEST(AfxIsValidString, ReadsOnlyWhatTheSystemSaysIsReadable)
{
    EXPECT_FALSE(AfxIsValidString(nullptr));
    EXPECT_TRUE(AfxIsValidString("Verifying"));
    EXPECT_TRUE(AfxIsValidString(""));

    GuardedPages pages;
    ASSERT_NE(nullptr, pages.Base());
    memcpy(pages.Tail(4), "abc", 4);
    EXPECT_TRUE(AfxIsValidString(pages.Tail(4)));

    // No terminator before the inaccessible page: the text runs on into it.
    memcpy(pages.Tail(3), "xyz", 3);
    EXPECT_FALSE(AfxIsValidString(pages.Tail(3)));
    EXPECT_TRUE(AfxIsValidString(pages.Tail(3), 3));
    EXPECT_FALSE(AfxIsValidString(pages.Tail(3), 4));
    EXPECT_FALSE(AfxIsValidString(pages.Tail(0)));

    void* freed = ::VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(nullptr, freed);
    memcpy(freed, "gone", 5);
    ::VirtualFree(freed, 0, MEM_RELEASE);
    EXPECT_FALSE(AfxIsValidString(static_cast<LPCSTR>(freed)));
}

TEST(AfxFindResourceHandle, ResourceModuleFirstThenTheProgram)
{
    HINSTANCE self = AfxGetInstanceHandle();
    HINSTANCE kernel = ::GetModuleHandleA("kernel32.dll");
    ASSERT_NE(nullptr, kernel);
    AfxSetResourceHandle(kernel);
    // The program's string table block of strings 96..111, and kernel32's version resource.
    EXPECT_EQ(self, AfxFindResourceHandle(MAKEINTRESOURCEA(7), MAKEINTRESOURCEA(6)));
    EXPECT_EQ(kernel, AfxFindResourceHandle(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16)));
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(self, AfxFindResourceHandle(MAKEINTRESOURCEA(7), MAKEINTRESOURCEA(6)));
}

}  // namespace afx_globals_test
