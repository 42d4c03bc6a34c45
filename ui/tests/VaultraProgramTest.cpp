// Vaultra.exe itself, run as its own process the way a user starts it; the test answers its
// windows with messages, as a user's clicks would.
#include "classlib/tests/RegistryTestSupport.h"
#include "foundation/Settings.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/tests/MainPreferences.h"

#include <string>

#include <gtest/gtest.h>

namespace {

const char kMainCaption[] = "Zelvo Backup";
const char kMissingResourceDll[] = "Error missing Reource file Pentra.dll\nPlease re-install the Application";
const int kMessageBoxTextId = 0xFFFF;
const UINT kLookAgainMs = 50;

// One run of the program, ended (killed, should a test fail half-way) when the object goes.
class ProgramRun
{
public:
    ProgramRun(const std::string& program, const std::string& arguments, const std::string& folder)
    {
        std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        m_bStarted = ::CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                      folder.c_str(), &startup, &m_process) != FALSE;
    }
    ~ProgramRun()
    {
        if (!m_bStarted)
            return;
        if (::WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0) {
            ::TerminateProcess(m_process.hProcess, 99);
            ::WaitForSingleObject(m_process.hProcess, kWindowWaitMs);
        }
        ::CloseHandle(m_process.hThread);
        ::CloseHandle(m_process.hProcess);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return m_bStarted; }

    // The first visible top-level window of the program that has control nID (and the caption,
    // when one is given); NULL when none appears in time.
    HWND WaitForWindow(int nID, const char* caption = nullptr)
    {
        m_nSoughtId = nID;
        m_pszSoughtCaption = caption;
        m_hFound = nullptr;
        // Nothing of another process's windows reaches this thread under Wine (no window events
        // across processes): a thread timer wakes the wait to look again.
        UINT_PTR nTimer = ::SetTimer(nullptr, 0, kLookAgainMs, nullptr);
        PumpUntil([this] {
            ::EnumWindows(MatchWindow, (LPARAM)this);
            return m_hFound != nullptr;
        });
        ::KillTimer(nullptr, nTimer);
        return m_hFound;
    }

    // Whether the program ended in time.
    bool WaitForExit() { return ::WaitForSingleObject(m_process.hProcess, kWindowWaitMs) == WAIT_OBJECT_0; }

private:
    static BOOL CALLBACK MatchWindow(HWND hWnd, LPARAM lParam)
    {
        ProgramRun* pThis = (ProgramRun*)lParam;
        DWORD processId = 0;
        ::GetWindowThreadProcessId(hWnd, &processId);
        if (processId != pThis->m_process.dwProcessId || !::IsWindowVisible(hWnd) ||
            ::GetDlgItem(hWnd, pThis->m_nSoughtId) == nullptr)
            return TRUE;
        char text[256] = "";
        ::GetWindowTextA(hWnd, text, sizeof(text));
        if (pThis->m_pszSoughtCaption != nullptr && std::string(text) != pThis->m_pszSoughtCaption)
            return TRUE;
        pThis->m_hFound = hWnd;
        return FALSE;
    }

    PROCESS_INFORMATION m_process = {};
    bool m_bStarted = false;
    int m_nSoughtId = 0;
    const char* m_pszSoughtCaption = nullptr;
    HWND m_hFound = nullptr;
};

class VaultraProgramTest : public ::testing::Test
{
protected:
    std::string Program() const { return TestProgramFolder() + "\\Vaultra.exe"; }

    // A copy of the program alone in the temporary folder, without its resource library.
    std::string ProgramWithoutResources() const
    {
        std::string program = m_folder.PathOf("Vaultra.exe");
        EXPECT_TRUE(::CopyFileA(Program().c_str(), program.c_str(), FALSE));
        return program;
    }

    TempFolder m_folder;

    FreshPreferences m_preferences;
};

// What the preferences store writes as its defaults when it loads from nothing, read back from a
// key of the test's own.
std::map<std::string, std::string> DefaultMainValues()
{
    TestRegistryKey key("VaultraDefaults");
    CSettings settings(key.SubKey().c_str());
    settings.Load();
    return ReadValues(key.SubKey() + "\\Main");
}

