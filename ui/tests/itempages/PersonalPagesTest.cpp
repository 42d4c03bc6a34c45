// The Favorites, Fonts, Internet Explorer and Windows settings backup pages in the host, on the
// personal data laid into the test prefix: their summaries as the test sums them from the files
// (files past 4 GiB at their true size), the choices kept in the job, and the Favorites folder
// opened through the system actions with its path quoted.
#include "ui/tests/itempages/ItemPagesFixture.h"

#include "engine/CurrentJob.h"
#include "foundation/FileLists.h"
#include "foundation/Formatting.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestWait.h"
#include "resources/ResourceIds.h"
#include "ui/itempages/Page_FavoritesBackup.h"
#include "ui/itempages/Page_Fonts.h"
#include "ui/itempages/Page_IESettingsBackup.h"
#include "ui/itempages/Page_WinSettingsBackup.h"

#include <shlobj.h>

using namespace ItemPagesTest;

namespace {

// 5368709197 bytes, more than 32 bits can hold: split as Win32 does it, the high half is 1 and the
// low half 1073741901. A page that reads only the low half comes out exactly 4 GiB short, so the
// comparisons below fail.
const unsigned long long kHugeFile = (5ull << 30) + 77;

// The plain files of a folder tree (hidden and system ones left out), as the favourites are listed.
FolderTotals PlainFiles(const std::string& folder)
{
    // Sums by recursion: each subfolder's totals are added to its parent's. Folders themselves are
    // not counted as files, and a folder that cannot be listed adds nothing.
    FolderTotals totals;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((folder + "\\*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return totals;
    do {
        std::string name = data.cFileName;
        // Without the two dot names the recursion would never end. A hidden or system folder is
        // dropped with everything below it, not just its own entry. The continue still runs the
        // loop's condition, so the search moves on to the next entry.
        if (name == "." || name == ".." || (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0)
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            FolderTotals below = PlainFiles(folder + "\\" + name);
            totals.uSize += below.uSize;
            totals.nFiles += below.nFiles;
        } else {
            // The high half is widened before the shift, since shifting a 32-bit value by 32 bits
            // is undefined.
            totals.uSize += ((unsigned long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
            totals.nFiles++;
        }
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return totals;
}

// The file's size in 64 bits. A file that cannot be read counts as 0, so a wrong path shows up as
// a sum that is too small, not as an error here.
unsigned long long PersonalFileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return ((unsigned long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

// The texts a static control is given, in order.
std::vector<std::string> g_texts;
// The control's own window procedure, filled in when the recorder is installed and used to put it
// back afterwards.
WNDPROC g_pfnStatic = nullptr;

// Notes each text and then passes every message on, so the control still shows what it is given
// and its text can be read later. A null text is not recorded, because a std::string cannot be
// built from it.
LRESULT CALLBACK RecordingStatic(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_SETTEXT && lParam != 0)
        g_texts.push_back(reinterpret_cast<LPCSTR>(lParam));
    return ::CallWindowProcA(g_pfnStatic, hWnd, nMessage, wParam, lParam);
}

class PersonalPagesTest : public ItemPagesFixture
{
};

// The order matters: the huge file and the expected totals come before the page, which reads the
// folder at its first activation, and the extra favourite comes only after that reading.
TEST_F(PersonalPagesTest, FavoritesCountAndTrueSizeOnceAndTheFolderOpenedQuoted)
{
    const std::string favorites = SpecialFolder(CSIDL_FAVORITES);
    ASSERT_TRUE(m_pData->AddSparseFile(favorites + "\\News\\Huge archive.url", kHugeFile));
    const FolderTotals totals = PlainFiles(favorites);
    // The count's texts are recorded from before the first activation.
    CPage_FavoritesBackup* pNew = new CPage_FavoritesBackup;
    // Inserting the page already creates its window without showing it, which leaves a moment to
    // hook the count control before the first activation writes to it.
    ASSERT_GE(m_host.Pages().InsertPage(IDD_ITEM_FAVORITES_BACKUP, pNew, GPAGE_HIDEBAR), 0);
    HWND hCount = ::GetDlgItem(pNew->m_hWnd, IDC_FAVORITES_COUNT);
    g_texts.clear();
    // The recorder stays in place only while the page is shown for the first time, so later texts
    // are not in the list.
    g_pfnStatic = (WNDPROC)::SetWindowLongPtrA(hCount, GWLP_WNDPROC, (LONG_PTR)RecordingStatic);
    m_host.ShowPage(IDD_ITEM_FAVORITES_BACKUP);
    ::SetWindowLongPtrA(hCount, GWLP_WNDPROC, (LONG_PTR)g_pfnStatic);
    CPage_FavoritesBackup* pPage = m_host.Page<CPage_FavoritesBackup>(IDD_ITEM_FAVORITES_BACKUP);
    ASSERT_NE(nullptr, pPage);
    // Category 4 of the job's summary holds the favourites; the page has to report there the same
    // totals that it shows.
    EXPECT_EQ(totals.uSize, Summary(4).uSize);
    EXPECT_EQ(totals.nFiles, Summary(4).nCount);
    const std::string count = std::to_string(totals.nFiles) + " " + (LPCSTR)LoadText(IDS_BPROG_ADDED);
    const std::string size = std::to_string(totals.uSize) + " " + (LPCSTR)LoadText(IDS_ITEM_BYTES_WORD);
    EXPECT_EQ(count, ControlText(pPage->m_hWnd, IDC_FAVORITES_COUNT));
    EXPECT_EQ(size, ControlText(pPage->m_hWnd, IDC_FAVORITES_SIZE));
    // The waiting notice while the favourites were read, then the count.
    EXPECT_EQ((std::vector<std::string>{(LPCSTR)LoadText(IDS_FAVORITES_WAIT), count}), g_texts);
    SaveScreenshot(m_host.m_hWnd, "favorites_backup");

    // Selected again, nothing is read again: a favourite added meanwhile does not count.
    ItemsTest::ScopedFile later(favorites + "\\Later.url", "[InternetShortcut]\r\nURL=http://later.example/\r\n");
    // Taken before the page is activated again, so an unchanged number afterwards means that the
    // host was not asked to refresh its totals.
    int nRefreshes = m_host.GetRefreshCount();
    Reactivate(IDD_ITEM_FAVORITES_BACKUP);
    EXPECT_EQ(count, ControlText(pPage->m_hWnd, IDC_FAVORITES_COUNT));
    EXPECT_EQ(totals.nFiles, Summary(4).nCount);
    EXPECT_EQ(nRefreshes, m_host.GetRefreshCount());

    // Has to exist before the click, so that the opening of the folder is recorded here.
    SystemActionsRecorder actions;
    ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_FAVORITES_OPEN));
    std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_STREQ("explorer", calls[0].strTarget);
    // The quotes keep a path with spaces together as one argument.
    EXPECT_EQ("\"" + favorites + "\"", std::string((LPCSTR)calls[0].strParameters));
    EXPECT_EQ(HelpPaneAddress("data_fav"), HelpTipShown(pPage->m_hWnd, IDC_ITEM_HELP));
}

TEST_F(PersonalPagesTest, FontsAllNoneAndSingleClicksRecountAtOnce)
{
    const std::string fonts = SpecialFolder(CSIDL_FONTS);
    // Laid down before the page is made, because the list is filled from the fonts folder when the
    // page is shown.
    ASSERT_TRUE(m_pData->AddSparseFile(fonts + "\\ZelvoHuge.ttf", kHugeFile));
    CPage_Fonts* pPage = ShowItemPage(new CPage_Fonts);
    ASSERT_NE(nullptr, pPage);
    CCheckListCtrl& list = *pPage->GetList().List();
    // Finds a font by the exact text of its first column, or gives -1. Rows are looked up by name
    // because their positions depend on the other fonts present.
    auto rowOf = [&](const char* pszName) {
        for (int i = 0; i < list.GetItemCount(); ++i) {
            if (list.GetItemText(i, 0) == pszName)
                return i;
        }
        return -1;
    };
    const int nRows = list.GetItemCount();
    ASSERT_GE(rowOf("ZelvoSerif.ttf"), 0);
    EXPECT_EQ(std::to_string(nRows) + " " + (LPCSTR)LoadText(IDS_FONTS_COUNT_WORD), ControlText(pPage->m_hWnd, IDC_FONTS_COUNT));
    // Everything ticked at first: each listed font at its size in the fonts folder.
    unsigned long long uAll = 0;
    for (int i = 0; i < nRows; ++i)
        uAll += PersonalFileSize(fonts + "\\" + (LPCSTR)list.GetItemText(i, 0));
    // Fails if the huge font is missing from the list or its size was cut to 32 bits, before the
    // steps rely on this sum.
    EXPECT_GT(uAll, kHugeFile);
    const unsigned long long serif = PersonalFileSize(fonts + "\\ZelvoSerif.ttf");
    // Each step starts from the ticks the previous one left. After none, ticking the serif font
    // gives its size and a count of 1, the huge one adds 5368709197 for a count of 2, and
    // unticking the serif leaves 5368709197 and 1. A step with neither button nor font only checks
    // the state as filled.
    const struct
    {
        const char* what;
        UINT nButton;
        const char* font;
        unsigned long long uSize;
        DWORD nCount;
    } steps[] = {
        {"as filled", 0, nullptr, uAll, (DWORD)nRows},
        {"none", IDC_ITEM_UNCHECK_ALL, nullptr, 0, 0},
        {"one", 0, "ZelvoSerif.ttf", serif, 1},
        {"the huge one", 0, "ZelvoHuge.ttf", serif + kHugeFile, 2},
        {"the first off", 0, "ZelvoSerif.ttf", kHugeFile, 1},
        {"all", IDC_ITEM_CHECK_ALL, nullptr, uAll, (DWORD)nRows},
    };
    for (const auto& step : steps) {
        if (step.nButton != 0) {
            ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, (int)step.nButton)) << step.what;
        } else if (step.font != nullptr) {
            // The click goes to the row on screen, so the row is scrolled into view first.
            list.EnsureVisible(rowOf(step.font));
            ASSERT_TRUE(ClickListBox(list, rowOf(step.font))) << step.what;
        }
        EXPECT_EQ(step.uSize, Summary(5).uSize) << step.what;
        EXPECT_EQ(step.nCount, Summary(5).nCount) << step.what;
    }
    SaveScreenshot(m_host.m_hWnd, "fonts");
    EXPECT_EQ(HelpPaneAddress("data_fonts"), HelpTipShown(pPage->m_hWnd, IDC_ITEM_HELP));
}

TEST_F(PersonalPagesTest, InternetExplorerEstimateFollowsTheBoxesOnlyAndTheJobKeepsThem)
{
    CCurrentJob& job = GetCurrentJob();
    // The page takes its boxes from the job when it opens, so the options are set before it is
    // made. With all of them off, the first click on a box ticks it.
    job.SetItemOption(CProjectData::ieSettings, FALSE);
    job.SetItemOption(CProjectData::ieCookies, FALSE);
    job.SetItemOption(CProjectData::ieHistory, FALSE);
    // A marker no real sum here would give: if it is still there after the page opens, nothing was
    // counted.
    job.GetSummary().SetCategoryTotals(999, 11, "");
    CPage_IESettingsBackup* pPage = ShowItemPage(new CPage_IESettingsBackup);
    ASSERT_NE(nullptr, pPage);
    // Opening the page counts nothing.
    EXPECT_EQ(999u, Summary(11).uSize);
    const FolderTotals cookies = SumFolder(SpecialFolder(CSIDL_COOKIES));
    ASSERT_GE(cookies.nFiles, 2u);
    // Every click toggles one box and the rows build on each other: settings on gives 1089 bytes
    // as one item, cookies on adds its files, settings off leaves the cookies alone, and cookies
    // off returns to 0.
    const struct
    {
        UINT nBox;
        bool bSettings, bCookies;
        unsigned long long uSize;
        DWORD nCount;
    } clicks[] = {
        {IDC_IE_SETTINGS, true, false, 1089, 1},
        {IDC_IE_COOKIES, true, true, 1089 + cookies.uSize, 1 + cookies.nFiles},
        {IDC_IE_SETTINGS, false, true, cookies.uSize, cookies.nFiles},
        {IDC_IE_COOKIES, false, false, 0, 0},
    };
    for (const auto& c : clicks) {
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, (int)c.nBox));
        EXPECT_EQ(c.uSize, Summary(11).uSize) << c.bSettings << c.bCookies;
        EXPECT_EQ(c.nCount, Summary(11).nCount) << c.bSettings << c.bCookies;
        EXPECT_EQ(c.bSettings, job.GetItemOption(CProjectData::ieSettings) != 0);
        EXPECT_EQ(c.bCookies, job.GetItemOption(CProjectData::ieCookies) != 0);
        // No click may switch the history option on as a side effect.
        EXPECT_FALSE(job.GetItemOption(CProjectData::ieHistory));
    }
    SaveScreenshot(m_host.m_hWnd, "ie_settings_backup");
    EXPECT_EQ(HelpPaneAddress("data_iesettings"), HelpTipShown(pPage->m_hWnd, IDC_ITEM_HELP));
}

TEST_F(PersonalPagesTest, InternetExplorerHistoryOfTheJobIsKeptAndCounted)
{
    CCurrentJob& job = GetCurrentJob();
    job.SetItemOption(CProjectData::ieSettings, FALSE);
    job.SetItemOption(CProjectData::ieCookies, FALSE);
    // Set in the job before the page opens; the test never clicks a box for it, so it has to
    // survive from here.
    job.SetItemOption(CProjectData::ieHistory, TRUE);
    const std::string history = SpecialFolder(CSIDL_HISTORY);
    // Lies two folders deep, so it counts only if the history is searched recursively.
    ItemsTest::ScopedFile dat(history + "\\History.IE5\\MSHist99\\index.dat", std::string(2048, 'h'));
    CStringArray files;
    ListFilesRecursive(history.c_str(), files, ".dat", TRUE);
    unsigned long long uHistory = 0;
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
        uHistory += PersonalFileSize((LPCSTR)files[i]);
    CPage_IESettingsBackup* pPage = ShowItemPage(new CPage_IESettingsBackup);
    ASSERT_NE(nullptr, pPage);
    // Opening the page counts nothing, so a click is needed to bring about the recount. It adds
    // the settings' 1089 bytes and one item to the history already chosen.
    ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_IE_SETTINGS));
    EXPECT_EQ(1089 + uHistory, Summary(11).uSize);
    EXPECT_EQ(1 + (DWORD)files.GetSize(), Summary(11).nCount);
    EXPECT_TRUE(job.GetItemOption(CProjectData::ieHistory));
}

