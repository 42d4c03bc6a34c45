/*
 * Runs the preferences dialog under input scripts and finds its parts for the tests: the visible
 * page, a page by number, a tree item by label and the selected label. The finders report a
 * missing page or item as a test failure and return null instead of stopping. The fixture gives
 * each test default settings and the test program's folder, and puts the shared global paths back
 * afterwards.
 */
#include "ui/tests/prefs/PrefsTestSupport.h"

#include "engine/CurrentJob.h"
#include "mfc/TreeCtrl.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/PrefPage.h"
#include "ui/dialogs/PreferencesDlg.h"

namespace PrefsTest
{

INT_PTR RunPreferences(int nStartPage, std::vector<std::function<void(HWND)>> scripts)
{
    CInputDriver driver(std::move(scripts));
    CPreferencesDlg dialog;
    dialog.m_nStartPage = nStartPage;
    INT_PTR nResult = dialog.DoModal();
    EXPECT_TRUE(driver.Finish());
    return nResult;
}

HWND CurrentPage(HWND hDlg)
{
    HWND hPages = ::GetDlgItem(hDlg, IDC_PREFS_PAGES);
    // Hidden pages may be children too, so the first visible dialog window counts as the current
    // one.
    for (HWND hChild = ::GetWindow(hPages, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (IsDialogWindow(hChild) && ::IsWindowVisible(hChild))
            return hChild;
    }
    ADD_FAILURE() << "no page shown";
    return nullptr;
}

HWND PageWindow(HWND hDlg, int nPage)
{
    // A handle without a permanent window object gives null, which the cast passes on.
    CPreferencesDlg* pDialog = dynamic_cast<CPreferencesDlg*>(CWnd::FromHandlePermanent(hDlg));
    CPrefPage* pPage = pDialog != nullptr ? pDialog->GetPage(nPage) : nullptr;
    EXPECT_NE(pPage, nullptr) << "no page " << nPage;
    return pPage != nullptr ? pPage->m_hWnd : nullptr;
}

HTREEITEM TreeItem(HWND hDlg, const char* pszLabel)
{
    HTREEITEM hItem = FindTreeItem(::GetDlgItem(hDlg, IDC_PREFS_TREE), nullptr, pszLabel, true);
    EXPECT_NE(nullptr, hItem) << "no tree item " << pszLabel;
    return hItem;
}

std::string SelectedTreeLabel(HWND hDlg)
{
    HWND hTree = ::GetDlgItem(hDlg, IDC_PREFS_TREE);
    return (LPCSTR)GetTreeItemText(hTree, TreeView_GetSelection(hTree));
}

// The old paths are copied before the body overwrites them.
PrefsFixture::PrefsFixture()
    : m_resources("Pentra.dll"), m_strOldModulePath(GetGlobals().m_settings.m_strModulePath),
      m_strOldResourceDll(GetGlobals().m_strResourceDllPath)
{
    Settings().ResetToDefaults();
    Settings().m_strModulePath = TestProgramFolder().c_str();
    GetGlobals().m_strResourceDllPath = (TestProgramFolder() + "\\Pentra.dll").c_str();
    GetCurrentJob().CreateImageList();
}

PrefsFixture::~PrefsFixture()
{
    Settings().ResetToDefaults();
    // Set after the reset, so that the reset cannot overwrite it.
    Settings().m_strModulePath = m_strOldModulePath;
    GetGlobals().m_strResourceDllPath = m_strOldResourceDll;
}

}  // namespace PrefsTest
