// A person's restore in the real main dialog, of a backup made on the normal road (My Files and the
// tiny program): home, the restore information page with the backup opened through the file dialog
// and its help, the items, the folders ticked into a new folder below which they keep their
// folders, the program into a folder chosen with the browser, and the progress page from the
// options to the end, with the menu off while it runs; the files byte for byte, the source
// untouched, the report opened in the browser; Exit and Home. Then the same backup named on the
// command line of the program in its own process: it starts on the information page, header shown.
#include "ui/tests/mainwindow/road/PersonsRoadFixture.h"

#include "engine/PathChecks.h"
#include "foundation/Settings.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/MainWindowClose.h"
#include "ui/tests/wizardhost/WizardTestHost.h"
#include "ui/wizard/Page_RestoreAppDetails.h"
#include "ui/wizard/Page_RestoreApps.h"
#include "ui/wizard/Page_RestoreFolders.h"
#include "ui/wizard/Page_RestoreItems.h"
#include "ui/wizard/Page_RestoreProgress.h"

namespace {

// The files of the folder and below it, by their paths below it, with their bytes.
std::map<std::string, std::string> ReadTree(const std::string& folder)
{
    std::map<std::string, std::string> files;
    CStringArray found;
    ListFilesRecursive(folder.c_str(), found, "", TRUE);
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
        std::string path = (LPCSTR)found[i];
        files[path.substr(folder.size() + 1)] = ReadWholeFile(path);
    }
    return files;
}

class PersonsRestoreTest : public PersonsRoadTest
{
protected:
    void ClickHomeRestore()
    {
        HWND hButton = ::GetDlgItem(PageWnd(IDD_PAGE_HOME), IDC_HOME_RESTORE);
        CRect rect;
        ::GetClientRect(hButton, rect);
        ASSERT_TRUE(ClickAt(hButton, POINT{rect.Width() / 2, rect.Height() / 2}));
        PumpPending();
    }
    BOOL MenuEnabled()
    {
        HMENU hMenu = ::GetMenu(m_dlg.m_hWnd);
        return hMenu != nullptr && (::GetMenuState(hMenu, 0, MF_BYPOSITION) & MF_GRAYED) == 0;
    }
    CString RestoreText(int nID) { return GetControlText(PageWnd(IDD_PAGE_RESTORE_PROGRESS), nID); }
    // The text of the visible control of that id below the window; empty when there is none.
    static CString ShownText(HWND hWnd, int nID)
    {
        struct Search
        {
            int nID;
            HWND hFound;
        } search = {nID, nullptr};
        ::EnumChildWindows(
            hWnd,
            [](HWND hChild, LPARAM lParam) -> BOOL {
                Search& s = *reinterpret_cast<Search*>(lParam);
                if (::GetDlgCtrlID(hChild) == s.nID && ::IsWindowVisible(hChild))
                    s.hFound = hChild;
                return s.hFound == nullptr;
            },
            (LPARAM)&search);
        return search.hFound != nullptr ? GetControlText(::GetParent(search.hFound), nID) : CString();
    }
    BOOL RestoreEnabled(int nID) { return ::IsWindowEnabled(::GetDlgItem(PageWnd(IDD_PAGE_RESTORE_PROGRESS), nID)); }
    // Where mode 1 puts a file of the source: below the folder, with its path but the drive.
    static std::string Below(const std::string& folder, const std::string& relative)
    {
        return folder + "\\" + std::string(kSource).substr(3) + "\\" + relative;
    }
};

}  // namespace

