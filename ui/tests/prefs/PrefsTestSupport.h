// What the tests of the preferences and the folder lists share: the page the preferences dialog
// shows, its tree items, and a fixture with the UI resource library, the shared item images, the
// preferences at their defaults (the registry key removed before and after) and the system's
// actions recorded.
#pragma once

#include "foundation/Globals.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "ui/tests/MainPreferences.h"

#include <commctrl.h>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace PrefsTest
{

// The preferences dialog opened at the page, driven by real input: the scripts take it and the
// dialogs it opens in turn (see CInputDriver). Returns what DoModal returned.
INT_PTR RunPreferences(int nStartPage, std::vector<std::function<void(HWND)>> scripts);
// The page window the preferences dialog shows now.
HWND CurrentPage(HWND hDlg);
// The page window of a page of the dialog, shown or not.
HWND PageWindow(HWND hDlg, int nPage);
// The item of the dialog's page tree with that label; NULL when there is none.
HTREEITEM TreeItem(HWND hDlg, const char* pszLabel);
// The label of the tree's selected item.
std::string SelectedTreeLabel(HWND hDlg);

class PrefsFixture : public ::testing::Test
{
protected:
    PrefsFixture();
    ~PrefsFixture() override;

    CSettings& Settings() { return GetGlobals().m_settings; }

    FreshPreferences m_preferences;
    CTestResourceModule m_resources;
    SystemActionsRecorder m_actions;
    CString m_strOldModulePath;
    CString m_strOldResourceDll;
};

}  // namespace PrefsTest
