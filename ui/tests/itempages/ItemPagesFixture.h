// What the item pages' tests share: the host laid out as the main dialog (its summary refreshes
// counted), the items registered with the manager as the program registers them, a job of the
// tests' own whose folder is made and removed, the personal data laid into the test prefix, the
// program folder (for the help-pane library), and the pages put into the host and driven as a
// person drives them.
#pragma once

#include "classlib/ItemsTreeWnd.h"
#include "controls/CheckListCtrl.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/OEIdentityList.h"
#include "items/DesktopItem.h"
#include "items/EudoraItem.h"
#include "items/FavoritesItem.h"
#include "items/FontsItem.h"
#include "items/IESettingsItem.h"
#include "items/MsnItem.h"
#include "items/WinSettingsItem.h"
#include "mfc/testkit/ResourceModule.h"
#include "ui/tests/itempages/ItemDataLayout.h"
#include "ui/tests/itempages/RegistryKeyChoice.h"
#include "ui/tests/wizardhost/WizardTestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ItemPagesTest
{

extern const char kJobName[];

class ItemPagesFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The backup road's first page shown in the host, as a person starts a backup: the page puts
    // the engine and every registered item into backup mode and starts a new job, named there with
    // the tests' job name (no folder of that name may exist yet); then a page that does nothing.
    void EnterBackupRoad();
    void ShowEmptyPage();
    // Every item in backup (0) or restore (1) mode, for the tests that open a restore page by
    // itself, without the restore information page that sets the mode on the road.
    void SetItemsMode(int nMode);
    // The page put into the host's container and shown; the host owns it.
    template <class T>
    T* ShowItemPage(T* pPage)
    {
        UINT nTemplate = pPage->GetTemplateId();
        EXPECT_GE(m_host.Pages().InsertPage(nTemplate, pPage, GPAGE_HIDEBAR), 0);
        m_host.ShowPage(nTemplate);
        return m_host.Page<T>(nTemplate);
    }
    // Every item option of the job off but the History of Internet Explorer; then, by clicks, the
    // cookies on the Internet Explorer page and the keyboard, power and console groups on the
    // Windows settings page.
    void ChooseSettingsOptions();
    // The personal data's backup pages shown and left as the restore tests take them: the desktop,
    // Eudora, MSN and the favourites as they start; the tests' own fonts alone; Internet Explorer's
    // settings and cookies (the job's History off); the wallpaper, cursors and keyboard of the
    // Windows settings (the job's other groups off).
    void ChoosePersonalBackupPages();
    // Another page shown, then the item page again (its second activation).
    void Reactivate(UINT nTemplate);
    CSelectionSummary::CRecord Summary(int nCategory, LPCSTR pszName = "") const
    {
        return GetCurrentJob().GetSummary().GetRecord(nCategory, pszName);
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    CBackupManger& m_manager = GetBackupManager();
    CDesktopItem m_desktop;
    CEudoraItem m_eudora;
    CMsnItem m_msn;
    CFavoritesItem m_favorites;
    CFontsItem m_fonts;
    CIESettingsItem m_ieSettings;
    CWinSettingsItem m_winSettings;
    std::unique_ptr<ItemDataLayout> m_pData;
    CWizardTestHost m_host;

private:
    CString m_strOldModulePath;
    int m_nOldShowTip = 0;
    int m_nOldExShortCuts = 0;
    CString m_strOldEudoraPath;
};

// A click on the tree item's check box, found by hit test.
bool ClickTreeBox(CItemsTreeWnd& tree, HTREEITEM hItem);
// A click on the row's check box, found by hit test.
bool ClickListBox(CCheckListCtrl& list, int nRow);
// A click in the middle of a visible control of the window.
bool ClickVisibleControl(HWND hParent, int nID);
// The tree item of that label below the parent (the roots with NULL); NULL when none.
HTREEITEM FindChild(CItemsTreeWnd& tree, HTREEITEM hParent, const std::string& label);
// Clicks the page's help button and reads what the help tip shows ("res://<library>/<pane>"),
// then dismisses the tip; the screenshot of the tip is saved under the name when one is given.
std::string HelpTipShown(HWND hPage, int nButton, const char* pszShot = nullptr);
// The address of a pane of the help-pane library beside the test program.
std::string HelpPaneAddress(const char* pszPane);
// The tree item of the category code anywhere in the tree (an identity's by its index too: -1 any);
// NULL when none.
HTREEITEM FindCategory(CItemsTreeWnd& tree, DWORD nCode, int nIndex = -1);
// The index of the identity of that GUID in the list; -1 when it has none.
int IdentityIndex(const COEIdentityList& identities, LPCSTR pszGuid);
// The text of a control.
std::string ControlText(HWND hParent, int nID);

}  // namespace ItemPagesTest
