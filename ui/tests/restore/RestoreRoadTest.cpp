// The restore road in the wizard host on a backup the engine made of a scratch folder: opening it
// on the information page through the file dialog, its contents on the items page, its files
// ticked on the folders page and restored through the progress page, byte for byte; the progress
// page's counters past 32 bits; the ways back (options cancelled, nothing ticked, no folder named)
// and the files that are no backup.
#include "ui/tests/restore/RestoreRoadFixture.h"

TEST_F(RestoreRoadTest, ABackupOpenedTickedAndRestoredIntoANewFolder)
{
    MakeBackup();
    CreateHost(IDD_PAGE_RESTORE_INFO);
    HWND hInfo = Page(IDD_PAGE_RESTORE_INFO);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_pHost->Pages().m_hWnd, IDC_PAGES_NEXT)));
    OpenOnInfoPage(m_strBackup);
    EXPECT_TRUE(PageOf<CPage_RestoreInfo>(IDD_PAGE_RESTORE_INFO)->IsLoaded());
    EXPECT_STREQ("Restored", GetControlText(hInfo, IDC_RINFO_NAME));
    EXPECT_STREQ("A job to restore", GetControlText(hInfo, IDC_RINFO_DESCRIPTION));
    EXPECT_STREQ(m_strBackup.c_str(), GetControlText(hInfo, IDC_RINFO_PATH));
    EXPECT_FALSE(GetControlText(hInfo, IDC_RINFO_DATE).IsEmpty());
    SaveScreenshot(m_pHost->m_hWnd, "restore-info");

    TickEverythingOnFoldersPage();
    const std::string target = m_scratch.PathOf("restored");
    ChooseLocation(CPage_RestoreFolders::modeBelow, target);
    SaveScreenshot(m_pHost->m_hWnd, "restore-folders");
    ASSERT_TRUE(RunRestore());

    HWND hProgress = Page(IDD_PAGE_RESTORE_PROGRESS);
    CPage_RestoreProgress* pProgress = PageOf<CPage_RestoreProgress>(IDD_PAGE_RESTORE_PROGRESS);
    EXPECT_EQ(CPage_RestoreProgress::resultDone, pProgress->GetResult());
    EXPECT_STREQ(LoadText(IDS_RESTORE_DONE), GetControlText(hProgress, IDC_RPROG_STATUS));
    CString strFiles;
    strFiles.Format("%d %s", kFiles, (LPCSTR)LoadText(IDS_SIZECALC_FILES));
    EXPECT_STREQ(strFiles, GetControlText(hProgress, IDC_RPROG_FILES));
    for (UINT nID : {IDC_RPROG_REPORT, IDC_RPROG_HOME, IDC_RPROG_EXIT})
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hProgress, (int)nID))) << nID;
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hProgress, IDC_RPROG_STOP)));
    EXPECT_EQ(1, m_pHost->GetRunsEnded());
    EXPECT_EQ(0, m_pHost->GetLastExitCode());
    SaveScreenshot(m_pHost->m_hWnd, "restore-progress");

    for (int i = 0; i < kFiles; i++) {
        std::string restored = BelowFolder(target, SourceName(i));
        EXPECT_EQ(m_scratch.ReadBytes(SourceName(i)), ReadWholeFile(restored)) << restored;
    }
    EXPECT_NE(std::string::npos, ReadWholeFile((LPCSTR)GetRestoreReportPath()).find(LoadText(IDS_RESTORE_DONE)));

    // Home leads back to where the road starts.
    ClickButton(hProgress, IDC_RPROG_HOME);
    EXPECT_EQ((UINT)IDD_PAGE_HOME, m_pHost->Current());

    // The folder page's browse button showed the shared item images: they outlive its window.
    HIMAGELIST hShared = GetCurrentJob().GetItemImages().GetSafeHandle();
    const int nImages = ImageList_GetImageCount(hShared);
    ASSERT_GT(nImages, 0);
    m_pHost.reset();
    EXPECT_EQ(nImages, ImageList_GetImageCount(hShared));
}

