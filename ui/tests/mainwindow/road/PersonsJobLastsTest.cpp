// A job a person makes by clicks lasts beyond the program: made on the normal road in the real main
// dialog (My Files, a registry key of the test's own and the Desktop ticked, an archive password,
// the self-extractor on, which makes it a full backup; kept with the size check's Save, so this
// process runs nothing) and scheduled from the home page, it is listed on the project settings page
// of a second process (this test program again, its main dialog made anew) with every field the
// pages show; Vaultra.exe -e -job -quick, a third process, runs it and ends by itself; the desktop
// shortcut made in the jobs manager of a real Vaultra.exe and the schedule's work item start the
// same run, each as its own process; and the backup restores byte for byte through the restore
// road. The easy road's job runs unattended too, a plain job in parts made by clicks runs in the
// window and unattended without a question, and a job whose size check was cancelled keeps its
// ticks. The backup and its self-extractor stay in written-main-road\ for Debian's unzip and 7-Zip.
#include "ui/tests/mainwindow/road/PersonsRoadFixture.h"

#include "engine/BackupParts.h"
#include "engine/PathChecks.h"
#include "foundation/Settings.h"
#include "mfc/testkit/HeldProgram.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/ShellLinkRead.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/itempages/RegistryKeyChoice.h"
#include "ui/tests/mainprogram/ProgramJobSupport.h"
#include "ui/tests/schedule/ScheduleTestSupport.h"
#include "ui/tests/tooldialogs/ListRows.h"
#include "ui/itempages/Page_RegistryBackup.h"
#include "ui/wizard/Page_ProjectSettings.h"
#include "ui/wizard/Page_RestoreFolders.h"
#include "ui/wizard/Page_RestoreProgress.h"
#include "ui/wizard/ScheduleDlg.h"

#include "transfer/tests/TaskJobTestSupport.h"

#include <sstream>

namespace {

const char kLastingJob[] = "Lasting Docs";
const char kDescription[] = "Made by clicks";
const char kPassword[] = "Lasts 4 ever";
const char kKeyName[] = "Zelvo Lasting Test";
const char kKeyValue[] = "kept through the backup";
const char kDesktopFile[] = "lasting note.txt";
const char kChildVariable[] = "ZELVO_LASTING_OUT";

// A test's own source file and job, removed when the test ends however it ends.
struct JobAndFileCleanup
{
    std::string file;
    const char* pszJob;
    ~JobAndFileCleanup()
    {
        ::DeleteFileA(file.c_str());
        RemoveProjectFolder(pszJob);
    }
};

std::string Desktop()
{
    return (LPCSTR)GetSpecialFolder(CSIDL_DESKTOPDIRECTORY);
}

std::string Checked(HWND hWnd, int nID)
{
    return IsDlgButtonChecked(hWnd, nID) == BST_CHECKED ? "1" : "0";
}

// What the pages of a second process show of the job, one field a line, as the person left them.
std::string ExpectedPages(const std::string& destination)
{
    std::ostringstream out;
    out << "listed=1\nname=" << kLastingJob << "\ndescription=" << kDescription << "\nfolder radio=1\nfolder="
        << destination << "\nself-extractor=1\ndesktop=1\nregistry=1\nregistry keys radio=1\nkeys=HKEY_CURRENT_USER\\Software\\"
        << kKeyName << "\ndocuments=1\nfull=1\nupdates offered=0\narchive password=1\npassword=" << kPassword
        << "\nconfirmation=" << kPassword << "\none file=1\n";
    return out.str();
}

class PersonsJobLastsTest : public PersonsRoadTest
{
protected:
    // The second process keeps the first one's source tree and written backups.
    static void SetUpTestSuite()
    {
        if (::GetEnvironmentVariableA(kChildVariable, nullptr, 0) == 0)
            PersonsRoadTest::SetUpTestSuite();
    }

