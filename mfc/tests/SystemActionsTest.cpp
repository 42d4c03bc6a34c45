/*
 * Exercises the replaceable object through which shutdown, shell, help, sound and program-start
 * calls go. The first three tests create a SystemActionsRecorder, which is
 * CSystemActions::Current() for as long as it lives, and check what it stores, what it answers and
 * what is current once it is gone. The other three use the real object with arguments picked for a
 * predictable result: a command with a fixed exit code, a help path that does not exist, and a
 * thread without COM.
 */
#include "mfc/SystemActions.h"

#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/tests/ThreadTestSupport.h"

#include <gtest/gtest.h>

TEST(CSystemActions, RecorderTakesEveryActionInsteadOfThePlatform)
{
    SystemActionsRecorder recorder;
    // ASSERT, not EXPECT: if the recorder were not current, the next call would really shut the
    // machine down.
    ASSERT_EQ(&recorder, &CSystemActions::Current());
    CSystemActions& actions = CSystemActions::Current();
    EXPECT_TRUE(actions.ExitWindowsEx(EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCE, 0));
    // ShellExecute reports success as a handle value above 32; 32 and below are error codes.
    EXPECT_GT((INT_PTR)actions.ShellExecute(nullptr, "open", "explorer", "/e,C:\\Backups", nullptr, SW_SHOWNORMAL), 32);
    // Zeroing leaves lpFile null, for which the table below expects an empty target.
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_INVOKEIDLIST;
    info.lpVerb = "properties";
    EXPECT_TRUE(actions.ShellExecuteEx(info));
    EXPECT_GT((INT_PTR)info.hInstApp, 32);
    EXPECT_EQ(S_OK, actions.OpenBrowserWindow("http://www.zelvo-soft.com/"));
    EXPECT_TRUE(actions.OpenInternetShortcut(nullptr, "www.example.com"));
    EXPECT_EQ(nullptr, actions.HtmlHelp(::GetDesktopWindow(), "C:\\Vaultra\\help.chm::/preferences.html",
                                        HH_DISPLAY_TOPIC, 0));
    EXPECT_TRUE(actions.PlaySound("C:\\Vaultra\\Sounds\\changedisk.wav", nullptr, SND_FILENAME | SND_ASYNC));
    // A sound named by number has no text of its own; the recorder is expected to write it as
    // "#7".
    EXPECT_TRUE(actions.PlaySound(MAKEINTRESOURCEA(7), nullptr, SND_RESOURCE));
    EXPECT_TRUE(actions.MessageBeep(MB_ICONHAND));
    recorder.m_dwExitCode = 3;
    DWORD code = 0;
    // Made on a second thread, yet the call must end up in the same list. RunOnWorker returns only
    // after the thread has ended, so `code` can be read right after it.
    EXPECT_EQ(0u, RunOnWorker([&actions, &code] {
                  return actions.RunAndWait("regedit -e C:\\t.reg \"HKEY_CURRENT_USER\\Software\"", &code) ? 0u : 1u;
              }));
    EXPECT_EQ(3u, code);

    struct Expected
    {
        LPCSTR action;
        LPCSTR target;
        UINT nFlags;
    };
    // In the order of the calls above. nFlags holds whichever number the action has: exit flags,
    // show command, mask, help command or sound type, and 0 where there is none.
    const Expected expected[] = {
        {"ExitWindowsEx", "", EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCE},
        {"ShellExecute", "explorer", SW_SHOWNORMAL},
        {"ShellExecuteEx", "", SEE_MASK_INVOKEIDLIST},
        {"OpenBrowserWindow", "http://www.zelvo-soft.com/", 0},
        {"OpenInternetShortcut", "www.example.com", 0},
        {"HtmlHelp", "C:\\Vaultra\\help.chm::/preferences.html", HH_DISPLAY_TOPIC},
        {"PlaySound", "C:\\Vaultra\\Sounds\\changedisk.wav", SND_FILENAME | SND_ASYNC},
        {"PlaySound", "#7", SND_RESOURCE},
        {"MessageBeep", "", MB_ICONHAND},
        {"RunAndWait", "regedit -e C:\\t.reg \"HKEY_CURRENT_USER\\Software\"", 0},
    };
    const std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    // Must stop the test on a mismatch, since the loop indexes `expected` by the number of
    // recorded calls.
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(expected[i].action);
        EXPECT_STREQ(expected[i].action, calls[i].strAction);
        EXPECT_STREQ(expected[i].target, calls[i].strTarget);
        EXPECT_EQ(expected[i].nFlags, calls[i].nFlags);
    }
    EXPECT_STREQ("open", calls[1].strVerb);
    EXPECT_STREQ("/e,C:\\Backups", calls[1].strParameters);
    EXPECT_STREQ("properties", calls[2].strVerb);
    EXPECT_EQ(::GetDesktopWindow(), calls[5].hwnd);
}