// The ways back: the options cancelled leave the engine alone, nothing ticked says so; both
// return to the items page with the tree as it stood.
TEST_F(RestoreRoadTest, OptionsCancelledAndNothingTickedGoBackToTheItems)
{
    MakeBackup();
    CreateHost(IDD_PAGE_RESTORE_INFO);
    OpenOnInfoPage(m_strBackup);
    ASSERT_TRUE(m_pHost->ClickNext());
    ASSERT_EQ((UINT)IDD_PAGE_RESTORE_ITEMS, m_pHost->Current());
    HTREEITEM hRoot = PageOf<CPage_RestoreItems>(IDD_PAGE_RESTORE_ITEMS)->GetTree().GetRootItem();
    ASSERT_NE(nullptr, hRoot);
    {
        PromptScript script;
        script.ExpectDialog("RestoreOptions", IDCANCEL);
        ASSERT_TRUE(m_pHost->ClickNext());
        PumpPending();
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_EQ((UINT)IDD_PAGE_RESTORE_ITEMS, m_pHost->Current());
    EXPECT_FALSE(GetBackupManager().IsWorkerRunning());
    EXPECT_EQ(0, m_pHost->GetRunsEnded());
    {
        PromptScript script;
        script.ExpectDialog("RestoreOptions", IDOK);
        script.ExpectMessageBox(IDOK, LoadText(IDS_NOTHING_TO_RESTORE));
        ASSERT_TRUE(m_pHost->ClickNext());
        PumpPending();
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_EQ((UINT)IDD_PAGE_RESTORE_ITEMS, m_pHost->Current());
    EXPECT_EQ(hRoot, PageOf<CPage_RestoreItems>(IDD_PAGE_RESTORE_ITEMS)->GetTree().GetRootItem());
    EXPECT_FALSE(GetBackupManager().IsWorkerRunning());
}

// Another folder chosen with none named would write the files relative to the program, or skip
// them: the page is not left.
TEST_F(RestoreRoadTest, AnotherFolderWithNoneNamedKeepsTheFoldersPage)
{
    MakeBackup();
    CreateHost(IDD_PAGE_RESTORE_INFO);
    OpenOnInfoPage(m_strBackup);
    TickEverythingOnFoldersPage();
    for (int nMode : {CPage_RestoreFolders::modeBelow, CPage_RestoreFolders::modeInto}) {
        ChooseLocation(nMode, "  ");
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(Page(IDD_PAGE_RESTORE_FOLDERS), IDC_RFOLD_FOLDER)));
        PromptScript script;
        script.ExpectMessageBox(IDOK, LoadText(IDS_RESTORE_FOLDER_MISSING));
        m_pHost->ClickNext();
        PumpPending();
        EXPECT_EQ((UINT)IDD_PAGE_RESTORE_FOLDERS, m_pHost->Current()) << nMode;
        EXPECT_EQ(0u, script.Remaining());
    }
    ChooseLocation(CPage_RestoreFolders::modeOriginal, "");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(Page(IDD_PAGE_RESTORE_FOLDERS), IDC_RFOLD_FOLDER)));
}

// Files that are no backup: a damaged file, a 128-byte file that is no set's header, and a set's
// header whose stored password does not fit (it must not open as a set without one). Each says
// so with message 128 and leaves Next off.
TEST_F(RestoreRoadTest, FilesThatAreNoBackupAreRefused)
{
    BYTE header[volumeSetHeaderSize] = {};
    ASSERT_TRUE(BuildVolumeSetHeader("secret", header));
    header[4] = 7;   // no whole number of cipher blocks
    BYTE garbage[volumeSetHeaderSize];
    for (size_t i = 0; i < sizeof(garbage); i++)
        garbage[i] = (BYTE)(i * 7 + 1);
    struct Case
    {
        const char* name;
        std::string bytes;
        bool bZipReason;   // the archive engine names its reason first
    } cases[] = {
        {"NoBackup.zbm", MakeBytes(5000, 3, false), true},
        {"Garbage\\main.zbm", std::string((const char*)garbage, sizeof(garbage)), false},
        {"BadCipher\\main.zbm", std::string((const char*)header, sizeof(header)), false},
    };
    m_scratch.MakeFolder("Garbage");
    m_scratch.MakeFolder("BadCipher");
    CreateHost(IDD_PAGE_RESTORE_INFO);
    for (const Case& c : cases) {
        ASSERT_TRUE(m_scratch.WriteBytes(c.name, c.bytes));
        PromptScript script;
        script.ExpectOpenFile({m_scratch.PathOf(c.name).c_str()});
        if (c.bZipReason)
            script.ExpectMessageBox(IDOK, "central directory");
        script.ExpectMessageBox(IDOK, LoadText(IDS_BACKUP_UNREADABLE));
        ClickButton(Page(IDD_PAGE_RESTORE_INFO), IDC_RINFO_OPEN);
        EXPECT_EQ(0u, script.Remaining()) << c.name;
        EXPECT_FALSE(PageOf<CPage_RestoreInfo>(IDD_PAGE_RESTORE_INFO)->IsLoaded()) << c.name;
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_pHost->Pages().m_hWnd, IDC_PAGES_NEXT))) << c.name;
    }
}

// The bytes of the finished items reach the whole bar whole, past 2^31 and 2^32 (a status value
// of 32 bits would cut them, and read them signed on i686).
TEST_F(RestoreRoadTest, FinishedBytesPast32BitsReachTheWholeBar)
{
    CreateHost(IDD_PAGE_HOME);
    HWND hPage = Page(IDD_PAGE_RESTORE_PROGRESS);
    CPage_RestoreProgress* pPage = PageOf<CPage_RestoreProgress>(IDD_PAGE_RESTORE_PROGRESS);
    CBackupManger& manager = GetBackupManager();
    manager.m_nRestoreTotal = 0x300000000LL;
    CJobControl& job = manager.GetJobControl();
    job.ClearFinished();
    ::SendMessageA(hPage, WM_JOB_STATUS, 7, 0);
    const ULONGLONG steps[] = {0x80000005ULL, 0x80000000ULL, 0x100000000ULL, 0x7FFFFFFFULL};
    ULONGLONG uSum = 0;
    for (ULONGLONG uStep : steps) {
        job.AddFinished(uStep);
        uSum += uStep;
        ::SendMessageA(hPage, WM_JOB_STATUS, 8, 0);
        EXPECT_EQ(uSum, pPage->GetFinishedBytes());
        EXPECT_EQ(uSum, pPage->GetTotalBar().GetPos_Total());
    }
    manager.m_nRestoreTotal = 0;
    job.ClearFinished();
    ::SendMessageA(hPage, WM_JOB_STATUS, 9, 0);
}