    void SetUp() override
    {
        PersonsRoadTest::SetUp();
        if (HasFatalFailure() || IsChild())
            return;
        RemoveProjectFolder(kLastingJob);
        HKEY hKey = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath().c_str(), 0, nullptr, 0, KEY_WRITE,
                                                   nullptr, &hKey, nullptr));
        ::RegSetValueExA(hKey, "Note", 0, REG_SZ, (const BYTE*)kKeyValue, (DWORD)sizeof(kKeyValue));
        ::RegCloseKey(hKey);
        ASSERT_TRUE(WriteWholeFile(DesktopFile(), "a note on the desktop\r\n"));
        ::DeleteFileA(Shortcut().c_str());
    }

    void TearDown() override
    {
        PersonsRoadTest::TearDown();
        if (IsChild())
            return;
        RemoveProjectFolder(kLastingJob);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, KeyPath().c_str());
        ::DeleteFileA(DesktopFile().c_str());
        ::DeleteFileA(Shortcut().c_str());
    }

    static bool IsChild() { return ::GetEnvironmentVariableA(kChildVariable, nullptr, 0) != 0; }
    static std::string KeyPath() { return std::string("Software\\") + kKeyName; }
    static std::string DesktopFile() { return Desktop() + "\\" + kDesktopFile; }
    static std::string Shortcut() { return Desktop() + "\\" + kLastingJob + ".lnk"; }

    CPage_Programs* DataPage() { return PageOf<CPage_Programs>(IDD_PAGE_PROGRAMS); }
    HWND ItemPage(UINT nTemplate) { return DataPage()->GetItemPages().GetPageDlgHandle(nTemplate); }

    // The entry of the data tree ticked by a click on its box, unless it is ticked already.
    void TickEntry(DWORD nCode)
    {
        CItemsTreeWnd& tree = DataPage()->GetTree();
        HTREEITEM hItem = WizardTest::FindEntry(tree, nCode);
        ASSERT_NE(nullptr, hItem) << nCode;
        if (!tree.IsItemChecked(hItem)) {
            ASSERT_TRUE(WizardTest::ClickEntryBox(tree, hItem)) << nCode;
        }
        ASSERT_TRUE(tree.IsItemChecked(hItem)) << nCode;
    }

    // The job made as a person makes it: home, project settings, media, data, settings, then Next
    // into the progress page, whose size check keeps the job with its Save, or with bCancel is
    // cancelled (back to the data). The program saves the job itself.
    void MakeJobByClicks(const std::string& destination, bool bCancel = false)
    {
        ClickHomeBackup();
        ASSERT_EQ((UINT)IDD_PAGE_PROJECT_SETTINGS, Current());
        HWND hProject = PageWnd(IDD_PAGE_PROJECT_SETTINGS);
        TypeInto(hProject, IDC_PSET_JOB_NAME, kLastingJob);
        TypeInto(hProject, IDC_PSET_DESCRIPTION, kDescription);
        Shot("lasting_154_project");
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));

        ASSERT_EQ((UINT)IDD_PAGE_MEDIA_TYPE, Current());
        CPage_MediaType* pMedia = PageOf<CPage_MediaType>(IDD_PAGE_MEDIA_TYPE);
        ASSERT_NE(nullptr, pMedia);
        HWND hFolderRadio = ::GetDlgItem(pMedia->m_hWnd, IDC_MTYPE_FOLDER);
        CRect radio;
        ::GetClientRect(hFolderRadio, radio);
        ASSERT_TRUE(ClickAt(hFolderRadio, POINT{6, radio.Height() / 2}));
        PumpPending();
        HWND hFolder = pMedia->GetMediaPages().GetPageDlgHandle(IDD_PAGE_MEDIA_FOLDER);
        {
            PromptScript script;
            script.ExpectFolder(destination.c_str());
            ASSERT_TRUE(ClickControl(hFolder, IDC_MFOLDER_BROWSE));
            EXPECT_EQ(0u, script.Remaining());
        }
        if (IsDlgButtonChecked(hFolder, IDC_MFOLDER_SELF_EXTRACTOR) != BST_CHECKED) {
            ASSERT_TRUE(ClickControl(hFolder, IDC_MFOLDER_SELF_EXTRACTOR));
        }
        Shot("lasting_156_media");
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));

        // The Desktop and the registry, whose page lists the test's key picked in the key dialog.
        ASSERT_EQ((UINT)IDD_PAGE_PROGRAMS, Current());
        TickEntry(categoryDesktop);
        TickEntry(categoryRegistry);
        CItemsTreeWnd& tree = DataPage()->GetTree();
        ASSERT_TRUE(ClickTreeItem(tree.m_hWnd, WizardTest::FindEntry(tree, categoryRoot)));
        ASSERT_TRUE(ClickTreeItem(tree.m_hWnd, WizardTest::FindEntry(tree, categoryRegistry)));
        HWND hRegistry = ItemPage(IDD_ITEM_REGISTRY_BACKUP);
        ASSERT_NE(nullptr, hRegistry);
        ASSERT_TRUE(ClickControl(hRegistry, IDC_REG_SCOPE_KEYS));
        {
            CModalDriver driver([](HWND hDialog) {
                ItemPagesTest::AddKeysByChoosing(hDialog, {{"HKEY_CURRENT_USER", "Software", kKeyName}});
                ClickButton(hDialog, IDOK);
            });
            ASSERT_TRUE(ClickControl(hRegistry, IDC_REG_ADD));
            ASSERT_TRUE(driver.Finish());
        }
        Shot("lasting_336_registry");
        // My Files: the road's folders in the folders page's tree; on to the settings.
        ChooseData(false, "lasting");
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));

        ASSERT_EQ((UINT)IDD_PAGE_BACKUP_SETTINGS, Current());
        HWND hSettings = PageWnd(IDD_PAGE_BACKUP_SETTINGS);
        // A self-extracting backup is made whole each time: the page offers no update.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hSettings, IDC_SETTINGS_UPDATE_OPTION1)));
        ASSERT_TRUE(ClickControl(hSettings, IDC_SETTINGS_ARCHIVE_PASSWORD));
        TypeInto(hSettings, IDC_SETTINGS_PASSWORD, kPassword);
        TypeInto(hSettings, IDC_SETTINGS_CONFIRMATION, kPassword);
        Shot("lasting_135_settings");
        if (bCancel) {
            CModalDriver driver([](HWND hDlg) { ClickButton(hDlg, IDCANCEL); }, 30000);
            ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
            ASSERT_TRUE(driver.Finish()) << "no size check";
            EXPECT_EQ((UINT)IDD_PAGE_PROGRAMS, Current());
        } else {
            SaveAtSizeCheck();
        }
        EXPECT_FALSE(IsExistingFile((destination + "\\" + kLastingJob + ".zbm").c_str())) << "the saved job ran";
    }

    // From home: a new job of the name, to be written into the folder, chosen by clicks (the
    // media page's folder and its Browse); hFolder: the media page's folder page.
    void StartFolderJobByClicks(const char* pszJob, const std::string& destination, HWND& hFolder)
    {
        ClickHomeBackup();
        ASSERT_EQ((UINT)IDD_PAGE_PROJECT_SETTINGS, Current());
        TypeInto(PageWnd(IDD_PAGE_PROJECT_SETTINGS), IDC_PSET_JOB_NAME, pszJob);
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
        ASSERT_EQ((UINT)IDD_PAGE_MEDIA_TYPE, Current());
        CPage_MediaType* pMedia = PageOf<CPage_MediaType>(IDD_PAGE_MEDIA_TYPE);
        HWND hFolderRadio = ::GetDlgItem(pMedia->m_hWnd, IDC_MTYPE_FOLDER);
        CRect radio;
        ::GetClientRect(hFolderRadio, radio);
        ASSERT_TRUE(ClickAt(hFolderRadio, POINT{6, radio.Height() / 2}));
        PumpPending();
        hFolder = pMedia->GetMediaPages().GetPageDlgHandle(IDD_PAGE_MEDIA_FOLDER);
        PromptScript script;
        script.ExpectFolder(destination.c_str());
        ASSERT_TRUE(ClickControl(hFolder, IDC_MFOLDER_BROWSE));
        EXPECT_EQ(0u, script.Remaining());
    }

    // Next into the progress page, whose size check's Save keeps the job with its selection and
    // starts nothing: back home.
    void SaveAtSizeCheck()
    {
        PromptScript saved;
        saved.ExpectMessageBox(IDOK, LoadText(IDS_SIZECALC_SAVED));
        CModalDriver driver(
            [](HWND hDlg) {
                PollUntil([hDlg] { return ::IsWindowEnabled(::GetDlgItem(hDlg, IDC_SIZECALC_SAVE)) != FALSE; }, 20000);
                SaveScreenshot(hDlg, "lasting_size_check");
                ClickButton(hDlg, IDC_SIZECALC_SAVE);
            },
            30000);
        ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
        ASSERT_TRUE(driver.Finish()) << "no size check";
        EXPECT_EQ(0u, saved.Remaining());
        EXPECT_EQ((UINT)IDD_PAGE_HOME, Current());
    }

    // What this process's pages show of the job chosen on the project settings page (the second
    // process's part).
    std::string DescribePages()
    {
        std::ostringstream out;
        ClickHomeBackup();
        EXPECT_EQ((UINT)IDD_PAGE_PROJECT_SETTINGS, Current());
        HWND hProject = PageWnd(IDD_PAGE_PROJECT_SETTINGS);
        CCheckListCtrl* pList = PageOf<CPage_ProjectSettings>(IDD_PAGE_PROJECT_SETTINGS)->GetJobList();
        const int nRow = FindListRow(pList->m_hWnd, kLastingJob);
        out << "listed=" << (nRow > 0 ? 1 : 0) << "\n";
        if (nRow <= 0)
            return out.str();
        ClickAt(pList->m_hWnd, ListLabelPoint(pList->m_hWnd, nRow));
        PumpPending();
        Shot("lasting_second_154");
        out << "name=" << (LPCSTR)GetControlText(hProject, IDC_PSET_JOB_NAME)
            << "\ndescription=" << (LPCSTR)GetControlText(hProject, IDC_PSET_DESCRIPTION) << "\n";
        ClickBar(IDC_PAGES_NEXT);

        CPage_MediaType* pMedia = PageOf<CPage_MediaType>(IDD_PAGE_MEDIA_TYPE);
        HWND hFolder = pMedia->GetMediaPages().GetPageDlgHandle(IDD_PAGE_MEDIA_FOLDER);
        out << "folder radio=" << Checked(pMedia->m_hWnd, IDC_MTYPE_FOLDER)
            << "\nfolder=" << (LPCSTR)GetControlText(hFolder, IDC_MFOLDER_FOLDER)
            << "\nself-extractor=" << Checked(hFolder, IDC_MFOLDER_SELF_EXTRACTOR) << "\n";
        ClickBar(IDC_PAGES_NEXT);

        CItemsTreeWnd& tree = DataPage()->GetTree();
        out << "desktop=" << (tree.IsItemChecked(WizardTest::FindEntry(tree, categoryDesktop)) ? 1 : 0)
            << "\nregistry=" << (tree.IsItemChecked(WizardTest::FindEntry(tree, categoryRegistry)) ? 1 : 0) << "\n";
        ClickTreeItem(tree.m_hWnd, WizardTest::FindEntry(tree, categoryRoot));
        ClickTreeItem(tree.m_hWnd, WizardTest::FindEntry(tree, categoryRegistry));
        HWND hRegistry = ItemPage(IDD_ITEM_REGISTRY_BACKUP);
        out << "registry keys radio=" << Checked(hRegistry, IDC_REG_SCOPE_KEYS) << "\nkeys=";
        auto* pRegistry = dynamic_cast<CPage_RegistryBackup*>(CWnd::FromHandlePermanent(hRegistry));
        for (const std::string& key : ListTexts(pRegistry->GetList().List()->m_hWnd))
            out << key;
        out << "\n";
        Shot("lasting_second_336");
        ClickTreeItem(tree.m_hWnd, WizardTest::FindEntry(tree, categoryMyFiles));
        PumpPending();
        CShellFolderTree& folders = *PageOf<CPage_BackupFolders>(IDD_PAGE_BACKUP_FOLDERS)->GetTree();
        folders.SelectPath((std::string(kSource) + "\\Documents").c_str());
        PumpPending();
        const int nState = folders.GetItemCheckState(folders.GetSelectedItem());
        out << "documents="
            << (nState == CShellFolderTree::STATE_CHECKED || nState == CShellFolderTree::STATE_CHECKED_SUB_CHECKED ? 1 : 0)
            << "\n";
        Shot("lasting_second_142");
        ClickBar(IDC_PAGES_NEXT);

        HWND hSettings = PageWnd(IDD_PAGE_BACKUP_SETTINGS);
        out << "full=" << Checked(hSettings, IDC_SETTINGS_FULL)
            << "\nupdates offered=" << (::IsWindowEnabled(::GetDlgItem(hSettings, IDC_SETTINGS_UPDATE_OPTION1)) ? 1 : 0)
            << "\narchive password=" << Checked(hSettings, IDC_SETTINGS_ARCHIVE_PASSWORD)
            << "\npassword=" << (LPCSTR)GetControlText(hSettings, IDC_SETTINGS_PASSWORD)
            << "\nconfirmation=" << (LPCSTR)GetControlText(hSettings, IDC_SETTINGS_CONFIRMATION)
            << "\none file=" << Checked(hSettings, IDC_SETTINGS_ONE_FILE) << "\n";
        Shot("lasting_second_135");
        return out.str();
    }

    // The second process: this test program, its own main dialog, the job chosen on its pages.
    std::string PagesOfSecondProcess()
    {
        const std::string out = m_scratch.PathOf("second.txt");
        ::SetEnvironmentVariableA(kChildVariable, out.c_str());
        {
            ProgramRun child(TestProgramPath(),
                             "--gtest_filter=PersonsJobLastsTest.DISABLED_SecondProcessShowsTheJob "
                             "--gtest_also_run_disabled_tests",
                             TestProgramFolder());
            EXPECT_TRUE(child.Started());
            EXPECT_TRUE(WaitLong(child));
        }
        ::SetEnvironmentVariableA(kChildVariable, nullptr);
        return ReadWholeFile(out);
    }

    // A run of the program that must end by itself: it may count down, back up, validate and
    // build its self-extractor first.
    static bool WaitLong(ProgramRun& run)
    {
        for (int nRound = 0; nRound < 9; ++nRound)
            if (run.WaitForExit())
                return true;
        return false;
    }

    // The program in its own process with the arguments; its exit code.
    DWORD RunProgram(const std::string& program, const std::string& arguments)
    {
        ProgramRun run(program, arguments, TestProgramFolder());
        EXPECT_TRUE(run.Started());
        EXPECT_TRUE(WaitLong(run)) << "the job waits for a person: " << arguments;
        return run.ExitCode();
    }

    // The job scheduled from the home page as a person schedules it (a new task for the job, weekly
    // on Sundays at 00:02, the account page's Finish): the work item the program made.
    WorkItemRecord ScheduleByClicks()
    {
        const std::string item = std::string("ZBM_") + kLastingJob;
        ScheduleScope scope({item});
        CInputDriver driver({[](HWND hDlg) {
            CScheduleDlg* pDlg = dynamic_cast<CScheduleDlg*>(CWnd::FromHandlePermanent(hDlg));
            ASSERT_NE(nullptr, pDlg);
            CGPropertiesPages& pages = pDlg->GetPages();
            auto clickNext = [&pages] {
                CRect rect;
                CImageButton* pNext = pages.GetButton(IDC_PAGES_NEXT);
                pNext->GetClientRect(rect);
                return ClickAt(pNext->m_hWnd, POINT{rect.Width() / 2, rect.Height() / 2});
            };
            ASSERT_TRUE(ClickControl(pages.GetPageDlgHandle(IDD_SCHEDULE_TASKS), IDC_STASKS_NEW));
            ASSERT_EQ((UINT)IDD_SCHEDULE_JOB, pages.GetCurrentPageDlg());
            HWND hList = ::GetDlgItem(pages.GetPageDlgHandle(IDD_SCHEDULE_JOB), IDC_SJOB_LIST);
            const int nRow = FindListRow(hList, kLastingJob);
            ASSERT_GE(nRow, 0) << "the job is not offered";
            ASSERT_TRUE(ClickAt(hList, ListLabelPoint(hList, nRow)));
            ASSERT_TRUE(clickNext());
            ASSERT_EQ((UINT)IDD_SCHEDULE_NAME, pages.GetCurrentPageDlg());
            HWND hName = pages.GetPageDlgHandle(IDD_SCHEDULE_NAME);
            ASSERT_TRUE(ClickControl(hName, IDC_SNAME_WEEKLY));
            ASSERT_TRUE(ChooseComboItem(hName, IDC_SNAME_WEEKDAY, 0));
            SYSTEMTIME time = {2002, 1, 2, 1, 0, 2, 0, 0};
            ::SendMessageA(::GetDlgItem(hName, IDC_SNAME_TIME), DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&time);
            SaveScreenshot(hDlg, "lasting_schedule_name");
            ASSERT_TRUE(clickNext());
            ASSERT_EQ((UINT)IDD_SCHEDULE_ACCOUNT, pages.GetCurrentPageDlg());
            PromptScript script;
            script.ExpectMessageBox(IDOK, LoadText(IDS_SCHEDULE_CREATED));
            ASSERT_TRUE(ClickControl(pages.GetPageDlgHandle(IDD_SCHEDULE_ACCOUNT), IDC_SACCOUNT_FINISH));
            EXPECT_EQ(0u, script.Remaining());
        }});
        HWND hButton = ::GetDlgItem(PageWnd(IDD_PAGE_HOME), IDC_HOME_SCHEDULE);
        CRect rect;
        ::GetClientRect(hButton, rect);
        EXPECT_TRUE(ClickAt(hButton, POINT{rect.Width() / 2, rect.Height() / 2}));
        EXPECT_TRUE(driver.Finish());
        return ReadWorkItem(item);
    }

    // Asks a list of another process with a request that points into memory of that process (the
    // list reads and writes there, in its own address space): the row's label text or rectangle.
    static bool AskRemoteList(HWND hList, UINT nMessage, int nRow, void* pRequest, size_t nSize, size_t nTextOffset,
                              std::string* pText)
    {
        DWORD dwProcess = 0;
        ::GetWindowThreadProcessId(hList, &dwProcess);
        HANDLE hProcess = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, dwProcess);
        if (hProcess == nullptr)
            return false;
        const size_t nBlock = 4096;
        char* pRemote = static_cast<char*>(::VirtualAllocEx(hProcess, nullptr, nBlock, MEM_COMMIT, PAGE_READWRITE));
        bool bDone = false;
        if (pRemote != nullptr) {
            if (pText != nullptr)
                reinterpret_cast<LVITEMA*>(pRequest)->pszText = pRemote + nTextOffset;
            if (::WriteProcessMemory(hProcess, pRemote, pRequest, nSize, nullptr)) {
                bDone = ::SendMessageA(hList, nMessage, (WPARAM)nRow, (LPARAM)pRemote) != 0;
                ::ReadProcessMemory(hProcess, pRemote, pRequest, nSize, nullptr);
                if (pText != nullptr) {
                    char text[512] = "";
                    ::ReadProcessMemory(hProcess, pRemote + nTextOffset, text, sizeof(text) - 1, nullptr);
                    *pText = text;
                }
            }
            ::VirtualFreeEx(hProcess, pRemote, 0, MEM_RELEASE);
        }
        ::CloseHandle(hProcess);
        return bDone;
    }

    // A visible dialog of the window's thread other than the window itself (a message box over it).
    static HWND OtherDialogOfThread(HWND hWnd)
    {
        struct Search
        {
            HWND hOwn;
            HWND hFound;
        } search = {hWnd, nullptr};
        ::EnumThreadWindows(
            ::GetWindowThreadProcessId(hWnd, nullptr),
            [](HWND hCandidate, LPARAM lParam) -> BOOL {
                Search& s = *reinterpret_cast<Search*>(lParam);
                char name[16] = "";
                ::GetClassNameA(hCandidate, name, sizeof(name));
                if (hCandidate != s.hOwn && ::IsWindowVisible(hCandidate) && lstrcmpA(name, "#32770") == 0 &&
                    ::GetWindow(hCandidate, GW_OWNER) == s.hOwn)
                    s.hFound = hCandidate;
                return s.hFound == nullptr;
            },
            (LPARAM)&search);
        return search.hFound;
    }

    // Vaultra.exe started as a person starts it; its jobs manager from the menu; the job's row
    // clicked, then the shortcut button; the box that says it was made closed; the program closed.
    void MakeShortcutInJobsManager(const std::string& program)
    {
        ProgramRun run(program, "", TestProgramFolder());
        ASSERT_TRUE(run.Started());
        HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, "Zelvo Backup");
        ASSERT_NE(nullptr, hMain);
        ::PostMessageA(hMain, WM_COMMAND, ID_MAIN_JOBS_MANAGER, 0);
        HWND hJobs = run.WaitForWindow(IDC_JOBS_SHORTCUT);
        ASSERT_NE(nullptr, hJobs) << "no jobs manager";
        HWND hList = ::GetDlgItem(hJobs, IDC_JOBS_LIST);
        int nRow = -1;
        const int nRows = (int)::SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < nRows && nRow < 0; ++i) {
            LVITEMA item = {};
            item.cchTextMax = 256;
            std::string text;
            AskRemoteList(hList, LVM_GETITEMTEXTA, i, &item, sizeof(item), 1024, &text);
            nRow = text == kLastingJob ? i : -1;
        }
        ASSERT_GE(nRow, 0) << "the jobs manager does not list the job";
        RECT rect = {LVIR_LABEL, 0, 0, 0};
        ASSERT_TRUE(AskRemoteList(hList, LVM_GETITEMRECT, nRow, &rect, sizeof(rect), 0, nullptr));
        ASSERT_TRUE(ClickAt(hList, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}));
        ASSERT_TRUE(ProgramRun::WaitUntil([hJobs] { return ::IsWindowEnabled(::GetDlgItem(hJobs, IDC_JOBS_SHORTCUT)) != FALSE; }));
        SaveScreenshot(hJobs, "lasting_jobs_manager");
        HWND hButton = ::GetDlgItem(hJobs, IDC_JOBS_SHORTCUT);
        CRect button;
        ::GetClientRect(hButton, button);
        ASSERT_TRUE(ClickAt(hButton, POINT{button.Width() / 2, button.Height() / 2}));
        HWND hBox = nullptr;
        ASSERT_TRUE(ProgramRun::WaitUntil([&] { return (hBox = OtherDialogOfThread(hJobs)) != nullptr; }))
            << "no word that the shortcut was made";
        EXPECT_EQ(LoadText(IDS_SHORTCUT_CREATED), GetControlText(hBox, kMessageBoxTextId));
        ClickButton(hBox, IDOK);
        ASSERT_TRUE(ProgramRun::WaitUntil([hBox] { return !::IsWindow(hBox); }));
        ClickButton(hJobs, IDOK);
        ASSERT_TRUE(ProgramRun::WaitUntil([hJobs] { return !::IsWindow(hJobs); }));
        ::PostMessageA(hMain, WM_CLOSE, 0, 0);
        EXPECT_TRUE(run.WaitForExit());
    }

    // The entries of the backup with the password: the road's files, the desktop's note and the
    // test's key in a registry file.
    void ExpectEntries(const std::string& backup)
    {
        const std::map<std::string, std::string> entries = ReadZip(backup, kPassword);
        ASSERT_FALSE(entries.empty()) << backup;
        const std::string letter = ReadWholeFile(std::string(kSource) + "\\Documents\\letter.txt");
        const std::string note = ReadWholeFile(DesktopFile());
        std::string wideValue;
        for (const char* psz = kKeyValue; *psz != '\0'; ++psz)
            wideValue += std::string(1, *psz) + '\0';
        int nLetters = 0, nNotes = 0, nKeys = 0;
        for (const auto& entry : entries) {
            nLetters += entry.second == letter ? 1 : 0;
            nNotes += entry.second == note ? 1 : 0;
            nKeys += entry.second.find(kKeyValue) != std::string::npos ||
                             entry.second.find(wideValue) != std::string::npos
                         ? 1
                         : 0;
        }
        EXPECT_EQ(1, nLetters) << backup;
        EXPECT_EQ(1, nNotes) << "the desktop's note is not in " << backup;
        EXPECT_EQ(1, nKeys) << "the registry key is not in " << backup;
    }

    // The backup taken out of the self-extracting program by the menu's command, its dialog driven
    // by clicks: where it was put.
    std::string TakeOutByClicks(const std::string& exe)
    {
        std::string backup;
        // The dialog shows itself; the questions it asks then are answered by the script.
        CModalDriver driver([&backup, &exe](HWND hDlg) {
            PromptScript script;
            script.ExpectOpenFile({exe.c_str()}).ExpectMessageBox(IDOK, LoadText(IDS_QOX_EXTRACTED));
            ASSERT_TRUE(ClickControl(hDlg, IDC_QOX_BROWSE));
            EXPECT_TRUE(PollUntil([&] { return !(backup = (LPCSTR)GetControlText(hDlg, IDC_QOX_TARGET_PATH)).empty(); }, 20000));
            SaveScreenshot(hDlg, "lasting_take_out");
            ASSERT_TRUE(ClickControl(hDlg, IDC_QOX_EXTRACT));
            // The script lives until the dialog has said its word and ended.
            EXPECT_TRUE(PollUntil([hDlg] { return !::IsWindow(hDlg); }, 30000));
            EXPECT_EQ(0u, script.Remaining());
        });
        ::PostMessageA(m_dlg.m_hWnd, WM_COMMAND, ID_MAIN_EXTRACT_BACKUP, 0);
        EXPECT_TRUE(driver.Finish());
        return backup;
    }

    // The restore road by clicks: the backup opened with its password, My Files ticked and
    // restored below a new folder; true when the run ended done.
    bool RestoreByClicks(const std::string& backup, const std::string& target)
    {
        ::SendMessageA(m_dlg.m_hWnd, WM_COMMAND, ID_MAIN_RESTORE, 0);
        PumpPending();
        EXPECT_EQ((UINT)IDD_PAGE_RESTORE_INFO, Current());
        HWND hInfo = PageWnd(IDD_PAGE_RESTORE_INFO);
        {
            PromptScript script;
            script.ExpectOpenFile({backup.c_str()}).ExpectDialog("Password", IDOK, kPassword);
            EXPECT_TRUE(ClickControl(hInfo, IDC_RINFO_OPEN));
            EXPECT_EQ(0u, script.Remaining());
        }
        if (!ClickBar(IDC_PAGES_NEXT) || Current() != IDD_PAGE_RESTORE_ITEMS)
            return false;
        EXPECT_TRUE(ClickControl(PageWnd(IDD_PAGE_RESTORE_ITEMS), IDC_RITEMS_TO_FOLDERS));
        PumpPending();
        if (Current() != IDD_PAGE_RESTORE_FOLDERS)
            return false;
        HWND hFolders = PageWnd(IDD_PAGE_RESTORE_FOLDERS);
        CFolderTree* pTree = PageOf<CPage_RestoreFolders>(IDD_PAGE_RESTORE_FOLDERS)->GetTree();
        HTREEITEM hDrive = pTree->GetChildItem(pTree->GetRootItem());
        EXPECT_TRUE(ClickAt(pTree->m_hWnd, TreeBoxPoint(pTree->m_hWnd, hDrive)));
        PumpPending();
        ::SendDlgItemMessageA(hFolders, IDC_RFOLD_MODE, CB_SETCURSEL, CPage_RestoreFolders::modeBelow, 0);
        SendCommand(hFolders, IDC_RFOLD_MODE, CBN_SELCHANGE);
        TypeInto(hFolders, IDC_RFOLD_FOLDER, target.c_str());
        Shot("lasting_153_restore");
        {
            PromptScript script;
            script.ExpectDialog("RestoreOptions", IDOK);
            EXPECT_TRUE(ClickBar(IDC_PAGES_NEXT));
        }
        CPage_RestoreProgress* pProgress = PageOf<CPage_RestoreProgress>(IDD_PAGE_RESTORE_PROGRESS);
        if (Current() != IDD_PAGE_RESTORE_PROGRESS || pProgress == nullptr)
            return false;
        EXPECT_TRUE(PumpUntil([pProgress] { return pProgress->GetResult() != CPage_RestoreProgress::resultNone; }, 60000));
        WaitForWorkerEnd(GetBackupManager());
        PumpPending();
        Shot("lasting_175_restored");
        return pProgress->GetResult() == CPage_RestoreProgress::resultDone;
    }
};

}  // namespace

