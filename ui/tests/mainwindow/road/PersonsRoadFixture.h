// The person's roads in the real main dialog, with the program's own services behind the engine:
// a scratch copy of the road's source tree, the tiny program installed, the program folder with
// its definitions and resource libraries, the dialog made, and the engine's messages to a progress
// page watched on the test's thread. The backup roads (normal and easy) are driven as a person
// drives them, by clicks and keys. Shared by the backup and the restore tests of the roads.
#pragma once

#include "controls/CheckListCtrl.h"
#include "controls/ShellFolderTree.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobControl.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "engine/RunOptions.h"
#include "engine/SelectionCategories.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/tests/ProgramTestSupport.h"
#include "mfc/ClientDC.h"
#include "mfc/WinApp.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/tests/wizard/WizardTestSupport.h"
#include "ui/tests/wizardhost/BarClicks.h"
#include "ui/tests/wizardfolders/FolderPagesTestSupport.h"
#include "ui/tests/wizardroad/RoadSupport.h"
#include "ui/wizard/Page_BackupApps.h"
#include "ui/wizard/Page_BackupFolders.h"
#include "ui/wizard/Page_BackupProgress.h"
#include "ui/wizard/Page_MediaType.h"
#include "ui/wizard/GPage_SummaryWnd.h"
#include "ui/wizard/Page_Programs.h"
#include "ui/wizard/ProgramServices.h"
#include "ui/wizard/VaultraDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace EngineTest;


namespace {

// Drives the whole backup wizard in its real dialog, page by page, and gives tests the means to
// look at what came of it. SetUp saves the global settings it changes, puts a program folder
// together, makes the dialog and hooks the thread's messages; TearDown ends the worker first and
// then takes the rest down. RunNormalRoad and RunEasyRoad walk their own pages, then share
// ChooseData for the selection and RunIntoProgress for the run. The job, the settings, the run
// options and the backup manager are global, so each test starts by resetting or replacing what it
// needs of them.
inline const char kSource[] = "C:\\zelvo-main-road-source";
inline const char kProgramFolder[] = "C:\\zelvo-main-road-program";

inline std::string WrittenFolder()
{
    return TestProgramFolder() + "\\written-main-road";
}

// TearDown takes the clock away with SetClock(nullptr) but leaves this value, so a test that uses
// TestClock sets its own time first.
inline time_t g_now = 0;
inline time_t TestClock()
{
    return g_now;
}

// What the progress page was sent while it ran, seen on the test's thread.
struct RunWatch
{
    HWND hPage = nullptr;
    int nBarID = IDC_BPROG_BAR;   // the page's bar whose positions are kept
    std::vector<UINT> codes;
    // A set, so repeated positions count once and their order is lost: it can tell which positions
    // were seen, not when. The order of events is in codes.
    std::set<int> barPositions;
    std::function<void(UINT nCode)> onStatus;
};
// A hook procedure gets no context of its own, so it finds the running test's watch here. Null
// means that no test is watching and every message is passed over.
inline RunWatch* g_pWatch = nullptr;

inline void SeeStatus(HWND hWnd, UINT nMessage, WPARAM wParam)
{
    if (g_pWatch == nullptr || hWnd != g_pWatch->hPage || nMessage != WM_JOB_STATUS)
        return;
    g_pWatch->codes.push_back((UINT)wParam);
    // Both hooks run before the page's window procedure gets the message, so this is the position
    // that the earlier statuses left, not the one this status may lead to.
    g_pWatch->barPositions.insert((int)::SendMessageA(::GetDlgItem(g_pWatch->hPage, g_pWatch->nBarID), PBM_GETPOS, 0, 0));
    // Runs inside the hook, on the test's thread. When the status was sent and not posted, its
    // sender waits until the callback has returned.
    if (g_pWatch->onStatus)
        g_pWatch->onStatus((UINT)wParam);
}

// The engine sends some statuses and posts others: both are watched.
LRESULT CALLBACK WatchSent(int nCode, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* pMessage = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && pMessage != nullptr)
        SeeStatus(pMessage->hwnd, pMessage->message, pMessage->wParam);
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

LRESULT CALLBACK WatchPosted(int nCode, WPARAM wParam, LPARAM lParam)
{
    const MSG* pMessage = reinterpret_cast<const MSG*>(lParam);
    // A message looked at with PM_NOREMOVE stays in the queue and passes this hook again when it
    // is taken out. Counting it at its removal alone keeps one posted status from being recorded
    // twice.
    if (nCode == HC_ACTION && wParam == PM_REMOVE && pMessage != nullptr)
        SeeStatus(pMessage->hwnd, pMessage->message, pMessage->wParam);
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// The helpers check with ASSERT, which returns from the helper and not from the test. A test that
// must not go on after a failed step asks HasFatalFailure after the call.
class PersonsRoadTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        DeleteTree(kSource, TRUE, TRUE);
        CSystemActions system;
        DWORD dwExit = 1;
        // Nobody is there to answer a question: /i takes the missing target as a folder and /y
        // overwrites without asking. /e brings the empty folders along too. The exit code starts
        // at 1, so it has to be set to 0 by the run to pass.
        std::string copy = "xcopy /e /i /q /y \"" + TestFixturePath("road\\source") + "\" \"" + kSource + "\"";
        ASSERT_TRUE(system.RunAndWait(copy.c_str(), &dwExit) && dwExit == 0);
        // Once per run: the suites built on this fixture all leave their backups there.
        static bool s_bWrittenEmptied = false;
        if (!s_bWrittenEmptied) {
            DeleteTree(WrittenFolder().c_str(), TRUE, TRUE);
            ::CreateDirectoryA(WrittenFolder().c_str(), nullptr);
            s_bWrittenEmptied = true;
        }
    }

