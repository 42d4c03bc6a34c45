// The restore road's failures in the wizard host: targets that cannot be written (a folder below a
// file, a full disk) fail the restore with the file named in the report and leave what is there as
// it was; Stop in the middle of a run (and the engine's status 26, which is Stop), after which the
// backup opens again; an item that will not prepare; a programs list of an earlier road, which
// restores no program; and Eudora ticked where there is no Eudora.
#include "engine/CategoryRecord.h"
#include "engine/DataApplicationObject.h"
#include "engine/PathChecks.h"
#include "foundation/FileLists.h"
#include "ui/tests/restore/ListedPrograms.h"
#include "mfc/testkit/MouseInput.h"
#include "ui/tests/restore/RestoreRoadFixture.h"
#include "ui/tests/wizardfolders/FolderPagesTestSupport.h"
#include "ui/wizard/Page_RestoreApps.h"

#include <shlobj.h>

#include <algorithm>
#include <iostream>

namespace {

class RestoreErrorsTest : public RestoreRoadTest
{
protected:
    ~RestoreErrorsTest() override
    {
        if (m_pPrograms != nullptr) {
            m_pHost.reset();
            GetBackupManager().SetItem(CBackupManger::slotPrograms, nullptr);
        }
    }

    // The Programs item of the run (the test's own).
    void UsePrograms(CProgramsItem& programs)
    {
        m_pPrograms = &programs;
        GetBackupManager().SetItem(CBackupManger::slotPrograms, &programs);
    }
    // The backup opened, everything ticked, to go below the folder.
    void ChooseAllInto(const std::string& folder)
    {
        CreateHost(IDD_PAGE_RESTORE_INFO);
        OpenOnInfoPage(m_strBackup);
        TickEverythingOnFoldersPage();
        ChooseLocation(CPage_RestoreFolders::modeBelow, folder);
    }
    CPage_RestoreProgress* Progress() const { return PageOf<CPage_RestoreProgress>(IDD_PAGE_RESTORE_PROGRESS); }
    // A failed end as a person sees it: 242 in the status line, Stop off and the other buttons on.
    void ExpectFailedEnd(const char* pszCase)
    {
        HWND hProgress = Page(IDD_PAGE_RESTORE_PROGRESS);
        EXPECT_EQ(CPage_RestoreProgress::resultFailed, Progress()->GetResult()) << pszCase;
        EXPECT_EQ(0, GetControlText(hProgress, IDC_RPROG_STATUS).Find(LoadText(IDS_RESTORE_NOT_DONE))) << pszCase;
        // The end is a sentence wrapped in the status line, not shortened as a path.
        LONG nStatusStyle = ::GetWindowLong(::GetDlgItem(hProgress, IDC_RPROG_STATUS), GWL_STYLE);
        EXPECT_EQ(0, nStatusStyle & SS_ELLIPSISMASK) << pszCase;
        for (UINT nID : {IDC_RPROG_REPORT, IDC_RPROG_HOME, IDC_RPROG_EXIT})
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hProgress, (int)nID))) << pszCase << " " << nID;
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hProgress, IDC_RPROG_STOP))) << pszCase;
        EXPECT_NE(0, m_pHost->GetLastExitCode()) << pszCase;
    }
    static bool WriteFiller(const std::string& path, size_t nBytes)
    {
        HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (hFile == INVALID_HANDLE_VALUE)
            return false;
        std::string block(65536, 'f');
        bool bWritten = true;
        for (size_t nLeft = nBytes; nLeft > 0 && bWritten;) {
            DWORD dwPart = (DWORD)std::min(nLeft, block.size()), dwWritten = 0;
            bWritten = ::WriteFile(hFile, block.data(), dwPart, &dwWritten, nullptr) && dwWritten == dwPart;
            nLeft -= dwPart;
        }
        ::CloseHandle(hFile);
        return bWritten;
    }
    static std::string Report() { return ReadWholeFile((LPCSTR)GetRestoreReportPath()); }

    CProgramsItem* m_pPrograms = nullptr;
};

