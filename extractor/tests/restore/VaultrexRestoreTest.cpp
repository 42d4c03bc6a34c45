// The restore program end to end. In the tests' Wine environment a job of My Files (files of 0, 1
// and 65,537 bytes and some MB, names with blanks and bytes above 127, nested folders) and a
// registry key is backed up and made self-extracting by the engine, the program the shipped
// library carries in front of it. In a fresh environment of another user the program runs as its
// own process, driven by messages as a user's clicks would: Extract, the contents tree and its
// item pages, the My Files page, Next, "Restore Now", until the progress page says it is done.
// The key must read back as the source exported it and the report must exist; the host compares
// the files byte for byte afterwards (check-files.py).
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "engine/PostJobServices.h"
#include "engine/ReportFiles.h"
#include "engine/tests/BackupRunSupport.h"
#include "extractor/tests/VaultrexTestSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "items/MyFilesItem.h"
#include "items/RegistryItem.h"
#include "items/tests/ItemsTestSupport.h"
#include "items/tests/MyFilesTree.h"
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
// page 1252), nested folders, the sizes that matter to the copy.
struct SourceFile
{
    const char* pszName;
    size_t nSize;
    bool bText;
};
const SourceFile kFiles[] = {
    {"empty.txt", 0, true},
    {"one byte.bin", 1, false},
    {"Caf\xe9 r\xe9sum\xe9.doc", 65537, false},
    {"Nested\\notes \xfc" "ber.txt", 5000, true},
    {"Nested\\Deeper Still\\big \xc4rchiv.dat", 3 * 1024 * 1024 + 7, false},
};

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
        manager.ClearData();
        manager.CloseArchive();
        SetPostJobServices(nullptr);
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetToDefaults();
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
    manager.ClearData();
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
    ASSERT_NE(nullptr, myFilesTree.AddFolder(kSource, CItemsTreeWnd::STATE_CHECKED));

    {
        UnattendedPrompts unattended;
        manager.WriteBackupReport();
        ASSERT_EQ(0, manager.PrepareJob());
        ASSERT_EQ(1, manager.WriteProjectHeaderFiles());
        EngineTest::JobRun run = EngineTest::RunBackup(manager);
        ASSERT_EQ(10u, run.nFinalStatus);
        ASSERT_EQ(0, run.nFinalValue);
    }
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

    TempFolder m_folder;
};

TEST_F(RestoreTargetVaultrex, RestoresFilesAndKeyThroughItsWindows)
{
    // Another user's fresh system: nothing of the source's.
    ASSERT_FALSE(IsExistingFolder(kSource));
    ASSERT_FALSE(ItemsTest::KeyExists(HKEY_CURRENT_USER, kKey));
    ASSERT_FALSE(IsExistingFile(GetRestoreReportPath()));
    ASSERT_TRUE(IsExistingFile(ShareProgram().c_str())) << ShareProgram();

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
    for (HTREEITEM hItem = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)hRoot); hItem != nullptr;
         hItem = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)hItem)) {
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
            HTREEITEM hTop = FilledRoot(hFolders, IDC_RFOLD_TREE, 0);
            ASSERT_NE(nullptr, hTop);
            HWND hFolderTree = ::GetDlgItem(hFolders, IDC_RFOLD_TREE);
            EXPECT_TRUE(Tick(hFolderTree, hTop));
            SaveScreenshot(hMain, "vaultrex_e2e_153");
            PostClick(hFolders, IDC_RFOLD_TO_ITEMS);
            ASSERT_TRUE(WaitForPage(hPages, IDC_RITEMS_TREE));
            EXPECT_TRUE(BackOff(hPages));
        } else if (Shows(hPages, IDC_RITEMS_TREE)) {
            ++nItemPages;
            SaveScreenshot(hMain, ("vaultrex_e2e_152_item" + std::to_string(nItemPages)).c_str());
        } else {
            // The programs' page.
            EXPECT_TRUE(Shows(hPages, IDC_RAPPS_PAGES_PLACE));
            PostClick(CurrentPage(hPages), IDC_RAPPS_TO_ITEMS);
            ASSERT_TRUE(WaitForPage(hPages, IDC_RITEMS_TREE));
        }
    }
    EXPECT_TRUE(bFolders);
    EXPECT_EQ(1, nItemPages);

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

    // Quit ends the program, and its folder goes with it.
    PostClick(hProgress, IDC_RPROG_EXIT);
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_TRUE(VaultrexTest::RunFolders().empty());
}

}  // namespace