    void SetUp() override
    {
        if (AfxGetApp() == nullptr)
            m_pApp = std::make_unique<CWinApp>("Zelvo person's backup tests");
        CSettings& settings = GetGlobals().m_settings;
        m_strOldModulePath = settings.m_strModulePath;
        // Kept by position: TearDown reads the values back as 0 to 5 in this same order. A setting
        // added here needs its line there, at the same place.
        m_oldValues = {settings.m_nUpgrade, settings.m_nLayout, settings.m_nQuitb, settings.m_nVerifyT,
                       settings.m_nP_ShowBackupLog, settings.m_nEnableSound};
        settings.m_strModulePath = m_program.Path().c_str();
        settings.m_nUpgrade = 0;
        // With 0 the home page's backup button leads to the project settings page, with 1 to the
        // easy settings page. RunEasyRoad sets 1 for itself.
        settings.m_nLayout = 0;
        settings.m_nQuitb = 0;
        settings.m_nVerifyT = 0;
        settings.m_nP_ShowBackupLog = 0;
        settings.m_nEnableSound = 0;
        ::CreateDirectoryA(m_program.PathOf("Scrivo").c_str(), nullptr);
        for (const char* pszName : {"Main.zpc", "tiny.zpc"})
            ASSERT_TRUE(::CopyFileA(TestFixturePath(std::string("programs\\Scrivo\\") + pszName).c_str(),
                                    m_program.PathOf(std::string("Scrivo\\") + pszName).c_str(), FALSE));
        // The settings now name the scratch folder as the program's own, so the libraries that lie
        // beside the test program have to be there as well.
        for (const char* pszLibrary : {"Pentra.dll", "Pagrel.dll", "Helvar.dll"})
            ASSERT_TRUE(::CopyFileA((TestProgramFolder() + "\\" + pszLibrary).c_str(), m_program.PathOf(pszLibrary).c_str(),
                                    FALSE));
        DeleteTree(kProgramFolder, TRUE, TRUE);
        ::CreateDirectoryA(kProgramFolder, nullptr);
        ProgramTest::InstallTinyProgram(kProgramFolder);
        // A run that was broken off can leave these jobs behind; the roads type the same two names
        // and must find them unused.
        for (const char* pszJob : {"Docs", "Easy Docs"})
            RemoveProjectFolder(pszJob);
        GetRunOptions() = RunOptions();
        CCurrentJob& job = GetCurrentJob();
        job.CreateImageList();
        job.ResetToDefaults();
        job.ResetSelection();
        // The services go in before the dialog is created and come out after it is destroyed, so
        // the pages have them for as long as they exist.
        m_services.Install(nullptr);
        ASSERT_TRUE(m_dlg.Create(IDD_VAULTRA_DIALOG));
        AfxGetApp()->m_pMainWnd = &m_dlg;
        m_dlg.SetForegroundWindow();
        PumpPending();
        m_watch.hPage = m_dlg.GetPages().GetPageDlgHandle(IDD_PAGE_BACKUP_PROGRESS);
        g_pWatch = &m_watch;
        // The watch is in place before the first hook can fire. Both hooks are bound to this
        // thread, the one that owns the pages, so statuses sent from the worker are seen here as
        // well.
        m_hSentHook = ::SetWindowsHookExA(WH_CALLWNDPROC, WatchSent, nullptr, ::GetCurrentThreadId());
        m_hPostedHook = ::SetWindowsHookExA(WH_GETMESSAGE, WatchPosted, nullptr, ::GetCurrentThreadId());
    }