// A file in the way of the folder, and a disk that fills up: each file that is not written is
// named in the report, the run ends as failed, and a file already in its place stays as it was.
TEST_F(RestoreErrorsTest, TargetsThatCannotBeWrittenFailTheRestoreAndKeepWhatIsThere)
{
    MakeBackup();
    ASSERT_TRUE(m_scratch.WriteBytes("blocker", "a file where a folder should be"));
    struct Case
    {
        const char* pszName;
        std::string folder;
        std::string kept;   // a file already there (empty: none)
    } cases[] = {
        {"below a file", m_scratch.PathOf("blocker") + "\\restored", m_scratch.PathOf("blocker")},
        {"full disk", FullDiskDrive().empty() ? std::string() : FullDiskDrive() + "\\restored", std::string()},
    };
    for (Case& c : cases) {
        if (c.folder.empty()) {
            std::cout << "[ SKIPPED  ] " << c.pszName << ": no small disk is mounted here (see full-disk.sh)\n";
            continue;
        }
        DeleteTree(c.folder.c_str(), TRUE, TRUE);
        std::string filler;
        if (c.kept.empty()) {
            // The disk keeps room for the file in place and one more of the backup's.
            filler = FullDiskDrive() + "\\filler";
            ULARGE_INTEGER uFree, uTotal, uTotalFree;
            ASSERT_TRUE(::GetDiskFreeSpaceExA((FullDiskDrive() + "\\").c_str(), &uFree, &uTotal, &uTotalFree));
            ASSERT_GT(uFree.QuadPart, 100000u);
            ASSERT_TRUE(WriteFiller(filler, (size_t)uFree.QuadPart - 65000));
            // The last file is in its place already, older: it is to be replaced, and the disk
            // fills up before its copy is whole.
            c.kept = BelowFolder(c.folder, SourceName(kFiles - 1));
            ASSERT_TRUE(::SHCreateDirectoryExA(nullptr, c.kept.substr(0, c.kept.rfind('\\')).c_str(), nullptr) == 0);
            std::string bytes(40000, 'k');
            HANDLE hFile = ::CreateFileA(c.kept.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
            DWORD dwWritten = 0;
            ::WriteFile(hFile, bytes.data(), (DWORD)bytes.size(), &dwWritten, nullptr);
            FILETIME old = {0x10000000, 0x01000000};
            ::SetFileTime(hFile, nullptr, nullptr, &old);
            ::CloseHandle(hFile);
            GetGlobals().m_settings.m_nResFileType = 2;
        }
        const std::string kept = ReadWholeFile(c.kept);
        ASSERT_FALSE(kept.empty()) << c.pszName;
        ChooseAllInto(c.folder);
        ASSERT_TRUE(RunRestore()) << c.pszName;
        ExpectFailedEnd(c.pszName);
        SaveScreenshot(m_pHost->m_hWnd, (std::string("restore-failed-") + c.pszName).c_str());
        std::string report = Report();
        CString strFailed;
        AfxFormatString1(strFailed, IDS_RESTORE_FILE_FAILED, BelowFolder(c.folder, SourceName(1)).c_str());
        EXPECT_NE(std::string::npos, report.find((LPCSTR)strFailed)) << c.pszName << "\n" << report;
        EXPECT_EQ(kept, ReadWholeFile(c.kept)) << c.pszName;
        m_pHost.reset();
        GetBackupManager().CloseArchive();
        DeleteTree(c.folder.c_str(), TRUE, TRUE);
        if (!filler.empty())
            ::DeleteFileA(filler.c_str());
    }
}

// Stop as soon as the first file is begun, pressed or sent by the engine as status 26: the run ends
// as stopped, the files after that moment unwritten, and what the worker said before it stopped
// does not change the page's end. The backup opens again after a stopped run.
HWND g_hStopPage = nullptr;
UINT g_nStopWith = 0;
LRESULT CALLBACK StopAtTheFirstFile(int nCode, WPARAM wParam, LPARAM lParam)
{
    const MSG* pMessage = reinterpret_cast<const MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && pMessage != nullptr && g_hStopPage != nullptr &&
        pMessage->hwnd == g_hStopPage && pMessage->message == WM_JOB_STATUS && pMessage->wParam == 5) {
        HWND hPage = g_hStopPage;
        g_hStopPage = nullptr;
        if (g_nStopWith == 26)
            ::SendMessageA(hPage, WM_JOB_STATUS, 26, 0);
        else
            ::SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_RPROG_STOP, BN_CLICKED), (LPARAM)::GetDlgItem(hPage, IDC_RPROG_STOP));
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

TEST_F(RestoreErrorsTest, StopInTheMiddleEndsTheRunWithTheRestUnwritten)
{
    const int nFiles = 200;
    MakeBackup(nFiles);
    for (UINT nStopWith : {(UINT)IDC_RPROG_STOP, 26u}) {
        const std::string folder = m_scratch.PathOf(nStopWith == 26 ? "stopped by 26" : "stopped");
        ChooseAllInto(folder);
        g_hStopPage = Page(IDD_PAGE_RESTORE_PROGRESS);
        g_nStopWith = nStopWith;
        HHOOK hHook = ::SetWindowsHookExA(WH_GETMESSAGE, StopAtTheFirstFile, nullptr, ::GetCurrentThreadId());
        BOOL bEnded = RunRestore();
        ::UnhookWindowsHookEx(hHook);
        ASSERT_TRUE(bEnded) << nStopWith;
        ASSERT_EQ(nullptr, g_hStopPage) << "no file was begun";
        ExpectFailedEnd(nStopWith == 26 ? "26" : "Stop");
        EXPECT_FALSE(GetBackupManager().IsWorkerRunning());
        int nWritten = 0;
        for (int i = 0; i < nFiles; i++)
            nWritten += IsExistingFile(BelowFolder(folder, SourceName(i)).c_str()) ? 1 : 0;
        EXPECT_LT(nWritten, nFiles) << nStopWith;
        SaveScreenshot(m_pHost->m_hWnd, "restore-stopped");
        m_pHost.reset();
        GetBackupManager().CloseArchive();
    }
}