// Runs only as the second process of the test below: what its pages show of the saved job.
TEST_F(PersonsJobLastsTest, DISABLED_SecondProcessShowsTheJob)
{
    char szOut[MAX_PATH] = "";
    ASSERT_NE(0u, ::GetEnvironmentVariableA(kChildVariable, szOut, MAX_PATH));
    ASSERT_TRUE(WriteWholeFile(szOut, DescribePages()));
}

TEST_F(PersonsJobLastsTest, AJobMadeByClicksIsShownInASecondProcessAndRunsUnattendedInAThird)
{
    const std::string destination = NewFolder("Lasting backups");
    MakeJobByClicks(destination);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(JobFolderExists(kLastingJob)) << "the program did not save the job";
    const WorkItemRecord item = ScheduleByClicks();
    ASSERT_EQ(S_OK, item.hrActivate);
    EXPECT_EQ(std::string("-e -job \"") + kLastingJob + "\" ", item.parameters);

    // The second process shows the job on its pages as the person left them.
    m_dlg.ShowWindow(SW_HIDE);
    EXPECT_EQ(ExpectedPages(destination), PagesOfSecondProcess());

    // The third: the program as a schedule or the job's shortcut starts it, under preferences
    // with nothing of their own to show.
    FreshPreferences preferences;
    CSettings settings;
    MakeQuietSettings(settings);
    settings.m_nQuitb = 1;
    settings.Save();
    const std::string program = TestProgramFolder() + "\\Vaultra.exe";
    CProjectData stored;
    ASSERT_TRUE(stored.Load(GetAppDataProductFolder(kLastingJob)));
    const std::string report = (LPCSTR)GetBackupSkinPath(stored);
    EXPECT_EQ(0u, RunProgram(program, std::string("-e -job \"") + kLastingJob + "\" -quick")) << ReadWholeFile(report);
    // The self-extractor holds the backup, whose own file the run removed once it was checked.
    const std::string exe = (LPCSTR)stored.GetSelfExtractorPath();
    EXPECT_EQ(0u, exe.find(destination + "\\")) << exe;
    ASSERT_TRUE(IsExistingFile(exe.c_str())) << ReadWholeFile(report);
    EXPECT_FALSE(IsExistingFile(stored.GetBackupFilePath()));
    ExpectEntries(exe);

    // The desktop shortcut made in a real Vaultra.exe's jobs manager, and the schedule's work item
    // (the parameters alone, as the Task Scheduler starts it), each run the job again.
    MakeShortcutInJobsManager(program);
    const ShortcutRead shortcut = ReadShortcut(Shortcut().c_str());
    EXPECT_EQ(0, shortcut.path.CompareNoCase(program.c_str())) << (LPCSTR)shortcut.path;
    EXPECT_EQ(CString("-e -job \"") + kLastingJob + "\"", shortcut.arguments);
    for (const auto& run : {std::make_pair(std::string((LPCSTR)shortcut.path), std::string((LPCSTR)shortcut.arguments)),
                            std::make_pair(program, item.parameters)}) {
        ::DeleteFileA(report.c_str());
        EXPECT_EQ(0u, RunProgram(run.first, run.second)) << run.second << ReadWholeFile(report);
        EXPECT_NE(std::string::npos, ReadWholeFile(report).find((LPCSTR)LoadText(IDS_VERIFY_PASSED))) << run.second;
        ExpectEntries(exe);
    }

    // The backup taken out of the self-extractor with the program's command; for Debian's unzip and
    // 7-Zip it and the self-extractor.
    m_dlg.ShowWindow(SW_SHOW);
    const std::string backup = TakeOutByClicks(exe);
    ASSERT_TRUE(IsExistingFile(backup.c_str())) << backup;
    ASSERT_TRUE(::CopyFileA(backup.c_str(), (WrittenFolder() + "\\lasting.zbm").c_str(), FALSE));
    ASSERT_TRUE(::CopyFileA(exe.c_str(), (WrittenFolder() + "\\lasting.exe").c_str(), FALSE));
    ASSERT_TRUE(RoadSupport::WriteRoadForm(WrittenFolder() + "\\lasting.form", kSource, kPassword, nullptr));

    // Restored through the program's restore road, byte for byte.
    const std::string target = m_scratch.PathOf("Lasting again");
    ASSERT_TRUE(RestoreByClicks(backup, target));
    for (const char* pszFile : {"Documents\\letter.txt", "Documents\\empty.txt", "Documents\\Taxes\\receipts.csv",
                                "Documents\\Taxes\\2023 return.txt", "Documents\\Caf\xe9 menu 2024.txt",
                                "Photos\\2024\\garden.jpg"}) {
        const std::string restored = target + "\\" + std::string(kSource).substr(3) + "\\" + pszFile;
        EXPECT_TRUE(ReadWholeFile(std::string(kSource) + "\\" + pszFile) == ReadWholeFile(restored)) << restored;
    }
}

