// The preferences dialog's frame and its rules: the page tree, OK that stores all pages or none,
// Cancel that keeps only what the pages store at once, the look-now button, stored values outside
// their choices, the folder for work files, the layout dialog, and the exclusion list that leaves
// the process's path macros alone.
#include "engine/CurrentJob.h"
#include "engine/PathMacros.h"
#include "foundation/AppPaths.h"
#include "mfc/WinApp.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/MessageRecorder.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/VaultraDlg.h"
#include "ui/dialogs/PrefPage_Exclusions.h"
#include "ui/dialogs/PrefPage_General.h"
#include "ui/dialogs/PreferencesDlg.h"
#include "ui/tests/prefs/PrefsTestSupport.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace PrefsTest;

namespace {

// Runs the preferences dialog by scripted clicks and checks how values move between the controls,
// Settings() and the registry, and what reaches the main window. Tests prepare Settings() or the
// current job, then RunPreferences opens the dialog at a page and plays one script per modal
// dialog in the order they open. PageWindow lets a script change pages that aren't in front, so
// several pages can be altered before a single OK. Where a test puts a local window into the
// application's m_pMainWnd, it must clear the pointer before that window goes.
typedef std::function<void(HWND)> Script;

// Clicks only when the state differs, since a click toggles the box and would undo a state that is
// already right. A real click also lets the page's own handler run, which BM_SETCHECK wouldn't.
void SetCheck(HWND hPage, int nID, bool bChecked)
{
    if ((IsChecked(hPage, nID) != FALSE) != bChecked)
        ClickButton(hPage, nID);
}

// Serves the pages and the authentication dialog alike; nItem counts from 0.
void ChooseCombo(HWND hPage, int nID, int nItem)
{
    ::SendDlgItemMessageA(hPage, nID, CB_SETCURSEL, (WPARAM)nItem, 0);
    // CB_SETCURSEL changes the selection silently, so the notification a user's choice would cause
    // is sent by hand.
    SendCommand(hPage, nID, CBN_SELCHANGE);
}

// The main window of the program as the pages see it: it records what it is asked.
class TestMainWindow : public CVaultraDlg
{
public:
    void ShowHomePage() override { ++m_nHomePages; }
    // Counts over the whole life of the window, so a test that keeps one window for several rounds
    // must reckon with earlier ones.
    int m_nHomePages = 0;
};

class PreferencesDlgTest : public PrefsFixture
{
protected:
    // Settings() outlives the single test, so the values are loaded anew before each body.
    PreferencesDlgTest() { Settings().Load(); }