    // googletest calls this even when an ASSERT in SetUp has failed, so the hooks, the main window
    // and the dialog are each checked before they are undone.
    void TearDown() override
    {
        CBackupManger& manager = GetBackupManager();
        if (manager.IsWorkerRunning())
            manager.StopJob();
        // The worker reports to the progress page, so it has to be at its end before the hooks and
        // the dialog go and before the manager's data is cleared.
        WaitForWorkerEnd(manager);
        for (HHOOK hHook : {m_hSentHook, m_hPostedHook})
            if (hHook != nullptr)
                ::UnhookWindowsHookEx(hHook);
        g_pWatch = nullptr;
        if (AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd == &m_dlg)
            AfxGetApp()->m_pMainWnd = nullptr;
        if (m_dlg.m_hWnd != nullptr)
            m_dlg.DestroyWindow();
        m_services.Uninstall();
        manager.ClearData();
        manager.CloseArchive();
        GetCurrentJob().CleanupBackupTempDir();
        CProjectData::SetClock(nullptr);
        ProgramTest::RemoveTinyProgram();
        for (const char* pszJob : {"Docs", "Easy Docs"})
            RemoveProjectFolder(pszJob);
        GetCurrentJob().ResetToDefaults();
        GetCurrentJob().ResetSelection();
        GetRunOptions() = RunOptions();
        CSettings& settings = GetGlobals().m_settings;
        settings.m_strModulePath = m_strOldModulePath;
        settings.m_nUpgrade = m_oldValues[0];
        settings.m_nLayout = m_oldValues[1];
        settings.m_nQuitb = m_oldValues[2];
        settings.m_nVerifyT = m_oldValues[3];
        settings.m_nP_ShowBackupLog = m_oldValues[4];
        settings.m_nEnableSound = m_oldValues[5];
    }

    std::string NewFolder(const char* pszName)
    {
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value;
        // the path is returned even when the folder could not be made.
        EXPECT_TRUE(m_scratch.MakeFolder(pszName));
        return m_scratch.PathOf(pszName);
    }
    // The names in the folder, sorted.
    static std::vector<std::string> ListFolder(const std::string& folder)
    {
        // The order in which Windows lists a folder depends on the file system; the set makes the
        // result the same everywhere.
        std::set<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE hFind = ::FindFirstFileA((folder + "\\*").c_str(), &data);
        if (hFind != INVALID_HANDLE_VALUE) {
            // FindFirstFile has already filled in the first entry, so it is stored before the next
            // is asked for. The entries "." and ".." are kept when they are reported, while a
            // missing folder gives an empty list.
            do
                names.insert(data.cFileName);
            while (::FindNextFileA(hFind, &data));
            ::FindClose(hFind);
        }
        return std::vector<std::string>(names.begin(), names.end());
    }

    UINT Current() { return m_dlg.GetPages().GetCurrentPageDlg(); }
    HWND PageWnd(UINT nTemplate) { return m_dlg.GetPages().GetPageDlgHandle(nTemplate); }
    // FromHandlePermanent finds just windows that already have their object, and the cast fails
    // for a page of another class. Both end in nullptr, which the callers check.
    template <class Page> Page* PageOf(UINT nTemplate)
    {
        return dynamic_cast<Page*>(CWnd::FromHandlePermanent(PageWnd(nTemplate)));
    }
    void Shot(const char* pszName) { SaveScreenshot(m_dlg.m_hWnd, pszName); }

