// The Outlook, registry and Address Book pages in the host: the Outlook summary from the ticked
// rows (a store past 4 GiB at its true size, a new profile recounted at once, every page object
// filled), the PST restore folder kept whole while the page shows it shortened; the registry scope
// and the keys added by clicks in the key dialog (taken back when it is cancelled, never listed
// twice whatever their case); the address book's true size and its buttons.
#include "ui/tests/itempages/ItemPagesFixture.h"

#include "foundation/AppPaths.h"
#include "foundation/FileUtils.h"
#include "items/OEData.h"
#include "items/OutlookItem.h"
#include "items/RegistryItem.h"
#include "items/WabItem.h"
#include "items/tests/OutlookTraces.h"
#include "items/tests/restore/MailLayout.h"
#include "foundation/Formatting.h"
#include "engine/AddInfo.h"
#include "engine/TrailerCheck.h"
#include "engine/tests/BackupRunSupport.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/RegKeySelectDlg.h"
#include "ui/itempages/Page_OEBackup.h"
#include "ui/itempages/Page_OutlookBackup.h"
#include "ui/itempages/Page_OutlookRestore.h"
#include "ui/itempages/Page_RegistryBackup.h"
#include "ui/itempages/Page_RegistryRestore.h"
#include "ui/itempages/Page_WabBackup.h"

#include <shlobj.h>

#include <functional>

using namespace ItemPagesTest;
using ItemsTest::OutlookTraces;

namespace {

const unsigned long long kBigStore = 5ull << 30;

std::vector<std::string> RowTexts(CCheckListCtrl& list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows.push_back((LPCSTR)list.GetItemText(i, 0));
    return rows;
}

std::vector<std::string> JobKeys()
{
    std::vector<std::string> keys;
    const CStringList& list = GetCurrentJob().GetRegistryKeys();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        keys.push_back((LPCSTR)list.GetNext(pos));
    return keys;
}

class OfficePagesTest : public ItemPagesFixture
{
protected:
    void SetUp() override
    {
        // Registered first: the backup road's first page puts them into backup mode with the others.
        m_manager.SetItem(CBackupManger::slotOutlook, &m_outlook);
        m_manager.SetItem(CBackupManger::slotWab, &m_wab);
        m_manager.SetItem(CBackupManger::slotRegistry, &m_registry);
        ItemPagesFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_wab.Reset();
        m_strOldPstFolder = COutlookItem::GetPstRestoreFolder();
        COutlookItem::SetPstRestoreFolder("");
    }
    void TearDown() override
    {
        ItemPagesFixture::TearDown();
        COutlookItem::SetPstRestoreFolder(m_strOldPstFolder);
    }

    // Outlook 2003 with profile "Home" (the local folder's store) and "Work" (a store past 4 GiB
    // outside the Outlook folders), detected by the item.
    void LayOutlook()
    {
        m_pOutlook = std::make_unique<OutlookTraces>(std::vector<std::string>{"11.0", "Common"});
        m_pOutlook->AddStore("Home", "01", OutlookTraces::LocalFolder() + "\\outlook.pst");
        m_strBigStore = OutlookTraces::OutsideFolder() + "\\archive.pst";
        m_pOutlook->AddSparseFile(m_strBigStore, kBigStore);
        m_pOutlook->AddStore("Work", "01", m_strBigStore);
        ASSERT_EQ(0, m_outlook.Reset());
    }

    COutlookItem m_outlook;
    CWabItem m_wab;
    CRegistryItem m_registry;
    std::unique_ptr<OutlookTraces> m_pOutlook;
    std::string m_strBigStore;
    CString m_strOldPstFolder;
};

TEST_F(OfficePagesTest, OutlookNoticeAloneWhenNotFoundAndTheSummaryUntouched)
{
    ASSERT_NE(0, m_outlook.Reset());
    GetCurrentJob().GetSummary().SetCategoryTotals(77, 0, "");
    GetCurrentJob().GetSummary().SetCategoryCount(7, 0, "");
    CPage_OutlookBackup* pPage = ShowItemPage(new CPage_OutlookBackup);
    ASSERT_NE(nullptr, pPage);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(pPage->m_hWnd, IDC_OUTLOOK_NOT_FOUND)));
    for (int nID : {IDC_OUTLOOK_PROFILE, IDC_OUTLOOK_TEXT, IDC_OUTLOOK_HELP_TOPIC})
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pPage->m_hWnd, nID))) << nID;
    EXPECT_EQ(nullptr, pPage->GetTree().m_hWnd);
    EXPECT_EQ(77u, Summary(0).uSize);
    EXPECT_EQ(7u, Summary(0).nCount);
    SaveScreenshot(m_host.m_hWnd, "outlook_backup_not_found");
}

