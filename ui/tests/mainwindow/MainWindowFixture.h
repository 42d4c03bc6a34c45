// The main dialog made in the test's own thread, modeless, as the application's main window, with
// the preferences of a program that has run before (no automatic update check, the normal layout,
// the exit question asked) and the program folder beside the test program. Real input (keys with
// Ctrl held, clicks) goes to it as a person's would.
#pragma once

#include "mfc/WinApp.h"
#include "mfc/testkit/ResourceModule.h"
#include "ui/wizard/VaultraDlg.h"

#include <gtest/gtest.h>

#include <memory>

class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Ctrl held while the letter is pressed and let go, then what it queued handled.
    static void PressCtrlKey(char cKey);
    // The template of the page shown.
    UINT Current() { return m_dlg.GetPages().GetCurrentPageDlg(); }
    // Back to the home page, the summary strip hidden as at start.
    void GoHome();

    CTestResourceModule m_pentra{"Pentra.dll"};
    std::unique_ptr<CWinApp> m_pApp;
    // The preferences the tests change, as they were.
    CString m_strOldModulePath;
    int m_nOldUpgrade = 0;
    int m_nOldLayout = 0;
    int m_nOldQuitb = 0;
    DWORD m_dwOldLTLong = 0;
    DWORD m_dwOldLastUpdate = 0;
    CVaultraDlg m_dlg;
};