    // A click on the bar's button, at alternate thirds (two clicks on one spot make a double click).
    BOOL ClickBar(UINT nID)
    {
        BOOL bClicked = m_barClicks.Click(m_dlg.GetPages(), nID);
        // Lets the page change finish, so that Current() tells the new page as soon as this
        // returns.
        PumpPending();
        return bClicked;
    }

    // The home page's backup button: the road of the layout.
    void ClickHomeBackup()
    {
        HWND hButton = ::GetDlgItem(PageWnd(IDD_PAGE_HOME), IDC_HOME_BACKUP);
        CRect rect;
        ::GetClientRect(hButton, rect);
        ASSERT_TRUE(ClickAt(hButton, POINT{rect.Width() / 2, rect.Height() / 2}));
        PumpPending();
    }

    // On the data selection page: My Files (Documents whole, Photos\2024 alone) ticked in the
    // folders page's tree; with bProgram the tiny program in the applications page's list.
    void ChooseData(bool bProgram, const char* pszRoad)
    {
        ASSERT_EQ((UINT)IDD_PAGE_PROGRAMS, Current());
        CPage_Programs* pData = PageOf<CPage_Programs>(IDD_PAGE_PROGRAMS);
        ASSERT_NE(nullptr, pData);
        Shot((std::string(pszRoad) + "_132_data").c_str());
        ASSERT_TRUE(ClickTreeItem(pData->GetTree().m_hWnd, WizardTest::FindEntry(pData->GetTree(), categoryRoot)));
        ASSERT_TRUE(ClickTreeItem(pData->GetTree().m_hWnd, WizardTest::FindEntry(pData->GetTree(), categoryMyFiles)));
        PumpPending();
        ASSERT_EQ((UINT)IDD_PAGE_BACKUP_FOLDERS, Current());
        CPage_BackupFolders* pFolders = PageOf<CPage_BackupFolders>(IDD_PAGE_BACKUP_FOLDERS);
        ASSERT_NE(nullptr, pFolders);
        CShellFolderTree& tree = *pFolders->GetTree();
        for (std::string folder : {std::string(kSource) + "\\Documents", std::string(kSource) + "\\Photos\\2024"}) {
            RoadSupport::TickFolder(tree, folder);
            // An ASSERT that fails inside TickFolder leaves TickFolder alone; without this check
            // the road would go on with a wrong selection.
            if (HasFatalFailure())
                return;
        }
        // The size scan totals what was ticked for the summary strip.
        EXPECT_TRUE(PumpUntil([] { return GetCurrentJob().GetSummary().GetTotalSize() > 0; }, 20000));
        Shot((std::string(pszRoad) + "_142_folders").c_str());
        if (bProgram) {
            ASSERT_TRUE(ClickControl(pFolders->m_hWnd, IDC_PAGE_TO_APPS));
            PumpPending();
            ASSERT_EQ((UINT)IDD_PAGE_BACKUP_APPS, Current());
            CPage_BackupApps* pApps = PageOf<CPage_BackupApps>(IDD_PAGE_BACKUP_APPS);
            ASSERT_NE(nullptr, pApps);
            CCheckListCtrl& list = *pApps->GetList();
            int nRow = FindListRow(list.m_hWnd, "Tiny Program");
            ASSERT_GE(nRow, 0);
            // State 2 is the one the road needs. A row that starts in it is left alone, since a
            // click could take it out of that state.
            if (list.GetCheckState(nRow) != 2) {
                ASSERT_TRUE(ClickAt(list.m_hWnd, ListBoxPoint(list.m_hWnd, nRow)));
            }
            ASSERT_EQ(2, list.GetCheckState(nRow));
            Shot((std::string(pszRoad) + "_248_apps").c_str());
        }
    }