TEST_F(OfficePagesTest, OutlookSummaryFollowsTicksAndProfilesAndEveryPageHasItsTree)
{
    LayOutlook();
    if (HasFatalFailure())
        return;
    CPage_OutlookBackup* pPage = ShowItemPage(new CPage_OutlookBackup);
    ASSERT_NE(nullptr, pPage);
    HWND hCombo = ::GetDlgItem(pPage->m_hWnd, IDC_OUTLOOK_PROFILE);
    ASSERT_EQ(2, ::SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(1, ::SendMessageA(hCombo, CB_GETCURSEL, 0, 0));
    CItemsTreeWnd& tree = pPage->GetTree();
    HTREEITEM hData = tree.GetRootItem();
    ASSERT_NE(nullptr, hData);
    HTREEITEM hSettings = tree.GetNextSiblingItem(hData);
    ASSERT_NE(nullptr, hSettings);
    // Everything ticked at first: the big store counts at its true size.
    EXPECT_GT(Summary(0).uSize, kBigStore);
    SaveScreenshot(m_host.m_hWnd, "outlook_backup");

    // Unticking both roots by clicks leaves nothing; the three settings rows count 1067 bytes each.
    // (No two clicks in a row on one row: they would make a double click.)
    struct Step
    {
        HTREEITEM hClick;
        unsigned long long uSize;
        unsigned long nCount;
    };
    HTREEITEM hStores = tree.GetChildItem(hData);
    ASSERT_NE(nullptr, hStores);
    HTREEITEM hBig = FindChild(tree, hStores, "archive.pst");
    ASSERT_NE(nullptr, hBig);
    const Step steps[] = {{hData, 3 * 1067, 3}, {hSettings, 0, 0}, {hBig, kBigStore, 1}, {hSettings, 3 * 1067 + kBigStore, 4}};
    for (const Step& step : steps) {
        tree.EnsureVisible(step.hClick);
        ASSERT_TRUE(ClickTreeBox(tree, step.hClick));
        EXPECT_EQ(step.uSize, Summary(0).uSize) << (LPCSTR)tree.GetItemText(step.hClick);
        EXPECT_EQ(step.nCount, Summary(0).nCount) << (LPCSTR)tree.GetItemText(step.hClick);
    }

    // Another profile: its rows, counted at once (its store is the local folder's small one).
    ::SendMessageA(hCombo, CB_SETCURSEL, 0, 0);
    ::SendMessageA(pPage->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_OUTLOOK_PROFILE, CBN_SELCHANGE), (LPARAM)hCombo);
    ASSERT_NE(nullptr, tree.GetRootItem());
    EXPECT_EQ(nullptr, FindChild(tree, tree.GetChildItem(tree.GetRootItem()), "archive.pst"));
    EXPECT_GT(Summary(0).nCount, 3u);
    EXPECT_LT(Summary(0).uSize, kBigStore);

    // A page made again (the data selection page rebuilds its pages) fills its own tree; the page
    // that went leaves the shared item images its help topic showed to the trees that follow.
    HIMAGELIST hShared = GetCurrentJob().GetItemImages().GetSafeHandle();
    ASSERT_NE(nullptr, hShared);
    const int nImages = ImageList_GetImageCount(hShared);
    ASSERT_GT(nImages, 0);
    m_host.DestroyWindow();
    EXPECT_EQ(nImages, ImageList_GetImageCount(hShared));
    ASSERT_TRUE(m_host.Create());
    GetCurrentJob().GetSummary().Clear();
    CPage_OutlookBackup* pAgain = ShowItemPage(new CPage_OutlookBackup);
    ASSERT_NE(nullptr, pAgain);
    ASSERT_NE(nullptr, pAgain->GetTree().m_hWnd);
    EXPECT_NE(nullptr, pAgain->GetTree().GetRootItem());
    EXPECT_GT(Summary(0).nCount, 0u);
    EXPECT_EQ(HelpPaneAddress("data_ol"), HelpTipShown(pAgain->m_hWnd, IDC_ITEM_HELP));
}

