// The restore program end to end. In the tests' Wine environment a job of My Files (files of 0, 1
// and 65,537 bytes and some MB, names with blanks and bytes above 127, nested folders), a
// registry key and the mail of Eudora, two Outlook Express identities and MSN is backed up and
// made self-extracting by the engine, the program the shipped library carries in front of it. In
// a fresh environment of another user, with what installing the mail programs leaves, the program
// runs as its own process, driven by messages as a user's clicks would: Extract, the contents tree
// and its item pages (the main identity into this machine's one through the identity wizard), the
// My Files page, Next, "Restore Now", until the progress page says it is done. The key must read
// back as the source exported it and the report must exist; the host compares the files (byte for
// byte, and their times to the second) and the mail afterwards (check-files.py, the mail items'
// check-restored.py).
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/PathChecks.h"
#include "engine/PostJobServices.h"
#include "engine/ReportFiles.h"
#include "engine/tests/BackupRunSupport.h"
#include "extractor/tests/VaultrexTestSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/EudoraItem.h"
#include "items/MsnItem.h"
#include "items/MyFilesItem.h"
#include "items/OEData.h"
#include "items/OEIdentitiesItem.h"
#include "items/RegistryItem.h"
#include "items/tests/CheckTreeWindow.h"
#include "items/tests/ItemsTestSupport.h"
#include "items/tests/MyFilesTree.h"
#include "items/tests/restore/MailLayout.h"
#include "items/tests/restore/RestoreShare.h"
#include "mfc/testkit/MessageRecorder.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/RegistryExport.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "transfer/PostJobTransfers.h"
#include "ui/dialogs/HtmlPageSource.h"
#include "ui/dialogs/OEWizardDlg.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <string>
#include <vector>

using namespace RestoreTest;

namespace {

const char kSource[] = "C:\\ZelvoSource";
const char kKeyName[] = "HKEY_CURRENT_USER\\Software\\Zelvo-Test\\Vaultrex";
const wchar_t kKey[] = L"Software\\Zelvo-Test\\Vaultrex";
const char kJobName[] = "Vaultrex Proof";
const char kMainCaption[] = "Zelvo V4.0 (4.0.480)";
const char kDone[] = "Finished restoring your files successfully";

// The files of My Files, below the source folder: names with blanks and bytes above 127 (code
// page 1252), nested folders, the sizes that matter to the copy; each last written on an odd
// second or between seconds (seconds since 1970 and 100 ns units), which the restore keeps.
struct SourceFile
{
    const char* pszName;
    size_t nSize;
    bool bText;
    ULONGLONG uSeconds;
    ULONGLONG uFraction;
};
const SourceFile kFiles[] = {
    {"empty.txt", 0, true, 1772593445, 0},
    {"one byte.bin", 1, false, 1577836799, 9999999},
    {"Caf\xe9 r\xe9sum\xe9.doc", 65537, false, 1435752002, 5000000},
    {"Nested\\notes \xfc" "ber.txt", 5000, true, 1299215167, 2504321},
    {"Nested\\Deeper Still\\big \xc4rchiv.dat", 3 * 1024 * 1024 + 7, false, 1041476649, 1},
};

bool SetWriteTime(const std::string& path, ULONGLONG uSeconds, ULONGLONG uFraction)
{
    HANDLE h = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const ULONGLONG uTime = (uSeconds + 11644473600ull) * 10000000ull + uFraction;
    const FILETIME ft = {(DWORD)uTime, (DWORD)(uTime >> 32)};
    const bool bSet = ::SetFileTime(h, nullptr, nullptr, &ft) != FALSE;
    ::CloseHandle(h);
    return bSet;
}

std::string ShareJobFolder()
{
    return SharePath("vaultrex");
}

std::string ShareProgram()
{
    return ShareJobFolder() + "\\" + kJobName + ".exe";
}

class RestoreSourceVaultrex : public ::testing::Test
{
protected:
    void SetUp() override { GetCurrentJob().ResetToDefaults(); }
    void TearDown() override
    {
        CBackupManger& manager = GetBackupManager();
        manager.SetItemsTree(nullptr);
        m_myFiles.SetTreeWnd(nullptr);
        manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        manager.SetItem(CBackupManger::slotRegistry, nullptr);
        manager.SetItem(CBackupManger::slotEudora, nullptr);
        manager.SetItem(CBackupManger::slotMsn, nullptr);
        manager.SetIdentityData(MailTest::kMain, nullptr);
        manager.SetIdentityData(MailTest::kWork, nullptr);
        manager.SetOEIdentities(nullptr);
        manager.ClearData();
        manager.CloseArchive();
        SetPostJobServices(nullptr);
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetToDefaults();
        GetGlobals().m_settings.m_strEudoraStorePath.Empty();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
        DeleteTree(kSource, TRUE, TRUE);
    }