// The easy road's job ("Easy Backup", which the job lists keep hidden) made by clicks with a
// password and kept with the size check's Save, run by the program in its own process.
TEST_F(PersonsJobLastsTest, AJobMadeOnTheEasyRoadRunsUnattended)
{
    const CString strEasyJob = LoadText(IDS_JOBLIST_HIDDEN_ENTRY);
    RemoveProjectFolder(strEasyJob);
    const std::string destination = NewFolder("Easy lasting");
    GetGlobals().m_settings.m_nLayout = 1;
    ClickHomeBackup();
    ASSERT_EQ((UINT)IDD_PAGE_EASY_SETTINGS, Current());
    HWND hPage = PageWnd(IDD_PAGE_EASY_SETTINGS);
    TypeInto(hPage, IDC_EASY_NAME, "Easy Lasting");
    {
        PromptScript script;
        script.ExpectFolder(destination.c_str());
        ASSERT_TRUE(ClickControl(hPage, IDC_EASY_BROWSE));
    }
    if (IsDlgButtonChecked(hPage, IDC_EASY_PROTECT) != BST_CHECKED) {
        ASSERT_TRUE(ClickControl(hPage, IDC_EASY_PROTECT));
    }
    TypeInto(hPage, IDC_EASY_PASSWORD, kPassword);
    TypeInto(hPage, IDC_EASY_CONFIRMATION, kPassword);
    ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
    ChooseData(false, "lasting_easy");
    if (HasFatalFailure())
        return;
    SaveAtSizeCheck();

    FreshPreferences preferences;
    CSettings settings;
    MakeQuietSettings(settings);
    settings.Save();
    EXPECT_EQ(0u, RunProgram(TestProgramFolder() + "\\Vaultra.exe", std::string("-e -job \"") + (LPCSTR)strEasyJob + "\" -quick"));
    const std::string backup = destination + "\\Easy Lasting.zbm";
    ASSERT_TRUE(IsExistingFile(backup.c_str())) << backup;
    const std::map<std::string, std::string> entries = ReadZip(backup, kPassword);
    const std::string letter = ReadWholeFile(std::string(kSource) + "\\Documents\\letter.txt");
    EXPECT_EQ(1, std::count_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.second == letter; }))
        << backup;
    RemoveProjectFolder(strEasyJob);
}

