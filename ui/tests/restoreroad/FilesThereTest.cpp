// Files already there when a restore puts its files back: the choice made in the dialog the
// folders page's button 1045 opens (204) decides, and the restore keeps them (0), replaces only a
// copy not newer than the stored one (1), or replaces them all (2). A file that is not there is
// restored whatever the choice; a replaced file takes the stored time, a kept one keeps its own.
#include "controls/FolderTree.h"
#include "engine/BackupManger.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/Globals.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/tests/restoreroad/RestoreRoadFixture.h"
#include "ui/wizard/Page_RestoreFolders.h"
#include "ui/wizard/Page_RestoreProgress.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace {

const ULONGLONG kDay = 864000000000ULL;   // 100-ns units

ULONGLONG WriteTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return ((ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
}

void SetWriteTime(const std::string& path, ULONGLONG uTime)
{
    HANDLE h = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
    FILETIME ft = {(DWORD)uTime, (DWORD)(uTime >> 32)};
    EXPECT_TRUE(::SetFileTime(h, nullptr, nullptr, &ft));
    ::CloseHandle(h);
}

// Within the two seconds the zip format keeps times to.
bool SameTime(ULONGLONG a, ULONGLONG b)
{
    ULONGLONG uDiff = a > b ? a - b : b - a;
    return uDiff <= 20000000ULL;
}

class FilesThereTest : public RestoreRoadFixture
{
};

TEST_F(FilesThereTest, TheChoiceOfTheFilesThereDialogDecidesWhatIsReplaced)
{
    const char* const names[] = {"source\\older.txt", "source\\newer.txt", "source\\gone.bin"};
    for (int i = 0; i < 3; ++i)
        WriteSource(names[i], MakeBytes(4000 + 1000 * i, i, i != 2));
    struct Stored
    {
        std::string bytes;
        ULONGLONG uTime;
    } stored[3];
    for (int i = 0; i < 3; ++i)
        stored[i] = {m_scratch.ReadBytes(names[i]), WriteTime(m_scratch.PathOf(names[i]))};
    const std::string backup = MakeBackup({"Existing"}, "source");

    const struct
    {
        int nChoice;
        int nButton;
        bool bOlderReplaced;
        bool bNewerReplaced;
    } cases[] = {
        {0, IDC_FILE_EXISTS_KEEP, false, false},
        {1, IDC_FILE_EXISTS_OLDER, true, false},
        {2, IDC_FILE_EXISTS_ALWAYS, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nChoice);
        // A copy older than the stored one, one newer, and one gone.
        const std::string older = m_scratch.PathOf(names[0]), newer = m_scratch.PathOf(names[1]);
        ASSERT_TRUE(WriteWholeFile(older, "changed since, long ago"));
        SetWriteTime(older, stored[0].uTime - 400 * kDay);
        ASSERT_TRUE(WriteWholeFile(newer, "changed since, later"));
        SetWriteTime(newer, stored[1].uTime + 2 * kDay);
        ASSERT_TRUE(::DeleteFileA(m_scratch.PathOf(names[2]).c_str()));
        // The dialog shows the other choice first: the click is what sets it.
        GetGlobals().m_settings.m_nResFileType = c.nChoice == 0 ? 2 : 0;

        CreateHost(IDD_PAGE_RESTORE_INFO);
        OpenOnInfoPage(backup);
        ASSERT_TRUE(m_pHost->ClickNext());
        GoBy(IDD_PAGE_RESTORE_ITEMS, IDC_RITEMS_TO_FOLDERS, IDD_PAGE_RESTORE_FOLDERS);
        PressSpaceOn(FoldersTree(), FindFolder("source"));
        ChooseLocation(CPage_RestoreFolders::modeOriginal, "");
        {
            CModalDriver driver([&c](HWND hDlg) {
                ClickButton(hDlg, c.nButton);
                ClickButton(hDlg, IDOK);
            });
            ClickButton(Page(IDD_PAGE_RESTORE_FOLDERS), IDC_RFOLD_FILES_THERE);
            EXPECT_TRUE(driver.Finish());
        }
        EXPECT_EQ(c.nChoice, GetGlobals().m_settings.m_nResFileType);
        ASSERT_TRUE(RunRestore());
        EXPECT_EQ(CPage_RestoreProgress::resultDone, PageOf<CPage_RestoreProgress>(IDD_PAGE_RESTORE_PROGRESS)->GetResult());

        EXPECT_EQ(c.bOlderReplaced ? stored[0].bytes : std::string("changed since, long ago"), ReadWholeFile(older));
        EXPECT_TRUE(SameTime(c.bOlderReplaced ? stored[0].uTime : stored[0].uTime - 400 * kDay, WriteTime(older)));
        EXPECT_EQ(c.bNewerReplaced ? stored[1].bytes : std::string("changed since, later"), ReadWholeFile(newer));
        EXPECT_TRUE(SameTime(c.bNewerReplaced ? stored[1].uTime : stored[1].uTime + 2 * kDay, WriteTime(newer)));
        EXPECT_EQ(stored[2].bytes, ReadWholeFile(m_scratch.PathOf(names[2])));
        EXPECT_TRUE(SameTime(stored[2].uTime, WriteTime(m_scratch.PathOf(names[2]))));
        m_pHost.reset();
        GetBackupManager().CloseArchive();
    }
}

}  // namespace
