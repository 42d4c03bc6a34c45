// The restore of a backup of this user's personal and mail data through the real main dialog, as a
// person walks it: the backup (made by the engine from what the item pages chose) opened on the
// information page through the file dialog, each item ticked in the items page's tree and its
// restore page filled in by clicks, the options confirmed and the restore run to its end; then
// what the run wrote, item by item. The targets are emptied before the restore so that what
// comes back is what the choices named: ticked rows only; MSN everything or the ticked parts;
// Eudora's ticks kept while its tree is hidden; the desktop into another folder or onto itself;
// the personal folder files into the default or a browsed folder; the address book kept aside or
// overwritten; every favourite, as many as the page counts.
#include "ui/tests/itempages/ItemPagesFixture.h"

#include "engine/JobFolders.h"
#include "engine/SelectionCategories.h"
#include "engine/TrailerCheck.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/OEData.h"
#include "items/OEIdentitiesItem.h"
#include "items/OutlookItem.h"
#include "items/RegistryItem.h"
#include "items/WabItem.h"
#include "items/tests/MyFilesTree.h"
#include "items/tests/OutlookTraces.h"
#include "items/tests/restore/MailLayout.h"
#include "mfc/WinApp.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/OEWizardDlg.h"
#include "ui/itempages/CheckListCtrlRows.h"
#include "ui/itempages/Page_DesktopRestore.h"
#include "ui/itempages/Page_EudoraRestore.h"
#include "ui/itempages/Page_FavoritesRestore.h"
#include "ui/itempages/Page_Fonts.h"
#include "ui/itempages/Page_IESettingsRestore.h"
#include "ui/itempages/Page_MsnRestore.h"
#include "ui/itempages/Page_OEBackup.h"
#include "ui/itempages/Page_OERestore.h"
#include "ui/itempages/Page_OutlookBackup.h"
#include "ui/itempages/Page_OutlookRestore.h"
#include "ui/itempages/Page_RegistryRestore.h"
#include "ui/itempages/Page_WabBackup.h"
#include "ui/itempages/Page_WabRestore.h"
#include "ui/itempages/Page_WinSettingsRestore.h"
#include "ui/tests/wizardhost/BarClicks.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/ProgramRun.h"
#include "ui/wizard/Page_BackupProgress.h"
#include "ui/wizard/Page_MediaType.h"
#include "ui/wizard/Page_Programs.h"
#include "ui/wizard/Page_RestoreItems.h"
#include "ui/wizard/Page_RestoreProgress.h"
#include "ui/wizard/ProgramServices.h"
#include "ui/wizard/VaultraDlg.h"

#include <shlobj.h>

#include <map>
#include <set>

using namespace ItemPagesTest;
using ItemsTest::OutlookTraces;

namespace {

const char kRegistryKey[] = "Software\\ZelvoItemRoad";
const char kUntickedDesktopFile[] = "zelvo plan.doc";
const char kThisMachinesBook[] = "this machine's book";
const char kHomeStore[] = "home store, kept small";
const char kWorkStore[] = "work store, outside the Outlook folders";

// The files below the folder (relative names) with their bytes.
std::map<std::string, std::string> FilesWithBytes(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : ::FilesBelow(folder))
        files[name] = ReadWholeFile(folder + "\\" + name);
    return files;
}

// Every file below the folder deleted, the folders kept.
void EmptyFolder(const std::string& folder)
{
    for (const std::string& name : ::FilesBelow(folder)) {
        const std::string path = folder + "\\" + name;
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(path.c_str());
    }
}

bool Exists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string RegistryText(const char* pszValue)
{
    char szText[256] = "";
    DWORD cb = sizeof(szText);
    if (::RegGetValueA(HKEY_CURRENT_USER, kRegistryKey, pszValue, RRF_RT_REG_SZ, nullptr, szText, &cb) != ERROR_SUCCESS)
        return std::string();
    return szText;
}

class ItemRoadTest : public ItemPagesFixture
{
protected:
    void SetUp() override
    {
        if (AfxGetApp() == nullptr)
            m_pApp = std::make_unique<CWinApp>("Zelvo item road tests");
        // Registered first: the backup road's first page puts them into backup mode with the others.
        m_manager.SetItem(CBackupManger::slotOutlook, &m_outlook);
        m_manager.SetItem(CBackupManger::slotWab, &m_wab);
        m_manager.SetItem(CBackupManger::slotRegistry, &m_registry);
        ItemPagesFixture::SetUp();
        if (HasFatalFailure())
            return;
        CSettings& settings = GetGlobals().m_settings;
        m_nOldWabSave = settings.m_nR_Wab_Save;
        m_oldMain = {settings.m_nUpgrade, settings.m_nLayout, settings.m_nQuitb};
        settings.m_nUpgrade = 0;
        settings.m_nLayout = 0;
        settings.m_nQuitb = 0;
        m_strOldPstFolder = COutlookItem::GetPstRestoreFolder();
        COutlookItem::SetPstRestoreFolder("");
        m_pOldIdentities = m_manager.GetOEIdentities();
        for (CBackupItem* pItem : std::initializer_list<CBackupItem*>{&m_outlook, &m_wab, &m_registry})
            pItem->Reset();
        m_pMail = std::make_unique<MailTest::MailLayout>("source");
        ASSERT_TRUE(m_pMail->IsReady());
        // Outlook 2003 with a profile of two stores, both outside the Outlook folders.
        m_pOutlook = std::make_unique<OutlookTraces>(std::vector<std::string>{"11.0", "Common"});
        m_strHomeStore = OutlookTraces::OutsideFolder() + "\\home.pst";
        m_strWorkStore = OutlookTraces::OutsideFolder() + "\\work.pst";
        m_pOutlook->AddFile(m_strHomeStore, kHomeStore);
        m_pOutlook->AddStore("Home", "01", m_strHomeStore);
        m_pOutlook->AddFile(m_strWorkStore, kWorkStore);
        m_pOutlook->AddStore("Home", "02", m_strWorkStore);
        m_pRegKey = std::make_unique<ItemsTest::ScopedKey>(HKEY_CURRENT_USER, ItemsTest::Widen(kRegistryKey));
        m_pRegValue = std::make_unique<ItemsTest::ScopedRegValue>(HKEY_CURRENT_USER, ItemsTest::Widen(kRegistryKey), L"Shade");
        m_pRegValue->Set(REG_SZ, ItemsTest::WideBytes(L"teal"));
    }