// The person goes through the settings and cancels the size check: the job kept for later runs
// holds the ticks chosen on the data pages, not only the settings.
TEST_F(PersonsJobLastsTest, AJobWhoseSizeCheckWasCancelledKeepsItsTicks)
{
    const std::string destination = NewFolder("Lasting backups");
    MakeJobByClicks(destination, true);
    if (HasFatalFailure())
        return;
    m_dlg.ShowWindow(SW_HIDE);
    EXPECT_EQ(ExpectedPages(destination), PagesOfSecondProcess());
}

// A plain job in parts made by clicks (a split size of 1 MB chosen in the folder page's dialog, a
// file of 2.6 MB among the road's files, the tiny program, a password) runs in the window without
// a question, the strip then giving the figures of the size check (the program's files among
// them); the program in its own process runs it as the schedule and the shortcut start it, to its
// end in parts and validated; and the backup restores byte for byte through the restore road.
TEST_F(PersonsJobLastsTest, AJobInPartsMadeByClicksRunsUnattendedWithoutAQuestion)
{
    const char kPartsJob[] = "Lasting Parts";
    const std::string big = std::string(kSource) + "\\Documents\\big parts.bin";
    const JobAndFileCleanup cleanup{big, kPartsJob};
    RemoveProjectFolder(kPartsJob);
    ASSERT_TRUE(WriteWholeFile(big, MakeBytes(2600000, 7, false)));
    const std::string destination = NewFolder("Parts backups");
    HWND hFolder = nullptr;
    StartFolderJobByClicks(kPartsJob, destination, hFolder);
    if (HasFatalFailure())
        return;
    {
        CModalDriver driver([](HWND hDlg) {
            SetControlText(hDlg, IDC_SPLIT_SIZE, "1 MB");
            ClickButton(hDlg, IDOK);
        });
        ASSERT_TRUE(ClickControl(hFolder, IDC_MFOLDER_SPLIT));
        ASSERT_TRUE(driver.Finish()) << "no split size dialog";
    }
    EXPECT_FALSE(IsDlgButtonChecked(hFolder, IDC_MFOLDER_SELF_EXTRACTOR));
    Shot("parts_156_media");
    ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
    ChooseData(true, "parts");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
    ASSERT_EQ((UINT)IDD_PAGE_BACKUP_SETTINGS, Current());
    HWND hSettings = PageWnd(IDD_PAGE_BACKUP_SETTINGS);
    if (IsDlgButtonChecked(hSettings, IDC_SETTINGS_VALIDATE) != BST_CHECKED) {
        ASSERT_TRUE(ClickControl(hSettings, IDC_SETTINGS_VALIDATE));
    }
    ASSERT_TRUE(ClickControl(hSettings, IDC_SETTINGS_ARCHIVE_PASSWORD));
    TypeInto(hSettings, IDC_SETTINGS_PASSWORD, kPassword);
    TypeInto(hSettings, IDC_SETTINGS_CONFIRMATION, kPassword);
    Shot("parts_135_settings");

    // The window's run: the size check asks nothing, the backup is written in parts.
    CProjectData stored;
    {
        PromptScript noQuestion;
        RunIntoProgress("parts_size_check");
        EXPECT_TRUE(noQuestion.Asked().empty()) << (LPCSTR)noQuestion.Asked()[0].strText;
    }
    Shot("parts_window_run");
    // The strip on the finished page gives the size check's figures, which the run took.
    CString left[3], right[3];
    StripLines(left, right);
    EXPECT_EQ(LoadText(IDS_SUMMARY_SIZE) + " " + m_strCheckedSize, right[1]);
    EXPECT_EQ(LoadText(IDS_SUMMARY_ITEMS) + " " + m_strCheckedCount.Left(m_strCheckedCount.Find(' ')), right[2]);
    ASSERT_TRUE(stored.Load(GetAppDataProductFolder(kPartsJob))) << "the program did not save the job";
    const std::string backup = (LPCSTR)stored.GetBackupFilePath();
    const std::string report = (LPCSTR)GetBackupSkinPath(stored);
    int nLastPart = 0;
    ASSERT_TRUE(ReadLastPartNumber(backup.c_str(), nLastPart)) << ReadWholeFile(report);
    EXPECT_GE(nLastPart, 2);

    // Unattended, as the schedule and the shortcut start it: to its end, validated.
    ::DeleteFileA(report.c_str());
    {
        FreshPreferences preferences;
        CSettings settings;
        MakeQuietSettings(settings);
        settings.m_nQuitb = 1;
        settings.Save();
        EXPECT_EQ(0u, RunProgram(TestProgramFolder() + "\\Vaultra.exe", std::string("-e -job \"") + kPartsJob + "\" -quick"))
            << ReadWholeFile(report);
    }
    EXPECT_NE(std::string::npos, ReadWholeFile(report).find((LPCSTR)LoadText(IDS_VERIFY_PASSED))) << ReadWholeFile(report);
    nLastPart = 0;
    ASSERT_TRUE(ReadLastPartNumber(backup.c_str(), nLastPart));
    EXPECT_GE(nLastPart, 2);

    const std::string target = m_scratch.PathOf("Parts again");
    ASSERT_TRUE(RestoreByClicks(backup, target));
    for (const char* pszFile : {"Documents\\letter.txt", "Documents\\big parts.bin", "Photos\\2024\\garden.jpg"}) {
        const std::string restored = target + "\\" + std::string(kSource).substr(3) + "\\" + pszFile;
        EXPECT_TRUE(ReadWholeFile(std::string(kSource) + "\\" + pszFile) == ReadWholeFile(restored)) << restored;
    }
}

