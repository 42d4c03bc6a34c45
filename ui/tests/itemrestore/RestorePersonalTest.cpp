// The personal-data items backed up in the tests' environment and restored in a fresh one of
// another user, where setup left only an Office key, empty Outlook folders, a profile "Outlook"
// and an address book of WAB5: every stored file must arrive byte for byte at its place on this
// system, the store from outside the Outlook folders in Documents\My Restored Files\PST with the
// imported profile pointing at it, and the browser's settings back in the registry.
#include "controls/CheckListCtrl.h"
#include "ui/itempages/CheckListCtrlRows.h"
#include "items/tests/PersonalItemsFixture.h"
#include "items/tests/restore/RestoreShare.h"
#include "mfc/Wnd.h"
#include "mfc/testkit/Screenshot.h"

using namespace PersonalTest;
using namespace RestoreTest;

namespace {

std::string SharedBackup()
{
    return SharePath("personal\\Nightly.zbm");
}

class RestoreSourcePersonal : public PersonalItemsFixture
{
protected:
    std::string BackupFolder() const override { return SharePath("personal"); }
};

TEST_F(RestoreSourcePersonal, EveryItemBackedUp)
{
    ScopedRegValue typed(HKEY_CURRENT_USER, kTypedUrls, L"url1");
    typed.Set(REG_SZ, WideBytes(L"http://zelvo.example/"));
    JobRun run = LayOutAndBackUp();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(10u, run.nFinalStatus);
    // The two files of 4 GiB are left out, and counted.
    EXPECT_EQ(2, run.nFinalValue);
    TearDownFiles();
}

// A restore page in small: a window holding an item's check list, filled by the item.
class ListPage
{
public:
    ListPage()
    {
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
        EXPECT_TRUE(m_window.CreateEx(0, nullptr, "Restore", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420, 330, nullptr, nullptr));
        EXPECT_TRUE(m_list.Create(&m_window, CRect(8, 8, 396, 280), dwStyle, 1001));
        m_list.InsertColumn("What to restore", 360);
        EXPECT_TRUE(m_list.SetStateImages(1));
    }
    ~ListPage()
    {
        m_list.DestroyWindow();
        m_window.DestroyWindow();
    }
    ListPage(const ListPage&) = delete;
    ListPage& operator=(const ListPage&) = delete;

