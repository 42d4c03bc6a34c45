// The main dialog in a real window: its pages and layout, its menu commands and shortcut keys
// (and what a running job refuses), the help links of the HTML panes, the summary strip, the home
// page's roads and saved jobs, and closing it.
#include "ui/tests/mainwindow/MainWindowFixture.h"

#include "classlib/ItemsTreeWnd.h"
#include "engine/BackupManger.h"
#include "engine/CategoryRecord.h"
#include "engine/CurrentJob.h"
#include "engine/JobControl.h"
#include "engine/JobFolders.h"
#include "engine/RunOptions.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "mfc/ClientDC.h"
#include "mfc/Rect.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowDriver.h"
#include "platform/HtmlView.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/PrefPage.h"
#include "ui/dialogs/PreferencesDlg.h"
#include "ui/wizard/Page_Home.h"
#include "ui/wizard/Page_Programs.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using MainWindowTest = MainWindowFixture;

// With "faq.html" the result is the help file's path followed by "::/faq.html". An empty topic
// gives the bare path, which stands for the contents.
std::string HelpPath(const char* pszTopic)
{
    std::string path = (LPCSTR)GetAppFilePath("help.chm");
    return *pszTopic != '\0' ? path + "::/" + pszTopic : path;
}

// The last recorded action's target, or empty when none was recorded since nBefore.
std::string NewTarget(const SystemActionsRecorder& recorder, size_t nBefore)
{
    // The list is fetched once, so the size tested and the element read belong together. With
    // nBefore 3 and a list of 4 the fourth target comes back; of several new actions only the last
    // is seen.
    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    return calls.size() > nBefore ? std::string((LPCSTR)calls.back().strTarget) : std::string();
}

// Makes the movable memory block that WM_MAIN_HELP_LINK carries in its lParam. The tests do not
// touch the handle again after sending it, and make a new block for each message.
HGLOBAL GlobalText(const char* pszText)
{
    // One byte more than strlen makes room for the terminating zero, which the copy below takes
    // along.
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, strlen(pszText) + 1);
    memcpy(::GlobalLock(hText), pszText, strlen(pszText) + 1);
    ::GlobalUnlock(hText);
    // The handle is returned, not the locked address: a movable block has a valid address only
    // between GlobalLock and GlobalUnlock.
    return hText;
}

}  // namespace

// The size the dialog has when it is made is also its smallest size. The test reads that size
// first, asks the window for its limit, and then enlarges the window to see the pages follow.
TEST_F(MainWindowTest, StartsOnTheHomePageAndResizesButNeverBelowItsLayout)
{
    CGPropertiesPages& pages = m_dlg.GetPages();
    ASSERT_EQ(14, pages.GetPageCount());
    EXPECT_EQ((UINT)IDD_PAGE_HOME, Current());
    // FromHandlePermanent finds only objects attached to a window, not temporary wrappers, so the
    // cast shows that a real CPage_Home stands behind the handle.
    EXPECT_NE(nullptr, dynamic_cast<CPage_Home*>(CWnd::FromHandlePermanent(pages.GetPageDlgHandle(IDD_PAGE_HOME))));
    EXPECT_FALSE(pages.IsControlVisible());
    EXPECT_FALSE(m_dlg.GetSummaryWnd().IsWindowVisible());
    EXPECT_EQ(nullptr, ::GetDlgItem(m_dlg.m_hWnd, IDCANCEL)) << "no Exit button";
    EXPECT_TRUE(::GetWindowLongA(m_dlg.m_hWnd, GWL_STYLE) & WS_THICKFRAME);
    SaveScreenshot(m_dlg.m_hWnd, "main_home");

    CRect laidOut;
    m_dlg.GetWindowRect(laidOut);
    // The structure starts as zeros, so a minimum equal to the window's size must have been filled
    // in while the message was handled.
    MINMAXINFO info = {};
    m_dlg.SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
    EXPECT_EQ(laidOut.Width(), info.ptMinTrackSize.x);
    EXPECT_EQ(laidOut.Height(), info.ptMinTrackSize.y);

    // Larger: the container follows the client area.
    m_dlg.SetWindowPos(nullptr, 0, 0, laidOut.Width() + 160, laidOut.Height() + 90, SWP_NOMOVE | SWP_NOZORDER);
    // The resize may leave messages queued; they are handled before anything is measured.
    PumpPending();
    CRect client;
    m_dlg.GetClientRect(client);
    CRect container;
    // The container's rectangle is in screen coordinates and the client area's starts at 0,0, so
    // widths and heights are compared and positions are not.
    pages.GetWindowRect(container);
    EXPECT_EQ(client.Width(), container.Width());
    EXPECT_EQ(client.Height(), container.Height());
    SaveScreenshot(m_dlg.m_hWnd, "main_home_larger");
}

TEST_F(MainWindowTest, ClosingLeavesTheSharedItemImagesTheHomePageButtonsShowed)
{
    // The raw handle is kept because the count is taken again after the dialog is gone, when only
    // the image list itself matters.
    HIMAGELIST hShared = GetCurrentJob().GetItemImages().GetSafeHandle();
    ASSERT_NE(nullptr, hShared);
    const int nImages = ImageList_GetImageCount(hShared);
    // At least one image is required: with a count of zero the comparison at the end would also
    // hold for a list that had been emptied.
    ASSERT_GT(nImages, 0);
    // The test destroys the window itself. TearDown looks at m_hWnd before destroying, so ending
    // the dialog early is allowed.
    m_dlg.DestroyWindow();
    PumpPending();
    // The trees and lists of the windows made later still draw from it.
    EXPECT_EQ(nImages, ImageList_GetImageCount(hShared));
}

// The layout switched to the easy one in the preferences, as a person does it: the shared item
// images the trees and the easy page's browse button draw from are still there afterwards.
TEST_F(MainWindowTest, SwitchingToTheEasyLayoutKeepsTheSharedItemImages)
{
    // Counted before the layout changes, then compared twice: after the dialogs close, and again
    // once the easy page has been shown.
    HIMAGELIST hShared = GetCurrentJob().GetItemImages().GetSafeHandle();
    ASSERT_NE(nullptr, hShared);
    const int nImages = ImageList_GetImageCount(hShared);
    ASSERT_GT(nImages, 26);
    CSettings& settings = GetGlobals().m_settings;
    const int nOldLayout = settings.m_nLayout;
    settings.m_nLayout = 0;
    GoHome();
    {
        // The driver has to exist before the command is sent, since SendMessage does not return
        // while the dialog it opens is still being answered. The first step works in the
        // preferences and the second in the layout dialog that the first one's button opens.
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
        // The steps run in lambdas, so a step that could not be carried out is reported here and
        // not by the command itself.
        EXPECT_TRUE(driver.Finish());
    }
    // 1 is the easy layout. The home page's backup button below takes its road from this value, so
    // the change has to be in force already.
    EXPECT_EQ(1, settings.m_nLayout);
    EXPECT_EQ(nImages, ImageList_GetImageCount(hShared));
    // The easy road's first page: its browse button shows its picture.
    ClickButton(m_dlg.GetPages().GetPageDlgHandle(IDD_PAGE_HOME), IDC_HOME_BACKUP);
    PumpPending();
    EXPECT_EQ((UINT)IDD_PAGE_EASY_SETTINGS, Current());
    EXPECT_EQ(nImages, ImageList_GetImageCount(hShared));
    SaveScreenshot(m_dlg.m_hWnd, "main_easy_settings_after_layout");
    // The old value goes back here, ahead of the fixture's own restoring in TearDown.
    settings.m_nLayout = nOldLayout;
}

