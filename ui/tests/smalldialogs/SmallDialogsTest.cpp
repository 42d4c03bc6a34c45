// The small dialogs in real windows, driven as a person would: each shows what its opener gave it
// and gives back, or stores, what was chosen; and the split size dialog's limits.
#include "engine/CurrentJob.h"
#include "foundation/Globals.h"
#include "mfc/Rect.h"
#include "mfc/testkit/MessageRecorder.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/AboutDlg.h"
#include "ui/dialogs/Dlg1222.h"
#include "ui/dialogs/Dlg293.h"
#include "ui/dialogs/Dlg365.h"
#include "ui/dialogs/Dlg_NoticeCheck.h"
#include "ui/dialogs/ExitDlg.h"
#include "ui/dialogs/FileExistsDlg.h"
#include "ui/dialogs/LinksDlg.h"
#include "ui/dialogs/OutputOptionsDlg.h"
#include "ui/dialogs/PasswordDlg.h"
#include "ui/dialogs/RegKeySelectDlg.h"
#include "ui/dialogs/RestoreOptionsDlg.h"
#include "ui/dialogs/ScheduleOptionsDlg.h"
#include "ui/dialogs/VerifyAskDlg.h"
#include "ui/tests/smalldialogs/DialogWatch.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <thread>
#include <string>
#include <vector>

namespace {

// Clicks instead of setting a state, so a box that is already on goes off. The schedule options
// case relies on that to turn a 1 into a 0. On a radio button the click picks that choice.
void Check(HWND hDlg, int nID)
{
    ClickButton(hDlg, nID);
}

// Copies the text into a std::string, so that EXPECT_EQ compares characters with a literal and
// prints both texts when they differ.
std::string Text(HWND hDlg, int nID)
{
    return std::string(GetControlText(hDlg, nID));
}

// A pixel of the client area as the window paints it (on its own thread).
COLORREF ClientPixel(HWND hWnd, int x, int y)
{
    // The window's corner in screen coordinates. ScreenshotPixel is given positions counted from
    // this corner, not from the client area's.
    RECT rectWindow;
    ::GetWindowRect(hWnd, &rectWindow);
    // The client point goes to the screen and then has the window's corner taken off, which adds
    // the caption and the frame. With the window at (100, 100) and its client area at (108, 131),
    // client point (120, 8) is (228, 139) on the screen and (128, 39) in the window.
    POINT pt = {x, y};
    ::ClientToScreen(hWnd, &pt);
    // If no pixel is read, this value makes the caller's colour check fail: its blue and its red
    // are both 255, and the About case wants more blue than red.
    COLORREF clr = CLR_INVALID;
    // The lambda writes to a local by reference and the next line returns it, so the call has to
    // finish its work before it comes back.
    RunOnWindowThread(hWnd, [&] { clr = ScreenshotPixel(hWnd, pt.x - rectWindow.left, pt.y - rectWindow.top); });
    return clr;
}

// Fixture for tests that write to process-wide state: the settings in GetGlobals() and the current
// job. It notes three settings, lets the test body open its dialogs and change them, and puts them
// back afterwards. A test that changes a further setting needs it added in the constructor, the
// destructor and the fields.
class SmallDialogsTest : public ::testing::Test
{
protected:
    // Runs anew for each test, since GoogleTest builds a fresh fixture object every time. The
    // members are initialised first, so the resource module is already there when this body runs.
    SmallDialogsTest()
    {
        const CSettings& settings = GetGlobals().m_settings;
        m_nQuitb = settings.m_nQuitb;
        m_nVerifyT = settings.m_nVerifyT;
        m_nResFileType = settings.m_nResFileType;
        // The job starts from its defaults whatever ran before. The output options case counts on
        // it, expecting its controls disabled until the date stamp is clicked.
        GetCurrentJob().ResetToDefaults();
    }
    // Puts the settings back even when an ASSERT_ macro ended the test early, because GoogleTest
    // still destroys the fixture then.
    ~SmallDialogsTest() override
    {
        CSettings& settings = GetGlobals().m_settings;
        settings.m_nQuitb = m_nQuitb;
        settings.m_nVerifyT = m_nVerifyT;
        settings.m_nResFileType = m_nResFileType;
        GetCurrentJob().ResetToDefaults();
    }