    // The Main key's values as the preferences store them now.
    std::map<std::string, std::string> Stored()
    {
        // Writes the current Settings() first and then reads the key, so the result shows what the
        // settings hold in registry form. Calling it therefore changes the registry.
        Settings().Save();
        return ReadValues(kVaultraMainKey);
    }
};

TEST_F(PreferencesDlgTest, TheTreeListsEveryPageAndShowsTheOneChosen)
{
    EXPECT_EQ(IDCANCEL, RunPreferences(CPreferencesDlg::pageMail, {[&](HWND hDlg) {
                  EXPECT_EQ("Mail", SelectedTreeLabel(hDlg));
                  EXPECT_EQ(PageWindow(hDlg, CPreferencesDlg::pageMail), CurrentPage(hDlg));
                  HWND hTree = ::GetDlgItem(hDlg, IDC_PREFS_TREE);
                  // One item for each of the seven pages in the table below.
                  EXPECT_EQ(7, (int)TreeView_GetCount(hTree));
                  HTREEITEM hGeneral = TreeItem(hDlg, "General");
                  HTREEITEM hSounds = TreeItem(hDlg, "Sounds");
                  EXPECT_EQ(hGeneral, TreeView_GetParent(hTree, hSounds));
                  // The root items in their order, the page each shows.
                  const struct
                  {
                      const char* label;
                      int nPage;
                  } items[] = {{"Sounds", CPreferencesDlg::pageSounds},   {"General", CPreferencesDlg::pageGeneral},
                               {"Backup", CPreferencesDlg::pageBackup},   {"CD/DVD", CPreferencesDlg::pageDisc},
                               {"Restore", CPreferencesDlg::pageRestore}, {"Mail", CPreferencesDlg::pageMail},
                               {"Exclusions", CPreferencesDlg::pageExclusions}};
                  for (const auto& item : items) {
                      ASSERT_TRUE(ClickTreeItem(hTree, TreeItem(hDlg, item.label)));
                      EXPECT_EQ(PageWindow(hDlg, item.nPage), CurrentPage(hDlg)) << item.label;
                  }
                  // The fixture records the help call, which the checks after the dialog read.
                  ClickControl(hDlg, IDHELP);
                  SaveScreenshot(hDlg, "preferences_tree");
                  ClickControl(hDlg, IDCANCEL);
              }}));
    // The browse buttons showed a picture of the shared item images, which stay for the trees.
    EXPECT_GT(GetCurrentJob().GetItemImages().GetImageCount(), 26);
    std::vector<SystemActionsRecorder::Call> calls = m_actions.Calls();
    // Exactly one call: walking through the pages started no other action.
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(CString("HtmlHelp"), calls[0].strAction);
    // After "::" comes the topic inside the help file, so the whole text passes through
    // GetAppFilePath as one path.
    EXPECT_EQ(GetAppFilePath("help.chm::/preferences.html"), calls[0].strTarget);
    EXPECT_EQ((UINT)HH_DISPLAY_TOPIC, calls[0].nFlags);
    // Owned by the desktop, the help window isn't tied to the dialog, which closes right after.
    EXPECT_EQ(::GetDesktopWindow(), calls[0].hwnd);
}

TEST_F(PreferencesDlgTest, CancelKeepsOnlyWhatThePagesStoreAtOnce)
{
    TempFolder folder;
    const std::string sound = folder.PathOf("end.wav");
    folder.WriteBytes("end.wav", "RIFF");
    const struct Case
    {
        const char* what;
        int nPage;
        // Gets the window of the page nPage, not that of the dialog.
        Script change;
        // Scripts for the dialogs that the change opens, in the order they open.
        std::vector<Script> nested;
        // Announces the file dialogs of the case; null where there are none.
        std::function<void(PromptScript&)> prompts;
        // A form is the number of the registry type, a colon and the raw bytes. The DWORD 3 is
        // "4:" and the bytes 3 0 0 0, low byte first; a text is "1:" with its closing zero. The
        // DWORD strings are built with an explicit length of 4, as they would otherwise end at the
        // first zero byte.
        std::map<std::string, std::string> stored;   // what Cancel keeps: the values' registry forms
    } cases[] = {
        {"general", CPreferencesDlg::pageGeneral,
         [](HWND hPage) {
             SetCheck(hPage, IDC_GENERAL_CONFIRM_EXIT, false);
             ClickButton(hPage, IDC_GENERAL_UPDATE_NEVER);
         },
         {}, nullptr, {}},
        {"backup", CPreferencesDlg::pageBackup,
         [](HWND hPage) {
             ChooseCombo(hPage, IDC_BACKUP_COMPRESSION, 2);
             ClickButton(hPage, IDC_BACKUP_VERIFY_NEVER);
         },
         {}, nullptr, {}},
        {"disc", CPreferencesDlg::pageDisc, [](HWND hPage) { SetCheck(hPage, IDC_DISC_FINALIZE, true); }, {}, nullptr,
         {}},
        {"restore", CPreferencesDlg::pageRestore, [](HWND hPage) { ClickButton(hPage, IDC_RESTORE_REPLACE_OLDER); },
         {}, nullptr, {}},
        {"exclusions", CPreferencesDlg::pageExclusions,
         [](HWND hPage) { SetCheck(hPage, IDC_EXCLUSIONS_AUTO, false); }, {}, nullptr, {}},
        {"mail fields", CPreferencesDlg::pageMail,
         [](HWND hPage) {
             SetControlText(hPage, IDC_MAIL_SERVER, "smtp.example.com");
             SetControlText(hPage, IDC_MAIL_RECIPIENTS, "anna@example.com");
             // Comes after the server and the recipient, because switching the mail on checks the
             // fields at once and this case expects no message box.
             SetCheck(hPage, IDC_MAIL_ENABLE, true);
         },
         {}, nullptr, {}},
        {"mail authentication", CPreferencesDlg::pageMail, [](HWND hPage) { ClickButton(hPage, IDC_MAIL_AUTH); },
         {[](HWND hAuth) {
             ChooseCombo(hAuth, IDC_SMTP_AUTH_METHOD, 3);
             SetControlText(hAuth, IDC_SMTP_AUTH_USER, "zelvo");
             SetControlText(hAuth, IDC_SMTP_AUTH_PASSWORD, "secret");
             // OK in this nested dialog stores the login at once, so it stays although the
             // preferences are then cancelled.
             ClickButton(hAuth, IDOK);
         }},
         nullptr,
         {{"SmtpAuthType", "4:" + std::string("\x03\0\0\0", 4)},
          {"SmtpAuthName", "1:zelvo" + std::string(1, '\0')},
          {"SmtpAuthPass", "1:secret" + std::string(1, '\0')}}},
        {"sounds", CPreferencesDlg::pageSounds,
         [](HWND hPage) {
             ::SendDlgItemMessageA(hPage, IDC_SOUNDS_EVENTS, LB_SETCURSEL, 4, 0);
             // LB_SETCURSEL doesn't notify the page either. The selected row 4 gives the values
             // their names, Sound4 and ESound4.
             SendCommand(hPage, IDC_SOUNDS_EVENTS, LBN_SELCHANGE);
             ClickButton(hPage, IDC_SOUNDS_BROWSE);
             SetCheck(hPage, IDC_SOUNDS_EVENT_PLAYS, true);
             // This change isn't among the values the case keeps: unlike the sound and the box of
             // the single event, it is lost with Cancel.
             SetCheck(hPage, IDC_SOUNDS_ENABLE, false);
         },
         {}, [&](PromptScript& prompts) { prompts.ExpectOpenFile({sound.c_str()}); },
         {{"Sound4", "1:" + sound + std::string(1, '\0')}, {"ESound4", "4:" + std::string("\x01\0\0\0", 4)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshPreferences fresh;
        // The settings in memory would otherwise carry the values of the case before into this
        // one.
        Settings().ResetToDefaults();
        Settings().Load();
        std::map<std::string, std::string> before = Stored();
        PromptScript prompts;
        // Calling an empty std::function would throw, and most cases have none.
        if (c.prompts)
            c.prompts(prompts);
        std::vector<Script> scripts = {[&](HWND hDlg) {
            c.change(PageWindow(hDlg, c.nPage));
            ClickButton(hDlg, IDCANCEL);
        }};
        // The script of the preferences dialog must stay first, as that dialog opens before the
        // nested ones.
        scripts.insert(scripts.end(), c.nested.begin(), c.nested.end());
        EXPECT_EQ(IDCANCEL, RunPreferences(c.nPage, scripts));
        EXPECT_EQ(0u, prompts.Remaining());

        // Starts from the state before the dialog, so a value that Cancel should have dropped
        // shows up as a difference.
        std::map<std::string, std::string> expected = before;
        // The mail page fills in a missing sender name and subject as it opens.
        expected["SMTPFrom"] = "1:Zelvo Backup" + std::string(1, '\0');
        expected["SMTPSubject"] = "1:Zelvo Backup report" + std::string(1, '\0');
        for (const auto& value : c.stored)
            expected[value.first] = value.second;
        std::map<std::string, std::string> after = Stored();
        // A value missing afterwards reads as an empty text, which matches no form, since each
        // begins with its type number.
        for (const auto& value : expected)
            EXPECT_EQ(value.second, after[value.first]) << value.first;
    }
}

TEST_F(PreferencesDlgTest, OkStoresNothingWhileAPageRefusesAndEverythingOnceAllAgree)
{
    PromptScript prompts;
    // Only one message is expected although OK is clicked twice.
    prompts.ExpectMessageBox(IDOK, "Please type the name of the SMTP server.");
    EXPECT_EQ(IDOK, RunPreferences(CPreferencesDlg::pageGeneral, {[&](HWND hDlg) {
                  SetCheck(PageWindow(hDlg, CPreferencesDlg::pageGeneral), IDC_GENERAL_CONFIRM_EXIT, false);
                  ChooseCombo(PageWindow(hDlg, CPreferencesDlg::pageBackup), IDC_BACKUP_COMPRESSION, 3);
                  HWND hMail = PageWindow(hDlg, CPreferencesDlg::pageMail);
                  // Switched on behind the page's back, so that only OK checks it.
                  ::SendDlgItemMessageA(hMail, IDC_MAIL_ENABLE, BM_SETCHECK, BST_CHECKED, 0);
                  ClickButton(hDlg, IDOK);
                  // Refused: the mail page is in front, nothing is stored, the dialog stays.
                  EXPECT_TRUE(::IsWindowVisible(hDlg));
                  EXPECT_EQ("Mail", SelectedTreeLabel(hDlg));
                  EXPECT_EQ(hMail, CurrentPage(hDlg));
                  EXPECT_EQ(::GetDlgItem(hMail, IDC_MAIL_SERVER), ::GetFocus());
                  EXPECT_FALSE(IsChecked(hMail, IDC_MAIL_ENABLE));
                  // The page stores the opposite of its box: with the confirmation unchecked
                  // m_nQuitb becomes 1, so 0 means that the change hasn't been stored.
                  EXPECT_EQ(0, Settings().m_nQuitb);
                  // 6 is the level from before; the script chose 3 on the backup page.
                  EXPECT_EQ(6, Settings().m_nComLevel);
                  // The refusal has cleared the mail's box, so the empty server no longer matters
                  // and this OK stores all pages.
                  ClickButton(hDlg, IDOK);
              }}));
    EXPECT_EQ(0u, prompts.Remaining());
    EXPECT_EQ(1, Settings().m_nQuitb);
    EXPECT_EQ(3, Settings().m_nComLevel);
    EXPECT_EQ(0, Settings().m_nSMTPEnable);
}

TEST_F(PreferencesDlgTest, LookNowStoresAsOkDoesThenAsksTheMainWindowForAnUpdateCheck)
{
    CWinApp app;
    CMessageRecorder recorder({WM_CHECK_UPDATE_NOW});
    CWnd main;
    // The recorder's window plays the main window; the CWnd only wraps its handle.
    main.Attach(recorder.GetHwnd());
    app.m_pMainWnd = &main;

    // A page that refuses keeps the dialog open and asks for no check.
    PromptScript prompts;
    prompts.ExpectMessageBox(IDOK, "full path");
    EXPECT_EQ(IDOK, RunPreferences(CPreferencesDlg::pageGeneral, {[&](HWND hDlg) {
                  HWND hPage = PageWindow(hDlg, CPreferencesDlg::pageGeneral);
                  // An unrelated change, used to see whether the button stores the settings: it
                  // must be missing after the refusal and present after the second click.
                  SetCheck(hPage, IDC_GENERAL_CONFIRM_EXIT, false);
                  ClickButton(hPage, IDC_GENERAL_TEMP_OWN);
                  SetControlText(hPage, IDC_GENERAL_TEMP_FOLDER, "Work");
                  ClickButton(hPage, IDC_GENERAL_UPDATE_NOW);
                  EXPECT_TRUE(::IsWindowVisible(hDlg));
                  EXPECT_EQ(0, Settings().m_nQuitb);
                  SetControlText(hPage, IDC_GENERAL_TEMP_FOLDER, "D:\\Work");
                  // Now that the path is full, this click also closes the dialog with IDOK; no
                  // click on OK follows.
                  ClickButton(hPage, IDC_GENERAL_UPDATE_NOW);
              }}));
    // The message was posted, so it arrives only when the queue is pumped. The wait ends after
    // 5000 ms at the latest.
    PumpUntil([&] { return !recorder.Records().empty(); }, 5000);
    // A single record, so the refused click asked for no check.
    ASSERT_EQ(1u, recorder.Records().size());
    EXPECT_FALSE(recorder.Records()[0].bSent);
    EXPECT_EQ(0u, (UINT)recorder.Records()[0].wParam);
    EXPECT_EQ(1, Settings().m_nQuitb);
    EXPECT_EQ(1, Settings().m_nTempType);
    EXPECT_EQ(CString("D:\\Work"), Settings().m_strTempLevel);
    EXPECT_EQ(0u, prompts.Remaining());
    // main is destroyed before app, so the pointer is cleared first.
    app.m_pMainWnd = nullptr;
    // A CWnd destroys the window it still holds when it goes, and this window belongs to the
    // recorder.
    main.Detach();
}

TEST_F(PreferencesDlgTest, StoredValuesOutsideTheirChoicesShowTheDefault)
{
    // Two kinds of values follow. Numbers that pick a choice fall back to its default: level 12
    // becomes 6, verify -1 becomes 1. The flags m_nQuitb and m_nCDWXP_FinalizeDisc count as set
    // when they aren't 0, so 5 and 4 both become 1.
    Settings().m_nComLevel = 12;
    Settings().m_nVerifyT = -1;
    Settings().m_nUpgrade = 3;
    Settings().m_nTempType = 5;
    Settings().m_nResFileType = 9;
    Settings().m_nSmtpAuthType = 7;
    Settings().m_nQuitb = 5;
    Settings().m_nCDWXP_FinalizeDisc = 4;
    EXPECT_EQ(IDOK, RunPreferences(CPreferencesDlg::pageGeneral,
                                   {[&](HWND hDlg) {
                                        HWND hGeneral = PageWindow(hDlg, CPreferencesDlg::pageGeneral);
                                        EXPECT_TRUE(IsChecked(hGeneral, IDC_GENERAL_UPDATE_WEEKLY));
                                        EXPECT_TRUE(IsChecked(hGeneral, IDC_GENERAL_TEMP_AUTO));
                                        // m_nQuitb is 5 and counts as set, and a set value means
                                        // no confirmation.
                                        EXPECT_FALSE(IsChecked(hGeneral, IDC_GENERAL_CONFIRM_EXIT));
                                        HWND hBackup = PageWindow(hDlg, CPreferencesDlg::pageBackup);
                                        EXPECT_EQ(6, (int)::SendDlgItemMessageA(hBackup, IDC_BACKUP_COMPRESSION,
                                                                                CB_GETCURSEL, 0, 0));
                                        EXPECT_TRUE(IsChecked(hBackup, IDC_BACKUP_VERIFY_ASK));
                                        HWND hRestore = PageWindow(hDlg, CPreferencesDlg::pageRestore);
                                        EXPECT_TRUE(IsChecked(hRestore, IDC_RESTORE_KEEP_EXISTING));
                                        HWND hDisc = PageWindow(hDlg, CPreferencesDlg::pageDisc);
                                        EXPECT_TRUE(IsChecked(hDisc, IDC_DISC_FINALIZE));
                                        // The type of login belongs to the nested dialog, so its
                                        // own OK has to run for the 7 to be replaced.
                                        ClickButton(PageWindow(hDlg, CPreferencesDlg::pageMail), IDC_MAIL_AUTH);
                                        ClickButton(hDlg, IDOK);
                                    },
                                    [](HWND hAuth) {
                                        EXPECT_EQ(0, (int)::SendDlgItemMessageA(hAuth, IDC_SMTP_AUTH_METHOD,
                                                                                CB_GETCURSEL, 0, 0));
                                        EXPECT_FALSE(IsControlEnabled(hAuth, IDC_SMTP_AUTH_USER));
                                        // Accepted without a name or password, since method 0 asks
                                        // for neither.
                                        ClickButton(hAuth, IDOK);
                                    }}));
    // OK writes back what the controls showed, so the defaults replace the numbers outside their
    // range.
    EXPECT_EQ(6, Settings().m_nComLevel);
    EXPECT_EQ(1, Settings().m_nVerifyT);
    EXPECT_EQ(1, Settings().m_nUpgrade);
    EXPECT_EQ(0, Settings().m_nTempType);
    EXPECT_EQ(0, Settings().m_nResFileType);
    EXPECT_EQ(0, Settings().m_nSmtpAuthType);
    EXPECT_EQ(1, Settings().m_nQuitb);
    EXPECT_EQ(1, Settings().m_nCDWXP_FinalizeDisc);
}

TEST_F(PreferencesDlgTest, TheFolderForWorkFilesMustBeAFullPath)
{
    // "C:Work" depends on the current folder of drive C and "\Work" on the current drive, so both
    // are refused like "Work". A drive with a backslash and a network share are full paths, and
    // blanks around the path are allowed. With type 0 the folder isn't used, so even an empty one
    // passes.
    const struct
    {
        int nType;
        const char* folder;
        bool bStored;
    } cases[] = {
        {1, "", false},          {1, "Work", false},        {1, "C:Work", false},         {1, "\\Work", false},
        {1, "  C:\\Work  ", true}, {1, "\\\\server\\share\\work", true}, {0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + std::to_string(c.nType));
        // Type and folder differ from what the cases of type 1 enter, so a refused value that was
        // stored anyway would be noticed.
        Settings().m_nTempType = 0;
        Settings().m_strTempLevel = "C:\\Before";
        PromptScript prompts;
        if (!c.bStored)
            prompts.ExpectMessageBox(IDOK, "Please type the full path");
        // Opens on the backup page, so that the general page is in front after a refusal only if
        // OK brought it there.
        INT_PTR nResult = RunPreferences(CPreferencesDlg::pageBackup, {[&](HWND hDlg) {
            HWND hPage = PageWindow(hDlg, CPreferencesDlg::pageGeneral);
            ClickButton(hPage, c.nType == 1 ? IDC_GENERAL_TEMP_OWN : IDC_GENERAL_TEMP_AUTO);
            SetControlText(hPage, IDC_GENERAL_TEMP_FOLDER, c.folder);
            ClickButton(hDlg, IDOK);
            // An accepted OK closes the dialog, so its controls must not be touched any more.
            if (c.bStored)
                return;
            EXPECT_EQ(hPage, CurrentPage(hDlg));
            EXPECT_EQ(::GetDlgItem(hPage, IDC_GENERAL_TEMP_FOLDER), ::GetFocus());
            ClickButton(hDlg, IDCANCEL);
        }});
        EXPECT_EQ(c.bStored ? IDOK : IDCANCEL, nResult);
        EXPECT_EQ(0u, prompts.Remaining());
        EXPECT_EQ(c.bStored ? c.nType : 0, Settings().m_nTempType);
        if (c.bStored && c.nType == 1) {
            // Builds the expected path by trimming: "  C:\Work  " is stored as "C:\Work", while
            // the network path stays as typed.
            CString strExpected = c.folder;
            strExpected.TrimLeft();
            strExpected.TrimRight();
            EXPECT_EQ(strExpected, Settings().m_strTempLevel);
        }
        if (!c.bStored) {
            EXPECT_EQ(CString("C:\\Before"), Settings().m_strTempLevel);
        }
    }
}

TEST_F(PreferencesDlgTest, TheLayoutDialogShowsThePictureOfTheChoiceAndTellsTheMainWindow)
{
    CWinApp app;
    TestMainWindow main;
    app.m_pMainWnd = &main;
    // The top left of the picture's window bar, and a point that the easy layout's start button
    // covers and the normal wizard leaves white.
    auto pixels = [](HWND hLayout) {
        RECT rc;
        ::GetWindowRect(::GetDlgItem(hLayout, IDC_LAYOUT_PICTURE), &rc);
        RECT rcWindow;
        ::GetWindowRect(hLayout, &rcWindow);
        // Both rectangles are in screen coordinates, but the pixels are counted from the corner of
        // the dialog. A picture at 340,260 in a dialog at 300,200 starts at 40,60, and its bar is
        // read at 45,65.
        int x = rc.left - rcWindow.left;
        int y = rc.top - rcWindow.top;
        return std::make_pair(ScreenshotPixel(hLayout, x + 5, y + 5), ScreenshotPixel(hLayout, x + 100, y + 120));
    };
    // The colour of the window bar and also of the easy layout's start button, which is why both
    // points have it once the easy layout is chosen.
    const COLORREF kBar = RGB(97, 112, 148);
    // Cancel has to come first: the window and its counter serve both rounds, so the count is
    // still 0 after Cancel and 1 after OK.
    for (int nAnswer : {IDCANCEL, IDOK}) {
        Settings().m_nLayout = 0;
        EXPECT_EQ(IDCANCEL, RunPreferences(CPreferencesDlg::pageGeneral,
                                           {[](HWND hDlg) {
                                                ClickControl(PageWindow(hDlg, CPreferencesDlg::pageGeneral),
                                                             IDC_GENERAL_LAYOUT);
                                                // The preferences are cancelled in both rounds, so a
                                                // layout found afterwards was stored by the layout
                                                // dialog's own OK.
                                                ClickControl(hDlg, IDCANCEL);
                                            },
                                            [&](HWND hLayout) {
                                                EXPECT_TRUE(IsChecked(hLayout, IDC_LAYOUT_NORMAL));
                                                EXPECT_EQ(std::make_pair(kBar, RGB(255, 255, 255)), pixels(hLayout));
                                                SaveScreenshot(hLayout, "layout_normal");
                                                // The text and the picture must change with the
                                                // choice, before any button closes the dialog.
                                                ClickControl(hLayout, IDC_LAYOUT_EASY);
                                                EXPECT_EQ(CString(LoadText(IDS_LAYOUT_EASY)),
                                                          GetControlText(hLayout, IDC_LAYOUT_TEXT));
                                                EXPECT_EQ(std::make_pair(kBar, kBar), pixels(hLayout));
                                                SaveScreenshot(hLayout, "layout_easy");
                                                ClickControl(hLayout, nAnswer);
                                            }}));
        EXPECT_EQ(nAnswer == IDOK ? 1 : 0, Settings().m_nLayout);
        EXPECT_EQ(nAnswer == IDOK ? 1 : 0, main.m_nHomePages);
    }
    // main was declared after app and is destroyed first, so app must not keep its address.
    app.m_pMainWnd = nullptr;
}

TEST_F(PreferencesDlgTest, TheExclusionListShowsThisMachinesPathsAndLeavesTheRestoresRootsAlone)
{
    GetCurrentJob().BuildBuiltInExclusions();
    // Sets roots of an imagined restore that differ from this machine's folders; the list below
    // must not show them.
    GetPathMacros().SetRoots("C:\\Restored App", "C:\\Restored App\\app.exe");
    // The first three characters are the drive's root, such as "C:\" of "C:\Windows".
    const CString strRoot = GetSpecialFolder(CSIDL_WINDOWS).Left(3);
    EXPECT_EQ(IDCANCEL, RunPreferences(CPreferencesDlg::pageExclusions, {[&](HWND hDlg) {
                  // FromHandlePermanent finds only an object that is already attached to the
                  // handle and makes no temporary wrapper, so the cast gets the real dialog
                  // object.
                  CPreferencesDlg* pDialog = static_cast<CPreferencesDlg*>(CWnd::FromHandlePermanent(hDlg));
                  CCheckListCtrl* pList =
                      static_cast<CPrefPage_Exclusions*>(pDialog->GetPage(CPreferencesDlg::pageExclusions))->GetList();
                  ASSERT_NE(pList, nullptr);
                  // An ASSERT, because the rows up to 13 are read below.
                  ASSERT_EQ(14, pList->GetItemCount());
                  EXPECT_EQ(strRoot + "pagefile.sys", pList->GetItemText(2, 0));
                  EXPECT_EQ(CString("Memory Page File"), pList->GetItemText(2, 1));
                  EXPECT_EQ(2u, pList->GetItemData(2));
                  EXPECT_EQ(strRoot + "*.crmlog", pList->GetItemText(0, 0));
                  CString strCsc = pList->GetItemText(7, 0);
                  // Compared without regard to case, as Windows paths may differ in it.
                  EXPECT_EQ(0, strCsc.CompareNoCase(GetSpecialFolder(CSIDL_WINDOWS) + "\\CSC")) << (LPCSTR)strCsc;
                  EXPECT_EQ(CString(""), pList->GetItemText(13, 1));
                  // The profile's own registry hive, though the application data lies deeper here.
                  CString strHive = pList->GetItemText(13, 0);
                  EXPECT_EQ(0, strHive.CompareNoCase(GetSpecialFolder(CSIDL_PROFILE) + "\\NTUSER.DAT")) << (LPCSTR)strHive;
                  ClickButton(hDlg, IDCANCEL);
              }}));
    CString strPath = "$$P_APPPATH$$\\settings.ini";
    // Replaced after the dialog has closed: the macro must still give the restore's folder, which
    // shows that opening the page didn't set the roots to this machine's.
    GetPathMacros().ReplaceMacros(strPath, TRUE, FALSE);
    EXPECT_EQ(CString("C:\\Restored App\\settings.ini"), strPath);
    // The macros belong to the process, so the roots are emptied for the tests that follow.
    GetPathMacros().SetRoots("", "");
}

}  // namespace