// Sends every command of the table as the menu would and compares three results: the dialog asked
// for, the target handed to the shell, and the page shown. A row states all three, so a command
// that does more than its own job fails as well.
TEST_F(MainWindowTest, EveryMenuCommandReachesItsDialogPageOrAddress)
{
    SystemActionsRecorder recorder;
    const struct
    {
        UINT nID;
        const char* pszDialog;   // the dialog asked for (answered with Cancel), or NULL
        std::string target;      // the help file or address opened, or empty
        UINT nPage;              // the page shown afterwards
    } cases[] = {
        {ID_MAIN_ABOUT, "About", "", IDD_PAGE_HOME},
        {ID_MAIN_PREFERENCES, "Preferences", "", IDD_PAGE_HOME},
        {ID_MAIN_HOME_SCHEDULE_PREFS, "Preferences", "", IDD_PAGE_HOME},
        {ID_MAIN_TEST_BACKUP, "TestBackup", "", IDD_PAGE_HOME},
        {ID_MAIN_ERASE_DISC, "EraseDisc", "", IDD_PAGE_HOME},
        {ID_MAIN_INSTALLED_PROGRAMS, "InstalledPrograms", "", IDD_PAGE_HOME},
        {ID_MAIN_JOBS_MANAGER, "JobsManager", "", IDD_PAGE_HOME},
        {ID_MAIN_EXTRACT_BACKUP, "ExtractBackup", "", IDD_PAGE_HOME},
        {ID_MAIN_EXIT, "Exit", "", IDD_PAGE_HOME},
        {ID_MAIN_HELP_CONTENTS, nullptr, HelpPath(""), IDD_PAGE_HOME},
        {ID_MAIN_HELP_HOWTOBACKUP, nullptr, HelpPath("howtobackup.html"), IDD_PAGE_HOME},
        {ID_MAIN_HELP_HOWTORESTORE, nullptr, HelpPath("selectingafiletorestore.html"), IDD_PAGE_HOME},
        {ID_MAIN_HELP_PROFILE, nullptr, HelpPath("myprofile.htm"), IDD_PAGE_HOME},
        {ID_MAIN_HELP_SUPPORT, nullptr, HelpPath("productsupport.html"), IDD_PAGE_HOME},
        {ID_MAIN_HELP_FAQ, nullptr, HelpPath("faq.html"), IDD_PAGE_HOME},
        {ID_MAIN_HELP_COMMANDLINE, nullptr, HelpPath("commandline.html"), IDD_PAGE_HOME},
        {ID_MAIN_TOUR, nullptr, (LPCSTR)GetAppFilePath("Tour\\default.html"), IDD_PAGE_HOME},
        {ID_MAIN_WEB_SITE, nullptr, "http://www.zelvo-soft.com/", IDD_PAGE_HOME},
        {ID_MAIN_RECOMMEND, nullptr, "http://www.zelvo-soft.com/recommend.html", IDD_PAGE_HOME},
        {ID_MAIN_NEW_BACKUP, nullptr, "", IDD_PAGE_PROJECT_SETTINGS},
        {ID_MAIN_SCHEDULE, "Schedule", "", IDD_PAGE_HOME},
        {ID_MAIN_RESTORE, nullptr, "", IDD_PAGE_RESTORE_INFO},
    };
    for (const auto& c : cases) {
        // Back to the home page before every row. Otherwise the page left by a command such as the
        // new backup would be taken for the result of the next one.
        GoHome();
        PromptScript script;
        // The answer is put in place before the command, because the dialog comes up inside
        // SendMessage. Cancel keeps the command from changing anything.
        if (c.pszDialog != nullptr)
            script.ExpectDialog(c.pszDialog, IDCANCEL);
        // One recorder serves the whole table, so the number of calls so far marks where this
        // row's own calls begin.
        const size_t nBefore = recorder.Calls().size();
        m_dlg.SendMessage(WM_COMMAND, c.nID);
        PumpPending();
        EXPECT_EQ(0u, script.Remaining()) << c.nID;
        // Rows with an empty target check that nothing was opened: About expects "", and any call
        // recorded since nBefore would make the two strings differ.
        EXPECT_EQ(c.target, NewTarget(recorder, nBefore)) << c.nID;
        EXPECT_EQ(c.nPage, Current()) << c.nID;
        EXPECT_TRUE(m_dlg.IsWindowVisible()) << c.nID;
    }
    // A new backup shows the summary strip below the project settings.
    m_dlg.SendMessage(WM_COMMAND, ID_MAIN_NEW_BACKUP);
    // The loop ended on the restore page, so the strip seen here comes from this command.
    PumpPending();
    EXPECT_TRUE(m_dlg.GetSummaryWnd().IsWindowVisible());
    SaveScreenshot(m_dlg.m_hWnd, "main_new_backup");
}

// As a person types them: the focus is on a button of the home page, not on the main window.
TEST_F(MainWindowTest, ShortcutKeysWorkWithTheFocusOnTheHomePage)
{
    // One key that is refused during a job and one that is not; the next test goes through the
    // larger set, with and without a job.
    for (const auto& key : {std::make_pair('T', "TestBackup"), std::make_pair('P', "Preferences")}) {
        GoHome();
        HWND hHome = m_dlg.GetPages().GetPageDlgHandle(IDD_PAGE_HOME);
        ASSERT_NE(nullptr, hHome);
        ::SetFocus(::GetDlgItem(hHome, IDC_HOME_BACKUP));
        // Keys sent with SendInput go to the window that has the focus. Without this check a focus
        // left on the main window would let the test pass without trying the case it is for.
        ASSERT_EQ(::GetDlgItem(hHome, IDC_HOME_BACKUP), ::GetFocus());
        PromptScript script;
        script.ExpectDialog(key.second, IDCANCEL);
        PressCtrlKey(key.first);
        EXPECT_EQ(0u, script.Remaining()) << key.first;
        EXPECT_EQ((UINT)IDD_PAGE_HOME, Current()) << key.first;
    }
}

