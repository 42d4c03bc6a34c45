/*
 * Puts the program-wide state that wizard pages work on into a known shape for a test and takes it
 * back afterwards. SetUp redirects the settings and the current job, hands the fixture's own items
 * to the backup manager and creates the host last; TearDown destroys the host first and then
 * withdraws the items, because the manager outlives the fixture that holds them. PutInJobFolder
 * relies on the job folder SetUp made. The tree helpers work together: FindEntry gives the handle
 * that ClickEntryBox turns into a mouse click.
 */
#include "ui/tests/wizard/WizardTestSupport.h"

#include "engine/CategoryRecord.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "mfc/Rect.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"

namespace WizardTest
{

const char kJobName[] = "Wizard Pages Test";

CString TwoIdentities::GetIdentityGuid(int nIndex) const
{
    const char* const guids[] = {"{1F2E3D4C-0000-4000-8000-00000000A001}", "{1F2E3D4C-0000-4000-8000-00000000B002}"};
    // An index other than 0 or 1 gives an empty string instead of a read past the array.
    return nIndex >= 0 && nIndex < 2 ? guids[nIndex] : "";
}

CString TwoIdentities::GetIdentityName(int nIndex) const
{
    const char* const names[] = {"Main Identity", "Work"};
    return nIndex >= 0 && nIndex < 2 ? names[nIndex] : "";
}

void WizardFixture::SetUp()
{
    CSettings& settings = GetGlobals().m_settings;
    // The settings are shared by the whole program, so the old values are kept here for TearDown
    // to put back.
    m_strOldModulePath = settings.m_strModulePath;
    settings.m_strModulePath = TestProgramFolder().c_str();
    m_nOldLayout = settings.m_nLayout;
    settings.m_nLayout = 0;

    CCurrentJob& job = GetCurrentJob();
    job.CreateImageList();
    job.ResetToDefaults();
    job.ResetSelection();
    job.m_strName = kJobName;
    // A folder left by an earlier run goes first, so the test starts with an empty one.
    RemoveProjectFolder(kJobName);
    CreateFolderPath(GetAppDataProductFolder(kJobName));

    m_manager.SetItem(CBackupManger::slotDesktop, &m_desktop);
    m_manager.SetItem(CBackupManger::slotFavorites, &m_favorites);
    m_manager.SetItem(CBackupManger::slotFonts, &m_fonts);
    m_manager.SetItem(CBackupManger::slotRegistry, &m_registry);
    m_manager.SetItem(CBackupManger::slotIESettings, &m_ieSettings);
    m_manager.SetItem(CBackupManger::slotWinSettings, &m_winSettings);
    m_manager.SetItem(CBackupManger::slotWab, &m_wab);
    m_manager.SetItem(CBackupManger::slotMyFiles, &m_myFiles);
    m_manager.SetItem(CBackupManger::slotEudora, &m_eudora);
    m_manager.SetOEIdentities(&m_identities);
    ASSERT_TRUE(m_host.Create());
}

void WizardFixture::TearDown()
{
    m_host.DestroyWindow();
    m_manager.SetItemsTree(nullptr);
    m_manager.SetOEIdentities(nullptr);
    // The loop runs over the whole slot range, so a slot added to SetUp needs no line of its own
    // here.
    for (int nSlot = 0; nSlot < CBackupManger::slotCount; ++nSlot)
        m_manager.SetItem((CBackupManger::ItemSlot)nSlot, nullptr);
    m_manager.ClearData();
    RemoveProjectFolder(kJobName);
    GetCurrentJob().ResetToDefaults();
    GetCurrentJob().ResetSelection();
    CSettings& settings = GetGlobals().m_settings;
    settings.m_strModulePath = m_strOldModulePath;
    settings.m_nLayout = m_nOldLayout;
}

void WizardFixture::PutInJobFolder(const char* pszFixture)
{
    // The one name serves twice: as the file under the wizard fixtures and as the file's name in
    // the job folder.
    std::string from = TestFixturePath(std::string("wizard\\") + pszFixture);
    ASSERT_TRUE(::CopyFileA(from.c_str(), GetProjectFolderPath(pszFixture), FALSE)) << from;
}

HTREEITEM FindEntry(CItemsTreeWnd& tree, DWORD nCode, int nIndex)
{
    for (HTREEITEM hItem = tree.GetRootItem(); hItem != nullptr; hItem = tree.GetNextItemEx(hItem)) {
        const CategoryRecord* pRecord = reinterpret_cast<const CategoryRecord*>(tree.GetItemData(hItem));
        // nIndex goes down only when the code matches, as the test stops at the first false part.
        // With nIndex 1 the first match compares 1 with 0 and leaves 0, and the second match is
        // returned.
        if (pRecord != nullptr && pRecord->code == nCode && nIndex-- == 0)
            return hItem;
    }
    return nullptr;
}

BOOL ClickEntryBox(CItemsTreeWnd& tree, HTREEITEM hItem)
{
    CRect rect;
    if (!tree.GetItemRect(hItem, rect, TRUE))
        return FALSE;
    // The scan comes from the right, so its first hit is the right edge of the state icon; the
    // click goes 7 pixels further left to land inside the box.
    for (int x = rect.left - 1; x >= 0; --x) {
        TVHITTESTINFO info = {};
        info.pt = {x, rect.CenterPoint().y};
        if ((HTREEITEM)tree.SendMessage(TVM_HITTEST, 0, (LPARAM)&info) == hItem && (info.flags & TVHT_ONITEMSTATEICON))
            return ClickAt(tree.m_hWnd, POINT{x - 7, info.pt.y});
    }
    return FALSE;
}

}  // namespace WizardTest
