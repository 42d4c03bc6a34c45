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

CString TwoIdentities::GetIdentityGuid(int nIndex)
{
    const char* const guids[] = {"{1F2E3D4C-0000-4000-8000-00000000A001}", "{1F2E3D4C-0000-4000-8000-00000000B002}"};
    return nIndex >= 0 && nIndex < 2 ? guids[nIndex] : "";
}

CString TwoIdentities::GetIdentityName(int nIndex)
{
    const char* const names[] = {"Main Identity", "Work"};
    return nIndex >= 0 && nIndex < 2 ? names[nIndex] : "";
}

void WizardFixture::SetUp()
{
    CSettings& settings = GetGlobals().m_settings;
    m_strOldModulePath = settings.m_strModulePath;
    settings.m_strModulePath = TestProgramFolder().c_str();
    m_nOldLayout = settings.m_nLayout;
    settings.m_nLayout = 0;

    CCurrentJob& job = GetCurrentJob();
    job.CreateImageList();
    job.ResetToDefaults();
    job.ResetSelection();
    job.m_strName = kJobName;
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
    std::string from = TestFixturePath(std::string("wizard\\") + pszFixture);
    ASSERT_TRUE(::CopyFileA(from.c_str(), GetProjectFolderPath(pszFixture), FALSE)) << from;
}

HTREEITEM FindEntry(CItemsTreeWnd& tree, DWORD nCode, int nIndex)
{
    for (HTREEITEM hItem = tree.GetRootItem(); hItem != nullptr; hItem = tree.GetNextItemEx(hItem)) {
        const CategoryRecord* pRecord = reinterpret_cast<const CategoryRecord*>(tree.GetItemData(hItem));
        if (pRecord != nullptr && pRecord->code == nCode && nIndex-- == 0)
            return hItem;
    }
    return nullptr;
}

BOOL ClickEntryLabel(CItemsTreeWnd& tree, HTREEITEM hItem)
{
    CRect rect;
    if (!tree.GetItemRect(hItem, rect, TRUE))
        return FALSE;
    return ClickAt(tree.m_hWnd, rect.CenterPoint());
}

BOOL ClickEntryBox(CItemsTreeWnd& tree, HTREEITEM hItem)
{
    CRect rect;
    if (!tree.GetItemRect(hItem, rect, TRUE))
        return FALSE;
    for (int x = rect.left - 1; x >= 0; --x) {
        TVHITTESTINFO info = {};
        info.pt = {x, rect.CenterPoint().y};
        if ((HTREEITEM)tree.SendMessage(TVM_HITTEST, 0, (LPARAM)&info) == hItem && (info.flags & TVHT_ONITEMSTATEICON))
            return ClickAt(tree.m_hWnd, POINT{x - 7, info.pt.y});
    }
    return FALSE;
}

BOOL ClickControl(HWND hParent, int nID)
{
    HWND hControl = ::GetDlgItem(hParent, nID);
    if (hControl == nullptr || !::IsWindowVisible(hControl))
        return FALSE;
    CRect rect;
    ::GetClientRect(hControl, rect);
    // Two clicks in a row on one spot would make a double click: they alternate between the
    // control's thirds.
    static bool s_bLeft = false;
    s_bLeft = !s_bLeft;
    return ClickAt(hControl, POINT{s_bLeft ? rect.Width() / 3 : rect.Width() * 2 / 3, rect.Height() / 2});
}

void TypeInto(HWND hParent, int nID, LPCSTR lpszText)
{
    ClickControl(hParent, nID);
    ::SendDlgItemMessageA(hParent, nID, EM_SETSEL, 0, -1);
    // The selected text goes with the first key; with no key, Delete takes it.
    if (*lpszText == '\0') {
        INPUT inputs[2] = {};
        for (int i = 0; i < 2; i++) {
            inputs[i].type = INPUT_KEYBOARD;
            inputs[i].ki.wVk = VK_DELETE;
            inputs[i].ki.dwFlags = i == 1 ? KEYEVENTF_KEYUP : 0;
        }
        ::SendInput(2, inputs, sizeof(INPUT));
        PumpPending();
    }
    for (const char* p = lpszText; *p != '\0'; p++) {
        INPUT inputs[2] = {};
        for (int i = 0; i < 2; i++) {
            inputs[i].type = INPUT_KEYBOARD;
            inputs[i].ki.wScan = (WORD)(unsigned char)*p;
            inputs[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
        }
        ::SendInput(2, inputs, sizeof(INPUT));
        PumpPending();
    }
}

}  // namespace WizardTest