// Goes through the keys twice, first idle and then with a job marked as running, and afterwards
// checks that the menu and a command sent directly agree with the keys. The job is only marked by
// JobRunStarted; no backup runs. The mark stays until JobRunEnded near the end, and the steps
// between the loop and that call depend on it.
TEST_F(MainWindowTest, ShortcutKeysAreCommandsExceptThoseARunningJobMustNotMeet)
{
    SystemActionsRecorder recorder;
    const struct
    {
        char cKey;
        const char* pszDialog;
        UINT nPage;
        // True for a key that must do nothing while a job runs; without a job such a key acts like
        // the others.
        bool bRefusedDuringJob;
    } keys[] = {
        {'B', nullptr, IDD_PAGE_PROJECT_SETTINGS, true},
        {'P', "Preferences", IDD_PAGE_HOME, false},
        {'T', "TestBackup", IDD_PAGE_HOME, true},
        {'W', "Layout", IDD_PAGE_HOME, true},
        {'R', nullptr, IDD_PAGE_RESTORE_INFO, true},
        {'S', "Schedule", IDD_PAGE_HOME, true},
    };
    // The idle pass has to come first, as nothing inside the loop takes the job mark off again.
    for (bool bJob : {false, true}) {
        if (bJob)
            m_dlg.JobRunStarted();
        for (const auto& key : keys) {
            GoHome();
            // False only when there is a job and the key is refused. Ctrl+T with a job gives
            // false, so no dialog is expected and the home page must stay; Ctrl+P gives true in
            // both passes.
            const bool bActs = !(bJob && key.bRefusedDuringJob);
            PromptScript script;
            if (key.pszDialog != nullptr && bActs)
                script.ExpectDialog(key.pszDialog, IDCANCEL);
            PressCtrlKey(key.cKey);
            EXPECT_EQ(0u, script.Remaining()) << key.cKey << " job " << bJob;
            // A refused key has to leave the home page, whatever page the row names: Ctrl+B during
            // a job expects IDD_PAGE_HOME and not the project settings.
            EXPECT_EQ(bActs ? key.nPage : (UINT)IDD_PAGE_HOME, Current()) << key.cKey << " job " << bJob;
        }
        // Ctrl+A opens the tour page, during a job too.
        const size_t nBefore = recorder.Calls().size();
        // This key stands outside the table because its result is a target given to the shell, not
        // a dialog or a page.
        PressCtrlKey('A');
        EXPECT_EQ(std::string((LPCSTR)GetAppFilePath("flash\\index.html")), NewTarget(recorder, nBefore));
    }
    // The saved jobs' menu never opens under a running job: an Escape closes it should it open.
    {
        PromptScript script;
        // The job mark from the loop's second pass is still set here.
        PressCtrlKey('Q');
        INPUT escape[2] = {};
        for (int i = 0; i < 2; i++) {
            escape[i].type = INPUT_KEYBOARD;
            escape[i].ki.wVk = VK_ESCAPE;
            escape[i].ki.dwFlags = i == 1 ? KEYEVENTF_KEYUP : 0;
        }
        ::SendInput(2, escape, sizeof(INPUT));
        PumpPending();
        EXPECT_TRUE(script.Asked().empty());
    }
    // The menu shows the refused commands greyed.
    HMENU hTools = ::GetSubMenu(::GetMenu(m_dlg.m_hWnd), 1);
    ASSERT_NE(nullptr, hTools);
    // Windows sends this message just before a popup opens, and the dialog sets the greying in
    // answer to it. Sending it by hand, with the popup's position 1 as lParam, brings the states
    // up to date without a menu on the screen.
    m_dlg.SendMessage(WM_INITMENUPOPUP, (WPARAM)hTools, 1);
    EXPECT_TRUE(::GetMenuState(hTools, ID_MAIN_JOBS_MANAGER, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(hTools, ID_MAIN_PREFERENCES, MF_BYCOMMAND) & MF_GRAYED);
    {
        PromptScript script;
        // A greyed item cannot be chosen with the mouse, but the command can still arrive as a
        // message. The dialog must refuse it there too, without opening anything.
        m_dlg.SendMessage(WM_COMMAND, ID_MAIN_JOBS_MANAGER);
        EXPECT_TRUE(script.Asked().empty());
    }

    // Takes the job mark off. Ctrl+B, refused a moment ago, must now act.
    m_dlg.JobRunEnded(0, nullptr);
    GoHome();
    PressCtrlKey('B');
    EXPECT_EQ((UINT)IDD_PAGE_PROJECT_SETTINGS, Current());
    // The greying is a state stored in the menu, so it stays as it was until the message is sent
    // again.
    m_dlg.SendMessage(WM_INITMENUPOPUP, (WPARAM)hTools, 1);
    EXPECT_FALSE(::GetMenuState(hTools, ID_MAIN_JOBS_MANAGER, MF_BYCOMMAND) & MF_GRAYED);
}

// The tour, from the Help menu, the home page's button and Ctrl+A: the page the build put beside
// the program goes to the shell; a page the shell cannot open is told with its path and the shell's
// reason, in a box of the main window, which stays on its page.
TEST_F(MainWindowTest, TheTourOpensThePageBesideTheProgramOrSaysWhyItCannot)
{
    HWND hHome = m_dlg.GetPages().GetPageDlgHandle(IDD_PAGE_HOME);
    ASSERT_NE(nullptr, hHome);
    // Three ways to the tour, each with the page it opens: the menu takes the one in the Tour
    // folder, the button and the key the one in flash. The openers are stored as functions so that
    // the same checks run over all of them.
    const struct
    {
        const char* pszWay;
        std::function<void()> open;
        const char* pszPage;
    } ways[] = {
        {"Help, Take the tour", [this] { m_dlg.SendMessage(WM_COMMAND, ID_MAIN_TOUR); }, "Tour\\default.html"},
        {"the home page's tour button", [hHome] { ClickButton(hHome, IDC_HOME_TOUR); }, "flash\\index.html"},
        {"Ctrl+A", [] { PressCtrlKey('A'); }, "flash\\index.html"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.pszWay);
        const std::string page = (LPCSTR)GetAppFilePath(way.pszPage);
        // The page is the build's own tour, beside the program.
        const std::string text = ReadWholeFile(page);
        // The title is looked for in the file itself first, so a missing or different page is told
        // apart from a fault in the way of opening it.
        EXPECT_NE(std::string::npos, text.find("<title>A tour of Zelvo Backup</title>")) << page;
        for (BOOL bShellOpens : {TRUE, FALSE}) {
            GoHome();
            // A new recorder for each pass starts with no calls, which is why NewTarget is given 0
            // below.
            SystemActionsRecorder recorder;
            recorder.m_bSucceed = bShellOpens;   // else the shell answers "file not found"
            PromptScript script;
            // The box is expected by the bare file name, the part after the last backslash:
            // "Tour\\default.html" gives "default.html". The full path and the reason are checked
            // in the recorded text afterwards.
            if (!bShellOpens)
                script.ExpectMessageBox(IDOK, page.substr(page.rfind('\\') + 1).c_str());
            way.open();
            PumpPending();
            // The target is recorded in both passes: an attempt that fails must have been made
            // with the right path too.
            EXPECT_EQ(page, NewTarget(recorder, 0));
            EXPECT_EQ(0u, script.Remaining());
            std::vector<CPromptQuestion> asked = script.Asked();
            // A fatal check, because asked[0] is read below and an empty list has no such element.
            ASSERT_EQ(bShellOpens ? 0u : 1u, asked.size());
            if (!bShellOpens) {
                const std::string told = (LPCSTR)asked[0].strText;
                EXPECT_NE(std::string::npos, told.find(page)) << told;
                const std::string reason = SystemActionsRecorder::FailureReason();
                // An empty reason would be found in any text, and the check after this one would
                // prove nothing.
                ASSERT_FALSE(reason.empty());
                EXPECT_NE(std::string::npos, told.find(reason)) << told;
                EXPECT_EQ(m_dlg.m_hWnd, asked[0].hOwner);
            }
            EXPECT_EQ((UINT)IDD_PAGE_HOME, Current());
            EXPECT_TRUE(m_dlg.IsWindowVisible());
        }
    }
    // The page as the program's own HTML view shows it.
    CWnd frame;
    // A plain window made for this check holds the view, so the page is shown apart from the main
    // dialog and its own panes.
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "A tour of Zelvo Backup",
                               WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 560), nullptr, 0));
    CRect client;
    frame.GetClientRect(client);
    CHtmlView view;
    ASSERT_TRUE(view.CreateView(WS_CHILD | WS_VISIBLE | WS_VSCROLL, client, &frame, 1));
    view.Navigate2(GetAppFilePath("Tour\\default.html"));
    // Navigation finishes later, while messages are being handled. The wait ends when the view
    // reports the page's title, which is the same title looked for in the file above.
    EXPECT_TRUE(PumpUntil([&view] { return view.GetLocationName() == "A tour of Zelvo Backup"; }));
    SaveScreenshot(frame.m_hWnd, "main_tour_page");
    view.DestroyWindow();
    frame.DestroyWindow();
}