TEST_F(OfficePagesTest, OutlookRestoreFolderIsKeptWholeWhileShownShortened)
{
    LayOutlook();
    if (HasFatalFailure())
        return;
    // The restore page opened by itself: the mode the restore information page would set.
    m_outlook.SetMode(1);
    CPage_OutlookRestore* pPage = ShowItemPage(new CPage_OutlookRestore);
    ASSERT_NE(nullptr, pPage);
    char szDocuments[MAX_PATH] = "";
    ASSERT_TRUE(::SHGetSpecialFolderPathA(nullptr, szDocuments, CSIDL_PERSONAL, FALSE));
    const std::string defaultFolder = std::string(szDocuments) + "\\My Restored Files\\PST";
    EXPECT_EQ(defaultFolder, std::string((LPCSTR)COutlookItem::GetPstRestoreFolder()));

    // A folder whose path is wider than the text: shown with an ellipsis, kept whole.
    TempFolder base;
    const std::string deep = base.Path() + "\\a folder with a rather long name\\and another one below it\\PST files";
    ASSERT_EQ(0, CreateFolderPath(deep.c_str()));
    {
        PromptScript script;
        script.ExpectFolder(deep.c_str());
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_ITEM_BROWSE));
    }
    EXPECT_EQ(deep, std::string((LPCSTR)COutlookItem::GetPstRestoreFolder()));
    SaveScreenshot(m_host.m_hWnd, "outlook_restore_folder");
    Reactivate(IDD_ITEM_OUTLOOK_RESTORE);
    EXPECT_EQ(deep, std::string((LPCSTR)COutlookItem::GetPstRestoreFolder()));
    EXPECT_EQ(deep, std::string((LPCSTR)pPage->GetRestoreFolder()));
    // A cancelled browse changes nothing; a folder removed meanwhile gives way to the default.
    {
        PromptScript script;
        script.ExpectCancel(promptFolder);
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_ITEM_BROWSE));
    }
    EXPECT_EQ(deep, std::string((LPCSTR)COutlookItem::GetPstRestoreFolder()));
    ASSERT_TRUE(::RemoveDirectoryA(deep.c_str()));
    Reactivate(IDD_ITEM_OUTLOOK_RESTORE);
    EXPECT_EQ(defaultFolder, std::string((LPCSTR)COutlookItem::GetPstRestoreFolder()));
    EXPECT_EQ(HelpPaneAddress("re_data_ol"), HelpTipShown(pPage->m_hWnd, IDC_ITEM_HELP));
}

TEST_F(OfficePagesTest, AddressBookTrueSizeAndItsButtons)
{
    CPage_WabBackup* pPage = ShowItemPage(new CPage_WabBackup);
    ASSERT_NE(nullptr, pPage);
    const std::string book = m_pData->AddressBook();
    EXPECT_EQ(book, ControlText(pPage->m_hWnd, IDC_WAB_PATH));
    EXPECT_EQ(GetFileSize64(book.c_str()), Summary(9).uSize);
    EXPECT_GT(Summary(9).uSize, 0u);
    EXPECT_EQ(1u, Summary(9).nCount);
    SaveScreenshot(m_host.m_hWnd, "wab_backup");
    {
        SystemActionsRecorder actions;
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_WAB_OPEN));
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_WAB_OPEN_FOLDER));
        std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
        ASSERT_EQ(2u, calls.size());
        EXPECT_EQ(book, std::string((LPCSTR)calls[0].strTarget));
        EXPECT_STREQ("open", calls[0].strVerb);
        EXPECT_STREQ("explorer", calls[1].strTarget);
        EXPECT_EQ("\"" + book.substr(0, book.rfind('\\')) + "\"", std::string((LPCSTR)calls[1].strParameters));
    }
    EXPECT_EQ(HelpPaneAddress("data_wab"), HelpTipShown(pPage->m_hWnd, IDC_ITEM_HELP));
}

class RegistryKeysTest : public OfficePagesTest
{
};

