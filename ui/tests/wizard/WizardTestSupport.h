// What the tests of the backup road's pages share: the host laid out as the main dialog, the
// backup items registered with the manager as the program registers them, two Outlook Express
// identities, a job of the tests' own whose folder is made and removed, the program folder (for
// the help-pane library), and finding and clicking the entries of the items tree as a person does.
#pragma once

#include "classlib/ItemsTreeWnd.h"
#include "engine/BackupManger.h"
#include "engine/OEIdentityList.h"
#include "items/DesktopItem.h"
#include "items/EudoraItem.h"
#include "items/FavoritesItem.h"
#include "items/FontsItem.h"
#include "items/IESettingsItem.h"
#include "items/MyFilesItem.h"
#include "items/RegistryItem.h"
#include "items/WabItem.h"
#include "items/WinSettingsItem.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/ResourceModule.h"
#include "ui/tests/wizardhost/WizardTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace WizardTest
{

// The identities of the tests: "Main Identity" and "Work", each with a GUID of its own.
class TwoIdentities : public COEIdentityList
{
public:
    int GetIdentityCount() const override { return 2; }
    CString GetIdentityGuid(int nIndex) const override;
    CString GetIdentityName(int nIndex) const override;
    void ResetSelection() override {}
    int Reset() override { return TRUE; }
};

extern const char kJobName[];

class WizardFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The job's folder holds the file of the build's wizard fixtures.
    void PutInJobFolder(const char* pszFixture);

    CTestResourceModule m_pentra{"Pentra.dll"};
    CBackupManger& m_manager = GetBackupManager();
    TwoIdentities m_identities;
    CDesktopItem m_desktop;
    CFavoritesItem m_favorites;
    CFontsItem m_fonts;
    CRegistryItem m_registry;
    CIESettingsItem m_ieSettings;
    CWinSettingsItem m_winSettings;
    CWabItem m_wab;
    CMyFilesItem m_myFiles;
    CEudoraItem m_eudora;
    CString m_strOldModulePath;
    int m_nOldLayout = 0;
    CWizardTestHost m_host;
};

// The entry of the items tree with the type code (the nIndex-th of that code); NULL when none.
HTREEITEM FindEntry(CItemsTreeWnd& tree, DWORD nCode, int nIndex = 0);
// A click on the entry's check box (found by hit test).
BOOL ClickEntryBox(CItemsTreeWnd& tree, HTREEITEM hItem);

}  // namespace WizardTest