// Sends links in the form the HTML panes use and reads what was handed to the shell. A link opens
// a topic only with the help prefix and a topic after it; anything else must leave the recorder as
// it was.
TEST_F(MainWindowTest, HelpLinksOfThePanesOpenTheirTopic)
{
    SystemActionsRecorder recorder;
    // The second row differs in letter case and has %20 for spaces: the prefix is matched in
    // either case, and the topic is decoded before it is joined to the help file. The last row has
    // the right prefix with nothing behind it, which must not open the contents.
    const struct
    {
        const char* pszLink;
        std::string target;   // empty: nothing opens
    } cases[] = {
        {"GEVENT:ZHelp:howtobackup.html", HelpPath("howtobackup.html")},
        {"GEVENT:zhelp:backup%20media%20types.html", HelpPath("backup media types.html")},
        {"GEVENT:Other:howtobackup.html", ""},
        {"http://www.zelvo-soft.com/", ""},
        {"GEVENT:ZHelp:", ""},
    };
    for (const auto& c : cases) {
        const size_t nBefore = recorder.Calls().size();
        // The text travels as a global memory handle in lParam, not as a pointer.
        m_dlg.SendMessage(WM_MAIN_HELP_LINK, 0, (LPARAM)GlobalText(c.pszLink));
        EXPECT_EQ(c.target, NewTarget(recorder, nBefore)) << c.pszLink;
    }
    // F1 opens the contents.
    const size_t nBefore = recorder.Calls().size();
    // F1 reaches a window as WM_HELP. Apart from its size the structure is left zero, so no
    // control or topic is named and the contents are expected.
    HELPINFO info = {};
    info.cbSize = sizeof(info);
    m_dlg.SendMessage(WM_HELP, 0, (LPARAM)&info);
    EXPECT_EQ(HelpPath(""), NewTarget(recorder, nBefore));
}

// Clicks the strip's button twice and checks that state, picture and page height change together
// and return to where they began. In the sizing state 0 is expanded and 1 is collapsed.
TEST_F(MainWindowTest, TheSummaryStripCollapsesAndExpandsHoldingTheSizeScanMeanwhile)
{
    m_dlg.SendMessage(WM_COMMAND, ID_MAIN_NEW_BACKUP);
    PumpPending();
    CGPage_SummaryWnd& strip = m_dlg.GetSummaryWnd();
    ASSERT_TRUE(strip.IsWindowVisible());
    // The height with the strip expanded is the measure for both later comparisons, so it is taken
    // before the first click.
    const int nExpandedPage = m_dlg.GetPages().GetPageRect().Height();
    EXPECT_EQ((UINT)IDB_SUMMARY_COLLAPSE, strip.GetButtonBitmap());
    EXPECT_EQ(0, m_dlg.GetSizingState());
    SaveScreenshot(m_dlg.m_hWnd, "main_summary_expanded");

    CWnd* pButton = strip.GetDlgItem(CGPage_SummaryWnd::kButtonId);
    ASSERT_NE(nullptr, pButton);
    CRect button;
    pButton->GetClientRect(button);
    ASSERT_TRUE(ClickAt(pButton->m_hWnd, button.CenterPoint()));
    PumpPending();
    EXPECT_EQ(1, m_dlg.GetSizingState());
    EXPECT_EQ((UINT)IDB_SUMMARY_EXPAND, strip.GetButtonBitmap());
    // The page gains just what the strip gives up. Were the two heights 100 and 30, the page would
    // be 70 pixels taller.
    EXPECT_EQ(nExpandedPage + CGPage_SummaryWnd::kExpandedHeight - CGPage_SummaryWnd::kCollapsedHeight,
              m_dlg.GetPages().GetPageRect().Height());
    SaveScreenshot(m_dlg.m_hWnd, "main_summary_collapsed");

    // Measured again, since the button's picture has changed with the first click. The second
    // click lands a third of the way across and not at the centre, so that the two are not taken
    // for a double click.
    pButton->GetClientRect(button);
    POINT pt = {button.Width() / 3, button.Height() / 2};
    ASSERT_TRUE(ClickAt(pButton->m_hWnd, pt));
    PumpPending();
    EXPECT_EQ(0, m_dlg.GetSizingState());
    EXPECT_EQ((UINT)IDB_SUMMARY_COLLAPSE, strip.GetButtonBitmap());
    // The exact starting height must return; a difference here would add up with every further
    // collapse and expansion.
    EXPECT_EQ(nExpandedPage, m_dlg.GetPages().GetPageRect().Height());
}

// Fills the current job by hand and asks the strip for its lines as text, so the wording is
// checked without reading it off the screen. It starts with nothing selected, goes on to a path
// too long for its place, and ends with a selection.
TEST_F(MainWindowTest, TheSummaryStripSaysWhereTheBackupGoesByMediaKind)
{
    CCurrentJob& job = GetCurrentJob();
    job.m_strName = "Docs";
    job.m_strBackupPath = "C:\\Backups\\Docs.zbm";
    job.SetRemovableDrive("R:\\");
    job.SetDiscSizeText("700 MB");
    // The destination matters for the folder kind alone in this table: a folder shows the path,
    // while FTP leaves the line empty even though m_strBackupPath is still set.
    const struct
    {
        int nKind;
        int nDestination;   // 0 a folder, 1 FTP
        const char* pszLine;
    } cases[] = {
        {CProjectData::mediaFolder, 0, "Backup file: C:\\Backups\\Docs.zbm"},
        {CProjectData::mediaFolder, 1, ""},
        {CProjectData::mediaRemovable, 0, "Removable drive: R:\\"},
        {CProjectData::mediaDisc, 0, "CD/DVD, Size per Disk 700 MB"},
        {CProjectData::mediaOther, 0, ""},
    };
    CGPage_SummaryWnd& strip = m_dlg.GetSummaryWnd();
    // The strip's own device context is needed because the lines are fitted by measured text
    // width.
    CClientDC dc(&strip);
    for (const auto& c : cases) {
        job.m_nMediaKind = c.nKind;
        job.SetDestinationChoice(c.nDestination);
        CString left[3];
        CString right[3];
        // 640 is the width the lines are laid out for. Index 2 on the left is the destination; on
        // the right, index 1 is the size and index 2 the item count.
        strip.GetLines(dc, 640, left, right);
        EXPECT_EQ(std::string("Job: Docs"), std::string(left[0])) << c.nKind;
        EXPECT_EQ(std::string(c.pszLine), std::string(left[2])) << c.nKind << "/" << c.nDestination;
        EXPECT_EQ(std::string("Items: Nothing selected"), std::string(right[2]));
        EXPECT_EQ(std::string("Size: Nothing selected"), std::string(right[1]));
    }
    // A long path is shortened to half the strip less 60 pixels.
    job.m_nMediaKind = CProjectData::mediaFolder;
    // The loop ended on another media kind and the destination is set again as well, so that the
    // path line is the one shown.
    job.SetDestinationChoice(0);
    job.m_strBackupPath = "C:\\A very long folder name of backups\\and another long one below it\\Docs.zbm";
    CString left[3];
    CString right[3];
    strip.GetLines(dc, 400, left, right);
    // The label is cut off first, 13 characters with its final space, because the limit applies to
    // the path alone.
    CString strPath = left[2].Mid((int)strlen("Backup file: "));
    // For a strip of 400 pixels the path may take 400 / 2 - 60 = 140.
    EXPECT_LE(dc.GetTextExtent(strPath).cx, 400 / 2 - 60) << (LPCSTR)strPath;
    // Shortening must take from the folders: the file name at the end has to remain readable.
    EXPECT_NE(std::string::npos, std::string(strPath).find("Docs.zbm"));

    // With something selected, its size and count.
    job.GetSummary().SetCategoryTotals(3 * 1024 * 1024, 3, "");
    // The totals and the count are entered under the same category, 3, that the next call marks as
    // selected. The count of 12 then appears in the line.
    job.GetSummary().SetCategoryCount(12, 3, "");
    job.GetSummary().SetCategorySelected(TRUE, 3, "");
    strip.GetLines(dc, 640, left, right);
    EXPECT_EQ(std::string("Items: 12"), std::string(right[2]));
    // The exact size text is left open here; it is enough that the line no longer says nothing is
    // selected.
    EXPECT_NE(std::string("Size: Nothing selected"), std::string(right[1]));
    m_dlg.SendMessage(WM_COMMAND, ID_MAIN_NEW_BACKUP);
    PumpPending();
    SaveScreenshot(m_dlg.m_hWnd, "main_summary_lines");
}