    CWnd m_window;
    CCheckListCtrl m_list;
    CCheckListCtrlRows m_rows{m_list};
};

class RestoreTargetPersonal : public PersonalItemsFixture
{
protected:
    std::string BackupFolder() const override { return TestProgramFolder() + "\\personal-unused"; }
    // The item pages a person sees, in real windows, kept as screenshots.
    void ShowPages()
    {
        ListPage fontsPage, iePage;
        CFontsItem fonts;
        fonts.SetMode(1);
        fonts.Reset();
        ASSERT_EQ(itemOk, fonts.FillPage(&fontsPage.m_rows));
        EXPECT_EQ(1, fontsPage.m_list.GetItemCount());
        EXPECT_FALSE(SaveScreenshot(fontsPage.m_window.GetSafeHwnd(), "fonts_restore_page").IsEmpty());
        CIESettingsItem ie;
        ie.SetMode(1);
        ASSERT_EQ(itemOk, ie.FillRestoreList(&iePage.m_rows));
        EXPECT_EQ(3, iePage.m_list.GetItemCount());
        EXPECT_FALSE(SaveScreenshot(iePage.m_window.GetSafeHwnd(), "iesettings_restore_page").IsEmpty());
        CItemsTreeWnd& tree = m_outlookRestoreTree.Tree();
        for (HTREEITEM hTop = tree.GetRootItem(); hTop != nullptr; hTop = tree.GetNextSiblingItem(hTop))
            tree.ExpandBranch(hTop);
        HWND hFrame = ::GetParent(m_outlookRestoreTree.GetHwnd());
        ::SetWindowPos(hFrame, nullptr, 0, 0, 420, 420, SWP_NOZORDER | SWP_NOMOVE);
        ::MoveWindow(m_outlookRestoreTree.GetHwnd(), 0, 0, 420, 420, TRUE);
        ::ShowWindow(m_outlookRestoreTree.GetHwnd(), SW_SHOW);
        ::ShowWindow(hFrame, SW_SHOWNOACTIVATE);
        EXPECT_FALSE(SaveScreenshot(hFrame, "outlook_restore_tree").IsEmpty());
        ::ShowWindow(hFrame, SW_HIDE);
    }
};

TEST_F(RestoreTargetPersonal, EveryFileAtItsPlaceOnThisSystem)
{
    std::map<std::string, std::string> entries = ReadZip(SharedBackup());
    ASSERT_FALSE(entries.empty()) << SharedBackup();
    // What setup leaves.
    OutlookTraces setup({"11.0"}, false);
    std::string local = OutlookTraces::LocalFolder();
    std::string roaming = OutlookTraces::RoamingFolder();
    ::CreateDirectoryA((Special(CSIDL_APPDATA) + "\\Microsoft").c_str(), nullptr);
    ::CreateDirectoryA(roaming.c_str(), nullptr);
    ::CreateDirectoryA((Special(CSIDL_LOCAL_APPDATA) + "\\Microsoft").c_str(), nullptr);
    ::CreateDirectoryA(local.c_str(), nullptr);
    SetValue(HKEY_CURRENT_USER, OutlookTraces::ProfilesKey() + L"\\Outlook\\9375CFF0413111d3B88A00104B2A6676", L"Mark",
             REG_SZ, WideBytes(L"setup"));
    std::string book = Special(CSIDL_APPDATA) + "\\Microsoft\\Address Book\\b.wab";
    ScopedFile emptyBook(book, "setup's empty book");
    m_wab5.Set(REG_SZ, WideBytes(Widen(book)));

    CRegFileRestoreHandler* pOldHandler = m_manager.SetRegFileRestoreHandler(&GetRegFileRestore());
    UnattendedPrompts prompts;
    ASSERT_TRUE(ReadBackupTrailer(SharedBackup().c_str()));
    ASSERT_EQ(0, m_manager.OpenBackupForRestore(SharedBackup().c_str()));
    FillPagesAndTick();
    if (!HasFatalFailure())
        ShowPages();
    UINT nFinal = HasFatalFailure() ? 0 : RunRestore();
    m_manager.SetRegFileRestoreHandler(pOldHandler);
    m_manager.SetRestoreTree(nullptr);
    EXPECT_EQ(6u, nFinal);

    std::string pst = Special(CSIDL_PERSONAL) + "\\My Restored Files\\PST";
    std::string favorites = Special(CSIDL_FAVORITES);
    std::string desktop = Special(CSIDL_DESKTOPDIRECTORY);
    std::string history = Special(CSIDL_HISTORY);
    const std::map<std::string, std::string> places = {
        {"OutlookData\\outlook.pst", local + "\\outlook.pst"},
        {"OutlookData\\shared.pst", pst + "\\shared.pst"},
        {"OutlookData\\held.pst", pst + "\\held.pst"},
        {"OutlookData\\FilePersonal\\a.x0", local + "\\a.x0"},
        {"OutlookData\\FileSettings\\outlook.pst", roaming + "\\outlook.pst"},
        {"OutlookData\\FileSettings\\a.x0", roaming + "\\a.x0"},
        {"Wab\\b.wab", book},
        {"Fav\\Zelvo.url", favorites + "\\Zelvo.url"},
        {"Fav\\Links\\News.url", favorites + "\\Links\\News.url"},
        {"Desktop\\zelvo notes.txt", desktop + "\\zelvo notes.txt"},
        {"Desktop\\zelvo-sub\\inner.txt", desktop + "\\zelvo-sub\\inner.txt"},
        {"Desktop\\zelvo-sub\\deeper\\deep.txt", desktop + "\\zelvo-sub\\deeper\\deep.txt"},
        {"Fonts\\ZelvoSans.ttf", Special(CSIDL_FONTS) + "\\ZelvoSans.ttf"},
        {"IEHistory\\0_index.dat", history + "\\History.IE5\\index.dat"},
        {"IEHistory\\1_index.dat", history + "\\History.IE5\\MSHist01\\index.dat"},
        {"IECookies\\zelvo@example[1].txt", Special(CSIDL_COOKIES) + "\\zelvo@example[1].txt"},
    };
    for (const auto& place : places) {
        ASSERT_EQ(1u, entries.count(place.first)) << place.first;
        std::string restored = ReadWholeFile(place.second);
        EXPECT_EQ(entries[place.first].size(), restored.size()) << place.second;
        EXPECT_TRUE(entries[place.first] == restored) << place.second;
    }
    // The favourite stored under a GUID name is back under its own name.
    EXPECT_EQ("[InternetShortcut]\r\nURL=http://euro.example/\r\n", ReadWholeFile(favorites + "\\Links\\\x80 Euro.url"));
    // The imported profile A points at its stores here.
    EXPECT_EQ(local + "\\outlook.pst", OutlookTraces::StorePath("A", "01"));
    EXPECT_EQ(pst + "\\shared.pst", OutlookTraces::StorePath("A", "02"));
    EXPECT_EQ(pst + "\\held.pst", OutlookTraces::StorePath("A", "03"));
    RegValues values = ReadValues(HKEY_CURRENT_USER, kTypedUrls);
    EXPECT_TRUE(values[L"url1"] == (RegValue{REG_SZ, WideBytes(L"http://zelvo.example/")}));
}

}  // namespace