    void TearDown() override
    {
        if (m_manager.IsWorkerRunning())
            m_manager.StopJob();
        EngineTest::WaitForWorkerEnd(m_manager);
        if (AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd == &m_dlg)
            AfxGetApp()->m_pMainWnd = nullptr;
        if (m_dlg.m_hWnd != nullptr)
            m_dlg.DestroyWindow();
        m_services.Uninstall();
        m_manager.SetOEIdentities(m_pOldIdentities);
        m_manager.CloseArchive();
        // This machine's address book kept aside by a restore, and a restored wallpaper picture.
        if (m_pData != nullptr) {
            const std::string folder = m_pData->AddressBook().substr(0, m_pData->AddressBook().rfind('\\'));
            for (const auto& file : FilesWithBytes(folder)) {
                if (file.second == kThisMachinesBook)
                    ::DeleteFileA((folder + "\\" + file.first).c_str());
            }
        }
        // The identity a restore made, with its store.
        if (!m_strNewIdentity.empty()) {
            const std::string folder = SpecialFolder(CSIDL_LOCAL_APPDATA) + "\\Identities\\" + m_strNewIdentity;
            DeleteTree(folder.c_str(), TRUE, TRUE);
            ::RemoveDirectoryA(folder.c_str());
            ::RegDeleteTreeA(HKEY_CURRENT_USER, ("Identities\\" + m_strNewIdentity).c_str());
        }
        if (!m_strRestoredWallpaper.empty())
            ::DeleteFileA(m_strRestoredWallpaper.c_str());
        // The stores a restore moved aside in Outlook's folders.
        for (const std::string& folder : {OutlookTraces::RoamingFolder(), OutlookTraces::LocalFolder()}) {
            for (const auto& file : FilesWithBytes(folder)) {
                if (file.first.compare(0, 11, "outlook.pst") == 0 && file.first.size() >= 16 &&
                    file.first.compare(file.first.size() - 5, 5, ".xbak") == 0)
                    ::DeleteFileA((folder + "\\" + file.first).c_str());
            }
        }
        ItemPagesFixture::TearDown();
        for (const std::string& folder : m_madeFolders) {
            DeleteTree(folder.c_str(), TRUE, TRUE);
            ::RemoveDirectoryA(folder.c_str());
        }
        m_pRegValue.reset();
        m_pRegKey.reset();
        m_pOutlook.reset();
        m_pMail.reset();
        GetCurrentJob().CleanupBackupTempDir();
        COutlookItem::SetPstRestoreFolder(m_strOldPstFolder);
        CSettings& settings = GetGlobals().m_settings;
        settings.m_nR_Wab_Save = m_nOldWabSave;
        settings.m_nUpgrade = m_oldMain[0];
        settings.m_nLayout = m_oldMain[1];
        settings.m_nQuitb = m_oldMain[2];
    }

    // The backup pages as a person leaves them, the main tree's categories ticked, the job
    // gathered by the engine, its header files and the backup written.
    void BackUp()
    {
        CCurrentJob& job = GetCurrentJob();
        job.m_strFolder = m_backupFolder.Path().c_str();
        job.m_nStorage = CProjectData::storageOneFile;
        job.m_nMediaKind = CProjectData::mediaFolder;
        job.m_strBackupFileName = "Items.zbm";
        job.BuildBackupFileName();
        // Outlook is found once its traces are laid.
        m_outlook.Reset();
        job.SetRegistryMode(1);
        job.GetRegistryKeys().RemoveAll();
        job.GetRegistryKeys().AddTail(CString("HKEY_CURRENT_USER\\") + kRegistryKey);

        ChoosePersonalBackupPages();
        if (HasFatalFailure())
            return;
        ASSERT_NE(nullptr, ShowItemPage(new CPage_OutlookBackup));
        // The mail of the Outlook Express identity, on its page.
        m_identities.Reset();
        m_manager.SetOEIdentities(&m_identities);
        const int nMain = IdentityIndex(m_identities, MailTest::kMain);
        ASSERT_GE(nMain, 0);
        CPage_OEBackup* pIdentity = new CPage_OEBackup;
        pIdentity->SetIdentity(MailTest::kMain, m_identities.GetIdentityName(nMain));
        ASSERT_NE(nullptr, ShowItemPage(pIdentity));
        pIdentity->LoadIdentityFolders();
        ASSERT_NE(nullptr, ShowItemPage(new CPage_WabBackup));

        // The main tree as the data page leaves it: every category of these items ticked.
        MyFilesTree tree;
        CItemsTreeWnd& main = tree.Tree();
        m_manager.SetItemsTree(&main);
        m_manager.LoadTreeSelection();
        for (DWORD nCode : kCategories) {
            HTREEITEM hItem = FindCategory(main, nCode);
            ASSERT_NE(nullptr, hItem) << nCode;
            main.CheckItem(hItem, CItemsTreeWnd::CHECK);
        }
        HTREEITEM hIdentity = FindCategory(main, categoryOEIdentity, nMain);
        ASSERT_NE(nullptr, hIdentity);
        main.CheckItem(hIdentity, CItemsTreeWnd::CHECK);
        UnattendedPrompts prompts;
        EngineTest::StartReport(m_manager);
        ASSERT_EQ(0, m_manager.PrepareJob());
        ASSERT_EQ(1, m_manager.WriteProjectHeaderFiles());
        EngineTest::JobRun run = EngineTest::RunBackup(m_manager);
        m_manager.SetItemsTree(nullptr);
        ASSERT_EQ(10u, run.nFinalStatus) << (LPCSTR)m_manager.m_report.GetText();
        m_backup = m_backupFolder.Path() + "\\" + (LPCSTR)job.m_strBackupFileName;
        m_stored = EngineTest::ReadZip(m_backup);
    }

    // The test's own items taken out of the engine; the program's services and its main dialog
    // in their place, at the home page.
    void StartProgram()
    {
        m_host.DestroyWindow();
        m_manager.SetOEIdentities(nullptr);
        for (int nSlot = 0; nSlot < CBackupManger::slotCount; ++nSlot)
            m_manager.SetItem((CBackupManger::ItemSlot)nSlot, nullptr);
        m_manager.ClearData();
        m_manager.CloseArchive();
        CCurrentJob& job = GetCurrentJob();
        job.ResetSelection();
        job.ResetToDefaults();
        job.m_strName = kJobName;
        m_services.Install(nullptr);
        ASSERT_TRUE(m_dlg.Create(IDD_VAULTRA_DIALOG));
        AfxGetApp()->m_pMainWnd = &m_dlg;
        m_dlg.SetForegroundWindow();
        PumpPending();
    }