// Tries the backup button with layouts 0, 1 and 2, then the restore and schedule buttons. The
// layout is read when the button is pressed, so changing the setting between clicks is enough and
// the dialog is not made again.
TEST_F(MainWindowTest, TheHomePagesBackupButtonTakesTheRoadOfTheLayout)
{
    for (int nLayout : {0, 1, 2}) {
        GetGlobals().m_settings.m_nLayout = nLayout;
        GoHome();
        HWND hHome = m_dlg.GetPages().GetPageDlgHandle(IDD_PAGE_HOME);
        CRect button;
        ::GetClientRect(::GetDlgItem(hHome, IDC_HOME_BACKUP), button);
        // Two clicks in a row on one spot would make a double click.
        POINT pt = {button.Width() * (nLayout + 1) / 4, button.Height() / 2};
        // On a button 400 pixels wide the clicks fall at 100, 200 and 300 for the three layouts.
        ASSERT_TRUE(ClickAt(::GetDlgItem(hHome, IDC_HOME_BACKUP), pt));
        PumpPending();
        // Only layout 1 leads to the easy settings; 0 and 2 share the project settings page.
        EXPECT_EQ(nLayout == 1 ? (UINT)IDD_PAGE_EASY_SETTINGS : (UINT)IDD_PAGE_PROJECT_SETTINGS, Current()) << nLayout;
        EXPECT_TRUE(m_dlg.GetSummaryWnd().IsWindowVisible());
    }
    // The restore button leads to the restore information page, without the strip; the schedule
    // button opens the schedule dialog.
    GoHome();
    HWND hHome = m_dlg.GetPages().GetPageDlgHandle(IDD_PAGE_HOME);
    ASSERT_TRUE(ClickControl(hHome, IDC_HOME_RESTORE));
    PumpPending();
    EXPECT_EQ((UINT)IDD_PAGE_RESTORE_INFO, Current());
    // The strip was visible at the end of the loop and GoHome hides it, so the restore road must
    // not bring it back.
    EXPECT_FALSE(m_dlg.GetSummaryWnd().IsWindowVisible());
    GoHome();
    // The command is sent straight to the page below, and that would reach it even with the button
    // disabled. Hence the separate check.
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hHome, IDC_HOME_SCHEDULE)));
    PromptScript script;
    // The script comes before the command because the dialog is answered while SendMessage is
    // still running.
    script.ExpectDialog("Schedule", IDCANCEL);
    ::SendMessageA(hHome, WM_COMMAND, IDC_HOME_SCHEDULE, (LPARAM)::GetDlgItem(hHome, IDC_HOME_SCHEDULE));
    EXPECT_EQ(0u, script.Remaining());
}