    // Next into the progress page: its size check is answered OK as a person does once it may be
    // (the size and count it showed kept), then the run and the steps after it are followed to
    // their end.
    void RunIntoProgress(const char* pszShot)
    {
        // Made before the click on Next, because the size check is modal and has to be answered
        // while it is up. The texts are read before OK, as the controls are gone once it closes.
        CModalDriver driver(
            [this, pszShot](HWND hDlg) {
                PollUntil([hDlg] { return ::IsWindowEnabled(::GetDlgItem(hDlg, IDOK)) != FALSE; }, 20000);
                m_strCheckedSize = GetControlText(hDlg, IDC_SIZECALC_SIZE);
                m_strCheckedCount = GetControlText(hDlg, IDC_SIZECALC_COUNT);
                SaveScreenshot(hDlg, pszShot);
                ClickButton(hDlg, IDOK);
            },
            30000);
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
        ASSERT_TRUE(driver.Finish()) << "no size check";
        ASSERT_TRUE(WaitForRunEnd());
    }

    // One quiet moment is not yet the end, because the messages pumped after a run may start the
    // next step. Say a backup ends in round one and the pumping starts its validation: the worker
    // is running again, so round two waits for that. TRUE is returned when the worker is still
    // idle after the pumping; a wait that times out, or ten rounds without rest, give FALSE.
    BOOL WaitForRunEnd()
    {
        CBackupManger& manager = GetBackupManager();
        for (int nRound = 0; nRound < 10; ++nRound) {
            if (!PumpUntil([&] { return !manager.IsWorkerRunning() && !m_dlg.IsJobRunning(); }, 60000))
                return FALSE;
            WaitForWorkerEnd(manager);
            PumpPending();
            if (!manager.IsWorkerRunning())
                return TRUE;
        }
        return FALSE;
    }

    // The strip's lines as it paints them now.
    void StripLines(CString left[3], CString right[3])
    {
        CGPage_SummaryWnd& strip = m_dlg.GetSummaryWnd();
        CRect client;
        strip.GetClientRect(client);
        CClientDC dc(&strip);
        // Takes the strip's own device context and present width, so the lines come out as they
        // fit the window now.
        strip.GetLines(dc, client.Width(), left, right);
    }

    CPage_BackupProgress* Progress() { return PageOf<CPage_BackupProgress>(IDD_PAGE_BACKUP_PROGRESS); }
    CString ProgressText(int nID) { return GetControlText(PageWnd(IDD_PAGE_BACKUP_PROGRESS), nID); }
    // A control that the page does not have reads as disabled, since IsWindowEnabled gives FALSE
    // for a null window.
    BOOL ProgressEnabled(int nID) { return ::IsWindowEnabled(::GetDlgItem(PageWnd(IDD_PAGE_BACKUP_PROGRESS), nID)); }
    // The path comes from the current job, so this has to be called before the job is reset.
    std::string BackupReport() { return ReadWholeFile((LPCSTR)GetBackupSkinPath(GetCurrentJob())); }

    // Kept for the check script: the backup, and per entry the file it must equal.
    void KeepForCheck(const std::string& backup, const std::string& name, bool bProgram)
    {
        // For the name "normal" this leaves normal.zbm and normal.form side by side; a pair of the
        // same name from before is overwritten.
        ASSERT_TRUE(::CopyFileA(backup.c_str(), (WrittenFolder() + "\\" + name + ".zbm").c_str(), FALSE)) << backup;
        const std::string program = std::string(kProgramFolder) + "\\TinyServer.dll";
        ASSERT_TRUE(RoadSupport::WriteRoadForm(WrittenFolder() + "\\" + name + ".form", kSource, nullptr,
                                               bProgram ? program.c_str() : nullptr));
    }