    UINT Current() { return m_dlg.GetPages().GetCurrentPageDlg(); }
    HWND PageWnd(UINT nTemplate) { return m_dlg.GetPages().GetPageDlgHandle(nTemplate); }
    template <class Page>
    Page* PageOf(UINT nTemplate)
    {
        return dynamic_cast<Page*>(CWnd::FromHandlePermanent(PageWnd(nTemplate)));
    }
    void Shot(const std::string& name) { SaveScreenshot(m_dlg.m_hWnd, name.c_str()); }

    // A click on the bar's button, at alternate thirds (two clicks on one spot make a double click).
    BOOL ClickBar(UINT nID)
    {
        BOOL bClicked = m_barClicks.Click(m_dlg.GetPages(), nID);
        PumpPending();
        return bClicked;
    }

    // The backup made, its targets emptied, the program started, the backup opened on the items page.
    void ReadyOnItemsPage(const char* pszRoad)
    {
        BackUp();
        if (HasFatalFailure())
            return;
        EmptyTargets();
        StartProgram();
        if (HasFatalFailure())
            return;
        OpenOnItemsPage(pszRoad);
    }

    // Home, the restore button, the backup opened through the file dialog, Next to the items page.
    void OpenOnItemsPage(const char* pszRoad)
    {
        ASSERT_TRUE(::ClickControl(PageWnd(IDD_PAGE_HOME), IDC_HOME_RESTORE));
        PumpPending();
        ASSERT_EQ((UINT)IDD_PAGE_RESTORE_INFO, Current());
        {
            PromptScript script;
            script.ExpectOpenFile({m_backup.c_str()});
            ASSERT_TRUE(::ClickControl(PageWnd(IDD_PAGE_RESTORE_INFO), IDC_RINFO_OPEN));
            PumpPending();
            EXPECT_EQ(0u, script.Remaining());
        }
        Shot(std::string(pszRoad) + "_151_info");
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
        ASSERT_EQ((UINT)IDD_PAGE_RESTORE_ITEMS, Current());
        m_pItems = PageOf<CPage_RestoreItems>(IDD_PAGE_RESTORE_ITEMS);
        ASSERT_NE(nullptr, m_pItems);
        // Every item the backup holds has its row.
        for (DWORD nCode : kCategories)
            EXPECT_NE(nullptr, FindCategory(m_pItems->GetTree(), nCode)) << nCode;
        EXPECT_NE(nullptr, FindCategory(m_pItems->GetTree(), categoryOEIdentity));
    }

    // The item's row ticked by a click on its box and chosen by a click on its label: its page.
    template <class Page>
    Page* TickAndShow(DWORD nCode, UINT nTemplate)
    {
        CItemsTreeWnd& tree = m_pItems->GetTree();
        HTREEITEM hItem = FindCategory(tree, nCode);
        EXPECT_NE(nullptr, hItem) << nCode;
        if (hItem == nullptr)
            return nullptr;
        tree.EnsureVisible(hItem);
        EXPECT_TRUE(ClickTreeBox(tree, hItem)) << nCode;
        PumpPending();
        EXPECT_TRUE(tree.IsItemChecked(hItem)) << nCode;
        EXPECT_TRUE(ClickTreeItem(tree.m_hWnd, hItem)) << nCode;
        PumpPending();
        CGPropertiesPages* pPages = m_pItems->GetItemPages();
        HWND hPage = pPages != nullptr ? pPages->GetPageDlgHandle(nTemplate) : nullptr;
        EXPECT_TRUE(hPage != nullptr && ::IsWindowVisible(hPage)) << nCode;
        return dynamic_cast<Page*>(CWnd::FromHandlePermanent(hPage));
    }

    // Next from the items page, the options confirmed, the restore followed to its end: done (239).
    void RunRestore(const char* pszRoad)
    {
        {
            PromptScript script;
            script.ExpectDialog("RestoreOptions", IDOK);
            ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
            EXPECT_EQ(0u, script.Remaining());
        }
        ASSERT_EQ((UINT)IDD_PAGE_RESTORE_PROGRESS, Current());
        CPage_RestoreProgress* pProgress = PageOf<CPage_RestoreProgress>(IDD_PAGE_RESTORE_PROGRESS);
        ASSERT_NE(nullptr, pProgress);
        ASSERT_TRUE(PumpUntil([pProgress] { return pProgress->GetResult() != CPage_RestoreProgress::resultNone; }, 60000));
        EngineTest::WaitForWorkerEnd(m_manager);
        PumpPending();
        Shot(std::string(pszRoad) + "_175_progress");
        EXPECT_EQ(CPage_RestoreProgress::resultDone, pProgress->GetResult())
            << (LPCSTR)GetControlText(PageWnd(IDD_PAGE_RESTORE_PROGRESS), IDC_RPROG_STATUS);
        EXPECT_STREQ(LoadText(IDS_RESTORE_DONE), GetControlText(PageWnd(IDD_PAGE_RESTORE_PROGRESS), IDC_RPROG_STATUS));
    }