// An update job made by clicks and kept with the size check's Save runs as its schedule starts it:
// a first run writes the backup whole; updates killed as they copy the backup and just before the
// copy takes its name leave the backup and the person's file named as the copy would be; the next
// scheduled run updates the backup, which restores the changed file.
TEST_F(PersonsJobLastsTest, AnUpdateJobMadeByClicksAndKilledAtItsStepsIsUpdatedByItsNextRun)
{
    const char kUpdateJob[] = "Lasting Update";
    const std::string big = std::string(kSource) + "\\Documents\\big update.bin";
    const JobAndFileCleanup cleanup{big, kUpdateJob};
    RemoveProjectFolder(kUpdateJob);
    ASSERT_TRUE(WriteWholeFile(big, MakeBytes(1500000, 1, false)));
    const std::string destination = NewFolder("Update backups");
    HWND hFolder = nullptr;
    StartFolderJobByClicks(kUpdateJob, destination, hFolder);
    if (HasFatalFailure())
        return;
    if (IsDlgButtonChecked(hFolder, IDC_MFOLDER_SELF_EXTRACTOR) == BST_CHECKED) {
        ASSERT_TRUE(ClickControl(hFolder, IDC_MFOLDER_SELF_EXTRACTOR));
    }
    ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
    ChooseData(false, "update");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
    ASSERT_EQ((UINT)IDD_PAGE_BACKUP_SETTINGS, Current());
    HWND hSettings = PageWnd(IDD_PAGE_BACKUP_SETTINGS);
    ASSERT_TRUE(::IsWindowEnabled(::GetDlgItem(hSettings, IDC_SETTINGS_UPDATE_OPTION1)));
    ASSERT_TRUE(ClickControl(hSettings, IDC_SETTINGS_UPDATE_OPTION1));
    ASSERT_TRUE(ClickControl(hSettings, IDC_SETTINGS_ARCHIVE_PASSWORD));
    TypeInto(hSettings, IDC_SETTINGS_PASSWORD, kPassword);
    TypeInto(hSettings, IDC_SETTINGS_CONFIRMATION, kPassword);
    Shot("update_135_settings");
    SaveAtSizeCheck();
    if (HasFatalFailure())
        return;

    CProjectData stored;
    ASSERT_TRUE(stored.Load(GetAppDataProductFolder(kUpdateJob))) << "the program did not save the job";
    EXPECT_EQ(1, stored.m_nBackupType) << "the update was not saved";
    const std::string backup = (LPCSTR)stored.GetBackupFilePath();
    const std::string report = (LPCSTR)GetBackupSkinPath(stored);
    const std::string persons = backup + ".new";
    ASSERT_TRUE(WriteWholeFile(persons, "the person's file"));
    const std::string arguments = std::string("-e -job \"") + kUpdateJob + "\" -quick";
    const std::string program = TestProgramFolder() + "\\Vaultra.exe";
    {
        FreshPreferences preferences;
        CSettings settings;
        MakeQuietSettings(settings);
        settings.m_nQuitb = 1;
        settings.Save();
        ASSERT_EQ(0u, RunProgram(program, arguments)) << ReadWholeFile(report);
        const std::string first = ReadWholeFile(backup);
        ASSERT_FALSE(first.empty());
        ASSERT_TRUE(WriteWholeFile(big, MakeBytes(1500000, 2, false)));
        for (const char* pszHold : {"update-copy#1", "backup-rename#1"}) {
            SCOPED_TRACE(pszHold);
            HeldProgram run(program, arguments, TestProgramFolder(), pszHold);
            ASSERT_TRUE(run.WaitHeld()) << "the update never reached " << pszHold;
            ASSERT_TRUE(run.Run().Kill(99));
            EXPECT_TRUE(first == ReadWholeFile(backup)) << "the backup changed";
            EXPECT_EQ("the person's file", ReadWholeFile(persons));
        }
        EXPECT_EQ(0u, RunProgram(program, arguments)) << ReadWholeFile(report);
    }
    EXPECT_EQ("the person's file", ReadWholeFile(persons));
    const std::string name = backup.substr(backup.rfind('\\') + 1);
    EXPECT_EQ((std::vector<std::string>{".", "..", name, name + ".new"}), ListFolder(destination))
        << "left beside the backup";

    const std::string target = m_scratch.PathOf("Update again");
    ASSERT_TRUE(RestoreByClicks(backup, target));
    for (const char* pszFile : {"Documents\\letter.txt", "Documents\\big update.bin", "Photos\\2024\\garden.jpg"}) {
        const std::string restored = target + "\\" + std::string(kSource).substr(3) + "\\" + pszFile;
        EXPECT_TRUE(ReadWholeFile(std::string(kSource) + "\\" + pszFile) == ReadWholeFile(restored)) << restored;
    }
}