// Builds the menu from a list of names given here, so the saved jobs on the machine play no part.
// The menu belongs to the caller, which destroys it after use.
TEST_F(MainWindowTest, TheSavedJobsMenuOffersEachJobOrSaysThereIsNone)
{
    CStringArray names;
    HMENU hMenu = CPage_Home::BuildJobsMenu(names);
    ASSERT_EQ(1, ::GetMenuItemCount(hMenu));
    // The notice has id 0, which is no job's id, and is greyed: it can be read but not chosen.
    EXPECT_EQ(0u, ::GetMenuItemID(hMenu, 0));
    EXPECT_TRUE(::GetMenuState(hMenu, 0, MF_BYPOSITION) & MF_GRAYED);
    char text[64] = "";
    ::GetMenuStringA(hMenu, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ("No saved jobs", text);
    ::DestroyMenu(hMenu);

    names.Add("Docs");
    names.Add("Photos");
    // The same array now holds two names, and the notice must be gone: the count is 2, not 3.
    hMenu = CPage_Home::BuildJobsMenu(names);
    ASSERT_EQ(2, ::GetMenuItemCount(hMenu));
    for (int i = 0; i < 2; i++) {
        // A job's id is the first id plus its place in the list, so "Photos" at index 1 has
        // ID_HOME_JOB_FIRST + 1. The order of names and items must agree, or a choice would run
        // another job.
        EXPECT_EQ((UINT)(ID_HOME_JOB_FIRST + i), ::GetMenuItemID(hMenu, i));
        ::GetMenuStringA(hMenu, i, text, sizeof(text), MF_BYPOSITION);
        EXPECT_EQ(std::string(names[i]), std::string(text));
    }
    ::DestroyMenu(hMenu);
}

// Runs one name without a folder and one with a saved job. The first must end in a message with no
// folder made; the second must load the job, run it to its end and leave the unattended mark off.
TEST_F(MainWindowTest, ASavedJobRunsItsRoadAndAMissingOneIsNeitherRunNorMade)
{
    const char kJob[] = "Main Window Test Job";
    const char kMissing[] = "Main Window Missing Job";
    // A folder left by an earlier run would turn the missing job into an existing one.
    RemoveProjectFolder(kMissing);
    CCurrentJob& job = GetCurrentJob();
    job.m_strName = kJob;
    ASSERT_TRUE(SaveCurrentJob());
    // Saving leaves the name in the current job. It is cleared so that the name found at the end
    // can only have come from loading the job.
    job.ResetToDefaults();

    {
        PromptScript script;
        script.ExpectMessageBox(IDOK, "Failed to load project name");
        EXPECT_FALSE(m_dlg.RunJob(kMissing));
        EXPECT_EQ(0u, script.Remaining());
    }
    // After the failure the project settings are shown, not the page the test started on.
    EXPECT_EQ((UINT)IDD_PAGE_PROJECT_SETTINGS, Current());
    EXPECT_FALSE(JobFolderExists(kMissing)) << "a missing job was made";
    // The mark must be off after a failure too: while it is set, closing the window stops a
    // running job without asking, as the last closing test shows.
    EXPECT_FALSE(GetRunOptions().bUnattended);

    GoHome();
    {
        // The progress page runs the job: its size check finds nothing chosen and says so (the
        // answer given here), and the run ends without a backup.
        UnattendedPrompts prompts;
        EXPECT_TRUE(m_dlg.RunJob(kJob));
        // RunJob returns while the job is still going, and the job needs this thread's messages to
        // go on. The loop therefore pumps until the run is over, up to the limit of 30000.
        EXPECT_TRUE(PumpUntil([this] { return !m_dlg.IsJobRunning(); }, 30000));
    }
    // The name was cleared above, so it is back because RunJob loaded it.
    EXPECT_EQ(std::string(kJob), std::string(job.m_strName));
    EXPECT_FALSE(GetRunOptions().bUnattended) << "the road's mark stays after the road";
    EXPECT_FALSE(m_dlg.IsJobRunning());
    // The saved folder is removed once the run is over, so that the next test does not find it.
    RemoveProjectFolder(kJob);
}

// Cancel in the exit question leaves the window open, which lets the second half close the same
// window with the question turned off.
TEST_F(MainWindowTest, ClosingAsksOnceUnlessToldNotTo)
{
    {
        PromptScript script;
        script.ExpectDialog("Exit", IDCANCEL);
        m_dlg.SendMessage(WM_CLOSE);
        EXPECT_TRUE(m_dlg.IsWindowVisible());
    }
    // The fixture sets this to 0, which means that the question is asked, and puts the old value
    // back in TearDown.
    GetGlobals().m_settings.m_nQuitb = 1;
    {
        PromptScript script;
        m_dlg.SendMessage(WM_CLOSE);
        EXPECT_TRUE(script.Asked().empty());
        EXPECT_FALSE(m_dlg.IsWindowVisible());
    }
}

// Two threads stand for two jobs. With the first, a person answers No and then Yes; with the
// second, the run is unattended and nobody is asked. In both cases the window must wait for the
// worker to finish before it goes on closing.
TEST_F(MainWindowTest, ClosingDuringAJobAsksAndStopsTheJobBeforeTheWindowEnds)
{
    // The question is taken from the resources, so the script follows the wording if the text is
    // edited.
    CString strAsk;
    strAsk.LoadString(IDS_MAIN_CLOSE_DURING_JOB);
    CJobControl& control = GetBackupManager().GetJobControl();
    // A stop request left from before would end the worker at once, so it is cleared before the
    // job is marked as running.
    control.ClearStop();
    control.SetRunning();
    // Stands for the job's worker: it ends once asked to stop.
    std::atomic<bool> bFinished(false);
    // The worker looks for a request every 10 ms and then takes another 100 ms before it finishes.
    // A close that only asked for the stop and did not wait would be seen with bFinished still
    // false.
    std::thread worker([&] {
        while (!control.IsStopRequested())
            ::Sleep(10);
        ::Sleep(100);
        // Set before JobFinished, so whoever sees the job no longer running also finds this true.
        // It is atomic because the test's thread reads it.
        bFinished = true;
        control.JobFinished(1);
    });
    {
        PromptScript script;
        script.ExpectMessageBox(IDNO, strAsk);
        m_dlg.SendMessage(WM_CLOSE);
        EXPECT_EQ(0u, script.Remaining());
        EXPECT_TRUE(m_dlg.IsWindowVisible());
        // The thread is still polling at this point, and the second half needs it to be.
        EXPECT_FALSE(control.IsStopRequested()) << "No keeps the job running";
    }
    {
        PromptScript script;
        // The order matters: first the question about the job, then the exit dialog.
        script.ExpectMessageBox(IDYES, strAsk);
        // The exit question comes once the job has stopped.
        script.ExpectDialog("Exit", IDCANCEL);
        m_dlg.SendMessage(WM_CLOSE);
        EXPECT_EQ(0u, script.Remaining());
        // SendMessage returned only after the worker's last 100 ms, which shows that the close
        // waited for the job.
        EXPECT_TRUE(bFinished);
        EXPECT_FALSE(control.IsRunning());
        EXPECT_TRUE(m_dlg.IsWindowVisible()) << "Cancel in the exit question keeps the program";
    }
    // Joined before the flags are used again, so the first thread cannot touch them while the
    // second job is set up.
    worker.join();
    // The request answered by the first worker is still set; without clearing it the second worker
    // would leave its loop before the window was closed.
    control.ClearStop();

    // A job that runs unattended is stopped without a question, and the window ends.
    GetRunOptions().bUnattended = TRUE;
    // As above, marked as running before its thread starts, so that JobFinished cannot be
    // overtaken by this call.
    control.SetRunning();
    bFinished = false;
    std::thread unattended([&] {
        while (!control.IsStopRequested())
            ::Sleep(10);
        bFinished = true;
        control.JobFinished(1);
    });
    {
        PromptScript script;
        m_dlg.SendMessage(WM_CLOSE);
        // Neither the question about the job nor the exit question may come up when nobody is
        // there to answer.
        EXPECT_TRUE(script.Asked().empty());
        EXPECT_TRUE(bFinished);
        EXPECT_FALSE(m_dlg.IsWindowVisible());
    }
    // The thread uses control and bFinished by reference, so it has to end before this function
    // does.
    unattended.join();
    control.ClearStop();
}

namespace {

// The selected text of the clipboard; empty when it holds none.
std::string ClipboardText(HWND hOwner)
{
    std::string text;
    if (!::OpenClipboard(hOwner))
        return text;
    // The handle stays the clipboard's property: it is locked and unlocked but not freed. The text
    // is copied into the string before the clipboard is closed, after which the handle may no
    // longer be used.
    if (HANDLE hData = ::GetClipboardData(CF_TEXT)) {
        if (const char* pszText = static_cast<const char*>(::GlobalLock(hData))) {
            text = pszText;
            ::GlobalUnlock(hData);
        }
    }
    ::CloseClipboard();
    return text;
}

// Called before a copy is tested, so that text left from earlier cannot pass for the result. The
// clipboard has to be open before it can be emptied.
void EmptyClipboard(HWND hOwner)
{
    if (::OpenClipboard(hOwner)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

// A control's rectangle in its page's own coordinates. With the page at 300 on the screen and the
// control at 340, left is 40, and moving the window does not change it. The rectangle is mapped as
// two points, its upper left and lower right corners.
CRect ChildRect(HWND hPage, int nID)
{
    CRect rect;
    ::GetWindowRect(::GetDlgItem(hPage, nID), rect);
    ::MapWindowPoints(nullptr, hPage, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

// With the focus on a control of any page, an item page inside the data selection page too, Ctrl
// and a letter are the main menu's shortcuts; in an edit box Ctrl+C copies the text selected.
TEST_F(MainWindowTest, ShortcutKeysWorkOnEveryPageAndCtrlCCopiesInAnEditBox)
{
    CGPropertiesPages& pages = m_dlg.GetPages();
    // One control of a different sort for each page: an edit box, a settings button and a tree,
    // since each may treat keys in its own way.
    const struct
    {
        UINT nPage;
        int nFocus;
    } places[] = {
        {IDD_PAGE_PROJECT_SETTINGS, IDC_PSET_JOB_NAME},
        {IDD_PAGE_BACKUP_SETTINGS, IDC_SETTINGS_FULL},
        {IDD_PAGE_PROGRAMS, IDC_PROGRAMS_TREE},
    };
    // Shared by the pages and the item page below. A failed ASSERT leaves only this lambda, so the
    // remaining places are still tried.
    auto expectTestDialog = [&](HWND hFocus, UINT nPage) {
        m_dlg.SetForegroundWindow();
        ::SetFocus(hFocus);
        // Checked before the key is sent: if the focus were elsewhere, the dialog could appear
        // without this control having had any part in it.
        ASSERT_EQ(hFocus, ::GetFocus()) << nPage;
        PromptScript script;
        script.ExpectDialog("TestBackup", IDCANCEL);
        PressCtrlKey('T');
        EXPECT_EQ(0u, script.Remaining()) << "page " << nPage;
        EXPECT_EQ(nPage, Current());
    };
    for (const auto& place : places) {
        // Shows the page directly by its template, without walking through the pages before it.
        pages.SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, place.nPage);
        PumpPending();
        ASSERT_EQ(place.nPage, Current());
        HWND hFocus = ::GetDlgItem(pages.GetPageDlgHandle(place.nPage), place.nFocus);
        ASSERT_NE(nullptr, hFocus) << place.nPage;
        expectTestDialog(hFocus, place.nPage);
    }
    // The Desktop's page, shown by its entry in the tree: the focus on its check box.
    auto pPrograms = dynamic_cast<CPage_Programs*>(CWnd::FromHandlePermanent(pages.GetPageDlgHandle(IDD_PAGE_PROGRAMS)));
    ASSERT_NE(nullptr, pPrograms);
    CItemsTreeWnd& tree = pPrograms->GetTree();
    HTREEITEM hDesktop = nullptr;
    // Walks the tree from its root and stops at the first match, as the condition on hDesktop ends
    // the loop.
    for (HTREEITEM hItem = tree.GetRootItem(); hItem != nullptr && hDesktop == nullptr; hItem = tree.GetNextItemEx(hItem)) {
        // The item data holds a pointer to the category's record. It can be null, so it is checked
        // before code is read; the Desktop's code is 30.
        auto pRecord = reinterpret_cast<const CategoryRecord*>(tree.GetItemData(hItem));
        if (pRecord != nullptr && pRecord->code == 30)
            hDesktop = hItem;
    }
    ASSERT_NE(nullptr, hDesktop);
    // Selecting the entry brings up its item page, which is why the page is looked up only after
    // the messages are handled.
    tree.SelectItem(hDesktop);
    PumpPending();
    CGPropertiesPages& itemPages = pPrograms->GetItemPages();
    HWND hItemPage = itemPages.GetPageHandleWnd(itemPages.GetCurrentPage());
    ASSERT_NE(nullptr, hItemPage);
    HWND hBox = ::GetDlgItem(hItemPage, IDC_DESKTOP_NO_SHORTCUTS);
    ASSERT_NE(nullptr, hBox);
    // The focus is now two levels deep, in a page inside a page, while the main window's current
    // page is still the data selection page.
    expectTestDialog(hBox, IDD_PAGE_PROGRAMS);

    // Ctrl+C in the job's name copies it; no update check starts.
    pages.SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, IDD_PAGE_PROJECT_SETTINGS);
    PumpPending();
    HWND hName = ::GetDlgItem(pages.GetPageDlgHandle(IDD_PAGE_PROJECT_SETTINGS), IDC_PSET_JOB_NAME);
    m_dlg.SetForegroundWindow();
    TypeInto(::GetParent(hName), IDC_PSET_JOB_NAME, "Weekly photos");
    ::SendMessageA(hName, EM_SETSEL, 0, -1);
    // The whole text was selected just before. With the clipboard emptied now, the text read below
    // can only come from Ctrl+C.
    EmptyClipboard(m_dlg.m_hWnd);
    PressCtrlKey('C');
    EXPECT_EQ("Weekly photos", ClipboardText(m_dlg.m_hWnd));
    // No note of an update check came up.
    bool bNote = false;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) {
            // The callback captures nothing, so it gets the address of bNote through lParam.
            // Windows are recognised by the note's text control, and returning TRUE carries the
            // search on to the next one.
            if (::IsWindowVisible(hWnd) && ::GetDlgItem(hWnd, IDC_PROGRESS_NOTE_TEXT) != nullptr)
                *reinterpret_cast<bool*>(lParam) = true;
            return TRUE;
        },
        (LPARAM)&bNote);
    EXPECT_FALSE(bNote) << "an update check started";
}

// The maker's site and the recommendation page from the menu: when the shell cannot open them, a
// box of the main window names the address and the shell's reason.
TEST_F(MainWindowTest, WebLinksTheShellCannotOpenSayWhy)
{
    const struct
    {
        UINT nID;
        const char* pszAddress;
    } links[] = {{ID_MAIN_WEB_SITE, "http://www.zelvo-soft.com/"},
                 {ID_MAIN_RECOMMEND, "http://www.zelvo-soft.com/recommend.html"}};
    // A new recorder and script for each link, so the counts below belong to that link alone.
    for (const auto& link : links) {
        GoHome();
        SystemActionsRecorder recorder;
        recorder.m_bSucceed = FALSE;
        PromptScript script;
        script.ExpectMessageBox(IDOK, link.pszAddress);
        m_dlg.SendMessage(WM_COMMAND, link.nID);
        PumpPending();
        // The whole address is compared here. The box is expected only by a part of its text, and
        // the site's address is also the beginning of the recommendation page's.
        EXPECT_EQ(link.pszAddress, NewTarget(recorder, 0));
        EXPECT_EQ(0u, script.Remaining()) << link.pszAddress;
        std::vector<CPromptQuestion> asked = script.Asked();
        ASSERT_EQ(1u, asked.size()) << link.pszAddress;
        const std::string told = (LPCSTR)asked[0].strText;
        EXPECT_NE(std::string::npos, told.find(SystemActionsRecorder::FailureReason())) << told;
        // The owner must be the main window, so that the box stays in front of it and blocks it
        // until answered.
        EXPECT_EQ(m_dlg.m_hWnd, asked[0].hOwner);
        EXPECT_EQ((UINT)IDD_PAGE_HOME, Current());
    }
}

// Ctrl+A in an edit box selects its text, the name stays on its page and the tour does not open;
// elsewhere Ctrl+A is still the tour's key.
TEST_F(MainWindowTest, CtrlASelectsAllInAnEditBoxAndOpensTheTourElsewhere)
{
    CGPropertiesPages& pages = m_dlg.GetPages();
    pages.SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, IDD_PAGE_PROJECT_SETTINGS);
    PumpPending();
    HWND hPage = pages.GetPageDlgHandle(IDD_PAGE_PROJECT_SETTINGS);
    HWND hName = ::GetDlgItem(hPage, IDC_PSET_JOB_NAME);
    ASSERT_NE(nullptr, hName);
    m_dlg.SetForegroundWindow();
    TypeInto(hPage, IDC_PSET_JOB_NAME, "Weekly photos");
    ::SetFocus(hName);
    ::SendMessageA(hName, EM_SETSEL, 3, 3);
    // The caret was set to position 3 with nothing selected, so a full selection afterwards must
    // come from the key.
    SystemActionsRecorder recorder;
    PromptScript script;
    PressCtrlKey('A');
    EXPECT_TRUE(recorder.Calls().empty()) << NewTarget(recorder, 0);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_TRUE(script.Asked().empty());
    EXPECT_EQ((UINT)IDD_PAGE_PROJECT_SETTINGS, Current());
    // With all the text selected, a letter that got through as typing would replace it; the
    // unchanged name rules that out.
    char szName[64] = "";
    ::GetWindowTextA(hName, szName, sizeof(szName));
    EXPECT_STREQ("Weekly photos", szName);
    // The starting values 99 and 0 are not the expected ones, so a message that filled in nothing
    // would be noticed. "Weekly photos" has 13 characters, so the selection runs from 0 to 13.
    DWORD nStart = 99, nEnd = 0;
    ::SendMessageA(hName, EM_GETSEL, (WPARAM)&nStart, (LPARAM)&nEnd);
    EXPECT_EQ(0u, nStart);
    EXPECT_EQ(13u, nEnd);
    EXPECT_EQ(hName, ::GetFocus());

    // On a button of the same page the key is the tour's.
    HWND hButton = nullptr;
    // Takes the first visible and enabled child of the page whose window class is Button,
    // whichever it is: the key has to work from any of them. The class name is compared without
    // regard to case.
    for (HWND hChild = ::GetWindow(hPage, GW_CHILD); hChild != nullptr && hButton == nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        char szClass[16] = "";
        ::GetClassNameA(hChild, szClass, sizeof(szClass));
        if (::lstrcmpiA(szClass, "Button") == 0 && ::IsWindowVisible(hChild) && ::IsWindowEnabled(hChild))
            hButton = hChild;
    }
    ASSERT_NE(nullptr, hButton);
    ::SetFocus(hButton);
    PressCtrlKey('A');
    // The recorder is the one from the first half, which was checked to be empty, so 0 is the
    // right starting count.
    EXPECT_EQ((std::string)(LPCSTR)GetAppFilePath("flash\\index.html"), NewTarget(recorder, 0));
}

// The preferences confirmed from the menu while the backup settings page shows: the mail choice
// follows them at once, and what the person chose and typed on the page stays.
TEST_F(MainWindowTest, PreferencesConfirmedOnTheBackupSettingsPageKeepWhatWasTyped)
{
    CSettings& settings = GetGlobals().m_settings;
    // The fixture does not keep this setting, so the test notes it and puts it back at its end.
    const int nOldSmtp = settings.m_nSMTPEnable;
    // Turned off before the page is shown, so that the mail box starts disabled and the change can
    // be seen.
    settings.m_nSMTPEnable = 0;
    CGPropertiesPages& pages = m_dlg.GetPages();
    pages.SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, IDD_PAGE_BACKUP_SETTINGS);
    PumpPending();
    ASSERT_EQ((UINT)IDD_PAGE_BACKUP_SETTINGS, Current());
    HWND hPage = pages.GetPageDlgHandle(IDD_PAGE_BACKUP_SETTINGS);
    m_dlg.SetForegroundWindow();
    ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_BLOWFISH));
    TypeInto(hPage, IDC_SETTINGS_PASSWORD, "Kept secret");
    TypeInto(hPage, IDC_SETTINGS_CONFIRMATION, "Kept secret");
    ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_UPDATE_OPTION1));
    // The starting point has to be a disabled box; if it were enabled already, the check after the
    // preferences would prove nothing.
    ASSERT_FALSE(IsControlEnabled(hPage, IDC_SETTINGS_MAIL));
    {
        CInputDriver driver({[](HWND hPrefs) {
            auto pDialog = dynamic_cast<CPreferencesDlg*>(CWnd::FromHandlePermanent(hPrefs));
            ASSERT_NE(nullptr, pDialog);
            CItemsTreeWnd& prefsTree = pDialog->GetTree();
            HTREEITEM hMailItem = nullptr;
            for (HTREEITEM hItem = prefsTree.GetRootItem(); hItem != nullptr; hItem = prefsTree.GetNextItemEx(hItem)) {
                // In this tree the item data is the number of the preferences page, not a pointer
                // as in the data selection tree.
                if (prefsTree.GetItemData(hItem) == (DWORD_PTR)CPreferencesDlg::pageMail)
                    hMailItem = hItem;
            }
            ASSERT_NE(nullptr, hMailItem);
            // The page is shown by a click on its entry, and the visibility check below makes sure
            // of that before anything is typed into it.
            ASSERT_TRUE(ClickTreeItem(prefsTree.m_hWnd, hMailItem));
            HWND hMail = pDialog->GetPage(CPreferencesDlg::pageMail)->m_hWnd;
            ASSERT_TRUE(::IsWindowVisible(hMail));
            // Server, port and recipients are filled in before mail is enabled and OK pressed, so
            // the dialog is confirmed with complete mail settings.
            TypeInto(hMail, IDC_MAIL_SERVER, "mail.example.com");
            TypeInto(hMail, IDC_MAIL_PORT, "25");
            TypeInto(hMail, IDC_MAIL_RECIPIENTS, "anna@example.com");
            ClickControl(hMail, IDC_MAIL_ENABLE);
            ClickControl(hPrefs, IDOK);
        }});
        PressCtrlKey('P');
        EXPECT_TRUE(driver.Finish());
    }
    EXPECT_EQ(1, settings.m_nSMTPEnable);
    EXPECT_EQ((UINT)IDD_PAGE_BACKUP_SETTINGS, Current());
    // Enabled without leaving the page and coming back, so the page took up the new setting while
    // it was showing.
    EXPECT_TRUE(IsControlEnabled(hPage, IDC_SETTINGS_MAIL));
    EXPECT_TRUE(IsChecked(hPage, IDC_SETTINGS_BLOWFISH));
    EXPECT_TRUE(IsChecked(hPage, IDC_SETTINGS_UPDATE_OPTION1));
    EXPECT_EQ(CString("Kept secret"), GetControlText(hPage, IDC_SETTINGS_PASSWORD));
    EXPECT_EQ(CString("Kept secret"), GetControlText(hPage, IDC_SETTINGS_CONFIRMATION));
    SaveScreenshot(m_dlg.m_hWnd, "main_settings_after_preferences");
    settings.m_nSMTPEnable = nOldSmtp;
}

