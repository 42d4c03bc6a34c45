/*
 * Puts the main dialog up before a test and takes it away after. SetUp notes the preferences the
 * tests change, sets known ones, resets the run options and the current job, and only then makes
 * the dialog. TearDown ends the dialog first and then puts the preferences back, so the two lists
 * of settings have to match. The helpers pump what they caused before they return.
 */
#include "ui/tests/mainwindow/MainWindowFixture.h"

#include "engine/CurrentJob.h"
#include "engine/RunOptions.h"
#include "foundation/Globals.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "resources/ResourceIds.h"

void MainWindowFixture::SetUp()
{
    if (AfxGetApp() == nullptr)
        m_pApp = std::make_unique<CWinApp>("Zelvo main window tests");
    CSettings& settings = GetGlobals().m_settings;
    m_strOldModulePath = settings.m_strModulePath;
    m_nOldUpgrade = settings.m_nUpgrade;
    m_nOldLayout = settings.m_nLayout;
    m_nOldQuitb = settings.m_nQuitb;
    m_dwOldLTLong = settings.m_dwLTLong;
    m_dwOldLastUpdate = settings.m_dwLastUpdateTime;
    settings.m_strModulePath = TestProgramFolder().c_str();
    settings.m_nUpgrade = 0;
    settings.m_nLayout = 0;
    settings.m_nQuitb = 0;
    GetRunOptions() = RunOptions();
    GetCurrentJob().ResetToDefaults();
    ASSERT_TRUE(m_dlg.Create(IDD_VAULTRA_DIALOG));
    AfxGetApp()->m_pMainWnd = &m_dlg;
    m_dlg.SetForegroundWindow();
    PumpPending();
}

void MainWindowFixture::TearDown()
{
    // The pointer is cleared before the window goes, and only when it names this dialog. A test
    // may have destroyed the window already, so m_hWnd is checked too.
    if (AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd == &m_dlg)
        AfxGetApp()->m_pMainWnd = nullptr;
    if (m_dlg.m_hWnd != nullptr)
        m_dlg.DestroyWindow();
    CSettings& settings = GetGlobals().m_settings;
    settings.m_strModulePath = m_strOldModulePath;
    settings.m_nUpgrade = m_nOldUpgrade;
    settings.m_nLayout = m_nOldLayout;
    settings.m_nQuitb = m_nOldQuitb;
    settings.m_dwLTLong = m_dwOldLTLong;
    settings.m_dwLastUpdateTime = m_dwOldLastUpdate;
    GetRunOptions() = RunOptions();
    GetCurrentJob().ResetToDefaults();
    GetCurrentJob().ResetSelection();
}

void MainWindowFixture::PressCtrlKey(char cKey)
{
    INPUT inputs[4] = {};
    // Ctrl down, letter down, letter up, Ctrl up: entries 2 and 3 carry the key-up flag.
    const WORD keys[4] = {VK_CONTROL, (WORD)cKey, (WORD)cKey, VK_CONTROL};
    for (int i = 0; i < 4; i++) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = keys[i];
        inputs[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    ::SendInput(4, inputs, sizeof(INPUT));
    PumpPending();
}

void MainWindowFixture::GoHome()
{
    m_dlg.ShowHomePage();
    m_dlg.SendMessage(WM_MAIN_SHOW_SUMMARY, 0, 0);
    m_dlg.SetForegroundWindow();
    PumpPending();
}