TEST_F(VaultraProgramTest, FirstRunWritesTheDefaultsAsksForTheLayoutOnceAndCountsTheRuns)
{
    {
        ProgramRun run(Program(), "", TestProgramFolder());
        ASSERT_TRUE(run.Started());
        HWND hLayout = run.WaitForWindow(IDC_LAYOUT_NORMAL);
        ASSERT_NE(nullptr, hLayout) << "no first-run dialog";

        // Every Main value is there with its default before the user answers anything.
        std::map<std::string, std::string> values = ReadValues(kVaultraMainKey);
        std::map<std::string, std::string> defaults = DefaultMainValues();
        ASSERT_EQ(defaults.size(), values.size());
        // Set at the moment of the reset, or naming the program file rather than the test's.
        const char* differing[] = {"LTDay", "LTMonth", "LTYear", "LTLong", "LastUpdateTime", "Module EXE Path"};
        for (const char* name : differing)
            defaults.erase(name);
        for (const auto& value : defaults)
            EXPECT_EQ(value.second, values[value.first]) << value.first;
        EXPECT_EQ(0, ReadMainNumber("RunT"));
        EXPECT_EQ(1u, values.count("Module EXE Path"));

        EXPECT_TRUE(IsChecked(hLayout, IDC_LAYOUT_NORMAL));
        ClickButton(hLayout, IDC_LAYOUT_EASY);
        SaveScreenshot(hLayout, "vaultra_first_run_layout");
        ClickButton(hLayout, IDOK);

        HWND hMain = run.WaitForWindow(IDCANCEL, kMainCaption);
        ASSERT_NE(nullptr, hMain) << "no main dialog";
        SaveScreenshot(hMain, "vaultra_main_dialog");
        ::PostMessageA(hMain, WM_CLOSE, 0, 0);
        ASSERT_TRUE(run.WaitForExit());
    }
    EXPECT_EQ(1, ReadMainNumber("RunT"));
    EXPECT_EQ(1, ReadMainNumber("Layout"));

    {
        ProgramRun run(Program(), "", TestProgramFolder());
        ASSERT_TRUE(run.Started());
        // The main dialog comes first now: the first-run dialog would have been shown before it.
        HWND hMain = run.WaitForWindow(IDCANCEL, kMainCaption);
        ASSERT_NE(nullptr, hMain) << "no main dialog";
        ClickButton(hMain, IDCANCEL);
        ASSERT_TRUE(run.WaitForExit());
    }
    EXPECT_EQ(2, ReadMainNumber("RunT"));
    EXPECT_EQ(1, ReadMainNumber("Layout"));
}

TEST_F(VaultraProgramTest, WithoutItsResourceLibraryTheProgramSaysSoAndEnds)
{
    ProgramRun run(ProgramWithoutResources(), "", m_folder.Path());
    ASSERT_TRUE(run.Started());
    HWND hBox = run.WaitForWindow(kMessageBoxTextId);
    ASSERT_NE(nullptr, hBox) << "no message";
    EXPECT_EQ(kMissingResourceDll, std::string(GetControlText(hBox, kMessageBoxTextId)));
    SaveScreenshot(hBox, "vaultra_missing_resource_library");
    ClickButton(hBox, IDOK);
    ASSERT_TRUE(run.WaitForExit());

    // The preferences read before are still saved, with the run counted.
    EXPECT_EQ(1, ReadMainNumber("RunT"));
}

TEST_F(VaultraProgramTest, AnUnattendedJobWithoutTheResourceLibraryEndsWithoutWaiting)
{
    ProgramRun run(ProgramWithoutResources(), "-e -job \"Nightly\"", m_folder.Path());
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForExit()) << "the job waits for a person";
    EXPECT_EQ(1, ReadMainNumber("RunT"));
}

TEST_F(VaultraProgramTest, AnUnattendedJobEndsByItselfUnlessToldToStayOpen)
{
    {
        ProgramRun run(Program(), "-e -job \"Nightly\"", m_folder.Path());
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForExit()) << "the job waits for a person";
    }
    EXPECT_EQ(1, ReadMainNumber("RunT"));

    ProgramRun run(Program(), "-e -job \"Nightly\" -noexit", m_folder.Path());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(IDCANCEL, kMainCaption);
    ASSERT_NE(nullptr, hMain) << "-noexit keeps the main window open";
    ClickButton(hMain, IDCANCEL);
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_EQ(2, ReadMainNumber("RunT"));
}

}  // namespace
