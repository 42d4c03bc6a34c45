/*
 * Checks the shell helpers for resource texts, icons, menus, the icon button, threads, folder
 * choice and opening folders or web pages. Windows, menus and threads are real, while dialogs and
 * launches are answered or recorded by a script or recorder that has to exist before the helper is
 * called. The tests then read back the questions or calls and compare them in order. The resource
 * handle and the run log are shared by the whole process, so a test that changes one puts it back
 * before it ends.
 */
#include "foundation/ShellUtils.h"

#include "classlib/ImageButton.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "foundation/tests/FixtureLibrary.h"
#include "mfc/WinThread.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Name and type must both match: REPORT exists as an HTML resource, so asking for it as "Text"
// gives an empty string. A missing library ends the same way, without an error to handle.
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
    // An unsupported kind answers -2, which cannot be mistaken for an icon index since those start
    // at 0.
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
    // Positions are used because the separator, at position 2, has no useful command id; disabling
    // has to reach it as well.
    for (UINT i = 0; i < 4; i++)
        EXPECT_EQ((UINT)(MF_DISABLED | MF_GRAYED), ::GetMenuState(menu, i, MF_BYPOSITION) & (MF_DISABLED | MF_GRAYED)) << i;
    EnableAllMenuItems(menu);
    // The separator is left out here. "Save" was grey from the start and is still expected to be
    // enabled, so the earlier state is not remembered.
    for (UINT i : {0u, 1u, 3u})
        EXPECT_EQ(0u, ::GetMenuState(menu, i, MF_BYPOSITION) & (MF_DISABLED | MF_GRAYED)) << i;
    ::DestroyMenu(menu);
}

// The program icon as the button should show it: 16 x 16 on the face colour.
std::vector<COLORREF> IconOnFace(COLORREF clrFace)
{
    HINSTANCE hResources = AfxGetResourceHandle();
    HICON hIcon = (HICON)::LoadImageA(hResources, MAKEINTRESOURCEA(IDI_VAULTRA), IMAGE_ICON, 16, 16, 0);
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    // The bitmap is made from the screen DC: a new memory DC holds a monochrome bitmap, and one
    // compatible with it would lose the colours.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    HBRUSH hFace = ::CreateSolidBrush(clrFace);
    RECT rc = {0, 0, 16, 16};
    ::FillRect(hDC, &rc, hFace);
    ::DrawIconEx(hDC, 0, 0, hIcon, 16, 16, 0, nullptr, DI_NORMAL);
    // Filled row by row, so the pixel at (x, y) is found at y * 16 + x; the button test relies on
    // this order.
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            pixels.push_back(::GetPixel(hDC, x, y));
    ::DeleteObject(hFace);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    ::DestroyIcon(hIcon);
    return pixels;
}

TEST(ShellUtilsTest, IconButton)
{
    const COLORREF kFace = RGB(230, 240, 250);
    CTestResourceModule pentra("Pentra.dll");
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "Icon button", WS_POPUP | WS_VISIBLE, 40, 40, 160, 80, nullptr, nullptr));
    CImageButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(30, 20, 130, 50), &parent, 100));

    SetupImageButton(&button, kFace);
    // The window rectangle is in screen coordinates and has to be turned into the parent's before
    // comparing. The 100 x 30 button keeps its top left corner and shrinks to 20 x 20, which is
    // the 16 pixel icon with 2 pixels on each side.
    CRect rect;
    button.GetWindowRect(rect);
    parent.ScreenToClient(rect);
    EXPECT_EQ(rect, CRect(30, 20, 50, 40));

    HCURSOR hHand = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_HANDCURSOR));
    ASSERT_NE(hHand, nullptr);
    // Sent directly, so the result does not depend on where the real mouse pointer is. Loading the
    // same cursor resource again gives the same shared handle, which is why the handles can be
    // compared.
    button.SendMessage(WM_SETCURSOR, (WPARAM)button.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), hHand);

    // On screen: the icon in the middle on the face colour, and the same when hot.
    ASSERT_FALSE(SaveScreenshot(parent, "icon_button").IsEmpty());
    std::vector<COLORREF> expected = IconOnFace(kFace);
    for (BOOL bHot : {FALSE, TRUE}) {
        if (bHot) {
            // The point (5, 5) lies inside the 20 x 20 button, so this move makes it hot; the cold
            // pass has to come first.
            button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
            ASSERT_TRUE(button.IsHot());
        }
        // The offset of 2 skips the margin around the icon. For example, x = 3 and y = 1 compares
        // button pixel (5, 3) with expected[19].
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
                ASSERT_EQ(ScreenshotPixel(button, 2 + x, 2 + y), expected[y * 16 + x]) << x << "," << y << " " << bHot;
    }
    parent.DestroyWindow();
}

