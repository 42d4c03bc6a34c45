#include "ui/tests/prefs/PrefsTestSupport.h"

#include "engine/CurrentJob.h"
#include "mfc/testkit/TestFiles.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/PrefPage.h"
#include "ui/dialogs/PreferencesDlg.h"

namespace PrefsTest
{

HWND CurrentPage(HWND hDlg)
{
    HWND hPages = ::GetDlgItem(hDlg, IDC_PREFS_PAGES);
    for (HWND hChild = ::GetWindow(hPages, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        char name[16] = "";
        ::GetClassNameA(hChild, name, sizeof(name));
        if (lstrcmpA(name, "#32770") == 0 && ::IsWindowVisible(hChild))
            return hChild;
    }
    ADD_FAILURE() << "no page shown";
    return nullptr;
}

HWND PageWindow(HWND hDlg, int nPage)
{
    CPreferencesDlg* pDialog = dynamic_cast<CPreferencesDlg*>(CWnd::FromHandlePermanent(hDlg));
    CPrefPage* pPage = pDialog != nullptr ? pDialog->GetPage(nPage) : nullptr;
    EXPECT_NE(pPage, nullptr) << "no page " << nPage;
    return pPage != nullptr ? pPage->m_hWnd : nullptr;
}

HTREEITEM TreeItem(HWND hDlg, const char* pszLabel)
{
    HWND hTree = ::GetDlgItem(hDlg, IDC_PREFS_TREE);
    HTREEITEM hItem = TreeView_GetRoot(hTree);
    while (hItem != nullptr) {
        char text[64] = "";
        TVITEMA item = {};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        ::SendMessageA(hTree, TVM_GETITEMA, 0, (LPARAM)&item);
        if (lstrcmpA(text, pszLabel) == 0)
            return hItem;
        HTREEITEM hNext = TreeView_GetChild(hTree, hItem);
        if (hNext == nullptr)
            hNext = TreeView_GetNextSibling(hTree, hItem);
        for (HTREEITEM hUp = hItem; hNext == nullptr && (hUp = TreeView_GetParent(hTree, hUp)) != nullptr;)
            hNext = TreeView_GetNextSibling(hTree, hUp);
        hItem = hNext;
    }
    ADD_FAILURE() << "no tree item " << pszLabel;
    return nullptr;
}

std::string SelectedTreeLabel(HWND hDlg)
{
    HWND hTree = ::GetDlgItem(hDlg, IDC_PREFS_TREE);
    char text[64] = "";
    TVITEMA item = {};
    item.mask = TVIF_TEXT;
    item.hItem = TreeView_GetSelection(hTree);
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    ::SendMessageA(hTree, TVM_GETITEMA, 0, (LPARAM)&item);
    return text;
}

bool IsEnabled(HWND hWnd, int nID)
{
    return ::IsWindowEnabled(::GetDlgItem(hWnd, nID)) != FALSE;
}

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
    Settings().m_strModulePath = m_strOldModulePath;
    GetGlobals().m_strResourceDllPath = m_strOldResourceDll;
}

}  // namespace PrefsTest
