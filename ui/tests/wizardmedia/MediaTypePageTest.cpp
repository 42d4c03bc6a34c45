// The media type page in the wizard host: the kind it shows for a job, the page of each kind shown
// as the radio changes, the folder page's split size checked on Next and Back, the job named after
// its backup only while its names are kept as one, the removable drive page on Wine's R:, and the
// help tip of the kind chosen at the click.
#include "ui/tests/wizardmedia/MediaPagesFixture.h"

#include "engine/RunOptions.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <string>

namespace {

const char kSplitMessage[] = "split size";

TEST_F(MediaPagesTest, ShowsThePageOfTheJobsKindAndFollowsTheRadio)
{
    const struct
    {
        int nStored;
        int nShown;
        UINT nRadio;
        UINT nPage;
    } cases[] = {{0, 0, IDC_MTYPE_FOLDER, IDD_PAGE_MEDIA_FOLDER},
                 {1, 1, IDC_MTYPE_REMOVABLE, IDD_PAGE_MEDIA_REMOVABLE},
                 {2, 2, IDC_MTYPE_DISC, IDD_PAGE_MEDIA_DISC},
                 // The engine's other kinds are shown, and kept, as a disc.
                 {3, 2, IDC_MTYPE_DISC, IDD_PAGE_MEDIA_DISC},
                 {4, 2, IDC_MTYPE_DISC, IDD_PAGE_MEDIA_DISC}};
    CreateHost();
    for (const auto& c : cases) {
        m_pHost->ShowPage(IDD_PAGE_HOME);
        Job().m_nMediaKind = c.nStored;
        m_pHost->ShowPage(IDD_PAGE_MEDIA_TYPE);
        EXPECT_EQ(c.nShown, Job().m_nMediaKind) << c.nStored;
        EXPECT_TRUE(IsChecked(MediaType()->m_hWnd, (int)c.nRadio)) << c.nStored;
        EXPECT_EQ((UINT)c.nPage, MediaType()->GetMediaPages().GetCurrentPageDlg()) << c.nStored;
        EXPECT_TRUE(::IsWindowVisible(KindPage(c.nPage))) << c.nStored;
    }

    // A click on a radio shows its page at once, stores the kind and repaints the summary.
    const struct
    {
        UINT nRadio;
        int nKind;
        UINT nPage;
        const char* shot;
    } clicks[] = {{IDC_MTYPE_FOLDER, 0, IDD_PAGE_MEDIA_FOLDER, "media_type_folder"},
                  {IDC_MTYPE_REMOVABLE, 1, IDD_PAGE_MEDIA_REMOVABLE, "media_type_removable"},
                  {IDC_MTYPE_DISC, 2, IDD_PAGE_MEDIA_DISC, "media_type_disc"}};
    for (const auto& c : clicks) {
        int nRefreshes = m_pHost->GetRefreshCount();
        ChooseKind(c.nRadio);
        EXPECT_EQ(c.nKind, Job().m_nMediaKind);
        EXPECT_EQ((UINT)c.nPage, MediaType()->GetMediaPages().GetCurrentPageDlg());
        EXPECT_GT(m_pHost->GetRefreshCount(), nRefreshes) << c.nKind;
        SaveScreenshot(m_pHost->m_hWnd, c.shot);
    }
}

TEST_F(MediaPagesTest, TheFolderPageKeepsTheWizardWhileTheSplitSizeIsOutOfRange)
{
    const struct
    {
        const char* text;
        bool bAccepted;
        int nStored;
    } cases[] = {{"1000000 bytes", true, 1000000},
                 {"2147483648 bytes", true, 2000000000},
                 {"650 MB", true, 681574400},
                 {"999999 bytes", false, 0},
                 {"2147483649 bytes", false, 0},
                 {"1000000", false, 0},
                 {"abc", false, 0},
                 // Past 4 GB: its low 32 bits (1 GB) would pass the range.
                 {"5 GB", false, 0}};
    CreateHost();
    for (const auto& c : cases) {
        m_pHost->ShowPage(IDD_PAGE_HOME);
        Job().m_strMediaSize3 = c.text;
        Job().m_nVolumeSize0 = 0;
        // Coming to the page checks nothing: only leaving it does, on Next and on Back.
        PromptScript script;
        m_pHost->ShowPage(IDD_PAGE_MEDIA_TYPE);
        if (!c.bAccepted)
            script.ExpectMessageBox(IDOK, kSplitMessage).ExpectMessageBox(IDOK, kSplitMessage);
        ASSERT_TRUE(m_pHost->ClickNext());
        if (c.bAccepted) {
            EXPECT_EQ((UINT)IDD_PAGE_PROGRAMS, m_pHost->Current()) << c.text;
            EXPECT_EQ(c.nStored, Job().m_nVolumeSize0) << c.text;
            continue;
        }
        EXPECT_EQ((UINT)IDD_PAGE_MEDIA_TYPE, m_pHost->Current()) << c.text;
        ASSERT_TRUE(m_pHost->ClickBack());
        EXPECT_EQ((UINT)IDD_PAGE_MEDIA_TYPE, m_pHost->Current()) << c.text;
        EXPECT_EQ(0, Job().m_nVolumeSize0) << c.text;
        EXPECT_EQ(0u, script.Remaining()) << c.text;
        Job().m_strMediaSize3 = "650 MB";
    }
}

TEST_F(MediaPagesTest, LeavingTheFolderKindWithABadSplitSizeKeepsTheFolderPageShown)
{
    CreateHost();
    Job().m_strMediaSize3 = "12 bytes";
    PromptScript script;
    script.ExpectMessageBox(IDOK, kSplitMessage);
    ChooseKind(IDC_MTYPE_DISC);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_EQ((UINT)IDD_PAGE_MEDIA_FOLDER, MediaType()->GetMediaPages().GetCurrentPageDlg());
    // The kind follows the radio all the same.
    EXPECT_EQ(2, Job().m_nMediaKind);
}

TEST_F(MediaPagesTest, TheJobIsNamedAfterItsBackupOnlyWhileItsNamesAreKeptAsOne)
{
    const struct
    {
        BOOL bFollows;
        BOOL bUnattended;
        const char* expected;
    } cases[] = {{TRUE, FALSE, "Weekly Photos"},
                 {TRUE, TRUE, "Weekly Photos"},
                 {FALSE, FALSE, "Nightly"},
                 // A scheduled job runs by its name: it keeps it.
                 {FALSE, TRUE, "Nightly"}};
    CreateHost();
    for (const auto& c : cases) {
        m_pHost->ShowPage(IDD_PAGE_HOME);
        GetRunOptions().bUnattended = c.bUnattended;
        Job().m_strName = "Nightly";
        Job().SetNameFollowsJob(c.bFollows);
        // A date stamp is part of the backup's name, never of the job's.
        Job().m_bDateStamp = TRUE;
        ASSERT_TRUE(Job().SetBackupName("Weekly Photos.zbm"));
        m_pHost->ShowPage(IDD_PAGE_MEDIA_TYPE);
        ASSERT_TRUE(m_pHost->ClickNext());
        EXPECT_EQ((UINT)IDD_PAGE_PROGRAMS, m_pHost->Current());
        EXPECT_EQ(CString(c.expected), Job().m_strName) << c.bFollows << c.bUnattended;
        EXPECT_EQ(0, Job().GetBackupFileName().Find("Weekly Photos ")) << (LPCSTR)Job().GetBackupFileName();
    }
}

TEST_F(MediaPagesTest, TheRemovablePageOffersWinesRemovableDrive)
{
    CreateHost();
    ChooseKind(IDC_MTYPE_REMOVABLE);
    HWND hPage = KindPage(IDD_PAGE_MEDIA_REMOVABLE);
    EXPECT_EQ(std::vector<std::string>{"R:\\"}, ComboLines(hPage, IDC_MREMOVABLE_DRIVES));
    ChooseLine(hPage, IDC_MREMOVABLE_DRIVES, 0);
    EXPECT_EQ(CString("R:\\"), Job().GetRemovableDrive());
    EXPECT_EQ(0, Job().GetRemovableDriveIndex());
    SaveScreenshot(m_pHost->m_hWnd, "media_removable");

    ASSERT_TRUE(m_pHost->ClickNext());
    EXPECT_EQ((UINT)IDD_PAGE_PROGRAMS, m_pHost->Current());
    EXPECT_EQ(1, Job().m_nMediaKind);
    // The backup goes to the drive.
    EXPECT_EQ(CString("R:\\"), Job().GetDestinationFolder());
    EXPECT_EQ(0, Job().GetBackupFilePath().Find("R:\\")) << (LPCSTR)Job().GetBackupFilePath();
}

TEST_F(MediaPagesTest, TheHelpButtonsOpenTheirTopics)
{
    CreateHost();
    ChooseKind(IDC_MTYPE_DISC);
    const struct
    {
        HWND hPage;
        int nButton;
        const char* topic;
        HWND hOwner;
    } cases[] = {{MediaType()->m_hWnd, IDC_MTYPE_HELP_TOPIC, "backupmediatype.html", ::GetDesktopWindow()},
                 {KindPage(IDD_PAGE_MEDIA_DISC), IDC_MDISC_HELP, "howtodvdcd.html", nullptr}};
    for (const auto& c : cases) {
        SystemActionsRecorder actions;
        ClickButton(c.hPage, c.nButton);
        std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
        ASSERT_EQ(1u, calls.size()) << c.topic;
        EXPECT_EQ(CString("HtmlHelp"), calls[0].strAction);
        EXPECT_EQ(CString((TestProgramFolder() + "\\help.chm::/").c_str()) + c.topic, calls[0].strTarget);
        EXPECT_EQ((UINT)HH_DISPLAY_TOPIC, calls[0].nFlags);
        if (c.hOwner != nullptr) {
            EXPECT_EQ(c.hOwner, calls[0].hwnd) << c.topic;
        }
    }
}

TEST_F(MediaPagesTest, TheHelpTipShowsThePaneOfTheKindChosenAtTheClick)
{
    const struct
    {
        UINT nRadio;
        const char* pane;
    } cases[] = {{IDC_MTYPE_DISC, "MTYPE_CDRW"}, {IDC_MTYPE_REMOVABLE, "MTYPE_REMOVABLE"}, {IDC_MTYPE_FOLDER, "MTYPE_FILE"}};
    CreateHost();
    const CString strLibrary = CString("res://") + (TestProgramFolder() + "\\Helvar.dll/").c_str();
    int nClick = 0;
    for (const auto& c : cases) {
        // Checked without a click: the stored kind stays what it was.
        for (UINT nRadio : {IDC_MTYPE_FOLDER, IDC_MTYPE_REMOVABLE, IDC_MTYPE_DISC})
            ::SendMessageA(TestControl(MediaType()->m_hWnd, (int)nRadio), BM_SETCHECK,
                           nRadio == c.nRadio ? BST_CHECKED : BST_UNCHECKED, 0);
        CString strShown;
        CModalDriver driver([&](HWND hTip) {
            char szText[MAX_PATH * 2] = "";
            ::SendMessageA(hTip, WM_GETTEXT, sizeof(szText), (LPARAM)szText);
            strShown = szText;
            if (c.nRadio == IDC_MTYPE_DISC)
                SaveScreenshot(hTip, "media_type_help_tip");
            ::PostMessageA(hTip, WM_KEYDOWN, VK_ESCAPE, 0);
        });
        HWND hButton = TestControl(MediaType()->m_hWnd, IDC_MTYPE_HELP_TIP);
        RECT rect;
        ::GetClientRect(hButton, &rect);
        // Two clicks on one spot in a row would make a double click: they move along the button.
        ASSERT_TRUE(ClickAt(hButton, POINT{rect.right / 2 - 2 + 2 * (nClick++ % 3), rect.bottom / 2}));
        EXPECT_TRUE(driver.Finish());
        EXPECT_EQ(strLibrary + c.pane, strShown);
    }
    EXPECT_EQ(0, Job().m_nMediaKind);
}

TEST_F(MediaPagesTest, ThePagesGoWithoutTheSharedItemImagesTheirButtonsShow)
{
    CreateHost();
    HIMAGELIST hShared = GetCurrentJob().GetItemImages().GetSafeHandle();
    ASSERT_NE(nullptr, hShared);
    const int nImages = ImageList_GetImageCount(hShared);
    m_pHost->DestroyWindow();
    // The trees and lists of the windows made later still draw from it.
    EXPECT_EQ(nImages, ImageList_GetImageCount(hShared));
}

}  // namespace