TEST_F(PersonsRestoreTest, ABackupOfTheRoadRestoredIntoNewFoldersThroughEveryPage)
{
    const std::string destination = NewFolder("Docs backups");
    RunNormalRoad(destination, "restore_road", false);
    ASSERT_EQ(CPage_BackupProgress::resultPassed, Progress()->GetBackupResult());
    const std::string backup = (LPCSTR)GetCurrentJob().GetBackupFilePath();
    const std::map<std::string, std::string> source = ReadTree(kSource);
    ProgramTest::RegistryEditorRuns actions;

    // Home, then the restore road without the summary strip.
    ASSERT_TRUE(ClickControl(PageWnd(IDD_PAGE_BACKUP_PROGRESS), IDC_BPROG_HOME));
    PumpPending();
    ASSERT_EQ((UINT)IDD_PAGE_HOME, Current());
    ClickHomeRestore();
    ASSERT_EQ((UINT)IDD_PAGE_RESTORE_INFO, Current());
    EXPECT_FALSE(m_dlg.GetSummaryWnd().IsWindowVisible());
    EXPECT_FALSE(::IsWindowEnabled(m_dlg.GetPages().GetButton(IDC_PAGES_NEXT)->m_hWnd));
    Shot("restore_road_151_empty");

    // 151: the backup through the file dialog; its header; the help topic and the tip.
    HWND hInfo = PageWnd(IDD_PAGE_RESTORE_INFO);
    {
        PromptScript script;
        script.ExpectOpenFile({backup.c_str()});
        ASSERT_TRUE(ClickControl(hInfo, IDC_RINFO_OPEN));
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_EQ(CString(backup.c_str()), GetControlText(hInfo, IDC_RINFO_PATH));
    EXPECT_EQ(CString("Docs"), GetControlText(hInfo, IDC_RINFO_NAME));
    EXPECT_FALSE(GetControlText(hInfo, IDC_RINFO_DATE).IsEmpty());
    EXPECT_FALSE(GetControlText(hInfo, IDC_RINFO_TIME).IsEmpty());
    EXPECT_TRUE(::IsWindowEnabled(m_dlg.GetPages().GetButton(IDC_PAGES_NEXT)->m_hWnd));
    Shot("restore_road_151_opened");
    ASSERT_TRUE(ClickControl(hInfo, IDC_RINFO_HELP));
    std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(CString("HtmlHelp"), calls[0].strAction);
    EXPECT_EQ(CString(m_program.PathOf("help.chm").c_str()) + "::/generalrestorenotes.html", calls[0].strTarget);
    EXPECT_EQ(CString("res://") + m_program.PathOf("Helvar.dll").c_str() + "/re_data_info",
              HelpTipAddress([&] { ClickButton(hInfo, IDC_RINFO_TIP); }));

    // 152: the backup's contents; its button to the folders.
    ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
    ASSERT_EQ((UINT)IDD_PAGE_RESTORE_ITEMS, Current());
    ASSERT_NE(nullptr, PageOf<CPage_RestoreItems>(IDD_PAGE_RESTORE_ITEMS)->GetTree().GetRootItem());
    Shot("restore_road_152_items");
    ASSERT_TRUE(ClickControl(PageWnd(IDD_PAGE_RESTORE_ITEMS), IDC_RITEMS_TO_FOLDERS));
    PumpPending();

    // 153: everything ticked, into a new folder below which the files keep their folders.
    ASSERT_EQ((UINT)IDD_PAGE_RESTORE_FOLDERS, Current());
    HWND hFolders = PageWnd(IDD_PAGE_RESTORE_FOLDERS);
    CFolderTree* pTree = PageOf<CPage_RestoreFolders>(IDD_PAGE_RESTORE_FOLDERS)->GetTree();
    ASSERT_NE(nullptr, pTree);
    // The backup's root, locked, and the drive below it ticked.
    HTREEITEM hRoot = pTree->GetRootItem();
    ASSERT_NE(nullptr, hRoot);
    EXPECT_EQ(CString("Docs"), pTree->GetItemText(hRoot));
    HTREEITEM hDrive = pTree->GetChildItem(hRoot);
    ASSERT_NE(nullptr, hDrive);
    ASSERT_TRUE(ClickAt(pTree->m_hWnd, TreeBoxPoint(pTree->m_hWnd, hDrive)));
    PumpPending();
    EXPECT_TRUE(pTree->IsItemChecked(hDrive));
    const std::string filesTarget = m_scratch.PathOf("Docs again");
    ::SendDlgItemMessageA(hFolders, IDC_RFOLD_MODE, CB_SETCURSEL, CPage_RestoreFolders::modeBelow, 0);
    SendCommand(hFolders, IDC_RFOLD_MODE, CBN_SELCHANGE);
    TypeInto(hFolders, IDC_RFOLD_FOLDER, filesTarget.c_str());
    Shot("restore_road_153_folders");
    ASSERT_TRUE(ClickControl(hFolders, IDC_RFOLD_TO_APPS));
    PumpPending();

    // 251: the program ticked, into a folder chosen with the browser; its details.
    ASSERT_EQ((UINT)IDD_PAGE_RESTORE_APPS, Current());
    CPage_RestoreApps* pApps = PageOf<CPage_RestoreApps>(IDD_PAGE_RESTORE_APPS);
    ASSERT_NE(nullptr, pApps);
    CCheckListCtrl& list = *pApps->GetList();
    const int nRow = FindListRow(list.m_hWnd, "Tiny Program");
    ASSERT_GE(nRow, 0);
    ASSERT_TRUE(ClickAt(list.m_hWnd, ListLabelPoint(list.m_hWnd, nRow)));
    PumpPending();
    if (list.GetCheckState(nRow) != 2) {
        ASSERT_TRUE(ClickAt(list.m_hWnd, ListBoxPoint(list.m_hWnd, nRow)));
        PumpPending();
    }
    ASSERT_EQ(2, list.GetCheckState(nRow));
    HWND hDetails = pApps->GetDetails()->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(hDetails));
    EXPECT_EQ(CString("Tiny Program"), GetControlText(hDetails, IDC_APPDETAILS_NAME));
    HWND hApps = PageWnd(IDD_PAGE_RESTORE_APPS);
    ASSERT_TRUE(ClickControl(hApps, IDC_RAPPS_ELSEWHERE));
    PumpPending();
    const std::string programTarget = NewFolder("Tiny elsewhere");
    {
        PromptScript script;
        script.ExpectFolder(programTarget.c_str());
        ASSERT_TRUE(ClickControl(hApps, IDC_RAPPS_BROWSE));
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_EQ(CString(programTarget.c_str()), GetControlText(hApps, IDC_RAPPS_FOLDER));
    Shot("restore_road_251_apps");

    // 175: the options, then the run to its end, the menu off while it runs.
    HWND hProgress = PageWnd(IDD_PAGE_RESTORE_PROGRESS);
    m_watch.hPage = hProgress;
    m_watch.nBarID = IDC_RPROG_TOTAL_BAR;
    std::set<std::string> items;
    std::vector<BOOL> menuDuringRun;
    m_watch.onStatus = [&](UINT nCode) {
        items.insert((LPCSTR)RestoreText(IDC_RPROG_ITEM));
        if (nCode == 8)
            menuDuringRun.push_back(MenuEnabled());
    };
    {
        PromptScript script;
        script.ExpectDialog("RestoreOptions", IDOK);
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
        EXPECT_EQ(0u, script.Remaining());
    }
    ASSERT_EQ((UINT)IDD_PAGE_RESTORE_PROGRESS, Current());
    CPage_RestoreProgress* pProgress = PageOf<CPage_RestoreProgress>(IDD_PAGE_RESTORE_PROGRESS);
    ASSERT_TRUE(PumpUntil([pProgress] { return pProgress->GetResult() != CPage_RestoreProgress::resultNone; }, 60000));
    WaitForWorkerEnd(GetBackupManager());
    PumpPending();
    Shot("restore_road_175_done");

    EXPECT_EQ(CPage_RestoreProgress::resultDone, pProgress->GetResult());
    EXPECT_EQ(LoadText(IDS_RESTORE_DONE), RestoreText(IDC_RPROG_STATUS));
    EXPECT_EQ(CString(backup.c_str()), RestoreText(IDC_RPROG_SOURCE));
    for (UINT nCode : {4u, 6u, 7u})
        EXPECT_NE(m_watch.codes.end(), std::find(m_watch.codes.begin(), m_watch.codes.end(), nCode)) << nCode;
    EXPECT_GT(items.size(), 1u) << "no item was named";
    ASSERT_FALSE(menuDuringRun.empty());
    EXPECT_FALSE(menuDuringRun.front()) << "the menu stayed on during the run";
    EXPECT_TRUE(MenuEnabled());
    EXPECT_GE(m_watch.barPositions.size(), 2u) << "the whole bar never moved";
    for (int nBar : {IDC_RPROG_FILE_BAR, IDC_RPROG_TOTAL_BAR})
        EXPECT_EQ(100, (int)::SendDlgItemMessageA(hProgress, nBar, PBM_GETPOS, 0, 0)) << nBar;
    const int nRestored = GetBackupManager().GetRestoreFileCount();
    EXPECT_GE(nRestored, 6 + 3);
    CString strFiles;
    strFiles.Format("%d %s", nRestored, (LPCSTR)LoadText(IDS_SIZECALC_FILES));
    EXPECT_EQ(strFiles, RestoreText(IDC_RPROG_FILES));
    EXPECT_FALSE(RestoreText(IDC_RPROG_SIZE).IsEmpty());
    for (int nID : {IDC_RPROG_REPORT, IDC_RPROG_HOME, IDC_RPROG_EXIT})
        EXPECT_TRUE(RestoreEnabled(nID)) << nID;
    EXPECT_FALSE(RestoreEnabled(IDC_RPROG_STOP));

    // The files byte for byte where they went; the source as it was.
    for (const char* pszFile : {"Documents\\letter.txt", "Documents\\empty.txt", "Documents\\Taxes\\receipts.csv",
                                "Documents\\Taxes\\2023 return.txt", "Documents\\Caf\xe9 menu 2024.txt",
                                "Photos\\2024\\garden.jpg"}) {
        const std::string restored = Below(filesTarget, pszFile);
        EXPECT_TRUE(IsExistingFile(restored.c_str())) << restored;
        EXPECT_TRUE(source.at(pszFile) == ReadWholeFile(restored)) << restored;
    }
    EXPECT_FALSE(IsExistingFile(Below(filesTarget, "Music\\song.mp3").c_str())) << "a file not backed up";
    for (const char* pszFile : {"TinyServer.dll", "Tiny.exe", "Plugins\\plugin.dat"}) {
        const std::string restored = programTarget + "\\" + pszFile;
        EXPECT_TRUE(ReadWholeFile(std::string(kProgramFolder) + "\\" + pszFile) == ReadWholeFile(restored)) << restored;
    }
    EXPECT_TRUE(source == ReadTree(kSource)) << "the source changed";

    // The report, opened in the browser.
    const std::string report = ReadWholeFile((LPCSTR)GetRestoreReportPath());
    EXPECT_NE(std::string::npos, report.find((LPCSTR)LoadText(IDS_RESTORE_DONE))) << report;
    const size_t nCallsBefore = actions.Calls().size();
    ASSERT_TRUE(ClickControl(hProgress, IDC_RPROG_REPORT));
    calls = actions.Calls();
    ASSERT_EQ(nCallsBefore + 1, calls.size());
    EXPECT_EQ(CString("OpenBrowserWindow"), calls.back().strAction);
    EXPECT_EQ(GetRestoreReportPath(), calls.back().strTarget);

    // Exit takes the main window's way out: its question, here answered Cancel; then Home.
    {
        PromptScript script;
        script.ExpectDialog("Exit", IDCANCEL);
        ASSERT_TRUE(ClickControl(hProgress, IDC_RPROG_EXIT));
        PumpPending();
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_TRUE(m_dlg.IsWindowVisible());
    ASSERT_TRUE(ClickControl(hProgress, IDC_RPROG_HOME));
    PumpPending();
    EXPECT_EQ((UINT)IDD_PAGE_HOME, Current());

    // The program started on the backup, as opening the file in the shell starts it.
    FreshPreferences preferences;
    CSettings settings;
    settings.Load();
    settings.m_nRunT = 1;
    settings.m_nUpgrade = 0;
    settings.Save();
    ProgramRun run(TestProgramFolder() + "\\Vaultra.exe", "\"" + backup + "\"", m_scratch.Path());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, "Zelvo Backup");
    ASSERT_NE(nullptr, hMain);
    EXPECT_TRUE(ProgramRun::WaitUntil([hMain] { return ShownText(hMain, IDC_RINFO_NAME) == "Docs"; }))
        << "the header is not shown";
    EXPECT_EQ(CString(backup.c_str()), ShownText(hMain, IDC_RINFO_PATH));
    SaveScreenshot(hMain, "restore_road_command_line");
    ASSERT_TRUE(CloseMainWindow(hMain));
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_EQ(0u, run.ExitCode());
}