TEST_F(RegistryKeysTest, ScopeShowsTheListAndKeysAddedInTheDialogAreTakenBackOnCancel)
{
    CCurrentJob& job = GetCurrentJob();
    job.SetRegistryMode(0);
    job.GetRegistryKeys().RemoveAll();
    job.GetRegistryKeys().AddTail("HKEY_CURRENT_USER\\Software");
    CPage_RegistryBackup* pPage = ShowItemPage(new CPage_RegistryBackup);
    ASSERT_TRUE(pPage != nullptr && pPage->GetList().Exists());
    CCheckListCtrl& list = *pPage->GetList().List();
    // The whole registry: no list, no buttons; the listed keys: both, the keys kept meanwhile.
    EXPECT_FALSE(list.IsWindowVisible());
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pPage->m_hWnd, IDC_REG_ADD)));
    ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_REG_SCOPE_KEYS));
    EXPECT_EQ(1, job.GetRegistryMode());
    EXPECT_TRUE(list.IsWindowVisible());
    EXPECT_EQ(std::vector<std::string>{"HKEY_CURRENT_USER\\Software"}, RowTexts(list));
    Reactivate(IDD_ITEM_REGISTRY_BACKUP);
    EXPECT_EQ(1, list.GetItemCount());

    // Three keys added (one of them listed already), then the dialog cancelled: only they go.
    {
        CModalDriver driver([&](HWND hDialog) {
            AddKeysByChoosing(hDialog, {{"HKEY_CURRENT_USER", "Software"},
                                  {"HKEY_CURRENT_USER", "Control Panel"},
                                  {"HKEY_CURRENT_USER", "Environment"},
                                  {"HKEY_LOCAL_MACHINE", "Software"}});
            SaveScreenshot(hDialog, "registry_key_dialog");
            ClickButton(hDialog, IDCANCEL);
        });
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_REG_ADD));
        EXPECT_TRUE(driver.Finish());
    }
    EXPECT_EQ(std::vector<std::string>{"HKEY_CURRENT_USER\\Software"}, RowTexts(list));
    EXPECT_EQ(std::vector<std::string>{"HKEY_CURRENT_USER\\Software"}, JobKeys());

    // Added and kept with OK; a key that differs only in case is the same key.
    {
        CModalDriver driver([&](HWND hDialog) {
            AddKeysByChoosing(hDialog, {{"HKEY_CURRENT_USER", "Environment"}});
            ClickButton(hDialog, IDOK);
        });
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_REG_ADD));
        EXPECT_TRUE(driver.Finish());
    }
    ::SendMessageA(pPage->m_hWnd, WM_REGKEY_CHOSEN, 0, (LPARAM) "hkey_current_user\\ENVIRONMENT");
    const std::vector<std::string> kept = {"HKEY_CURRENT_USER\\Software", "HKEY_CURRENT_USER\\Environment"};
    EXPECT_EQ(kept, RowTexts(list));
    EXPECT_EQ(kept, JobKeys());
    SaveScreenshot(m_host.m_hWnd, "registry_backup_keys");

    // Remove takes the selected row and its key; Clear takes the rest.
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_REG_REMOVE));
    EXPECT_EQ(std::vector<std::string>{"HKEY_CURRENT_USER\\Environment"}, JobKeys());
    EXPECT_EQ(1, list.GetItemCount());
    ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_REG_CLEAR));
    EXPECT_EQ(0, list.GetItemCount());
    EXPECT_TRUE(JobKeys().empty());
    EXPECT_EQ(HelpPaneAddress("data_reg"), HelpTipShown(pPage->m_hWnd, IDC_ITEM_HELP));
}