    // The backup's entries below the prefix, by the rest of their name.
    std::map<std::string, std::string> Stored(const std::string& prefix) const
    {
        std::map<std::string, std::string> entries;
        for (const auto& entry : m_stored) {
            if (entry.first.compare(0, prefix.size(), prefix) == 0)
                entries[entry.first.substr(prefix.size())] = entry.second;
        }
        return entries;
    }
    // The personal folder files (stores) the backup holds, by their names.
    std::map<std::string, std::string> PstFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : Stored("OutlookData\\")) {
            const std::string& name = entry.first;
            if (name.find('\\') == std::string::npos && name.size() > 4 && name.compare(name.size() - 4, 4, ".pst") == 0)
                files[name] = entry.second;
        }
        return files;
    }
    // What the MSN store held of the files the backup took.
    std::map<std::string, std::string> MsnStored() const
    {
        std::map<std::string, std::string> files;
        for (const char* pszPrefix : {"MSNMail\\", "MSN\\"}) {
            for (const auto& entry : Stored(pszPrefix)) {
                auto found = m_msnBefore.find(entry.first);
                if (found != m_msnBefore.end())
                    files.insert(*found);
            }
        }
        return files;
    }
    static std::string WallpaperValue()
    {
        char szPath[MAX_PATH] = "";
        DWORD cb = sizeof(szPath);
        ::RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "Wallpaper", RRF_RT_REG_SZ, nullptr, szPath, &cb);
        return szPath;
    }
    static std::string DefaultPstFolder() { return SpecialFolder(CSIDL_PERSONAL) + "\\My Restored Files\\PST"; }

    // Every restore target emptied (what Eudora and MSN held kept to compare with), this machine's
    // address book and registry value made different from the stored ones.
    void EmptyTargets()
    {
        m_eudoraBefore = FilesWithBytes(m_pMail->Path("EudoraData"));
        EmptyFolder(m_pMail->Path("EudoraData"));
        m_msnBefore = FilesWithBytes(MailTest::MsnStore());
        EmptyFolder(MailTest::MsnStore());
        const std::pair<const char*, std::string> folders[] = {
            {"Desktop\\", SpecialFolder(CSIDL_DESKTOPDIRECTORY)}, {"Fav\\", SpecialFolder(CSIDL_FAVORITES)},
            {"Fonts\\", SpecialFolder(CSIDL_FONTS)}, {"IECookies\\", SpecialFolder(CSIDL_COOKIES)},
            {"WinSettings\\Cursors\\", WindowsFolder("Cursors")}};
        for (const auto& folder : folders) {
            for (const auto& file : Stored(folder.first)) {
                if (file.first != "index.dat")
                    ::DeleteFileA((folder.second + "\\" + file.first).c_str());
            }
        }
        ::DeleteFileA(m_pData->Wallpaper().c_str());
        const std::string book = m_pData->AddressBook();
        ASSERT_TRUE(WriteWholeFile(book, kThisMachinesBook));
        m_nBookFolderFiles = FilesWithBytes(book.substr(0, book.rfind('\\'))).size();
        m_pRegValue->Set(REG_SZ, ItemsTest::WideBytes(L"grey"));
        DeleteTree(DefaultPstFolder().c_str(), TRUE, TRUE);
        m_madeFolders.push_back(SpecialFolder(CSIDL_PERSONAL) + "\\My Restored Files");
    }

    // The row of that text unticked by a click on its box.
    static void UntickRow(CCheckListCtrl& list, const char* pszText)
    {
        int nRow = -1;
        for (int i = 0; i < list.GetItemCount() && nRow < 0; ++i)
            nRow = list.GetItemText(i, 0) == pszText ? i : -1;
        ASSERT_GE(nRow, 0) << pszText;
        list.SendMessage(LVM_ENSUREVISIBLE, (WPARAM)nRow, FALSE);
        if (CCheckListRows::IsChecked(list.GetCheckState(nRow))) {
            ASSERT_TRUE(ClickListBox(list, nRow)) << pszText;
        }
        EXPECT_FALSE(CCheckListRows::IsChecked(list.GetCheckState(nRow))) << pszText;
    }

    // The normal road from the home page as a person takes it: a new job named on the project
    // settings page, a folder destination browsed for, the Desktop, Outlook and Fonts entries
    // ticked and their pages looked at (the tests' own fonts alone), the settings, and the
    // progress page's size check answered; the run followed to its end. The backup's entries.
    std::map<std::string, std::string> BackUpByTheRoad(const char* pszJob, const std::string& destination,
                                                       const std::string& road)
    {
        std::map<std::string, std::string> none;
        EXPECT_TRUE(::ClickControl(PageWnd(IDD_PAGE_HOME), IDC_HOME_BACKUP));
        PumpPending();
        EXPECT_EQ((UINT)IDD_PAGE_PROJECT_SETTINGS, Current());
        TypeInto(PageWnd(IDD_PAGE_PROJECT_SETTINGS), IDC_PSET_JOB_NAME, pszJob);
        EXPECT_TRUE(ClickBar(IDC_PAGES_NEXT));
        CPage_MediaType* pMedia = PageOf<CPage_MediaType>(IDD_PAGE_MEDIA_TYPE);
        EXPECT_NE(nullptr, pMedia);
        if (pMedia == nullptr)
            return none;
        EXPECT_TRUE(::ClickControl(pMedia->m_hWnd, IDC_MTYPE_FOLDER));
        PumpPending();
        {
            PromptScript script;
            script.ExpectFolder(destination.c_str());
            EXPECT_TRUE(::ClickControl(pMedia->GetMediaPages().GetPageDlgHandle(IDD_PAGE_MEDIA_FOLDER), IDC_MFOLDER_BROWSE));
            EXPECT_EQ(0u, script.Remaining());
        }
        EXPECT_TRUE(ClickBar(IDC_PAGES_NEXT));
        CPage_Programs* pData = PageOf<CPage_Programs>(IDD_PAGE_PROGRAMS);
        EXPECT_EQ((UINT)IDD_PAGE_PROGRAMS, Current());
        if (pData == nullptr)
            return none;
        CItemsTreeWnd& tree = pData->GetTree();
        for (DWORD nCode : {categoryDesktop, categoryOutlook, categoryFonts}) {
            HTREEITEM hItem = FindCategory(tree, nCode);
            EXPECT_NE(nullptr, hItem) << nCode;
            if (hItem == nullptr)
                return none;
            tree.EnsureVisible(hItem);
            if (!tree.IsItemChecked(hItem)) {
                EXPECT_TRUE(ClickTreeBox(tree, hItem)) << nCode;
            }
            EXPECT_TRUE(ClickTreeItem(tree.m_hWnd, hItem)) << nCode;
            PumpPending();
            EXPECT_TRUE(tree.IsItemChecked(hItem)) << nCode;
        }
        // The Fonts page is the one shown last: the tests' own fonts alone.
        HWND hFontsPage = pData->GetItemPages().GetPageDlgHandle(IDD_ITEM_FONTS);
        auto pFonts = dynamic_cast<CPage_Fonts*>(CWnd::FromHandlePermanent(hFontsPage));
        EXPECT_TRUE(pFonts != nullptr && pFonts->GetList().Exists());
        if (pFonts == nullptr || !pFonts->GetList().Exists())
            return none;
        EXPECT_TRUE(::ClickControl(pFonts->m_hWnd, IDC_ITEM_UNCHECK_ALL));
        CCheckListCtrl& fonts = *pFonts->GetList().List();
        for (int nRow = 0; nRow < fonts.GetItemCount(); ++nRow) {
            if (fonts.GetItemText(nRow, 0).Left(5) == "Zelvo")
                fonts.SetCheck(nRow, 0);
        }
        Shot(road + "_132_data");
        EXPECT_TRUE(ClickBar(IDC_PAGES_NEXT));
        EXPECT_EQ((UINT)IDD_PAGE_BACKUP_SETTINGS, Current());
        GetCurrentJob().SetValidateAfterBackup(FALSE);
        CModalDriver driver(
            [](HWND hDlg) {
                PollUntil([hDlg] { return ::IsWindowEnabled(::GetDlgItem(hDlg, IDOK)) != FALSE; }, 20000);
                ClickButton(hDlg, IDOK);
            },
            30000);
        EXPECT_TRUE(ClickBar(IDC_PAGES_NEXT));
        EXPECT_TRUE(driver.Finish()) << "no size check";
        CPage_BackupProgress* pProgress = PageOf<CPage_BackupProgress>(IDD_PAGE_BACKUP_PROGRESS);
        EXPECT_NE(nullptr, pProgress);
        if (pProgress == nullptr)
            return none;
        EXPECT_TRUE(PumpUntil([&] { return !m_manager.IsWorkerRunning() && !m_dlg.IsJobRunning(); }, 120000));
        EngineTest::WaitForWorkerEnd(m_manager);
        PumpPending();
        Shot(road + "_136_progress");
        EXPECT_EQ(CPage_BackupProgress::resultPassed, pProgress->GetBackupResult());
        const std::string backup = (LPCSTR)GetCurrentJob().GetBackupFilePath();
        EXPECT_EQ(0u, backup.find(destination)) << backup;
        return EngineTest::ReadZip(backup);
    }

    // The backup holds the desktop's and the tests' fonts' files and both Outlook stores, byte for byte.
    void ExpectDesktopOutlookAndFonts(const std::map<std::string, std::string>& entries, const char* pszWhen)
    {
        m_stored = entries;
        for (const char* pszFolder : {"desktop", "fonts"}) {
            const std::map<std::string, std::string> files = FilesWithBytes(ItemFixture(pszFolder));
            ASSERT_FALSE(files.empty()) << pszFolder;
            const std::map<std::string, std::string> stored =
                Stored(std::string(pszFolder) == "desktop" ? "Desktop\\" : "Fonts\\");
            for (const auto& file : files) {
                // The desktop's shortcuts are left out by the preference's default.
                if (file.first.size() > 4 && file.first.compare(file.first.size() - 4, 4, ".lnk") == 0)
                    continue;
                auto found = stored.find(file.first);
                EXPECT_TRUE(found != stored.end() && found->second == file.second) << pszFolder << "\\" << file.first
                                                                                   << pszWhen;
            }
        }
        std::set<std::string> outlook;
        for (const auto& file : Stored("OutlookData\\"))
            outlook.insert(file.second);
        for (const char* pszStore : {kHomeStore, kWorkStore})
            EXPECT_EQ(1u, outlook.count(pszStore)) << pszStore << pszWhen;
    }

    static constexpr DWORD kCategories[] = {categoryOutlook,  categoryMsn,        categoryEudora,
                                            categoryRegistry, categoryFavorites,  categoryIESettings,
                                            categoryWinSettings, categoryDesktop, categoryWab,
                                            categoryFonts};

    std::unique_ptr<CWinApp> m_pApp;
    COutlookItem m_outlook;
    CWabItem m_wab;
    CRegistryItem m_registry;
    COEIdentitiesItem m_identities;
    std::unique_ptr<MailTest::MailLayout> m_pMail;
    std::unique_ptr<OutlookTraces> m_pOutlook;
    std::unique_ptr<ItemsTest::ScopedKey> m_pRegKey;
    std::unique_ptr<ItemsTest::ScopedRegValue> m_pRegValue;
    std::string m_strHomeStore, m_strWorkStore;
    TempFolder m_backupFolder;
    std::string m_backup;
    std::map<std::string, std::string> m_stored;
    std::map<std::string, std::string> m_eudoraBefore, m_msnBefore;
    size_t m_nBookFolderFiles = 0;
    std::string m_strRestoredWallpaper;
    std::string m_strNewIdentity;
    CProgramServices m_services;
    CVaultraDlg m_dlg;
    CPage_RestoreItems* m_pItems = nullptr;
    std::vector<std::string> m_madeFolders;
    BarClicks m_barClicks;