// A button that was not created and a null pointer are both accepted, and the setup must not
// create a window for them.
TEST(ShellUtilsTest, IconButtonWithoutAWindowIsLeftAlone)
{
    CImageButton button;
    SetupImageButton(&button, RGB(1, 2, 3));
    SetupImageButton(nullptr, RGB(1, 2, 3));
    EXPECT_EQ(button.m_hWnd, nullptr);
}

// Keeps the thread running until the test sets the event, so that "alive" can be checked without a
// race.
UINT WaitForRelease(LPVOID event)
{
    ::WaitForSingleObject((HANDLE)event, INFINITE);
    return 0;
}

TEST(ShellUtilsTest, ThreadsAliveUntilTheyEnd)
{
    // The casts pick the overload, as a bare nullptr would fit both the thread object and the
    // handle.
    EXPECT_FALSE(IsThreadAlive((const CWinThread*)nullptr));
    EXPECT_FALSE(IsThreadAlive((HANDLE)nullptr));

    HANDLE release = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Started suspended so that auto-delete can be turned off before the thread runs. Otherwise
    // the object could delete itself at the end of the thread, and the later checks would use a
    // dangling pointer.
    CWinThread* thread = AfxBeginThread(WaitForRelease, release, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    EXPECT_TRUE(IsThreadAlive(thread));
    EXPECT_TRUE(IsThreadAlive(thread->m_hThread));
    ::SetEvent(release);
    ::WaitForSingleObject(thread->m_hThread, INFINITE);
    // The thread has ended but its handle is still open, so this tests the thread's state and not
    // an invalid handle.
    EXPECT_FALSE(IsThreadAlive(thread));
    EXPECT_FALSE(IsThreadAlive(thread->m_hThread));
    // With auto-delete off the test owns the object, and its handle is needed up to this point.
    delete thread;
    ::CloseHandle(release);
}

TEST(ShellUtilsTest, FolderChooser)
{
    PromptScript script;
    // The answers are used up in this order, one for each call below; the cancelled one comes back
    // as an empty string.
    script.ExpectFolder("C:\\Backups").ExpectCancel(promptFolder).ExpectFolder("D:\\");
    EXPECT_EQ("C:\\Backups", BrowseForFolder("Where to put the backup"));
    EXPECT_EQ("", BrowseForFolder("Where to put the backup"));

    HMODULE library = ::LoadLibraryA(FixtureLibraryPath());
    HINSTANCE saved = AfxGetResourceHandle();
    // An empty title is replaced by a text from the current resources, so these have to be the
    // fixture library's for the third question.
    AfxSetResourceHandle(library);
    EXPECT_EQ("D:\\", BrowseForFolder(""));
    // Restored before the library is freed, or later resource lookups would go to an unloaded
    // module.
    AfxSetResourceHandle(saved);
    ::FreeLibrary(library);

    std::vector<CPromptQuestion> asked = script.Asked();
    ASSERT_EQ(3u, asked.size());
    EXPECT_EQ("Where to put the backup", asked[0].strText);
    // Masked because other dialog flags may be set too.
    EXPECT_EQ((UINT)BIF_RETURNONLYFSDIRS, asked[0].nType & BIF_RETURNONLYFSDIRS);
    EXPECT_EQ("Select a folder", asked[2].strText);
}

TEST(ShellUtilsTest, FileManagerOpensTheFolder)
{
    SystemActionsRecorder recorder;
    // A last part with an extension is taken for a file and its parent folder is opened. In the
    // second path the dot belongs to a folder further up, so the whole path is kept.
    EXPECT_TRUE(OpenInExplorer("C:\\Backups\\Weekly.zbm"));
    EXPECT_TRUE(OpenInExplorer("C:\\My.Backups\\Weekly"));
    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("ShellExecute", calls[0].strAction);
    EXPECT_EQ("open", calls[0].strVerb);
    EXPECT_EQ("explorer", calls[0].strTarget);
    // The quotes keep a folder name with blanks together as one parameter.
    EXPECT_EQ("\"C:\\Backups\"", calls[0].strParameters);
    EXPECT_EQ((UINT)SW_SHOWNORMAL, calls[0].nFlags);
    EXPECT_EQ("\"C:\\My.Backups\\Weekly\"", calls[1].strParameters);
}

TEST(ShellUtilsTest, WebPageThroughTheShell)
{
    SystemActionsRecorder recorder;
    // TRUE hands the address itself to the shell as the target; FALSE, in the next test, asks for
    // a browser window instead.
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
    // Makes the recorded action report failure, which leads OpenWebPage into its logging branch.
    recorder.m_bSucceed = FALSE;
    OpenWebPage("http://www.zelvo-soft.com", FALSE);
    GetRunLog().Enable(FALSE);
    // The log is shared, so it must not keep pointing into a folder that goes away with this test.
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
