// The easy layout chosen in the preferences of the real main dialog, then its road walked as a
// person walks it: the shared item images the trees, lists and browse buttons draw from are still
// there on every page afterwards.
#include "ui/tests/mainwindow/road/PersonsRoadFixture.h"

#include "ui/dialogs/PrefPage.h"
#include "ui/dialogs/PreferencesDlg.h"

namespace {

class PersonsLayoutTest : public PersonsRoadTest
{
protected:
    // Each item's page on the data page shown by a click on its entry: the shared images stay.
    void VisitItemPages(const char* pszWhen)
    {
        const HIMAGELIST hShared = GetCurrentJob().GetItemImages().GetSafeHandle();
        CPage_Programs* pData = PageOf<CPage_Programs>(IDD_PAGE_PROGRAMS);
        ASSERT_NE(nullptr, pData);
        CItemsTreeWnd& tree = pData->GetTree();
        for (DWORD nCode : {categoryOutlook, categoryDesktop, categoryFavorites, categoryFonts, categoryRegistry}) {
            HTREEITEM hItem = WizardTest::FindEntry(tree, nCode);
            ASSERT_NE(nullptr, hItem) << nCode;
            ASSERT_TRUE(ClickTreeItem(tree.m_hWnd, hItem)) << nCode;
            PumpPending();
            EXPECT_GT(ImageList_GetImageCount(hShared), 26) << "on the page of " << nCode << ", " << pszWhen;
        }
    }
};

}  // namespace

TEST_F(PersonsLayoutTest, TheEasyLayoutChosenInThePreferencesKeepsTheSharedItemImages)
{
    HIMAGELIST hShared = GetCurrentJob().GetItemImages().GetSafeHandle();
    ASSERT_NE(nullptr, hShared);
    const int nImages = ImageList_GetImageCount(hShared);
    ASSERT_GT(nImages, 26);
    {
        CInputDriver driver({[](HWND hPrefs) {
                                 auto pDialog = dynamic_cast<CPreferencesDlg*>(CWnd::FromHandlePermanent(hPrefs));
                                 ASSERT_NE(nullptr, pDialog);
                                 CPrefPage* pGeneral = pDialog->GetPage(CPreferencesDlg::pageGeneral);
                                 ASSERT_NE(nullptr, pGeneral);
                                 ClickControl(pGeneral->m_hWnd, IDC_GENERAL_LAYOUT);
                                 ClickControl(hPrefs, IDOK);
                             },
                             [](HWND hLayout) {
                                 ClickControl(hLayout, IDC_LAYOUT_EASY);
                                 ClickControl(hLayout, IDOK);
                             }});
        m_dlg.SendMessage(WM_COMMAND, ID_MAIN_PREFERENCES);
        EXPECT_TRUE(driver.Finish());
    }
    ASSERT_EQ(1, GetGlobals().m_settings.m_nLayout);
    EXPECT_EQ(nImages, ImageList_GetImageCount(hShared)) << "after the preferences";

    ClickHomeBackup();
    ASSERT_EQ((UINT)IDD_PAGE_EASY_SETTINGS, Current());
    EXPECT_EQ(nImages, ImageList_GetImageCount(hShared)) << "on the easy settings page";
    HWND hEasy = PageWnd(IDD_PAGE_EASY_SETTINGS);
    TypeInto(hEasy, IDC_EASY_NAME, "Easy Docs");
    const std::string destination = NewFolder("easy");
    {
        PromptScript script;
        script.ExpectFolder(destination.c_str());
        ASSERT_TRUE(ClickControl(hEasy, IDC_EASY_BROWSE));
    }
    if (IsDlgButtonChecked(hEasy, IDC_EASY_PROTECT) == BST_CHECKED) {
        ASSERT_TRUE(ClickControl(hEasy, IDC_EASY_PROTECT));
    }
    ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
    ASSERT_EQ((UINT)IDD_PAGE_PROGRAMS, Current());
    EXPECT_EQ(nImages, ImageList_GetImageCount(hShared)) << "on the data page";
    VisitItemPages("the first time");
    Shot("layout_easy_132_data");

    // Back home and on the road again: the data page builds its tree and pages anew, and those of
    // the first visit go.
    ASSERT_TRUE(ClickBar(IDC_PAGES_PREVIOUS));
    ASSERT_EQ((UINT)IDD_PAGE_EASY_SETTINGS, Current());
    ASSERT_TRUE(ClickBar(IDC_PAGES_PREVIOUS));
    ASSERT_EQ((UINT)IDD_PAGE_HOME, Current());
    EXPECT_EQ(nImages, ImageList_GetImageCount(hShared)) << "home again";
    ClickHomeBackup();
    ASSERT_EQ((UINT)IDD_PAGE_EASY_SETTINGS, Current());
    ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
    ASSERT_EQ((UINT)IDD_PAGE_PROGRAMS, Current());
    VisitItemPages("the second time");
    Shot("layout_easy_132_data_again");
    CPage_Programs* pData = PageOf<CPage_Programs>(IDD_PAGE_PROGRAMS);
    ASSERT_NE(nullptr, pData);
    EXPECT_EQ(hShared, TreeView_GetImageList(pData->GetTree().m_hWnd, TVSIL_NORMAL));
}