private:
    int m_nOldWabSave = 1;
    std::vector<int> m_oldMain;
    CString m_strOldPstFolder;
    COEIdentityList* m_pOldIdentities = nullptr;
};

constexpr DWORD ItemRoadTest::kCategories[];

// From a fresh start (run as a process of its own by the test below: no item has had a mode yet),
// the normal road backs up the Desktop, Outlook and Fonts; after the restore pages have opened the
// backup in the same process, the road backs them up again as backup items.
TEST_F(ItemRoadTest, DISABLED_TheNormalRoadBacksUpTheDesktopOutlookAndFontsFreshAndAfterARestore)
{
    for (const char* pszJob : {"Fresh Road", "Road After Restore"})
        RemoveProjectFolder(pszJob);
    // A process of its own: the preferences it changes go with it. No validation, report or
    // sound after the runs.
    CSettings& settings = GetGlobals().m_settings;
    settings.m_nVerifyT = 2;
    settings.m_nP_ShowBackupLog = 0;
    settings.m_nEnableSound = 0;
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    for (CBackupManger::ItemSlot nSlot : {CBackupManger::slotDesktop, CBackupManger::slotOutlook, CBackupManger::slotFonts})
        ASSERT_NE(0, m_manager.GetItem(nSlot)->GetMode()) << "not a fresh start";
    TempFolder first;
    std::map<std::string, std::string> entries = BackUpByTheRoad("Fresh Road", first.Path(), "fresh_road");
    ASSERT_FALSE(HasFatalFailure());
    ExpectDesktopOutlookAndFonts(entries, " (fresh)");

    // Home, the restore: the backup opened and its items page shown, the items in restore mode.
    ASSERT_TRUE(::ClickControl(PageWnd(IDD_PAGE_BACKUP_PROGRESS), IDC_BPROG_HOME));
    PumpPending();
    ASSERT_EQ((UINT)IDD_PAGE_HOME, Current());
    const std::string backup = (LPCSTR)GetCurrentJob().GetBackupFilePath();
    ASSERT_TRUE(::ClickControl(PageWnd(IDD_PAGE_HOME), IDC_HOME_RESTORE));
    PumpPending();
    ASSERT_EQ((UINT)IDD_PAGE_RESTORE_INFO, Current());
    {
        PromptScript script;
        script.ExpectOpenFile({backup.c_str()});
        ASSERT_TRUE(::ClickControl(PageWnd(IDD_PAGE_RESTORE_INFO), IDC_RINFO_OPEN));
        PumpPending();
        EXPECT_EQ(0u, script.Remaining());
    }
    ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
    ASSERT_EQ((UINT)IDD_PAGE_RESTORE_ITEMS, Current());
    m_pItems = PageOf<CPage_RestoreItems>(IDD_PAGE_RESTORE_ITEMS);
    ASSERT_NE(nullptr, m_pItems);
    for (DWORD nCode : {categoryDesktop, categoryOutlook, categoryFonts})
        EXPECT_NE(nullptr, FindCategory(m_pItems->GetTree(), nCode)) << nCode;
    Shot("fresh_road_152_items");
    ASSERT_EQ(1, m_manager.GetItem(CBackupManger::slotDesktop)->GetMode());
    ASSERT_TRUE(ClickBar(IDC_PAGES_PREVIOUS));
    ASSERT_EQ((UINT)IDD_PAGE_RESTORE_INFO, Current());
    ASSERT_TRUE(ClickBar(IDC_PAGES_PREVIOUS));
    ASSERT_EQ((UINT)IDD_PAGE_HOME, Current());

    TempFolder second;
    entries = BackUpByTheRoad("Road After Restore", second.Path(), "after_restore_road");
    ASSERT_FALSE(HasFatalFailure());
    ExpectDesktopOutlookAndFonts(entries, " (after a restore)");
    for (const char* pszJob : {"Fresh Road", "Road After Restore"})
        RemoveProjectFolder(pszJob);
}