TEST_F(OfficePagesTest, RegistryFileViewedQuotedAndExportedOverTheChosenFileOnly)
{
    // A backup of one key of the tests' own.
    ItemsTest::ScopedKey key(HKEY_CURRENT_USER, L"Software\\ZelvoPagesTest");
    ItemsTest::ScopedRegValue value(HKEY_CURRENT_USER, L"Software\\ZelvoPagesTest", L"Shade");
    value.Set(REG_SZ, std::string("teal", 5));
    TempFolder backupFolder;
    CCurrentJob& job = GetCurrentJob();
    job.m_strFolder = backupFolder.Path().c_str();
    job.m_nStorage = CProjectData::storageOneFile;
    job.m_nMediaKind = CProjectData::mediaFolder;
    job.m_strBackupFileName = "Registry.zbm";
    job.BuildBackupFileName();
    job.SetRegistryMode(1);
    job.GetRegistryKeys().RemoveAll();
    job.GetRegistryKeys().AddTail("HKEY_CURRENT_USER\\Software\\ZelvoPagesTest");
    {
        UnattendedPrompts prompts;
        EngineTest::StartReport(m_manager);
        ASSERT_EQ(0, m_registry.Backup((CString*)nullptr));
        ASSERT_EQ(1, m_registry.m_backupList.GetSize());
        EngineTest::JobRun run = EngineTest::RunBackup(m_manager);
        ASSERT_EQ(10u, run.nFinalStatus);
    }
    const std::string backup = backupFolder.Path() + "\\" + (LPCSTR)job.m_strBackupFileName;
    const std::string storedName = (LPCSTR) static_cast<CAddInfo*>(m_registry.m_backupList.GetAt(0))->m_strEntryName;
    const std::map<std::string, std::string> stored = EngineTest::ReadZip(backup);
    ASSERT_EQ(1u, stored.count(storedName)) << storedName;
    const std::string& regBytes = stored.at(storedName);
    ASSERT_NE(std::string::npos, regBytes.find('t'));

    m_host.DestroyWindow();
    m_manager.ClearData();
    // The restore page opened by itself: the mode the restore information page would set.
    m_registry.SetMode(1);
    ASSERT_TRUE(ReadBackupTrailer(backup.c_str()));
    ASSERT_EQ(0, m_manager.OpenBackupForRestore(backup.c_str()));
    ASSERT_TRUE(m_host.Create());
    CPage_RegistryRestore* pPage = ShowItemPage(new CPage_RegistryRestore);
    ASSERT_TRUE(pPage != nullptr && pPage->GetList().Exists());
    CCheckListCtrl& list = *pPage->GetList().List();
    ASSERT_EQ(1, list.GetItemCount());
    EXPECT_TRUE(CCheckListRows::IsChecked(list.GetCheckState(0)));
    SaveScreenshot(m_host.m_hWnd, "registry_restore");
    // Nothing selected: neither button does anything.
    {
        SystemActionsRecorder actions;
        PromptScript script;
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_REG_VIEW));
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_REG_EXPORT));
        EXPECT_TRUE(actions.Calls().empty());
    }
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    // View: Notepad gets the extracted file, quoted.
    {
        SystemActionsRecorder actions;
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_REG_VIEW));
        std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_STREQ("notepad", calls[0].strTarget);
        std::string parameters = (LPCSTR)calls[0].strParameters;
        ASSERT_GE(parameters.size(), 2u);
        EXPECT_EQ('"', parameters.front());
        EXPECT_EQ('"', parameters.back());
        EXPECT_EQ(regBytes, ReadWholeFile(parameters.substr(1, parameters.size() - 2)));
    }

    // Export over a file the user chose to replace, in a folder that holds a file of the stored
    // name: only the chosen file changes. A folder that is not there is reported.
    TempFolder target;
    const std::string storedLeaf = storedName.substr(storedName.rfind('\\') + 1);
    const std::string bystander = target.Path() + "\\" + storedLeaf;
    const std::string chosen = target.Path() + "\\Exported Keys.reg";
    WriteWholeFile(bystander, "the user's own file");
    WriteWholeFile(chosen, "an older export");
    {
        PromptScript script;
        script.ExpectSaveFile(chosen.c_str());
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_REG_EXPORT));
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_EQ(regBytes, ReadWholeFile(chosen));
    EXPECT_EQ("the user's own file", ReadWholeFile(bystander));
    // Nothing else left in the folder (no half-written copy).
    size_t nFiles = 0;
    WIN32_FIND_DATAA found;
    HANDLE hFind = ::FindFirstFileA((target.Path() + "\\*").c_str(), &found);
    for (BOOL bMore = hFind != INVALID_HANDLE_VALUE; bMore; bMore = ::FindNextFileA(hFind, &found))
        nFiles += (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
    if (hFind != INVALID_HANDLE_VALUE)
        ::FindClose(hFind);
    EXPECT_EQ(2u, nFiles);
    // The save dialog cancelled: nothing written.
    {
        PromptScript script;
        script.ExpectCancel(promptSaveFile);
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_REG_EXPORT));
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_EQ(regBytes, ReadWholeFile(chosen));
    EXPECT_EQ("the user's own file", ReadWholeFile(bystander));
    {
        PromptScript script;
        script.ExpectSaveFile((target.Path() + "\\missing\\keys.reg").c_str());
        script.ExpectMessageBox(IDOK, "could not be exported");
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_REG_EXPORT));
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_EQ(HelpPaneAddress("data_reg_r"), HelpTipShown(pPage->m_hWnd, IDC_ITEM_HELP));
    GetCurrentJob().CleanupBackupTempDir();
}