    // The engine's self-extractor step, its statuses followed until it ends: its last status.
    UINT BuildSelfExtractor()
    {
        UINT nLast = 0;
        CMessageRecorder window{WM_JOB_STATUS};
        window.m_onMessage = [&](CMessageRecorder::Record& r) {
            if (r.wParam == 20)
                delete reinterpret_cast<CString*>(r.lParam);
            if (r.wParam == 21 || r.wParam == 22)
                nLast = (UINT)r.wParam;
        };
        CBackupManger& manager = GetBackupManager();
        EXPECT_TRUE(manager.CreateSelfExtractor(window.GetHwnd()));
        EXPECT_TRUE(PumpUntil([&] { return nLast != 0; }, 120000)) << "the self-extractor did not end";
        EXPECT_TRUE(EngineTest::WaitForWorkerEnd(manager));
        return nLast;
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    CMyFilesItem m_myFiles;
    CRegistryItem m_registry;
    // What Eudora, Outlook Express and MSN leave, with their mail.
    MailTest::MailLayout m_mail{"source"};
    CEudoraItem m_eudora;
    COEIdentitiesItem m_identities;
    COEData m_main;
    COEData m_work;
    CMsnItem m_msn;
};

TEST_F(RestoreSourceVaultrex, AJobOfFilesAndAKeyMadeSelfExtracting)
{
    DeleteTree(kSource, TRUE, TRUE);
    DeleteTree(SharePath("myfiles").c_str(), TRUE, TRUE);
    DeleteTree(ShareJobFolder().c_str(), TRUE, TRUE);
    unsigned nSeed = 70;
    for (const SourceFile& file : kFiles) {
        std::string bytes = EngineTest::MakeBytes(file.nSize, nSeed++, file.bText);
        std::string source = std::string(kSource) + "\\" + file.pszName;
        std::string copy = SharePath(std::string("myfiles\\") + file.pszName);
        for (const std::string& path : {source, copy}) {
            CreateFolderPath(path.substr(0, path.rfind('\\')).c_str());
            ASSERT_TRUE(WriteWholeFile(path, bytes)) << path;
            ASSERT_TRUE(SetWriteTime(path, file.uSeconds, file.uFraction)) << path;
        }
    }
    using namespace ItemsTest;
    SetValue(HKEY_CURRENT_USER, kKey, L"", REG_SZ, WideBytes(L"the restore program's key"));
    SetValue(HKEY_CURRENT_USER, kKey, L"Count", REG_DWORD, std::string("\x2a\0\0\0", 4));
    SetValue(HKEY_CURRENT_USER, std::wstring(kKey) + L"\\Sub", L"Path", REG_EXPAND_SZ, WideBytes(L"%WINDIR%\\Media"));
    ASSERT_TRUE(ExportRegistryKey(kKeyName, SharePath("vaultrex-key-source.reg")));

    CCurrentJob& job = GetCurrentJob();
    CreateFolderPath(ShareJobFolder().c_str());
    job.m_strName = kJobName;
    job.m_strDescription = "Files and a key for the restore program";
    job.m_strFolder = ShareJobFolder().c_str();
    job.m_nStorage = CProjectData::storageOneFile;
    job.m_nMediaKind = CProjectData::mediaFolder;
    job.m_strBackupFileName = (std::string(kJobName) + ".zbm").c_str();
    job.BuildBackupFileName();
    job.SetRegistryMode(1);
    job.GetRegistryKeys().AddTail(kKeyName);

    CBackupManger& manager = GetBackupManager();
    manager.SetItem(CBackupManger::slotMyFiles, &m_myFiles);
    manager.SetItem(CBackupManger::slotRegistry, &m_registry);
    manager.SetItem(CBackupManger::slotEudora, &m_eudora);
    manager.SetItem(CBackupManger::slotMsn, &m_msn);
    manager.SetOEIdentities(&m_identities);
    manager.SetIdentityData(MailTest::kMain, &m_main);
    manager.SetIdentityData(MailTest::kWork, &m_work);
    manager.ClearData();
    ASSERT_TRUE(m_mail.IsReady());
    ASSERT_EQ(itemOk, m_eudora.PrepareData());
    CheckTreeWindow eudoraTree;
    ASSERT_EQ(itemOk, m_eudora.FillTree(eudoraTree.GetHwnd()));
    ASSERT_TRUE(m_identities.Reset());
    ASSERT_EQ(2, m_identities.GetIdentityCount());
    CheckTreeWindow mainIdentityTree, workTree;
    m_main.SetIdentity(MailTest::kMain, m_identities.GetIdentityName(0));
    m_work.SetIdentity(MailTest::kWork, m_identities.GetIdentityName(1));
    ASSERT_EQ(itemOk, m_main.FillTree(mainIdentityTree.GetHwnd()));
    ASSERT_EQ(itemOk, m_work.FillTree(workTree.GetHwnd()));
    ASSERT_EQ(itemOk, m_msn.Reset());
    ItemsTest::RecordedRows msnPage;
    ASSERT_EQ(itemOk, m_msn.FillPage(&msnPage));
    MyFilesTree mainTree;
    MyFilesTree myFilesTree;
    m_myFiles.SetTreeWnd(myFilesTree.GetHwnd());
    manager.SetItemsTree(&mainTree.Tree());
    manager.LoadTreeSelection();
    char szRegistry[128] = "";
    ::LoadStringA(AfxGetResourceHandle(), IDS_CATEGORY_REGISTRY, szRegistry, sizeof(szRegistry));
    HTREEITEM hRegistry = FindTreeItem(mainTree.GetHwnd(), TVI_ROOT, szRegistry, true);
    ASSERT_NE(nullptr, hRegistry);
    mainTree.Tree().CheckItem(hRegistry, CItemsTreeWnd::CHECK);
    // The mail: each program's page filled, everything on it ticked, its category ticked.
    std::vector<std::string> categories = {(LPCSTR)LoadText(IDS_CATEGORY_EUDORA), (LPCSTR)LoadText(IDS_CATEGORY_MSN),
                                           (LPCSTR)m_identities.GetIdentityName(0), (LPCSTR)m_identities.GetIdentityName(1)};
    for (const std::string& category : categories) {
        const char* szCategory = category.c_str();
        HTREEITEM hCategory = FindTreeItem(mainTree.GetHwnd(), TVI_ROOT, szCategory, true);
        ASSERT_NE(nullptr, hCategory) << szCategory;
        mainTree.Tree().CheckItem(hCategory, CItemsTreeWnd::CHECK);
    }
    ASSERT_NE(nullptr, myFilesTree.AddFolder(kSource, CItemsTreeWnd::STATE_CHECKED));

    {
        UnattendedPrompts unattended;
        manager.WriteBackupReport();
        ASSERT_EQ(0, manager.PrepareJob());
        // Every mail item gathered its files through the job's own gathering.
        EXPECT_EQ(25, m_eudora.GetCount());
        EXPECT_EQ(11, m_main.GetCount());
        EXPECT_EQ(11, m_work.GetCount());
        EXPECT_EQ(5, m_msn.GetCount());
        ASSERT_EQ(1, manager.WriteProjectHeaderFiles());
        EngineTest::JobRun run = EngineTest::RunBackup(manager);
        ASSERT_EQ(10u, run.nFinalStatus);
        ASSERT_EQ(0, run.nFinalValue);
    }
    // The archive the program will carry, for the host's unzip -t of the mail check.
    CreateFolderPath(SharePath("mail").c_str());
    ASSERT_TRUE(::CopyFileA(job.GetBackupFilePath(), SharePath("mail\\Mail.zbm").c_str(), FALSE));
    // The program the shipped library carries goes in front of the backup.
    CTestResourceModule shipped("shipped\\Pentra.dll");
    SetPostJobServices(&GetPostJobTransfers());
    ASSERT_EQ(21u, BuildSelfExtractor());
    EXPECT_TRUE(IsExistingFile(ShareProgram().c_str())) << ShareProgram();
}

// The restoring half: the program on a system of another user that has never seen Zelvo.
class RestoreTargetVaultrex : public ::testing::Test
{
protected:
    // The page the container shows now.
    static HWND CurrentPage(HWND hPages)
    {
        for (HWND hChild = ::GetWindow(hPages, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            char szClass[16] = "";
            ::GetClassNameA(hChild, szClass, sizeof(szClass));
            if (::IsWindowVisible(hChild) && std::string(szClass) == "#32770")
                return hChild;
        }
        return nullptr;
    }
    // The page shown has the control.
    static bool Shows(HWND hPages, int nID)
    {
        HWND hPage = CurrentPage(hPages);
        return hPage != nullptr && ::GetDlgItem(hPage, nID) != nullptr;
    }
    static bool WaitForPage(HWND hPages, int nID)
    {
        return ProgramRun::WaitUntil([&] { return Shows(hPages, nID); });
    }
    static int CheckState(HWND hTree, HTREEITEM hItem)
    {
        return (int)((::SendMessageA(hTree, TVM_GETITEMSTATE, (WPARAM)hItem, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) >> 12);
    }
    // The box of a tree item ticked by the space bar, as a person does; whether it shows ticked.
    static bool Tick(HWND hTree, HTREEITEM hItem)
    {
        ::SendMessageA(hTree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)hItem);
        PressKey(hTree, VK_SPACE);
        return ProgramRun::WaitUntil([&] { return CheckState(hTree, hItem) == 2 || CheckState(hTree, hItem) == 4; });
    }
    // Back is off (the page turns it off once shown).
    static bool BackOff(HWND hPages)
    {
        return ProgramRun::WaitUntil([&] { return !IsControlEnabled(hPages, IDC_PAGES_PREVIOUS); });
    }
    // The top item of the page's tree once the page has filled it with at least nChildren below.
    static HTREEITEM FilledRoot(HWND hPage, int nTreeID, int nChildren)
    {
        HTREEITEM hRoot = nullptr;
        ProgramRun::WaitUntil([&] {
            HWND hTree = ::GetDlgItem(hPage, nTreeID);
            hRoot = hTree != nullptr ? (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0) : nullptr;
            int nCount = 0;
            for (HTREEITEM hItem = hRoot != nullptr ? (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)hRoot)
                                                    : nullptr;
                 hItem != nullptr; hItem = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)hItem))
                ++nCount;
            return hRoot != nullptr && nCount >= nChildren;
        });
        return hRoot;
    }