// An item whose restore cannot be prepared (a program whose extraction was cancelled gives 7): no
// thread runs, the run ends at once as failed with the code in the run's end, and the page lets
// the person go on.
class UnpreparedPrograms : public CProgramsItem
{
public:
    int PrepareRestore() override { return 7; }
};

TEST_F(RestoreErrorsTest, AnItemThatWillNotPrepareEndsTheRunAsFailed)
{
    UnpreparedPrograms programs;
    UsePrograms(programs);
    MakeBackup();
    ChooseAllInto(m_scratch.PathOf("restored"));
    ASSERT_TRUE(RunRestore());
    ExpectFailedEnd("code 7");
    EXPECT_NE(-1, m_pHost->GetLastFailure().Find("code 7")) << (LPCSTR)m_pHost->GetLastFailure();
    EXPECT_NE(std::string::npos, Report().find("code 7"));
    EXPECT_FALSE(GetBackupManager().IsWorkerRunning());
    EXPECT_FALSE(IsExistingFile(BelowFolder(m_scratch.PathOf("restored"), SourceName(0)).c_str()));
}

// A program ticked on the applications page for one backup, then another backup opened and
// restored without going there: the old rows name programs that are not this backup's (and whose
// definitions are gone); no program is restored.
TEST_F(RestoreErrorsTest, AProgramsListOfAnEarlierBackupRestoresNoProgram)
{
    ListedPrograms programs;
    UsePrograms(programs);
    CObArray stored;
    auto pProgram = new CDataApplicationObject;
    pProgram->m_strName = "Alpha";
    stored.Add(pProgram);
    ASSERT_TRUE(programs.Store(m_scratch.PathOf("myapp.zdat"), stored));
    delete pProgram;
    MakeBackup();
    CreateHost(IDD_PAGE_RESTORE_INFO);
    OpenOnInfoPage(m_strBackup);
    ASSERT_TRUE(m_pHost->ClickNext());
    m_pHost->ShowPage(IDD_PAGE_RESTORE_APPS);
    CCheckListCtrl& list = *PageOf<CPage_RestoreApps>(IDD_PAGE_RESTORE_APPS)->GetList();
    ASSERT_EQ(1, list.GetItemCount());
    ASSERT_TRUE(list.SetItemState(0, INDEXTOSTATEIMAGEMASK(3), LVIS_STATEIMAGEMASK));
    ASSERT_EQ(2, list.GetCheckState(0));

    m_pHost->ShowPage(IDD_PAGE_RESTORE_INFO);
    OpenOnInfoPage(m_strBackup);
    TickEverythingOnFoldersPage();
    const std::string folder = m_scratch.PathOf("restored");
    ChooseLocation(CPage_RestoreFolders::modeBelow, folder);
    ASSERT_TRUE(RunRestore());
    EXPECT_EQ(CPage_RestoreProgress::resultDone, Progress()->GetResult());
    EXPECT_EQ(0, programs.GetRestoreProgramCount());
    EXPECT_EQ(kFiles, GetBackupManager().GetRestoreFileCount());
    EXPECT_EQ(std::string::npos, Report().find((LPCSTR)LoadText(IDS_PROGRAM_NOT_RESTORED)));
}

// Eudora's mail goes back into Eudora's own folders: on a computer without Eudora (as the test
// prefix is) ticking it says so and takes the tick back.
TEST_F(RestoreErrorsTest, EudoraTickedWhereThereIsNoEudoraIsUntickedWithItsMessage)
{
    ASSERT_FALSE(GetBackupManager().IsEudoraSelected());
    MakeBackup();
    CreateHost(IDD_PAGE_RESTORE_INFO);
    OpenOnInfoPage(m_strBackup);
    ASSERT_TRUE(m_pHost->ClickNext());
    CItemsTreeWnd& tree = PageOf<CPage_RestoreItems>(IDD_PAGE_RESTORE_ITEMS)->GetTree();
    // The backup's Eudora entry, as the contents tree shows one.
    static CategoryRecord eudora{0, 29};
    HTREEITEM hEudora = tree.InsertItem("Eudora", 0, 0, tree.GetRootItem(), TVI_LAST);
    ASSERT_NE(nullptr, hEudora);
    tree.SetItemData(hEudora, (DWORD_PTR)&eudora);
    tree.SetItemState(hEudora, INDEXTOSTATEIMAGEMASK(CItemsTreeWnd::STATE_UNCHECKED), TVIS_STATEIMAGEMASK);
    tree.EnsureVisible(hEudora);
    tree.SelectItem(hEudora);
    PumpPending();
    {
        PromptScript script;
        script.ExpectMessageBox(IDOK, LoadText(IDS_EUDORA_ABSENT));
        ASSERT_TRUE(ClickAt(tree.m_hWnd, TreeBoxPoint(tree.m_hWnd, hEudora)));
        PumpPending();
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_FALSE(tree.IsItemChecked(hEudora));
    tree.DeleteItem(hEudora);
}

}  // namespace