    // The normal road into destination up to the end of its run and its steps, the validation
    // after it when bValidate: the job "Docs", My Files and the tiny program; the pages' pictures
    // named after pszRoad.
    void RunNormalRoad(const std::string& destination, const char* pszRoad, bool bValidate)
    {
        const std::string road = pszRoad;
        Shot((road + "_194_home").c_str());
        ClickHomeBackup();
        ASSERT_EQ((UINT)IDD_PAGE_PROJECT_SETTINGS, Current());
        TypeInto(PageWnd(IDD_PAGE_PROJECT_SETTINGS), IDC_PSET_JOB_NAME, "Docs");
        Shot((road + "_154_project").c_str());
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
        ASSERT_EQ((UINT)IDD_PAGE_MEDIA_TYPE, Current());
        EXPECT_EQ(CString("Docs"), GetCurrentJob().m_strName);
        CPage_MediaType* pMedia = PageOf<CPage_MediaType>(IDD_PAGE_MEDIA_TYPE);
        ASSERT_NE(nullptr, pMedia);
        HWND hFolderRadio = ::GetDlgItem(pMedia->m_hWnd, IDC_MTYPE_FOLDER);
        CRect radio;
        ::GetClientRect(hFolderRadio, radio);
        // Six pixels from the left edge lies on the radio button's circle, where a person would
        // aim.
        ASSERT_TRUE(ClickAt(hFolderRadio, POINT{6, radio.Height() / 2}));
        PumpPending();
        {
            PromptScript script;
            script.ExpectFolder(destination.c_str());
            ASSERT_TRUE(ClickControl(pMedia->GetMediaPages().GetPageDlgHandle(IDD_PAGE_MEDIA_FOLDER), IDC_MFOLDER_BROWSE));
            EXPECT_EQ(0u, script.Remaining());
        }
        Shot((road + "_156_media").c_str());
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
        ChooseData(true, pszRoad);
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
        ASSERT_EQ((UINT)IDD_PAGE_BACKUP_SETTINGS, Current());
        HWND hSettings = PageWnd(IDD_PAGE_BACKUP_SETTINGS);
        // Clicks when the box differs from what is wanted, whichever way it starts: checked with
        // bValidate false gives true != false, so one click clears it; checked with bValidate true
        // leaves it alone.
        if ((IsDlgButtonChecked(hSettings, IDC_SETTINGS_VALIDATE) == BST_CHECKED) != bValidate) {
            ASSERT_TRUE(ClickControl(hSettings, IDC_SETTINGS_VALIDATE));
        }
        if (bValidate) {
            EXPECT_TRUE(GetCurrentJob().GetValidateAfterBackup());
        }
        Shot((road + "_135_settings").c_str());
        RunIntoProgress((road + "_size_check").c_str());
    }

    // The easy road into dest, without validation, up to the end of its run.
    void RunEasyRoad(const std::string& destination, const char* pszRoad)
    {
        GetGlobals().m_settings.m_nLayout = 1;
        ClickHomeBackup();
        ASSERT_EQ((UINT)IDD_PAGE_EASY_SETTINGS, Current());
        HWND hPage = PageWnd(IDD_PAGE_EASY_SETTINGS);
        TypeInto(hPage, IDC_EASY_NAME, "Easy Docs");
        {
            PromptScript script;
            script.ExpectFolder(destination.c_str());
            ASSERT_TRUE(ClickControl(hPage, IDC_EASY_BROWSE));
            EXPECT_EQ(0u, script.Remaining());
        }
        if (IsDlgButtonChecked(hPage, IDC_EASY_PROTECT) == BST_CHECKED) {
            ASSERT_TRUE(ClickControl(hPage, IDC_EASY_PROTECT));
        }
        // Without a road name this picture is left out, and those of ChooseData take the name
        // "main_easy_again", so a second easy run does not overwrite the first one's.
        if (pszRoad != nullptr)
            Shot((std::string(pszRoad) + "_277_easy").c_str());
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
        ChooseData(false, pszRoad != nullptr ? pszRoad : "main_easy_again");
        // This road goes from the data straight to the progress page without the settings page, so
        // validation is switched off on the job itself, before Next starts the run.
        GetCurrentJob().SetValidateAfterBackup(FALSE);
        RunIntoProgress("main_easy_size_check");
    }

    // Declared first and so destroyed last, after the services and the dialog. It stays empty when
    // the process already has an application object.
    std::unique_ptr<CWinApp> m_pApp;
    CTestResourceModule m_pentra{"Pentra.dll"};
    CString m_strOldModulePath;
    std::vector<int> m_oldValues;
    TempFolder m_program;
    TempFolder m_scratch;
    CProgramServices m_services;
    CVaultraDlg m_dlg;
    RunWatch m_watch;
    HHOOK m_hSentHook = nullptr;
    HHOOK m_hPostedHook = nullptr;
    BarClicks m_barClicks;
    CString m_strCheckedSize;
    CString m_strCheckedCount;
};

}  // namespace