    // A message box of the program that is shown now.
    static HWND OpenMessageBox()
    {
        HWND hFound = nullptr;
        ::EnumWindows(
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                DWORD processId = 0;
                ::GetWindowThreadProcessId(hWnd, &processId);
                if (processId == ::GetCurrentProcessId() || !::IsWindowVisible(hWnd) ||
                    ::GetDlgItem(hWnd, kMessageBoxTextId) == nullptr)
                    return TRUE;
                *reinterpret_cast<HWND*>(lParam) = hWnd;
                return FALSE;
            },
            (LPARAM)&hFound);
        return hFound;
    }

    // The identity ticked before its target is chosen: the box saying so holds the main window
    // until it is answered, and the tick is undone.
    static void AnswerNoTargetBox(ProgramRun& run, HWND hMain, HWND hTree, HTREEITEM hIdentity)
    {
        HWND hBox = run.WaitForWindow(kMessageBoxTextId, "Zelvo Self-extractor");
        ASSERT_NE(nullptr, hBox);
        HMODULE hProgram = ::LoadLibraryExA(ShareProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, hProgram);
        char szText[512] = "";
        ::LoadStringA(hProgram, IDS_IDENTITY_NO_TARGET, szText, sizeof(szText));
        ::FreeLibrary(hProgram);
        EXPECT_STREQ(szText, (LPCSTR)GetControlText(hBox, kMessageBoxTextId));
        EXPECT_EQ(hMain, ::GetWindow(hBox, GW_OWNER));
        EXPECT_FALSE(::IsWindowEnabled(hMain));
        SaveScreenshot(hBox, "vaultrex_e2e_176");
        PostClick(hBox, IDOK);
        ASSERT_TRUE(WaitUntilGone(hBox));
        EXPECT_TRUE(ProgramRun::WaitUntil([&] { return CheckState(hTree, hIdentity) == 1; }));
        EXPECT_TRUE(ProgramRun::WaitUntil([&] { return ::IsWindowEnabled(hMain) != FALSE; }));
    }

    // The identity page's choice of the identity that receives the mail: this machine's one, then
    // the wizard's link that restores into it. The wizard's page is laid out by a copy of the
    // dialog in this process, from the program's own resources, to find where its link lies.
    static void ChooseExistingIdentity(ProgramRun& run, HWND hItemPage)
    {
        PostClick(hItemPage, IDC_OE_CHOOSE_TARGET);
        HWND hChoice = run.WaitForWindow(IDOK, "Choose an Identity");
        ASSERT_NE(nullptr, hChoice);
        HWND hList = ::GetDlgItem(hChoice, IDC_IDENTITY_LIST);
        ASSERT_NE(nullptr, hList);
        PressKey(hList, VK_HOME);
        ASSERT_TRUE(ProgramRun::WaitUntil([&] { return ::SendMessageA(hList, LVM_GETSELECTEDCOUNT, 0, 0) == 1; }));
        PostClick(hChoice, IDOK);
        HWND hWizard = run.WaitForWindow(IDC_OEWIZARD_PAGE, "Outlook Express Identity");
        ASSERT_NE(nullptr, hWizard);
        HWND hView = ::GetDlgItem(hWizard, IDC_OEWIZARD_PAGE);
        ASSERT_NE(nullptr, hView);

        HMODULE hProgram = ::LoadLibraryExA(ShareProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, hProgram);
        HINSTANCE hPrevious = AfxGetResourceHandle();
        AfxSetResourceHandle(hProgram);
        CHtmlPageSource::SetModule(ShareProgram().c_str());
        RECT rcLink = {0, 0, 0, 0};
        bool bFound = false;
        {
            COEWizardDlg layout;
            if (layout.Create(IDD_OE_WIZARD)) {
                bFound = ProgramRun::WaitUntil([&] { return layout.GetPage().GetLinkRect("GEVENT:GE_IDEMPTY", rcLink) != FALSE; });
                layout.DestroyWindow();
            }
        }
        CHtmlPageSource::SetModule("");
        AfxSetResourceHandle(hPrevious);
        ::FreeLibrary(hProgram);
        ASSERT_TRUE(bFound);

        SaveScreenshot(hWizard, "vaultrex_e2e_identity_wizard");
        LPARAM lPoint = MAKELPARAM((rcLink.left + rcLink.right) / 2, (rcLink.top + rcLink.bottom) / 2);
        ::PostMessageA(hView, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
        ::PostMessageA(hView, WM_LBUTTONUP, 0, lPoint);
        ASSERT_TRUE(WaitUntilGone(hWizard));
        ASSERT_TRUE(ProgramRun::WaitUntil([&] { return std::string(GetControlText(hItemPage, IDC_OE_TARGET_NAME)) != ""; }));
    }

    TempFolder m_folder;
};

