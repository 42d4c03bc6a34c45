#include "foundation/ShellUtils.h"

#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "foundation/tests/FixtureLibrary.h"
#include "mfc/WinThread.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/tests/TempFolder.h"

#include <string>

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

TEST(ShellUtilsTest, FolderChooser)
{
    PromptScript script;
    script.ExpectFolder("C:\\Backups").ExpectCancel(promptFolder).ExpectFolder("D:\\");
    EXPECT_EQ("C:\\Backups", BrowseForFolder("Where to put the backup"));
    EXPECT_EQ("", BrowseForFolder("Where to put the backup"));

    HMODULE library = ::LoadLibraryA(FixtureLibraryPath());
    HINSTANCE saved = AfxGetResourceHandle();
    AfxSetResourceHandle(library);
    EXPECT_EQ("D:\\", BrowseForFolder(""));
    AfxSetResourceHandle(saved);
    ::FreeLibrary(library);

    std::vector<CPromptQuestion> asked = script.Asked();
    ASSERT_EQ(3u, asked.size());
    EXPECT_EQ("Where to put the backup", asked[0].strText);
    EXPECT_EQ((UINT)BIF_RETURNONLYFSDIRS, asked[0].nType & BIF_RETURNONLYFSDIRS);
    EXPECT_EQ("Select a folder", asked[2].strText);
}

TEST(ShellUtilsTest, FileManagerOpensTheFolder)
{
    SystemActionsRecorder recorder;
    EXPECT_TRUE(OpenInExplorer("C:\\Backups\\Weekly.zbm"));
    EXPECT_TRUE(OpenInExplorer("C:\\My.Backups\\Weekly"));
    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("ShellExecute", calls[0].strAction);
    EXPECT_EQ("open", calls[0].strVerb);
    EXPECT_EQ("explorer", calls[0].strTarget);
    EXPECT_EQ("\"C:\\Backups\"", calls[0].strParameters);
    EXPECT_EQ((UINT)SW_SHOWNORMAL, calls[0].nFlags);
    EXPECT_EQ("\"C:\\My.Backups\\Weekly\"", calls[1].strParameters);
}

TEST(ShellUtilsTest, WebPageThroughTheShell)
{
    SystemActionsRecorder recorder;
    OpenWebPage("http://www.zelvo-soft.com/support", TRUE);
    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("open", calls[0].strVerb);
    EXPECT_EQ("http://www.zelvo-soft.com/support", calls[0].strTarget);
    EXPECT_EQ((UINT)SW_SHOWNORMAL, calls[0].nFlags);
}

TEST(ShellUtilsTest, WebPageInABrowserWindow)
{
    SystemActionsRecorder recorder;
    OpenWebPage("http://www.zelvo-soft.com/support", FALSE);
    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("OpenBrowserWindow", calls[0].strAction);
    EXPECT_EQ("http://www.zelvo-soft.com/support", calls[0].strTarget);
}

TEST(ShellUtilsTest, BrowserFailureIsLogged)
{
    TempFolder folder;
    GetRunLog().InitFullPath(folder.PathOf("run.log").c_str());
    GetRunLog().Enable(TRUE);
    SystemActionsRecorder recorder;
    recorder.m_bSucceed = FALSE;
    OpenWebPage("http://www.zelvo-soft.com", FALSE);
    GetRunLog().Enable(FALSE);
    GetRunLog().InitFullPath("");

    std::string text = folder.ReadBytes("run.log");
    EXPECT_NE(std::string::npos, text.find("Failed to get IWebBrowser2 interface. HRESULT\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Line number : ")) << text;
    EXPECT_NE(std::string::npos, text.find("ShellUtils.cpp\r\n")) << text;
    // No second way is tried.
    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("OpenBrowserWindow", calls[0].strAction);
}

}