TEST_F(OfficePagesTest, OutlookExpressSummaryUnderTheIdentityFollowsEveryClick)
{
    MailTest::MailLayout mail("source");
    ASSERT_TRUE(mail.IsReady());
    CPage_OEBackup* pNew = new CPage_OEBackup;
    pNew->SetIdentity(MailTest::kMain);
    pNew->SetTitle("Main Identity");
    CPage_OEBackup* pPage = ShowItemPage(pNew);
    ASSERT_NE(nullptr, pPage);
    pPage->LoadIdentity();
    CItemsTreeWnd& tree = pPage->GetTree();
    EXPECT_EQ(static_cast<CBackupItem*>(pPage->GetData()), m_manager.GetIdentityData(MailTest::kMain));
    HTREEITEM hInbox = FindTreeItem(tree.m_hWnd, nullptr, "Inbox", true);
    HTREEITEM hSettings = FindChild(tree, nullptr, "Outlook Express Settings");
    ASSERT_TRUE(hInbox != nullptr && hSettings != nullptr);
    // Everything ticked at first: every row counts.
    EXPECT_EQ((DWORD)tree.GetCount(), Summary(1, MailTest::kMain).nCount);
    SaveScreenshot(m_host.m_hWnd, "oe_backup");

    // The five settings rows count 416, 312, 181, 166 and 123 bytes; a folder its file's size (none
    // without a file), and its sub-folders are ticked with it.
    unsigned long long uInbox = 0;
    unsigned long nInbox = 0;
    std::function<void(HTREEITEM)> sum = [&](HTREEITEM hItem) {
        nInbox++;
        uInbox += GetFileSize64(mail.Path("OE\\Main\\" + std::string((LPCSTR)tree.GetItemText(hItem)) + ".dbx").c_str());
        for (HTREEITEM hChild = tree.GetChildItem(hItem); hChild != nullptr; hChild = tree.GetNextSiblingItem(hChild))
            sum(hChild);
    };
    sum(hInbox);
    ASSERT_GT(uInbox, 0u);
    struct Step
    {
        int nButton;          // or 0: a click on the row's box
        HTREEITEM hRow;
        unsigned long long uSize;
        unsigned long nCount;
    };
    const Step steps[] = {{IDC_ITEM_UNCHECK_ALL, nullptr, 0, 0},
                          {0, hInbox, uInbox, nInbox},
                          {0, hSettings, uInbox + 1198, nInbox + 6},
                          {0, hInbox, 1198, 6}};
    for (const Step& step : steps) {
        if (step.nButton != 0) {
            ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, step.nButton));
        } else {
            tree.EnsureVisible(step.hRow);
            ASSERT_TRUE(ClickTreeBox(tree, step.hRow));
        }
        EXPECT_EQ(step.uSize, Summary(1, MailTest::kMain).uSize) << step.nCount;
        EXPECT_EQ(step.nCount, Summary(1, MailTest::kMain).nCount);
        EXPECT_EQ(std::string((LPCSTR)FormatFileSize(step.uSize)), ControlText(pPage->m_hWnd, IDC_OE_SIZE));
        EXPECT_EQ(std::string((LPCSTR)FormatFileSize((ULONGLONG)((float)step.uSize * 0.6f))),
                  ControlText(pPage->m_hWnd, IDC_OE_ESTIMATE));
    }
    ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_ITEM_CHECK_ALL));
    EXPECT_EQ((DWORD)tree.GetCount(), Summary(1, MailTest::kMain).nCount);

    // A mail folder: its properties as its file has them, and the mail viewer.
    tree.SelectItem(hInbox);
    const std::string inboxFile = mail.Path("OE\\Main\\Inbox.dbx");
    {
        CModalDriver driver([&](HWND hDialog) {
            EXPECT_EQ("Inbox", ControlText(hDialog, IDC_MAIL_FOLDER_NAME));
            EXPECT_EQ(inboxFile, ControlText(hDialog, IDC_MAIL_FOLDER_PATH));
            EXPECT_EQ(std::string((LPCSTR)FormatFileSize(GetFileSize64(inboxFile.c_str()))),
                      ControlText(hDialog, IDC_MAIL_FOLDER_SIZE));
            ClickButton(hDialog, IDOK);
        });
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_OE_FOLDER_INFO));
        EXPECT_TRUE(driver.Finish());
    }
    {
        PromptScript script;
        script.ExpectDialog("MailView", IDCANCEL);
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_OE_VIEW_MAIL));
        EXPECT_EQ(0u, script.Remaining());
    }
    // A row that is no mail folder opens neither the viewer nor the folder's properties.
    tree.SelectItem(hSettings);
    {
        PromptScript script;
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_OE_VIEW_MAIL));
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_OE_FOLDER_INFO));
        EXPECT_TRUE(script.Asked().empty());
    }
    EXPECT_EQ(HelpPaneAddress("data_oe"), HelpTipShown(pPage->m_hWnd, IDC_ITEM_HELP));
}

}  // namespace