TEST_F(RestoreTargetVaultrex, RestoresFilesAndKeyThroughItsWindows)
{
    // Another user's fresh system: nothing of the source's.
    ASSERT_FALSE(IsExistingFolder(kSource));
    ASSERT_FALSE(ItemsTest::KeyExists(HKEY_CURRENT_USER, kKey));
    ASSERT_FALSE(IsExistingFile(GetRestoreReportPath()));
    ASSERT_TRUE(IsExistingFile(ShareProgram().c_str())) << ShareProgram();
    // What installing the mail programs leaves: Eudora's data folder, one empty identity, no MSN.
    MailTest::MailLayout mail("target", SharePath("mail-target"));
    ASSERT_TRUE(mail.IsReady());

    ProgramRun run(ShareProgram(), "", m_folder.Path());
    ASSERT_TRUE(run.Started());
    HWND hExtract = run.WaitForWindow(IDC_VAULTREX_EXTRACT_PROGRESS, "Zelvo Self-extractor");
    ASSERT_NE(nullptr, hExtract);
    SaveScreenshot(hExtract, "vaultrex_e2e_375");
    PostClick(hExtract, IDOK);
    HWND hMain = run.WaitForWindow(IDC_VAULTREX_PAGES, kMainCaption);
    ASSERT_NE(nullptr, hMain);
    HWND hPages = ::GetDlgItem(hMain, IDC_VAULTREX_PAGES);
    ASSERT_TRUE(WaitForPage(hPages, IDC_RITEMS_TREE));
    HWND hContents = CurrentPage(hPages);
    EXPECT_TRUE(BackOff(hPages));

    // The backup's own description.
    PostClick(hContents, IDC_RITEMS_BACKUP_INFO);
    HWND hInfo = run.WaitForWindow(IDC_VAULTREX_INFO_NAME, "Backup File Information:");
    ASSERT_NE(nullptr, hInfo);
    EXPECT_STREQ(kJobName, (LPCSTR)GetControlText(hInfo, IDC_VAULTREX_INFO_NAME));
    SaveScreenshot(hInfo, "vaultrex_e2e_377");
    PostClick(hInfo, IDOK);
    WaitUntilGone(hInfo);

    // Everything ticked at the top of the contents; each item shows its page, or My Files its
    // own page of the wizard.
    // The registry, My Files and the programs below the backup's name.
    HTREEITEM hRoot = FilledRoot(hContents, IDC_RITEMS_TREE, 3);
    ASSERT_NE(nullptr, hRoot);
    HWND hTree = ::GetDlgItem(hContents, IDC_RITEMS_TREE);
    // The backup's name and My Files stand for their pages and take no tick of their own.
    EXPECT_EQ(5, CheckState(hTree, hRoot));
    // The nested container of the item pages.
    HWND hItemPages = ::GetDlgItem(hContents, 0xFFFF);
    ASSERT_NE(nullptr, hItemPages);
    int nItemPages = 0;
    bool bFolders = false;
    // Outlook Express stands for its identities: the first ("Main Identity") goes into the identity
    // this machine has, its tick refused until that is chosen; the second stays behind, as the
    // host's check expects.
    std::vector<HTREEITEM> visits;
    HTREEITEM hIdentity = nullptr;
    for (HTREEITEM hItem = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)hRoot); hItem != nullptr;
         hItem = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)hItem)) {
        HTREEITEM hFirst = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)hItem);
        visits.push_back(hFirst != nullptr ? hFirst : hItem);
    }
    for (HTREEITEM hItem : visits) {
        HWND hNestedBefore = CurrentPage(hItemPages);
        if (CheckState(hTree, hItem) == 1) {
            EXPECT_TRUE(Tick(hTree, hItem));
        } else {
            ::SendMessageA(hTree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)hItem);
        }
        bool bChanged = ProgramRun::WaitUntil([&] {
            return Shows(hPages, IDC_RFOLD_MODE) || Shows(hPages, IDC_RAPPS_PAGES_PLACE) ||
                   (Shows(hPages, IDC_RITEMS_TREE) && CurrentPage(hItemPages) != hNestedBefore);
        });
        if (!bChanged)
            SaveScreenshot(::GetDesktopWindow(), "vaultrex_e2e_no_page");
        ASSERT_TRUE(bChanged);
        if (Shows(hPages, IDC_RFOLD_MODE)) {
            bFolders = true;
            HWND hFolders = CurrentPage(hPages);
            EXPECT_TRUE(BackOff(hPages));
            // The top item is the backup's, locked: the drive below it is ticked.
            HTREEITEM hRoot = FilledRoot(hFolders, IDC_RFOLD_TREE, 1);
            ASSERT_NE(nullptr, hRoot);
            HWND hFolderTree = ::GetDlgItem(hFolders, IDC_RFOLD_TREE);
            HTREEITEM hDrive = (HTREEITEM)::SendMessageA(hFolderTree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)hRoot);
            ASSERT_NE(nullptr, hDrive);
            EXPECT_TRUE(Tick(hFolderTree, hDrive));
            SaveScreenshot(hMain, "vaultrex_e2e_153");
            PostClick(hFolders, IDC_RFOLD_TO_ITEMS);
            ASSERT_TRUE(WaitForPage(hPages, IDC_RITEMS_TREE));
            EXPECT_TRUE(BackOff(hPages));
        } else if (Shows(hPages, IDC_RITEMS_TREE)) {
            ++nItemPages;
            SaveScreenshot(hMain, ("vaultrex_e2e_152_item" + std::to_string(nItemPages)).c_str());
            HWND hItemPage = CurrentPage(hItemPages);
            if (::GetDlgItem(hItemPage, IDC_OE_CHOOSE_TARGET) != nullptr) {
                ASSERT_NO_FATAL_FAILURE(AnswerNoTargetBox(run, hMain, hTree, hItem));
                ASSERT_NO_FATAL_FAILURE(ChooseExistingIdentity(run, hItemPage));
                EXPECT_TRUE(Tick(hTree, hItem));
                hIdentity = hItem;
            }
        } else {
            // The programs' page.
            EXPECT_TRUE(Shows(hPages, IDC_RAPPS_PAGES_PLACE));
            PostClick(CurrentPage(hPages), IDC_RAPPS_TO_ITEMS);
            ASSERT_TRUE(WaitForPage(hPages, IDC_RITEMS_TREE));
        }
    }
    EXPECT_TRUE(bFolders);
    // With its target chosen the identity keeps its tick, and no box is left waiting.
    ASSERT_NE(nullptr, hIdentity);
    EXPECT_EQ(2, CheckState(hTree, hIdentity));
    EXPECT_EQ(nullptr, OpenMessageBox());
    // The registry, Eudora, MSN and the identity.
    EXPECT_EQ(4, nItemPages);

    // The buttons at the top lead among the selection pages; Back stays off on each.
    const struct
    {
        int nButton;
        int nTargetControl;
    } kMoves[] = {{IDC_RITEMS_TO_FOLDERS, IDC_RFOLD_MODE}, {IDC_RFOLD_TO_APPS, IDC_RAPPS_PAGES_PLACE},
                  {IDC_RAPPS_TO_FOLDERS, IDC_RFOLD_MODE},   {IDC_RFOLD_TO_ITEMS, IDC_RITEMS_TREE},
                  {IDC_RITEMS_TO_APPS, IDC_RAPPS_PAGES_PLACE}, {IDC_RAPPS_TO_ITEMS, IDC_RITEMS_TREE}};
    for (const auto& move : kMoves) {
        PostClick(CurrentPage(hPages), move.nButton);
        ASSERT_TRUE(WaitForPage(hPages, move.nTargetControl)) << move.nButton;
        EXPECT_TRUE(BackOff(hPages)) << move.nButton;
        if (move.nTargetControl == IDC_RAPPS_PAGES_PLACE && move.nButton == IDC_RFOLD_TO_APPS)
            SaveScreenshot(hMain, "vaultrex_e2e_251");
    }
    SaveScreenshot(hMain, "vaultrex_e2e_376_152");

    // Next, and "Restore Now".
    PostClick(hPages, IDC_PAGES_NEXT);
    HWND hConfirm = run.WaitForWindow(IDOK, "Restore Confirmation");
    ASSERT_NE(nullptr, hConfirm);
    SaveScreenshot(hConfirm, "vaultrex_e2e_205");
    PostClick(hConfirm, IDOK);
    ASSERT_TRUE(WaitForPage(hPages, IDC_RPROG_STOP));
    HWND hProgress = CurrentPage(hPages);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return std::string(GetControlText(hProgress, IDC_RPROG_STATUS)) == kDone; }))
        << (LPCSTR)GetControlText(hProgress, IDC_RPROG_STATUS);
    EXPECT_TRUE(IsControlEnabled(hProgress, IDC_RPROG_REPORT));
    EXPECT_TRUE(IsControlEnabled(hProgress, IDC_RPROG_EXIT));
    EXPECT_FALSE(IsControlEnabled(hProgress, IDC_RPROG_STOP));
    SaveScreenshot(hMain, "vaultrex_e2e_175_finished");

    // The key as the system exports it, the report in the program's data folder.
    ASSERT_TRUE(ExportRegistryKey(kKeyName, SharePath("vaultrex-key-target.reg")));
    EXPECT_EQ(RegFileText(ReadWholeFile(SharePath("vaultrex-key-source.reg"))),
              RegFileText(ReadWholeFile(SharePath("vaultrex-key-target.reg"))));
    EXPECT_TRUE(IsExistingFile(GetRestoreReportPath())) << (LPCSTR)GetRestoreReportPath();

    // The mail files where this machine keeps them, listed with their originals for the host:
    // Eudora's in its data folder, the main identity's in this machine's identity, MSN's in the
    // store folder.
    const struct
    {
        std::string folder;
        std::string fixture;
    } kMailFolders[] = {{mail.Path("EudoraMail"), "source\\EudoraData"},
                        {(LPCSTR)COEData::FindTargetStoreRoot(MailTest::kTarget), "source\\OE\\Main"},
                        {MailTest::MsnStore(), "msn"}};
    std::string restored;
    for (const auto& folder : kMailFolders) {
        std::vector<std::string> names = ::FilesBelow(folder.folder);
        EXPECT_FALSE(names.empty()) << folder.folder;
        for (const std::string& name : names)
            restored += folder.folder + "\\" + name + "\t" + folder.fixture + "\\" + name + "\n";
    }
    ASSERT_TRUE(WriteWholeFile(SharePath("mail-restored.txt"), restored));

    // Quit ends the program, and its folder goes with it.
    PostClick(hProgress, IDC_RPROG_EXIT);
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_TRUE(VaultrexTest::RunFolders().empty());
}

}  // namespace