TEST_F(PersonalPagesTest, WindowsSettingsEstimateOfEachGroupAndTheJobKeepsThem)
{
    CCurrentJob& job = GetCurrentJob();
    for (const auto& group : CPage_WinSettingsBackup::kGroups)
        job.SetItemOption(group.nOption, FALSE);
    job.GetSummary().SetCategoryTotals(888, 12, "");
    const std::string phoneBooks = SpecialFolder(CSIDL_APPDATA) + "\\Microsoft\\Network\\Connections\\Pbk";
    ItemsTest::ScopedFile phoneBook(phoneBooks + "\\zelvo.pbk", std::string(640, 'p'));
    // Must stay out of the estimate: the phone books row below adds 640 bytes and one file, not
    // 739 and two.
    ItemsTest::ScopedFile hiddenBook(phoneBooks + "\\hidden.pbk", std::string(99, 'p'), FILE_ATTRIBUTE_HIDDEN);
    CPage_WinSettingsBackup* pPage = ShowItemPage(new CPage_WinSettingsBackup);
    ASSERT_NE(nullptr, pPage);
    EXPECT_EQ(888u, Summary(12).uSize);

    const FolderTotals cursors = SumFolder(WindowsFolder("Cursors"));
    const FolderTotals media = SumFolder(WindowsFolder("Media"));
    ASSERT_GE(cursors.nFiles, 2u);
    // Measured while the registry still names the picture; a later row empties that value.
    const unsigned long long wallpaper = PersonalFileSize(m_pData->Wallpaper());
    ItemsTest::ScopedRegValue noWallpaper(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"Wallpaper");
    // The rows build on each other. Advanced gives 1089, appearance adds 2318 to make 3407, and
    // advanced off leaves 2318. Wallpaper, cursors and sounds share one item of 3491 bytes that is
    // counted once however many of them are ticked, so each adds only its own files. Phone books
    // add just their file.
    const struct
    {
        const char* what;
        UINT nBox;
        // Runs just before the click, so the recount sees the changed value. The lambda captures
        // nothing, which lets it convert to this plain function pointer, and it gets the registry
        // value as an argument.
        void (*before)(ItemsTest::ScopedRegValue&);
        unsigned long long uSize;
        DWORD nCount;
    } clicks[] = {
        {"advanced", IDC_WS_ADVANCED, nullptr, 1089, 1},
        {"appearance", IDC_WS_APPEARANCE, nullptr, 3407, 2},
        {"both off", IDC_WS_ADVANCED, nullptr, 2318, 1},
        {"none", IDC_WS_APPEARANCE, nullptr, 0, 0},
        {"wallpaper", IDC_WS_WALLPAPER, nullptr, 3491 + wallpaper, 2},
        {"wallpaper off", IDC_WS_WALLPAPER, nullptr, 0, 0},
        {"wallpaper without a picture",
         IDC_WS_WALLPAPER,
         [](ItemsTest::ScopedRegValue& value) { value.Set(REG_SZ, ItemsTest::WideBytes(L"")); },
         3491,
         1},
        {"cursors", IDC_WS_MOUSE_CURSORS, nullptr, 3491 + cursors.uSize, 1 + cursors.nFiles},
        {"sounds", IDC_WS_MULTIMEDIA, nullptr, 3491 + cursors.uSize + media.uSize, 1 + cursors.nFiles + media.nFiles},
        {"phone books", IDC_WS_DIALUP, nullptr, 3491 + cursors.uSize + media.uSize + 640, 2 + cursors.nFiles + media.nFiles},
    };
    for (const auto& c : clicks) {
        if (c.before != nullptr)
            c.before(noWallpaper);
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, (int)c.nBox)) << c.what;
        EXPECT_EQ(c.uSize, Summary(12).uSize) << c.what;
        EXPECT_EQ(c.nCount, Summary(12).nCount) << c.what;
    }
    // The job holds exactly the boxes ticked.
    for (int i = 0; i < CPage_WinSettingsBackup::groupCount; ++i) {
        // The expected state follows from the number of clicks above: advanced and appearance were
        // clicked twice and end up off, wallpaper three times and the other three once, so those
        // end up on.
        UINT nID = CPage_WinSettingsBackup::kGroups[i].nID;
        bool bTicked = nID == IDC_WS_WALLPAPER || nID == IDC_WS_MOUSE_CURSORS || nID == IDC_WS_MULTIMEDIA || nID == IDC_WS_DIALUP;
        EXPECT_EQ(bTicked, job.GetItemOption(CPage_WinSettingsBackup::kGroups[i].nOption) != 0) << nID;
    }
    SaveScreenshot(m_host.m_hWnd, "win_settings_backup");
    EXPECT_EQ(HelpPaneAddress("data_winsettings"), HelpTipShown(pPage->m_hWnd, IDC_ITEM_HELP));
}

}  // namespace