TEST(ItemRoadFreshProcess, TheNormalRoadBacksUpTheDesktopOutlookAndFontsFreshAndAfterARestore)
{
    ProgramRun child(TestProgramPath(),
                     "--gtest_filter=ItemRoadTest.DISABLED_TheNormalRoadBacksUpTheDesktopOutlookAndFontsFreshAndAfterARestore "
                     "--gtest_also_run_disabled_tests",
                     TestProgramFolder());
    ASSERT_TRUE(child.Started());
    bool bEnded = false;
    for (int nWait = 0; nWait < 12 && !bEnded; ++nWait)
        bEnded = child.WaitForExit();
    ASSERT_TRUE(bEnded);
    EXPECT_EQ(0u, child.ExitCode());
}

// Everything ticked but a file here and a part there: the desktop into another folder, MSN and
// Eudora whole, the PST files into the default folder, the address book of this machine kept aside.
TEST_F(ItemRoadTest, EachPageRestoresWhatItsChoiceNames)
{
    ReadyOnItemsPage("items_a");
    if (HasFatalFailure())
        return;
    Shot("items_a_152_items");

    // Desktop: another folder, chosen in the folder chooser; one file unticked.
    TempFolder other;
    CPage_DesktopRestore* pDesktop = TickAndShow<CPage_DesktopRestore>(categoryDesktop, IDD_ITEM_DESKTOP_RESTORE);
    ASSERT_NE(nullptr, pDesktop);
    {
        PromptScript script;
        script.ExpectFolder(other.Path().c_str());
        ASSERT_TRUE(::ClickControl(pDesktop->m_hWnd, IDC_ITEM_LOCATION_OTHER));
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_EQ(other.Path(), ControlText(pDesktop->m_hWnd, IDC_ITEM_FOLDER));
    CItemsTreeWnd& desktopTree = pDesktop->GetTree();
    HTREEITEM hPlan = FindTreeItem(desktopTree.m_hWnd, nullptr, kUntickedDesktopFile, true);
    ASSERT_NE(nullptr, hPlan);
    desktopTree.EnsureVisible(hPlan);
    ASSERT_TRUE(ClickTreeBox(desktopTree, hPlan));
    EXPECT_FALSE(desktopTree.IsItemChecked(hPlan));
    Shot("items_a_desktop");

    // MSN: everything, as the page starts.
    CPage_MsnRestore* pMsn = TickAndShow<CPage_MsnRestore>(categoryMsn, IDD_ITEM_MSN_RESTORE);
    ASSERT_NE(nullptr, pMsn);
    EXPECT_EQ(std::string((LPCSTR)LoadText(IDS_MSN_RESTORE_ALL)), ControlText(pMsn->m_hWnd, IDC_ITEM_MESSAGE));
    Shot("items_a_msn");

    // Eudora: the tree shown (1055), every entry ticked.
    CPage_EudoraRestore* pEudora = TickAndShow<CPage_EudoraRestore>(categoryEudora, IDD_ITEM_EUDORA_RESTORE);
    ASSERT_NE(nullptr, pEudora);
    EXPECT_TRUE(IsDlgButtonChecked(pEudora->m_hWnd, IDC_ITEM_LOCATION_ORIGINAL));
    EXPECT_EQ(std::string((LPCSTR)LoadText(IDS_EUDORA_RESTORE_TICKED)), ControlText(pEudora->m_hWnd, IDC_ITEM_MESSAGE));
    Shot("items_a_eudora");

    // Favorites: every favourite, as many as the page counts.
    const std::map<std::string, std::string> favorites = Stored("Fav\\");
    CPage_FavoritesRestore* pFavorites = TickAndShow<CPage_FavoritesRestore>(categoryFavorites, IDD_ITEM_FAVORITES_RESTORE);
    ASSERT_NE(nullptr, pFavorites);
    EXPECT_EQ(std::to_string(favorites.size()) + " File(s)", ControlText(pFavorites->m_hWnd, IDC_FAVORITES_COUNT));
    Shot("items_a_favorites");

    // Fonts, Internet Explorer and Windows settings: a row unticked on each.
    CPage_Fonts* pFonts = TickAndShow<CPage_Fonts>(categoryFonts, IDD_ITEM_FONTS);
    ASSERT_NE(nullptr, pFonts);
    UntickRow(*pFonts->GetList().List(), "ZelvoSerif.ttf");
    Shot("items_a_fonts");
    CPage_IESettingsRestore* pIE = TickAndShow<CPage_IESettingsRestore>(categoryIESettings, IDD_ITEM_IE_SETTINGS_RESTORE);
    ASSERT_NE(nullptr, pIE);
    UntickRow(*pIE->GetList().List(), LoadText(IDS_IE_COOKIES_ROW));
    Shot("items_a_ie");
    CPage_WinSettingsRestore* pWin = TickAndShow<CPage_WinSettingsRestore>(categoryWinSettings, IDD_ITEM_WIN_SETTINGS_RESTORE);
    ASSERT_NE(nullptr, pWin);
    UntickRow(*pWin->GetList().List(), "Mouse cursors");
    Shot("items_a_win");

    // Outlook: the PST files into the default folder.
    CPage_OutlookRestore* pOutlook = TickAndShow<CPage_OutlookRestore>(categoryOutlook, IDD_ITEM_OUTLOOK_RESTORE);
    ASSERT_NE(nullptr, pOutlook);
    EXPECT_EQ(DefaultPstFolder(), std::string((LPCSTR)COutlookItem::GetPstRestoreFolder()));
    Shot("items_a_outlook");

    // Address book: this machine's kept aside (1096 ticked).
    CPage_WabRestore* pWab = TickAndShow<CPage_WabRestore>(categoryWab, IDD_ITEM_WAB_RESTORE);
    ASSERT_NE(nullptr, pWab);
    if (!IsDlgButtonChecked(pWab->m_hWnd, IDC_WAB_SAVE)) {
        ASSERT_TRUE(::ClickControl(pWab->m_hWnd, IDC_WAB_SAVE));
    }
    EXPECT_EQ(1, GetGlobals().m_settings.m_nR_Wab_Save);
    Shot("items_a_wab");
    ASSERT_NE(nullptr, TickAndShow<CPage_RegistryRestore>(categoryRegistry, IDD_ITEM_REGISTRY_RESTORE));
    Shot("items_a_registry");

    // The Outlook Express identity: into a new identity of this machine, made in the identity
    // dialogs (a key of its own under Identities). Its box first shows its page, which has no
    // target yet: the tick is refused until one is chosen.
    CItemsTreeWnd& itemsTree = m_pItems->GetTree();
    HTREEITEM hIdentityRow = FindCategory(itemsTree, categoryOEIdentity);
    ASSERT_NE(nullptr, hIdentityRow);
    itemsTree.EnsureVisible(hIdentityRow);
    {
        PromptScript script;
        script.ExpectMessageBox(IDOK, LoadText(IDS_IDENTITY_NO_TARGET));
        ASSERT_TRUE(ClickTreeBox(itemsTree, hIdentityRow));
        PumpPending();
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_FALSE(itemsTree.IsItemChecked(hIdentityRow));
    CGPropertiesPages* pItemPages = m_pItems->GetItemPages();
    ASSERT_NE(nullptr, pItemPages);
    auto* pIdentity = dynamic_cast<CPage_OERestore*>(
        CWnd::FromHandlePermanent(pItemPages->GetPageDlgHandle(IDD_ITEM_OE_RESTORE)));
    ASSERT_NE(nullptr, pIdentity);
    ASSERT_TRUE(::IsWindowVisible(pIdentity->m_hWnd));
    {
        PromptScript script;
        // The page on reading the mail of a new identity is recorded, not opened.
        SystemActionsRecorder actions;
        script.ExpectDialog("OEIdentity", IDOK).ExpectDialog("OEWizard", COEWizardDlg::resultChooseIdentity);
        ASSERT_TRUE(::ClickControl(pIdentity->m_hWnd, IDC_OE_CHOOSE_TARGET));
        EXPECT_EQ(0u, script.Remaining());
    }
    COEIdentityList* pIdentities = m_manager.GetOEIdentities()->GetReadingList();
    ASSERT_GE(pIdentity->GetTargetIndex(), 0);
    m_strNewIdentity = (LPCSTR)pIdentities->GetIdentityGuid(pIdentity->GetTargetIndex());
    EXPECT_NE(std::string(MailTest::kMain), m_strNewIdentity);
    EXPECT_EQ(std::string((LPCSTR)pIdentities->GetIdentityName(pIdentity->GetTargetIndex())),
              ControlText(pIdentity->m_hWnd, IDC_OE_TARGET_NAME));
    ASSERT_TRUE(ClickTreeBox(itemsTree, hIdentityRow));
    PumpPending();
    EXPECT_TRUE(itemsTree.IsItemChecked(hIdentityRow));
    const std::string newStore = (LPCSTR)COEData::FindTargetStoreRoot(m_strNewIdentity.c_str());
    ASSERT_FALSE(newStore.empty());
    Shot("items_a_identity");
    for (DWORD nCode : kCategories)
        EXPECT_TRUE(m_pItems->GetTree().IsItemChecked(FindCategory(m_pItems->GetTree(), nCode))) << nCode;
    RunRestore("items_a");
    if (HasFatalFailure())
        return;

    // The desktop's files in the other folder, but the unticked one; none on the desktop.
    const std::string desktop = SpecialFolder(CSIDL_DESKTOPDIRECTORY);
    for (const auto& file : Stored("Desktop\\")) {
        EXPECT_FALSE(Exists(desktop + "\\" + file.first)) << file.first;
        if (file.first == kUntickedDesktopFile)
            EXPECT_FALSE(Exists(other.Path() + "\\" + file.first));
        else
            EXPECT_EQ(file.second, ReadWholeFile(other.Path() + "\\" + file.first)) << file.first;
    }
    // MSN and Eudora whole.
    EXPECT_EQ(MsnStored(), FilesWithBytes(MailTest::MsnStore()));
    std::map<std::string, std::string> eudora = FilesWithBytes(m_pMail->Path("EudoraData"));
    EXPECT_EQ(Stored("Eudora\\").size(), eudora.size());
    for (const auto& file : eudora)
        EXPECT_EQ(m_eudoraBefore[file.first], file.second) << file.first;
    for (const auto& file : favorites)
        EXPECT_EQ(file.second, ReadWholeFile(SpecialFolder(CSIDL_FAVORITES) + "\\" + file.first)) << file.first;
    EXPECT_EQ(Stored("Fonts\\").at("ZelvoMono.fon"), ReadWholeFile(SpecialFolder(CSIDL_FONTS) + "\\ZelvoMono.fon"));
    EXPECT_FALSE(Exists(SpecialFolder(CSIDL_FONTS) + "\\ZelvoSerif.ttf"));
    for (const auto& cookie : Stored("IECookies\\")) {
        if (cookie.first != "index.dat") {
            EXPECT_FALSE(Exists(SpecialFolder(CSIDL_COOKIES) + "\\" + cookie.first)) << cookie.first;
        }
    }
    // The picture into the Windows folder, the wallpaper naming it.
    m_strRestoredWallpaper = WallpaperValue();
    EXPECT_EQ(0u, m_strRestoredWallpaper.find(WindowsFolder(""))) << m_strRestoredWallpaper;
    EXPECT_EQ(Stored("WinSettings\\DSFiles\\").at("zelvo-wall.bmp"), ReadWholeFile(m_strRestoredWallpaper));
    EXPECT_FALSE(Exists(WindowsFolder("Cursors\\zelvo-arrow.cur")));
    EXPECT_EQ(PstFiles(), FilesWithBytes(DefaultPstFolder()));
    // The stored book in place, this machine's beside it.
    const std::string book = m_pData->AddressBook();
    EXPECT_EQ(Stored("Wab\\").at("zelvo.wab"), ReadWholeFile(book));
    size_t nKept = 0;
    for (const auto& file : FilesWithBytes(book.substr(0, book.rfind('\\'))))
        nKept += file.second == kThisMachinesBook ? 1 : 0;
    EXPECT_EQ(1u, nKept);
    EXPECT_EQ("teal", RegistryText("Shade"));
    // The identity's mailboxes in the new identity's store.
    const std::map<std::string, std::string> mailboxes = Stored(std::string("OE\\") + MailTest::kMain + "\\dbx\\");
    ASSERT_FALSE(mailboxes.empty());
    for (const auto& mailbox : mailboxes)
        EXPECT_EQ(mailbox.second, ReadWholeFile(newStore + "\\" + mailbox.first)) << mailbox.first;
}

// The other choices: the desktop onto the desktop, MSN's ticked parts only, Eudora's tree hidden
// with an entry unticked, the PST files into a browsed folder, the address book overwritten; the
// items left unticked in the tree restore nothing.
TEST_F(ItemRoadTest, TheOtherChoicesRestoreWhatTheyName)
{
    ReadyOnItemsPage("items_b");
    if (HasFatalFailure())
        return;

    CPage_DesktopRestore* pDesktop = TickAndShow<CPage_DesktopRestore>(categoryDesktop, IDD_ITEM_DESKTOP_RESTORE);
    ASSERT_NE(nullptr, pDesktop);
    EXPECT_EQ(CPage_DesktopRestore::locationOriginal, pDesktop->m_nLocation);

    // MSN: the ticked parts only, the first row alone.
    CPage_MsnRestore* pMsn = TickAndShow<CPage_MsnRestore>(categoryMsn, IDD_ITEM_MSN_RESTORE);
    ASSERT_NE(nullptr, pMsn);
    ASSERT_TRUE(::ClickControl(pMsn->m_hWnd, IDC_MSN_RESTORE_TICKED));
    CCheckListCtrl& msnList = *pMsn->GetList().List();
    ASSERT_GT(msnList.GetItemCount(), 1);
    for (int nRow = 1; nRow < msnList.GetItemCount(); ++nRow)
        UntickRow(msnList, msnList.GetItemText(nRow, 0));
    EXPECT_TRUE(CCheckListRows::IsChecked(msnList.GetCheckState(0)));
    Shot("items_b_msn");

    // Eudora: the first entry unticked, then the tree hidden (1056): the ticks stay.
    CPage_EudoraRestore* pEudora = TickAndShow<CPage_EudoraRestore>(categoryEudora, IDD_ITEM_EUDORA_RESTORE);
    ASSERT_NE(nullptr, pEudora);
    CItemsTreeWnd& eudoraTree = pEudora->GetTree();
    HTREEITEM hFirst = eudoraTree.GetRootItem();
    ASSERT_NE(nullptr, hFirst);
    eudoraTree.EnsureVisible(hFirst);
    ASSERT_TRUE(ClickTreeBox(eudoraTree, hFirst));
    ASSERT_TRUE(::ClickControl(pEudora->m_hWnd, IDC_ITEM_LOCATION_OTHER));
    EXPECT_FALSE(eudoraTree.IsWindowVisible());
    EXPECT_EQ(std::string((LPCSTR)LoadText(IDS_EUDORA_RESTORE_HIDDEN)), ControlText(pEudora->m_hWnd, IDC_ITEM_MESSAGE));
    Shot("items_b_eudora");

    // Outlook: the PST files into a browsed folder.
    TempFolder pstFolder;
    CPage_OutlookRestore* pOutlook = TickAndShow<CPage_OutlookRestore>(categoryOutlook, IDD_ITEM_OUTLOOK_RESTORE);
    ASSERT_NE(nullptr, pOutlook);
    {
        PromptScript script;
        script.ExpectFolder(pstFolder.Path().c_str());
        ASSERT_TRUE(::ClickControl(pOutlook->m_hWnd, IDC_ITEM_BROWSE));
        EXPECT_EQ(0u, script.Remaining());
    }
    Shot("items_b_outlook");

    // Address book: overwritten (1096 unticked).
    CPage_WabRestore* pWab = TickAndShow<CPage_WabRestore>(categoryWab, IDD_ITEM_WAB_RESTORE);
    ASSERT_NE(nullptr, pWab);
    if (IsDlgButtonChecked(pWab->m_hWnd, IDC_WAB_SAVE)) {
        ASSERT_TRUE(::ClickControl(pWab->m_hWnd, IDC_WAB_SAVE));
    }
    EXPECT_EQ(0, GetGlobals().m_settings.m_nR_Wab_Save);
    Shot("items_b_152_items");
    RunRestore("items_b");
    if (HasFatalFailure())
        return;

    const std::string desktop = SpecialFolder(CSIDL_DESKTOPDIRECTORY);
    for (const auto& file : Stored("Desktop\\"))
        EXPECT_EQ(file.second, ReadWholeFile(desktop + "\\" + file.first)) << file.first;
    // The first MSN row is the store: its files come back, the address book does not.
    std::map<std::string, std::string> msnStores = MsnStored();
    msnStores.erase("contacts.wab");
    EXPECT_EQ(msnStores, FilesWithBytes(MailTest::MsnStore()));
    std::map<std::string, std::string> eudora = FilesWithBytes(m_pMail->Path("EudoraData"));
    EXPECT_GT(eudora.size(), 0u);
    EXPECT_LT(eudora.size(), Stored("Eudora\\").size());
    for (const auto& file : eudora)
        EXPECT_EQ(m_eudoraBefore[file.first], file.second) << file.first;
    EXPECT_EQ(PstFiles(), FilesWithBytes(pstFolder.Path()));
    EXPECT_FALSE(Exists(DefaultPstFolder()));
    const std::string book = m_pData->AddressBook();
    EXPECT_EQ(Stored("Wab\\").at("zelvo.wab"), ReadWholeFile(book));
    EXPECT_EQ(m_nBookFolderFiles, FilesWithBytes(book.substr(0, book.rfind('\\'))).size());
    // Unticked in the tree: not restored.
    for (const auto& file : Stored("Fav\\"))
        EXPECT_FALSE(Exists(SpecialFolder(CSIDL_FAVORITES) + "\\" + file.first)) << file.first;
    EXPECT_FALSE(Exists(SpecialFolder(CSIDL_FONTS) + "\\ZelvoMono.fon"));
    EXPECT_EQ("grey", RegistryText("Shade"));
}

}  // namespace