TEST(CSystemActions, RecorderCanReportFailures)
{
    SystemActionsRecorder recorder;
    recorder.m_bSucceed = FALSE;
    CSystemActions& actions = CSystemActions::Current();
    EXPECT_FALSE(actions.ExitWindowsEx(EWX_SHUTDOWN, 0));
    // Each action fails in its own way: FALSE, a value of at most 32, or a failed HRESULT.
    EXPECT_LE((INT_PTR)actions.ShellExecute(nullptr, "open", "http://127.0.0.1/", nullptr, nullptr, SW_SHOW), 32);
    EXPECT_FALSE(actions.RunAndWait("setup.exe"));
    EXPECT_TRUE(FAILED(actions.OpenBrowserWindow("http://127.0.0.1/")));
    // Refused calls are recorded too: four calls, four entries.
    EXPECT_EQ(4u, recorder.Calls().size());
}

TEST(CSystemActions, RecorderPutsTheRealActionsBack)
{
    CSystemActions* pReal = &CSystemActions::Current();
    {
        SystemActionsRecorder outer;
        {
            SystemActionsRecorder inner;
            EXPECT_EQ(&inner, &CSystemActions::Current());
        }
        EXPECT_EQ(&outer, &CSystemActions::Current());
    }
    EXPECT_EQ(pReal, &CSystemActions::Current());
    // Null stands for the real object: the previous one is returned and the real one is still
    // current afterwards.
    EXPECT_EQ(pReal, CSystemActions::SetCurrent(nullptr));
    EXPECT_EQ(pReal, &CSystemActions::Current());
}

TEST(CSystemActions, RealRunWaitsForTheProgramAndGivesItsExitCode)
{
    DWORD code = 0;
    // The 7 also proves the wait: the exit code of a program still running would read as
    // STILL_ACTIVE (259).
    ASSERT_TRUE(CSystemActions::Current().RunAndWait("cmd.exe /c exit 7", &code));
    EXPECT_EQ(7u, code);
    EXPECT_FALSE(CSystemActions::Current().RunAndWait("no-such-program-here.exe"));
}

TEST(CSystemActions, RealHtmlHelpIsBoundAndReportsAMissingFile)
{
    ::SetLastError(0);
    EXPECT_EQ(nullptr, CSystemActions::Current().HtmlHelp(::GetDesktopWindow(), "Y:\\no-such-help.chm::/a.html",
                                                          HH_DISPLAY_TOPIC, 0));
    // Not ERROR_PROC_NOT_FOUND: the control was found and looked for the file.
    EXPECT_EQ((DWORD)ERROR_PATH_NOT_FOUND, ::GetLastError());
}

TEST(CSystemActions, RealBrowserWindowNeedsComOnTheThread)
{
    // A fresh worker has not started COM: the browser cannot be created and nothing is shown.
    EXPECT_EQ(0u, RunOnWorker([] {
                  // Compared on the worker, so only 0 or 1 travels back as its exit code.
                  return CSystemActions::Current().OpenBrowserWindow("http://127.0.0.1/") == CO_E_NOTINITIALIZED ? 0u
                                                                                                                  : 1u;
              }));
}
