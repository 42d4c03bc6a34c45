// Writing with the burn dialog through each writer control onto S:, the test environment's CD-ROM
// drive: what goes where on the disc, the set-up of the writer, sessions, erasing and the tray.
#include "transfer/tests/BurnDlgTestSupport.h"

#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

namespace {

// Runs whole writes through the burn dialog and compares the files on S: with their sources, and
// the logged control calls with the expected ones. Prepare fills in a plain one-file job, a test
// then changes fields or preferences, and Run shows the dialog until it ends. Layout pairs such a
// change with the files it should leave on the disc. The drive, the preferences and the call log
// are shared state: loops set the drive up anew, and reading the log through Calls also empties
// it.
struct Layout
{
    const char* what;
    std::function<void(CBurnDlg&, TempFolder&)> prepare;
    std::vector<std::pair<std::string, std::string>> files;   // on the disc, source
};

TEST_F(BurnDlgTest, WritesWithEachControl)
{
    // The dialogs receive pointers to these lists, so they are declared outside the loops and
    // outlive the dialogs.
    CStringArray volumes, names, extras;
    std::vector<CBurnEntry> entries;
    volumes.Add(m_folder.PathOf("backup.001").c_str());
    volumes.Add(m_folder.PathOf("backup.002").c_str());
    names.Add("Nightly.001");
    names.Add("Nightly.002");
    extras.Add(m_folder.PathOf("Restore.exe").c_str());
    entries.push_back({"FilePersonal\\notes.txt", m_folder.PathOf("backup.001").c_str(), ""});
    // missing.bin is not created by the fixture. With m_bKeepBf0 set the content comes from
    // data.bf0 and the disc name gains .bf0, so the entry is written although its first source
    // does not exist.
    entries.push_back({"Data\\secret", m_folder.PathOf("missing.bin").c_str(), m_folder.PathOf("data.bf0").c_str()});
    const Layout layouts[] = {
        {"the backup file", [](CBurnDlg&, TempFolder&) {}, {{"backup.zbm", "backup.zbm"}}},
        {"at a path of its own",
         [](CBurnDlg& dlg, TempFolder&) { dlg.m_strDiscPath = "S:\\Backups\\Nightly.zbm"; },
         {{"Backups\\Nightly.zbm", "backup.zbm"}}},
        {"a volume set in a folder, with extra files",
         [&](CBurnDlg& dlg, TempFolder&) {
             dlg.m_bVolumeSet = TRUE;
             dlg.m_pSourceList = &volumes;
             dlg.m_pDiscNameList = &names;
             dlg.m_strDiscFolder = "Nightly";
             dlg.m_pExtraFiles = &extras;
         },
         {{"Nightly\\Nightly.001", "backup.001"}, {"Nightly\\Nightly.002", "backup.002"},
          {"Nightly\\Restore.exe", "Restore.exe"}}},
        {"an entry list keeping .bf0",
         [&](CBurnDlg& dlg, TempFolder&) {
             dlg.m_bEntryList = TRUE;
             dlg.m_pEntryList = &entries;
             dlg.m_bKeepBf0 = TRUE;
         },
         {{"FilePersonal\\notes.txt", "backup.001"}, {"Data\\secret.bf0", "data.bf0"}}},
    };
    for (BOOL bDvd : {TRUE, FALSE}) {
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(std::string(bDvd ? "DVD: " : "CD: ") + layout.what);
            // Closes the tray again, which the previous round left open.
            UseDrive(CStandInDrive::mediaDVDRW);
            CBurnDlg dlg;
            Prepare(dlg, bDvd);
            layout.prepare(dlg, m_folder);
            ASSERT_EQ(IDOK, Run(dlg));
            for (const auto& file : layout.files)
                EXPECT_TRUE(OnDisc(file.first) == Source(file.second)) << file.first;
            EXPECT_EQ("ZBM V4.0", OnDisc(".windows-label"));
            // Without reloading, the tray is left open for the disc to be taken.
            EXPECT_TRUE(CStandInDiscWriters::Get().IsTrayOpen(0));
        }
    }
}