    // Lives as long as the fixture: made before the constructor's body and released after the
    // destructor's, so the dialogs of a test body run entirely within its lifetime.
    CTestResourceModule m_pentra{"Pentra.dll"};
    // This and the next two hold the values found at the start: Quitb is changed by the exit case,
    // VerifyT by the verify case and ResFileType by the case of files that exist.
    int m_nQuitb;
    int m_nVerifyT;
    int m_nResFileType;
};

// One dialog's scenario in the table below. It returns nothing, so a failing ASSERT_ macro
// directly inside it leaves that scenario alone and the next one still runs.
struct DialogCase
{
    const char* name;
    std::function<void()> run;
};

// Runs a table of scenarios with one pattern: fill the dialog's members, let RunDialog open it and
// play a script on its window, then compare DoModal's result and the members, settings or job
// fields. DoModal returns once the dialog is closed, so a script has to end with a click that
// closes it.
TEST_F(SmallDialogsTest, EachShowsWhatItWasGivenAndGivesBackWhatWasChosen)
{
    CSettings& settings = GetGlobals().m_settings;
    CCurrentJob& job = GetCurrentJob();
    // The lambdas that need the settings or the job capture these references. That holds because
    // the table is run before the test function returns.
    const std::vector<DialogCase> cases = {
        {"notice 334: message, and the check read back", [] {
             CDlg_NoticeCheck dlg;
             // The opener's part: the members are filled before DoModal, so the window can show
             // them when it comes up.
             dlg.m_strMessage = "Erasing the disc deletes everything on it.";
             EXPECT_EQ(IDOK, RunDialog([&] { return dlg.DoModal(); }, [](HWND hDlg) {
                           EXPECT_EQ("Erasing the disc deletes everything on it.", Text(hDlg, IDC_NOTICE_TEXT));
                           EXPECT_FALSE(IsChecked(hDlg, IDC_NOTICE_DONT_SHOW));
                           Check(hDlg, IDC_NOTICE_DONT_SHOW);
                           // Pictures are taken before the closing click, while there is still a
                           // window to draw.
                           Shoot(hDlg, "dialog_334_notice");
                           ClickButton(hDlg, IDOK);
                       }));
             // Read after the dialog has closed, so this tests the member that was handed back and
             // not the control.
             EXPECT_EQ(1, dlg.m_bDontShowAgain);
         }},
        {"verify 202: do not ask again makes the answer the rule", [&settings] {
             // The button counts when the box is checked. Starting from 1, OK unchecked leaves 1,
             // OK checked stores 0 and Cancel checked stores 2.
             const struct
             {
                 BOOL bCheck;
                 int nButton;
                 int nVerifyT;
             } runs[] = {{FALSE, IDOK, 1}, {TRUE, IDOK, 0}, {TRUE, IDCANCEL, 2}};
             for (const auto& r : runs) {
                 // Set again for each run, since the second one leaves 0 behind and the third
                 // would otherwise not start from 1.
                 settings.m_nVerifyT = 1;
                 CVerifyAskDlg dlg;
                 EXPECT_EQ(r.nButton, RunDialog([&] { return dlg.DoModal(); }, [&r](HWND hDlg) {
                               if (r.bCheck)
                                   Check(hDlg, IDC_VERIFY_DONT_ASK);
                               // True for the first run alone, so the picture shows the dialog
                               // with its box still unchecked.
                               if (r.nButton == IDOK && !r.bCheck)
                                   Shoot(hDlg, "dialog_202_verify");
                               ClickButton(hDlg, r.nButton);
                           }));
                 EXPECT_EQ(r.nVerifyT, settings.m_nVerifyT) << r.bCheck << " " << r.nButton;
             }
         }},
        {"exit 207: the check stores Quitb, Cancel keeps it", [&settings] {
             // The box is checked in both runs, so the button alone makes the difference: Cancel
             // leaves Quitb at 0, OK stores 1.
             for (int nButton : {IDCANCEL, IDOK}) {
                 settings.m_nQuitb = 0;
                 CExitDlg dlg;
                 EXPECT_EQ(nButton, RunDialog([&] { return dlg.DoModal(); }, [nButton](HWND hDlg) {
                               Check(hDlg, IDC_EXIT_DONT_ASK);
                               Shoot(hDlg, "dialog_207_exit");
                               ClickButton(hDlg, nButton);
                           }));
                 EXPECT_EQ(nButton == IDOK ? 1 : 0, settings.m_nQuitb) << nButton;
             }
         }},
        {"password 155: the prompt, and the password typed", [] {
             CPasswordDlg dlg;
             dlg.m_strPrompt = "Type the password of Nightly.zbm:";
             EXPECT_EQ(IDOK, RunDialog([&] { return dlg.DoModal(); }, [](HWND hDlg) {
                           EXPECT_EQ("Type the password of Nightly.zbm:", Text(hDlg, IDC_PASSWORD_TEXT));
                           // The edit must have the style that masks typing, so that the password
                           // does not stand readable on the screen.
                           EXPECT_TRUE(::GetWindowLongA(TestControl(hDlg, IDC_PASSWORD_EDIT), GWL_STYLE) & ES_PASSWORD);
                           SetControlText(hDlg, IDC_PASSWORD_EDIT, "Open Sesame");
                           Shoot(hDlg, "dialog_155_password");
                           ClickButton(hDlg, IDOK);
                       }));
             // EXPECT_STREQ compares the characters, capitals and the space included, so the
             // password must come back exactly as typed.
             EXPECT_STREQ("Open Sesame", dlg.m_strPassword);
         }},
        {"files that exist 204: from ResFileType, out of range shows the first, OK stores", [&settings] {
             // Seven matches none of the choices. The dialog then shows the first one, and after
             // another is picked OK replaces the 7 with 2.
             settings.m_nResFileType = 7;
             CFileExistsDlg dlg;
             EXPECT_EQ(IDOK, RunDialog([&] { return dlg.DoModal(); }, [](HWND hDlg) {
                           EXPECT_TRUE(IsChecked(hDlg, IDC_FILE_EXISTS_KEEP));
                           Check(hDlg, IDC_FILE_EXISTS_ALWAYS);
                           Shoot(hDlg, "dialog_204_file_exists");
                           ClickButton(hDlg, IDOK);
                       }));
             EXPECT_EQ(2, settings.m_nResFileType);
         }},
        {"restore options 205: Start and Cancel", [] {
             // The dialog gets no input here. What is tested is that the opener can tell Start
             // (IDOK) from Cancel by DoModal's result.
             for (int nButton : {IDOK, IDCANCEL}) {
                 CRestoreOptionsDlg dlg;
                 EXPECT_EQ(nButton, RunDialog([&] { return dlg.DoModal(); }, [nButton](HWND hDlg) {
                               if (nButton == IDOK)
                                   Shoot(hDlg, "dialog_205_restore_options");
                               ClickButton(hDlg, nButton);
                           }));
             }
         }},
        {"schedule options 263: SC_A1 to SC_A5 in and out", [] {
             CScheduleOptionsDlg dlg;
             // A mix of ones and zeros, so that options which all came up the same would be
             // noticed. One click on each box must turn it into 0, 1, 1, 0, 1.
             const int in[] = {1, 0, 0, 1, 0};
             // Copies as many values as the dialog has options, while the loops further down count
             // to five. A new option needs an entry in both arrays and a higher count there.
             for (int i = 0; i < CScheduleOptionsDlg::kOptionCount; ++i)
                 dlg.m_nOptions[i] = in[i];
             // In the order of m_nOptions: entry i here is the box that shows and returns option
             // i.
             const int checks[] = {IDC_SCHEDULE_BATTERIES, IDC_SCHEDULE_SHOW_LOG, IDC_SCHEDULE_VALIDATE,
                                   IDC_SCHEDULE_WAKE, IDC_SCHEDULE_END_PROGRAM};
             EXPECT_EQ(IDOK, RunDialog([&] { return dlg.DoModal(); }, [&](HWND hDlg) {
                           for (int i = 0; i < 5; ++i) {
                               // Both sides are brought to true or false first, so any nonzero
                               // check state counts as checked.
                               EXPECT_EQ(in[i] != 0, IsChecked(hDlg, checks[i]) != FALSE) << i;
                               Check(hDlg, checks[i]);
                           }
                           Shoot(hDlg, "dialog_263_schedule_options");
                           ClickButton(hDlg, IDOK);
                       }));
             // Each box was clicked once, so each option must come back as the opposite of what
             // went in.
             for (int i = 0; i < 5; ++i)
                 EXPECT_EQ(1 - in[i], dlg.m_nOptions[i]) << i;
         }},
        {"MSN users 365: the names, the chosen index, -1 without one", [] {
             // Index 1 is the second name, which a dialog that merely answered 0 would get wrong.
             // With -1 the script selects nothing and expects -1 back, though OK was pressed.
             for (int nPick : {1, -1}) {
                 CDlg365 dlg;
                 dlg.m_userNames.Add("alice@example.com");
                 dlg.m_userNames.Add("bob@example.com");
                 EXPECT_EQ(IDOK, RunDialog([&] { return dlg.DoModal(); }, [nPick](HWND hDlg) {
                               HWND hList = TestControl(hDlg, IDC_MSN_USERS);
                               EXPECT_EQ(2, (int)::SendMessageA(hList, LB_GETCOUNT, 0, 0));
                               // LB_SETCURSEL sends no LBN_SELCHANGE to the dialog, so the chosen
                               // index has to be taken from the list itself rather than from a
                               // notification.
                               if (nPick >= 0) {
                                   ::SendMessageA(hList, LB_SETCURSEL, nPick, 0);
                                   Shoot(hDlg, "dialog_365_msn_users");
                               }
                               ClickButton(hDlg, IDOK);
                           }));
                 EXPECT_EQ(nPick, dlg.m_nChosen);
             }
         }},
        {"links 350: the texts, and links that open the site and a mail", [] {
             // Made before the dialog, so that it is in place when the links are clicked. Its list
             // is read after the dialog has closed.
             SystemActionsRecorder actions;
             CLinksDlg dlg;
             dlg.m_strName = "Tiny Editor";
             dlg.m_strAuthor = "Tiny Soft";
             dlg.m_strNotes = "Keeps its settings in the registry.";
             dlg.m_strWebAddress = "http://tiny.example/editor";
             dlg.m_strMailAddress = "help@tiny.example";
             EXPECT_EQ(IDOK, RunDialog([&] { return dlg.DoModal(); }, [](HWND hDlg) {
                           EXPECT_EQ("Tiny Editor", Text(hDlg, IDC_LINKS_NAME));
                           EXPECT_EQ("Tiny Soft", Text(hDlg, IDC_LINKS_AUTHOR));
                           EXPECT_EQ("Keeps its settings in the registry.", Text(hDlg, IDC_LINKS_NOTES));
                           EXPECT_EQ("http://tiny.example/editor", Text(hDlg, IDC_LINKS_WEB));
                           EXPECT_EQ("help@tiny.example", Text(hDlg, IDC_LINKS_MAIL));
                           Shoot(hDlg, "dialog_350_links");
                           // A button press just inside the control's corner is enough to follow a
                           // link; no release is sent. The web link goes first, which fixes the
                           // order expected below.
                           for (int nID : {IDC_LINKS_WEB, IDC_LINKS_MAIL})
                               ::SendMessageA(TestControl(hDlg, nID), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
                           ClickButton(hDlg, IDOK);
                       }));
             std::vector<std::string> opened;
             for (const auto& call : actions.Calls())
                 opened.push_back((LPCSTR)call.strTarget);
             // The mail address was given without a scheme, so the dialog has to put the mailto:
             // prefix in front itself. The web address goes out unchanged.
             EXPECT_EQ((std::vector<std::string>{"http://tiny.example/editor", "mailto:help@tiny.example"}), opened);
         }},
        {"mail folder properties 1222: the five values", [] {
             CDlg1222 dlg;
             dlg.m_strFolderName = "Inbox";
             dlg.m_strFileName = "Inbox.dbx";
             dlg.m_strPath = "C:\\Mail\\Inbox.dbx";
             dlg.m_strSize = "1.50 MB";
             // The one value given as a number; the dialog has to turn it into the text "42".
             dlg.m_nMessages = 42;
             EXPECT_EQ(IDOK, RunDialog([&] { return dlg.DoModal(); }, [](HWND hDlg) {
                           EXPECT_EQ("Inbox", Text(hDlg, IDC_MAIL_FOLDER_NAME));
                           EXPECT_EQ("Inbox.dbx", Text(hDlg, IDC_MAIL_FOLDER_FILE));
                           EXPECT_EQ("C:\\Mail\\Inbox.dbx", Text(hDlg, IDC_MAIL_FOLDER_PATH));
                           EXPECT_EQ("1.50 MB", Text(hDlg, IDC_MAIL_FOLDER_SIZE));
                           EXPECT_EQ("42", Text(hDlg, IDC_MAIL_FOLDER_MESSAGES));
                           Shoot(hDlg, "dialog_1222_mail_folder");
                           ClickButton(hDlg, IDOK);
                       }));
         }},
        {"About 100: its picture on white, the links", [] {
             SystemActionsRecorder actions;
             CAboutDlg dlg;
             EXPECT_EQ(IDOK, RunDialog([&] { return dlg.DoModal(); }, [](HWND hDlg) {
                           Shoot(hDlg, "dialog_100_about");
                           RECT client;
                           ::GetClientRect(hDlg, &client);
                           // The picture's band, blue-grey fading to white, and white below it.
                           COLORREF clrBand = ClientPixel(hDlg, 120, 8);
                           EXPECT_GT(GetBValue(clrBand), GetRValue(clrBand));
                           EXPECT_NE(RGB(255, 255, 255), clrBand);
                           // Taken near the right edge at half height and worked out from the
                           // client area, so the point stays inside the dialog if its size
                           // changes.
                           EXPECT_EQ(RGB(255, 255, 255), ClientPixel(hDlg, client.right - 4, client.bottom / 2));
                           ::SendMessageA(TestControl(hDlg, IDC_ABOUT_WEB), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
                           ClickButton(hDlg, IDOK);
                       }));
             // An ASSERT_, because the next line reads the first entry and must not run on an
             // empty list.
             ASSERT_EQ(1u, actions.Calls().size());
             EXPECT_STREQ("http://www.zelvo-soft.example", actions.Calls()[0].strTarget);
         }},
        {"output options 371: enabling rule, ranges, the five values", [&job] {
             PromptScript script;
             // Both boxes are queued before the dialog opens, in the order the script causes them:
             // first the days are out of range, then the number to keep.
             script.ExpectMessageBox(IDOK, "between 1 and 60").ExpectMessageBox(IDOK, "between 1 and 30");
             COutputOptionsDlg dlg;
             EXPECT_EQ(IDOK, RunDialog([&] { return dlg.DoModal(); }, [](HWND hDlg) {
                           // All of these depend on the date stamp, which is off in a job with
                           // default values, so not one of them may be enabled yet.
                           const int all[] = {IDC_OUTPUT_DATE_FORMAT, IDC_OUTPUT_PURGE_OFF, IDC_OUTPUT_PURGE_KEEP,
                                              IDC_OUTPUT_PURGE_AGE, IDC_OUTPUT_FORMAT_LABEL, IDC_OUTPUT_PURGE_GROUP,
                                              IDC_OUTPUT_KEEP, IDC_OUTPUT_KEEP_SPIN, IDC_OUTPUT_DAYS,
                                              IDC_OUTPUT_DAYS_SPIN};
                           for (int nID : all)
                               EXPECT_FALSE(IsControlEnabled(hDlg, nID)) << "no date: " << nID;
                           EXPECT_EQ(8, (int)::SendMessageA(TestControl(hDlg, IDC_OUTPUT_DATE_FORMAT), CB_GETCOUNT, 0, 0));
                           Check(hDlg, IDC_OUTPUT_DATE_STAMP);
                           // Which purge choice enables which number: KEEP its count, AGE its
                           // days, OFF neither. The edit and its spin button must agree.
                           const struct
                           {
                               int nChoice;
                               bool bKeep;
                               bool bDays;
                           } rules[] = {{IDC_OUTPUT_PURGE_OFF, false, false},
                                        {IDC_OUTPUT_PURGE_KEEP, true, false},
                                        {IDC_OUTPUT_PURGE_AGE, false, true}};
                           // The order matters, because the last row stays chosen after the loop.
                           // AGE keeps the days' edit enabled for the steps below and is the mode
                           // 2 the job holds at the end.
                           for (const auto& r : rules) {
                               Check(hDlg, r.nChoice);
                               EXPECT_TRUE(IsControlEnabled(hDlg, IDC_OUTPUT_DATE_FORMAT));
                               EXPECT_EQ(r.bKeep, IsControlEnabled(hDlg, IDC_OUTPUT_KEEP)) << r.nChoice;
                               EXPECT_EQ(r.bKeep, IsControlEnabled(hDlg, IDC_OUTPUT_KEEP_SPIN)) << r.nChoice;
                               EXPECT_EQ(r.bDays, IsControlEnabled(hDlg, IDC_OUTPUT_DAYS)) << r.nChoice;
                               EXPECT_EQ(r.bDays, IsControlEnabled(hDlg, IDC_OUTPUT_DAYS_SPIN)) << r.nChoice;
                           }
                           // The days' spin goes further than OK takes.
                           HWND hSpin = TestControl(hDlg, IDC_OUTPUT_DAYS_SPIN);
                           // The spin button writes its limits through these pointers, which works
                           // because the dialog runs in this process.
                           int nLower = 0, nUpper = 0;
                           ::SendMessageA(hSpin, UDM_GETRANGE32, (WPARAM)&nLower, (LPARAM)&nUpper);
                           EXPECT_EQ(1, nLower);
                           EXPECT_EQ(90, nUpper);
                           ::SendMessageA(hSpin, UDM_SETPOS32, 0, 75);
                           // 75 lies within the spin's 1 to 90 but above the 60 that OK takes, so
                           // the edit shows it and the click on OK must be refused.
                           EXPECT_EQ("75", Text(hDlg, IDC_OUTPUT_DAYS));
                           ClickButton(hDlg, IDOK);
                           EXPECT_TRUE(::IsWindowVisible(hDlg));
                           // Now the days are valid and the count is one above its limit of 30, so
                           // the second refusal can come from the count alone. OK checks the count
                           // although its edit is disabled under AGE.
                           SetControlText(hDlg, IDC_OUTPUT_DAYS, "45");
                           SetControlText(hDlg, IDC_OUTPUT_KEEP, "31");
                           ClickButton(hDlg, IDOK);
                           EXPECT_TRUE(::IsWindowVisible(hDlg));
                           // With 12 both numbers are in range and the next OK closes the dialog.
                           // The count is stored too, although AGE is the choice.
                           SetControlText(hDlg, IDC_OUTPUT_KEEP, "12");
                           ::SendMessageA(TestControl(hDlg, IDC_OUTPUT_DATE_FORMAT), CB_SETCURSEL, 3, 0);
                           Shoot(hDlg, "dialog_371_output_options");
                           ClickButton(hDlg, IDOK);
                       }));
             // The list index is stored as it is: entry 3 of the eight gives 3.
             EXPECT_EQ(3, job.m_nDateFormat);
             EXPECT_EQ(45, job.m_nPurgeDays);
             EXPECT_EQ(12, job.m_nPurgeKeep);
             EXPECT_EQ(2, job.m_nPurgeMode);
             EXPECT_TRUE(job.m_bDateStamp);
         }},
        {"registry keys 338: several keys in one run, each sent to the opener", [] {
             // A window that plays the opener: the dialog gets it as its parent and sends it a
             // message for every key added.
             CMessageRecorder page{WM_REGKEY_CHOSEN};
             std::vector<std::string> sent;
             // Takes a copy of the key's text when the message arrives, instead of keeping the
             // pointer in lParam for later.
             page.m_onMessage = [&sent](CMessageRecorder::Record& r) {
                 sent.push_back(reinterpret_cast<LPCSTR>(r.lParam));
             };
             CRegKeySelectDlg dlg(CWnd::FromHandle(page.GetHwnd()));
             EXPECT_EQ(IDOK, RunDialog([&] { return dlg.DoModal(); }, [](HWND hDlg) {
                           HWND hTree = TestControl(hDlg, IDC_REG_KEY_TREE);
                           // Nothing selected: Add does nothing.
                           ::SendMessageA(hTree, TVM_SELECTITEM, TVGN_CARET, 0);
                           // If this click added anything, the lists compared at the end would
                           // have more than two entries.
                           ClickButton(hDlg, IDC_REG_KEY_ADD);
                           HTREEITEM hComputer = FindTreeItem(hTree, nullptr, "My Computer");
                           HTREEITEM hUser = FindTreeItem(hTree, hComputer, "HKEY_CURRENT_USER");
                           // Without the item the steps that follow would select nothing, so the
                           // script stops here.
                           ASSERT_NE(nullptr, hUser);
                           ::SendMessageA(hTree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)hUser);
                           // A root key can be added itself, and its path then ends without a
                           // backslash.
                           ClickButton(hDlg, IDC_REG_KEY_ADD);
                           ::SendMessageA(hTree, TVM_EXPAND, TVE_EXPAND, (LPARAM)hUser);
                           // Looked up after its parent has been expanded, and under that parent,
                           // so a key of the same name elsewhere in the tree is not taken.
                           HTREEITEM hSoftware = FindTreeItem(hTree, hUser, "Software");
                           ASSERT_NE(nullptr, hSoftware);
                           ::SendMessageA(hTree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)hSoftware);
                           ClickButton(hDlg, IDC_REG_KEY_ADD);
                           // Made larger, the tree grows and the buttons keep to the corner.
                           CRect treeBefore, okBefore, treeAfter, okAfter, dialog;
                           ::GetWindowRect(hTree, treeBefore);
                           ::GetWindowRect(TestControl(hDlg, IDOK), okBefore);
                           ::GetWindowRect(hDlg, dialog);
                           ::SetWindowPos(hDlg, nullptr, 0, 0, dialog.Width() + 80, dialog.Height() + 60,
                                          SWP_NOMOVE | SWP_NOZORDER);
                           ::GetWindowRect(hTree, treeAfter);
                           ::GetWindowRect(TestControl(hDlg, IDOK), okAfter);
                           EXPECT_EQ(treeBefore.Width() + 80, treeAfter.Width());
                           EXPECT_EQ(treeBefore.Height() + 60, treeAfter.Height());
                           // The button must move by just what the dialog grew, 80 across and 60
                           // down, which keeps its distance to the lower right corner.
                           EXPECT_EQ(okBefore.TopLeft() + CSize(80, 60), okAfter.TopLeft());
                           Shoot(hDlg, "dialog_338_registry_keys");
                           ClickButton(hDlg, IDOK);
                       }));
             const std::vector<std::string> expected = {"HKEY_CURRENT_USER", "HKEY_CURRENT_USER\\Software"};
             // The messages must name the two keys in the order they were added.
             EXPECT_EQ(expected, sent);
             // The dialog keeps the same keys for its opener to read afterwards. The size is
             // asserted first because the next line reads the second entry.
             ASSERT_EQ(2, dlg.m_chosenKeys.GetSize());
             EXPECT_STREQ("HKEY_CURRENT_USER\\Software", dlg.m_chosenKeys[1]);
         }},
    };
    // One fixture serves the whole table, so nothing is reset between scenarios. Each has to set
    // the values it depends on.
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

// The split size as typed: below 1000000 bytes, above 2 GB, without a unit or past 4 GB, the
// message and the dialog stays; otherwise the job's split size (the bytes kept at most 2,000,000,000).
TEST_F(SmallDialogsTest, TheSplitSizeTakesOnlyWhatAVolumeCanBe)
{
    // The limits are met to the byte: 2147483648 is 2 GB and accepted, one more is not. 5 GB is
    // 5368709120 bytes, which cut to 32 bits would be 1073741824 and look valid, so it shows that
    // the size is not cut. 650 MB is 681574400. The 0 in refused rows is not compared.
    const struct
    {
        const char* text;
        bool bAccepted;
        int nStored;
    } cases[] = {
        {"999999 bytes", false, 0},       {"1000000 bytes", true, 1000000},
        {"2147483648 bytes", true, 2000000000}, {"2147483649 bytes", false, 0},
        {"1000000", false, 0},            {"5 GB", false, 0},
        {"650 MB", true, 650 * 1048576},
    };
    CCurrentJob& job = GetCurrentJob();
    CString strRange = LoadText(IDS_SPLIT_SIZE_RANGE);
    for (const auto& c : cases) {
        // Known values to find again after a refusal. No accepted row would store 77 or "2 GB", so
        // an unchanged job can be told from a stored one.
        job.m_strMediaSize3 = "2 GB";
        job.m_nVolumeSize0 = 77;
        PromptScript script;
        // A row that is accepted queues no box, since none should come up.
        if (!c.bAccepted)
            script.ExpectMessageBox(IDOK, strRange);
        CDlg293 dlg;
        INT_PTR nResult = RunDialog([&] { return dlg.DoModal(); }, [&c](HWND hDlg) {
            EXPECT_EQ("2 GB", Text(hDlg, IDC_SPLIT_SIZE));
            SetControlText(hDlg, IDC_SPLIT_SIZE, c.text);
            ClickButton(hDlg, IDOK);
            // An accepted size has closed the dialog by now. A refused one leaves it open, and
            // without this Cancel DoModal would not return.
            if (!c.bAccepted) {
                EXPECT_TRUE(::IsWindowVisible(hDlg)) << c.text;
                ClickButton(hDlg, IDCANCEL);
            }
        });
        EXPECT_EQ(c.bAccepted ? IDOK : IDCANCEL, nResult) << c.text;
        EXPECT_EQ(c.bAccepted ? c.nStored : 77, job.m_nVolumeSize0) << c.text;
        // The text is kept as typed, even where the number is lowered: "2147483648 bytes" stays
        // while 2000000000 is stored beside it.
        EXPECT_STREQ(c.bAccepted ? c.text : "2 GB", job.m_strMediaSize3) << c.text;
    }
}

// The refusal is a real message box over the dialog, painted on the screen, answered by a click.
TEST_F(SmallDialogsTest, TheSplitSizeRefusalIsARealBoxOverTheDialog)
{
    // The box must really appear for this test, so it stops at once in any other mode, before the
    // thread is started.
    ASSERT_EQ(CPromptLayer::modeInteractive, CPromptLayer::GetMode());
    DialogWatch watch;
    CDlg293 dlg;
    // DoModal keeps the test's own thread busy until the dialog ends, so a second thread has to
    // play the person.
    std::thread person([&watch] {
        HWND hDlg = watch.WaitForDialog(0);
        if (hDlg == nullptr)
            return;
        // The OK that follows is posted, not sent. A sent one would return after the box is
        // closed, and this thread is the one that has to close it.
        SetControlText(hDlg, IDC_SPLIT_SIZE, "5 GB");
        ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
        HWND hBox = watch.WaitForDialog(1);
        if (hBox != nullptr) {
            EXPECT_TRUE(ShowsAsDrawn(hBox));
            // The dialog's rectangle, not the box's, so the picture shows the box in front of what
            // it belongs to.
            RECT rect;
            ::GetWindowRect(hDlg, &rect);
            SaveScreenArea(rect, "dialog_293_refusal_box");
            ClickButton(hBox, IDOK);
            // Waits for the box to go before Cancel is posted, so that the command reaches the
            // dialog when it is no longer held by the box.
            EXPECT_TRUE(WaitUntilGone(hBox));
        }
        ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // A std::thread still joinable when destroyed ends the program, and this one also uses watch
    // by reference, so it must finish before either goes out of scope.
    person.join();
}

}  // namespace
