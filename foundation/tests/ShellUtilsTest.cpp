#include "foundation/ShellUtils.h"

#include "foundation/tests/FixtureLibrary.h"
#include "mfc/WinThread.h"

#include <gtest/gtest.h>

namespace {

TEST(ShellUtilsTest, ResourceTexts)
{
    CString library = FixtureLibraryPath();
    EXPECT_EQ("<html><body>\r\n<p>Backup</p>\r\n<!--$BackupInfo$-->\r\n</body></html>",
              LoadHtmlResource(library, "REPORT", "rt_html"));
    EXPECT_EQ("Zelvo test mail", LoadHtmlResource(library, "Email_Test", "Text"));
    EXPECT_EQ("", LoadHtmlResource(library, "REPORT", "Text"));
    EXPECT_EQ("", LoadHtmlResource(library, "MISSING", "RT_HTML"));
    EXPECT_EQ("", LoadHtmlResource("C:\\missing\\Pentra.dll", "REPORT", "RT_HTML"));
}

TEST(ShellUtilsTest, SystemIcons)
{
    EXPECT_GE(GetSystemIconIndex(0, nullptr), 0);
    char windows[MAX_PATH];
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    EXPECT_GE(GetSystemIconIndex(1, windows), 0);
    EXPECT_EQ(-2, GetSystemIconIndex(2, windows));
}

TEST(ShellUtilsTest, AllMenuItems)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 1, "Open");
    ::AppendMenuA(menu, MF_STRING | MF_GRAYED, 2, "Save");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, 3, "Exit");

    DisableAllMenuItems(menu);
    for (UINT i = 0; i < 4; i++)
        EXPECT_EQ((UINT)(MF_DISABLED | MF_GRAYED), ::GetMenuState(menu, i, MF_BYPOSITION) & (MF_DISABLED | MF_GRAYED)) << i;
    EnableAllMenuItems(menu);
    for (UINT i : {0u, 1u, 3u})
        EXPECT_EQ(0u, ::GetMenuState(menu, i, MF_BYPOSITION) & (MF_DISABLED | MF_GRAYED)) << i;
    ::DestroyMenu(menu);
}

UINT WaitForRelease(LPVOID event)
{
    ::WaitForSingleObject((HANDLE)event, INFINITE);
    return 0;
}

TEST(ShellUtilsTest, ThreadsAliveUntilTheyEnd)
{
    EXPECT_FALSE(IsThreadAlive((const CWinThread*)nullptr));
    EXPECT_FALSE(IsThreadAlive((HANDLE)nullptr));

    HANDLE release = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CWinThread* thread = AfxBeginThread(WaitForRelease, release, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    EXPECT_TRUE(IsThreadAlive(thread));
    EXPECT_TRUE(IsThreadAlive(thread->m_hThread));
    ::SetEvent(release);
    ::WaitForSingleObject(thread->m_hThread, INFINITE);
    EXPECT_FALSE(IsThreadAlive(thread));
    EXPECT_FALSE(IsThreadAlive(thread->m_hThread));
    delete thread;
    ::CloseHandle(release);
}

}