// The whole run of set-up calls is compared, so an added, dropped or reordered call fails. The
// first case has Joliet as its one preference set: DISPID 16 is put to 1, while finalize (13),
// cache (12) and under-run protection (64) get 0. In the second the cache is wanted, but the media
// type is asked for (30) and 12 is still put to 0; the CD control in the third case takes the
// cache with 3 put 1.
TEST_F(BurnDlgTest, SetsUpTheWriterFromThePreferences)
{
    struct Case
    {
        BOOL bDvd;
        DiscPreferences preferences;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {TRUE, {0, 1, 0, 0, 0, 0},
         {"DVD 27 call 0", "DVD 14 put 1", "DVD 13 put 0", "DVD 19 put 1", "DVD 16 put 1", "DVD 11 put 0",
          "DVD 12 put 0", "DVD 64 call 0", "DVD 43 call", "DVD 2 put ZBM V4.0"}},
        // DVD media take no image cache; protection as the drive has it; earlier sessions imported.
        {TRUE, {1, 0, 1, 1, 1, 0},
         {"DVD 27 call 0", "DVD 14 put 1", "DVD 13 put 1", "DVD 19 put 1", "DVD 16 put 0", "DVD 11 put 0", "DVD 30 call",
          "DVD 12 put 0", "DVD 37 call 36", "DVD 64 call 1", "DVD 43 call", "DVD 63 call 1", "DVD 2 put ZBM V4.0"}},
        {FALSE, {1, 1, 1, 1, 1, 0},
         {"CD 28 call 0", "CD 7 put 1", "CD 4 put 1", "CD 5 put 1", "CD 9 put 1", "CD 2 put 0", "CD 3 put 1",
          "CD 71 call", "CD 70 call 1", "CD 49 call", "CD 69 call 1", "CD 12 put ZBM V4.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.front());
        SetPreferences(c.preferences);
        UseDrive(CStandInDrive::mediaDVDRW);
        CBurnDlg dlg;
        Prepare(dlg, c.bDvd);
        CStandInDiscWriters::Get().TakeCalls();
        ASSERT_EQ(IDOK, Run(dlg));
        // Taken once and kept, because a second call to Calls would find the log already emptied.
        std::vector<std::string> calls = Calls("");
        // From the selection of the drive to the label: the set-up.
        auto first = std::find(calls.begin(), calls.end(), c.calls.front());
        auto last = std::find(calls.begin(), calls.end(), c.calls.back());
        ASSERT_TRUE(first != calls.end() && last != calls.end());
        // The end of the range is exclusive, so last + 1 keeps the label call in the comparison.
        EXPECT_EQ(c.calls, std::vector<std::string>(first, last + 1));
    }
}

TEST_F(BurnDlgTest, ImportedSessionsKeepTheirFiles)
{
    struct Case
    {
        int nImportRename;
        const char* written;
        const char* old;
    };
    const Case cases[] = {{1, "backup(1).zbm", "the earlier backup"}, {0, "backup.zbm", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        UseDrive(CStandInDrive::mediaDVDRW);
        // Removes what the previous round wrote, so that backup.zbm is the one name in conflict.
        CStandInWriteJob::EmptyFolder(kDiscRoot);
        ASSERT_TRUE(WriteWholeFile(std::string(kDiscRoot) + "backup.zbm", "the earlier backup"));
        ASSERT_TRUE(WriteWholeFile(std::string(kDiscRoot) + "other.txt", "from before"));
        SetPreferences({0, 1, 0, 0, 1, c.nImportRename});
        CBurnDlg dlg;
        Prepare(dlg, TRUE);
        ASSERT_EQ(IDOK, Run(dlg));
        EXPECT_TRUE(OnDisc(c.written) == Source("backup.zbm"));
        if (c.old != nullptr) {
            EXPECT_EQ(c.old, OnDisc("backup.zbm"));
        }
        EXPECT_EQ("from before", OnDisc("other.txt"));
    }
}

// An erase needs both a rewritable medium and a drive that can erase; if either is missing the
// write still goes ahead and old.zbm stays. The erase is looked for as DVD 32 even when the job
// writes with the CD control.
TEST_F(BurnDlgTest, ErasesARewritableDiscFirst)
{
    struct Case
    {
        const char* what;
        BOOL bDvd;
        long nMedia;
        BOOL bCanErase;
        bool bErased;
    };
    const Case cases[] = {
        {"DVD control, rewritable", TRUE, CStandInDrive::mediaDVDRW, TRUE, true},
        {"CD control, rewritable", FALSE, CStandInDrive::mediaCDRW, TRUE, true},
        {"write-once", TRUE, CStandInDrive::mediaDVDR, TRUE, false},
        {"a drive that cannot erase", FALSE, CStandInDrive::mediaCDRW, FALSE, false},
    };
    // The earlier sessions are imported: what the disc held stays unless it was erased.
    SetPreferences({0, 1, 0, 0, 1, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseDrive(c.nMedia, c.bCanErase);
        ASSERT_TRUE(WriteWholeFile(std::string(kDiscRoot) + "old.zbm", "an earlier backup"));
        CStandInDiscWriters::Get().TakeCalls();
        CBurnDlg dlg;
        Prepare(dlg, c.bDvd);
        dlg.m_bEraseBeforeWriting = TRUE;
        ASSERT_EQ(IDOK, Run(dlg));
        EXPECT_EQ(c.bErased ? "" : "an earlier backup", OnDisc("old.zbm"));
        std::vector<std::string> calls = Calls("");
        bool bErased = std::find(calls.begin(), calls.end(), "DVD 32 call 1") != calls.end();
        EXPECT_EQ(c.bErased, bErased);
        // The erase went through the DVD control, the write through the job's control.
        EXPECT_EQ(1, std::count(calls.begin(), calls.end(), c.bDvd ? "DVD 31 call" : "CD 34 call"));
        EXPECT_TRUE(OnDisc("backup.zbm") == Source("backup.zbm"));
    }
}

// An empty file: the controls report totals and track sizes of 0, which leave the progress alone.
TEST_F(BurnDlgTest, AnEmptyFileLeavesTheProgressAlone)
{
    ASSERT_TRUE(m_folder.WriteBytes("empty.zbm", ""));
    for (BOOL bDvd : {TRUE, FALSE}) {
        SCOPED_TRACE(bDvd ? "DVD" : "CD");
        UseDrive(CStandInDrive::mediaDVDRW);
        CBurnDlg dlg;
        Prepare(dlg, bDvd);
        dlg.m_strSourceFile = m_folder.PathOf("empty.zbm").c_str();
        ASSERT_EQ(IDOK, Run(dlg));
        EXPECT_EQ("", OnDisc("empty.zbm"));
        // OnDisc also gives an empty string for a file that is not there, so the check above
        // cannot tell an empty file from a missing one. The attributes can.
        EXPECT_TRUE(::GetFileAttributesA("S:\\empty.zbm") != INVALID_FILE_ATTRIBUTES);
    }
}

TEST_F(BurnDlgTest, AReloadAfterWritingAwaitsTheDisc)
{
    CBurnDlg dlg;
    Prepare(dlg, TRUE);
    dlg.m_bReloadAfterWriting = TRUE;
    // No media arrival would keep it waiting this long.
    dlg.m_dwMediaWaitMs = 60000;
    // Subtracting tick counts as unsigned numbers gives the right span even if the counter wraps
    // during the run.
    DWORD dwStart = ::GetTickCount();
    ASSERT_EQ(IDOK, Run(dlg));
    EXPECT_LT(::GetTickCount() - dwStart, 30000u);
    EXPECT_FALSE(CStandInDiscWriters::Get().IsTrayOpen(0));
    std::vector<std::string> trays = Calls("DVD 28");
    EXPECT_EQ((std::vector<std::string>{"DVD 28 call 0", "DVD 28 call 1"}), trays);
}

TEST_F(BurnDlgTest, AScreenshotWhileWriting)
{
    // Big enough for the write to stop a third of the way through.
    ASSERT_TRUE(m_folder.WriteBytes("big.zbm", std::string(3 * 1024 * 1024, 'b')));
    // Set before the dialog opens, so that the write stops partway and the display holds still for
    // the checks. The callback has to lift it again, or the write could not finish with IDOK.
    CStandInDiscWriters::Get().SetHold(TRUE);
    CBurnDlg dlg;
    Prepare(dlg, TRUE);
    dlg.m_strSourceFile = m_folder.PathOf("big.zbm").c_str();
    dlg.m_bDetailedProgress = TRUE;
    ASSERT_EQ(IDOK, Run(dlg, [](HWND hDlg) {
                  EXPECT_TRUE(PollUntil([&] { return GetControlText(hDlg, IDC_BURN_STATUS) == "Writing...1 - big.zbm"; }));
                  // A third of the way on a scale of 100 is 33 in whole steps.
                  EXPECT_TRUE(PollUntil([&] { return ::SendMessageA(TestControl(hDlg, IDC_BURN_PROGRESS), PBM_GETPOS, 0, 0) == 33; }));
                  EXPECT_TRUE(::IsWindowEnabled(TestControl(hDlg, IDC_BURN_CANCEL)));
                  EXPECT_FALSE(::IsWindowEnabled(TestControl(hDlg, IDC_BURN_WRITE_AGAIN)));
                  SaveScreenshot(hDlg, "burn_writing");
                  CStandInDiscWriters::Get().SetHold(FALSE);
              }));
}

// The hold keeps the write unfinished, and waiting for the track's status makes sure that it has
// begun, so that the click meets a running write. DISPID 39 is the CD control's abort and has to
// be called exactly once.
TEST_F(BurnDlgTest, CancelAbortsTheWrite)
{
    CStandInDiscWriters::Get().SetHold(TRUE);
    CBurnDlg dlg;
    Prepare(dlg, FALSE);
    EXPECT_EQ(IDCANCEL, Run(dlg, [](HWND hDlg) {
                  EXPECT_TRUE(PollUntil([&] { return GetControlText(hDlg, IDC_BURN_STATUS) == "Writing Track #01...."; }));
                  ClickButton(hDlg, IDC_BURN_CANCEL);
              }));
    EXPECT_EQ(1u, Calls("CD 39").size());
    // A completed write leaves ZBM V4.0 here; after the abort it reads as empty.
    EXPECT_EQ("", OnDisc(".windows-label"));
}

}  // namespace