// Made larger, the data selection page's tree and item pages' place and the easy settings page's
// sections follow the window, as the restore items page's do.
TEST_F(MainWindowTest, TheDataAndEasySettingsPagesFollowTheWindowsSize)
{
    CGPropertiesPages& pages = m_dlg.GetPages();
    CRect laidOut;
    m_dlg.GetWindowRect(laidOut);
    const int nWider = 160;
    const int nTaller = 90;
    for (UINT nPage : {IDD_PAGE_PROGRAMS, IDD_PAGE_EASY_SETTINGS}) {
        // The second page starts with the window still enlarged by the first, so the starting size
        // is set again before measuring.
        m_dlg.SetWindowPos(nullptr, 0, 0, laidOut.Width(), laidOut.Height(), SWP_NOMOVE | SWP_NOZORDER);
        pages.SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, nPage);
        PumpPending();
        ASSERT_EQ(nPage, Current());
        HWND hPage = pages.GetPageDlgHandle(nPage);
        // The order counts: the checks below go by index, and the easy page's browse button must
        // stay last.
        std::vector<int> ids;
        if (nPage == IDD_PAGE_PROGRAMS)
            ids = {IDC_PROGRAMS_TREE, IDC_PROGRAMS_PAGE_FRAME, IDC_PROGRAMS_HINT};
        else
            ids = {IDC_EASY_NAME_FRAME, IDC_EASY_SECURITY_FRAME, IDC_EASY_FOLDER, IDC_EASY_NAME, IDC_EASY_DESCRIPTION,
                   IDC_EASY_BROWSE};
        std::vector<CRect> before;
        for (int nID : ids)
            before.push_back(ChildRect(hPage, nID));
        m_dlg.SetWindowPos(nullptr, 0, 0, laidOut.Width() + nWider, laidOut.Height() + nTaller, SWP_NOMOVE | SWP_NOZORDER);
        PumpPending();
        std::vector<CRect> after;
        for (int nID : ids)
            after.push_back(ChildRect(hPage, nID));
        if (nPage == IDD_PAGE_PROGRAMS) {
            // The tree keeps its width and grows in height, so 200 by 300 becomes 200 by 390. The
            // frame beside it takes all the added width and the same height, and the hint below
            // moves down by 90.
            EXPECT_EQ(before[0].Width(), after[0].Width());
            EXPECT_EQ(before[0].Height() + nTaller, after[0].Height());
            EXPECT_EQ(before[1].Width() + nWider, after[1].Width());
            EXPECT_EQ(before[1].Height() + nTaller, after[1].Height());
            EXPECT_EQ(before[2].top + nTaller, after[2].top);
            // The item pages fill their place.
            auto pPrograms = dynamic_cast<CPage_Programs*>(CWnd::FromHandlePermanent(hPage));
            ASSERT_NE(nullptr, pPrograms);
            CRect nested;
            pPrograms->GetItemPages().GetWindowRect(nested);
            ::MapWindowPoints(nullptr, hPage, reinterpret_cast<POINT*>(&nested), 2);
            // Mapped to the page's coordinates just as ChildRect does, so the two rectangles can
            // be compared directly. The nested pages do not follow by themselves; they have to be
            // resized along with the frame.
            EXPECT_EQ(after[1], nested);
            SaveScreenshot(m_dlg.m_hWnd, "main_programs_larger");
        } else {
            // Runs to the last but one, indexes 0 to 4 of 6: these widen by 160 and keep their
            // top.
            for (size_t i = 0; i + 1 < ids.size(); ++i) {
                EXPECT_EQ(before[i].Width() + nWider, after[i].Width()) << ids[i];
                EXPECT_EQ(before[i].top, after[i].top) << ids[i];
            }
            // The browse button moves right by the full 160, which keeps it beside the field that
            // widened.
            EXPECT_EQ(before.back().left + nWider, after.back().left);
            SaveScreenshot(m_dlg.m_hWnd, "main_easy_settings_larger");
        }
    }
}
