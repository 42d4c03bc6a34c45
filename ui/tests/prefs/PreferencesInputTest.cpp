// The preferences as a person changes them: a run of the program's application object whose main
// window is the preferences dialog, every page changed by real clicks and keys, OK, and the save
// at the program's end. The system's `reg export` of the Main key then shows each changed value
// with its type, and preferences loaded afresh show them again.
#include "engine/CurrentJob.h"
#include "engine/RunOptions.h"
#include "foundation/AppCommandLine.h"
#include "foundation/StartupParts.h"
#include "foundation/VaultraApp.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/RegistryExport.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/PreferencesDlg.h"
#include "ui/tests/prefs/PrefsTestSupport.h"

#include <map>
#include <sstream>
#include <string>

using namespace PrefsTest;

namespace {

// The start-up of the program with the preferences dialog as its main dialog, driven by scripts.
class PreferencesRun : public CStartupParts
{
public:
    // The scripts are listed in the order their dialogs open: the first drives the main dialog,
    // the next one a dialog opened from it.
    explicit PreferencesRun(std::vector<std::function<void(HWND)>> scripts) : m_scripts(std::move(scripts)) {}

    // No command line is read, so the run options the fixture has reset stay as they are.
    void ParseCommandLine() override {}
    bool IsUnattended() const override { return false; }
    // The fixture has stored a run mark before the start, so reaching this step is a failure in
    // itself.
    void RunFirstRunDialog() override { ADD_FAILURE() << "a program that ran before asks for no layout"; }
    // DoModal returns only once the dialog is closed, so the driver has to exist before it and is
    // asked for its outcome after it. The result is kept in a member because the test reads it
    // after the application object is gone.
    void RunMainDialog(CWinApp&) override
    {
        CInputDriver driver(m_scripts);
        CPreferencesDlg dialog;
        m_nResult = dialog.DoModal();
        EXPECT_TRUE(driver.Finish());
    }

    // Stays 0 if the main dialog never ran. IDOK is 1, so the final check on it also proves that
    // the start-up got as far as the dialog.
    INT_PTR m_nResult = 0;

private:
    std::vector<std::function<void(HWND)>> m_scripts;
};

// A failed ASSERT here leaves only this function. The calling script goes on with whatever page is
// shown, so later failures may just follow from this one.
void ShowPage(HWND hDlg, const char* pszLabel)
{
    ASSERT_TRUE(ClickTreeItem(::GetDlgItem(hDlg, IDC_PREFS_TREE), TreeItem(hDlg, pszLabel)));
    ASSERT_EQ(pszLabel, SelectedTreeLabel(hDlg));
}

// Clicks each control and checks that it took the click: a check box turns to the state given.
void ClickChecks(HWND hPage, std::initializer_list<std::pair<int, bool>> clicks)
{
    // The second value is the state expected after one click, not a state to set. A check box must
    // therefore start in the opposite state, and a changed default breaks the pair. The clicks go
    // in list order, which matters where one control enables another.
    for (const auto& click : clicks) {
        ClickControl(hPage, click.first);
        EXPECT_EQ(click.second, IsChecked(hPage, click.first) != FALSE) << "control " << click.first;
    }
}

// The values of a .reg file's key: name -> the text after "=".
std::map<std::string, std::string> RegValues(const std::string& text)
{
    // Only lines that start with a quoted name are taken, so the header, the key lines and blank
    // lines drop out. The text keeps its .reg form, with quotes and doubled backslashes. If a name
    // came twice, the later line would win.
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline cuts at the line feed only. A carriage return left at the end would become part
        // of the value and spoil each comparison.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // In "Quitb"=dword:00000001 the closing quote is at position 6, so the name is the 5
        // characters from position 1 and the value starts at position 8.
        size_t nEquals = line.find("\"=");
        if (line.size() > 1 && line[0] == '"' && nEquals != std::string::npos)
            values[line.substr(1, nEquals - 1)] = line.substr(nEquals + 2);
    }
    return values;
}

class PreferencesInputTest : public PrefsFixture
{
protected:
    PreferencesInputTest()
    {
        // A program that ran before: its preferences are stored, no first-run dialog.
        Settings().Load();
        // Has to be saved, not just set, so that a load during the start-up finds it too.
        Settings().m_nRunT = 1;
        Settings().Save();
        // Options left by an earlier test in the same process must not steer this run.
        GetRunOptions() = RunOptions();
        // The test checks which path is played, not the sound, so four bytes are enough.
        m_folder.WriteBytes("error.wav", "RIFF");
    }

    TempFolder m_folder;
};

TEST_F(PreferencesInputTest, EveryPageChangedByClicksAndKeysIsStoredAtTheEndAndLoadedAgain)
{
    const std::string sound = m_folder.PathOf("error.wav");
    PromptScript prompts;
    // Answers the file prompt that the Browse button on the Sounds page opens. The check of
    // Remaining at the end shows that the prompt really came up.
    prompts.ExpectOpenFile({sound.c_str()});

    // Runs while the main dialog is open, inside InitInstance, so the locals captured by reference
    // are still alive. A failed ASSERT leaves the script before its last step, the click on OK.
    auto preferences = [&](HWND hDlg) {
        // General, shown first.
        HWND hPage = CurrentPage(hDlg);
        ClickChecks(hPage, {{IDC_GENERAL_CONFIRM_EXIT, false}, {IDC_GENERAL_FILE_TYPE, false},
                            {IDC_GENERAL_UPDATE_MONTHLY, true}});
        // The folder box opens up only with the choice of an own folder, so that choice must be
        // clicked before anything is typed.
        EXPECT_FALSE(IsControlEnabled(hPage, IDC_GENERAL_TEMP_FOLDER));
        ClickChecks(hPage, {{IDC_GENERAL_TEMP_OWN, true}});
        EXPECT_TRUE(IsControlEnabled(hPage, IDC_GENERAL_TEMP_FOLDER));
        EXPECT_TRUE(IsControlEnabled(hPage, IDC_GENERAL_TEMP_BROWSE));
        TypeInto(hPage, IDC_GENERAL_TEMP_FOLDER, "C:\\Zelvo Work");
        EXPECT_EQ(CString("C:\\Zelvo Work"), GetControlText(hPage, IDC_GENERAL_TEMP_FOLDER));
        SaveScreenshot(hDlg, "preferences_general");

        ShowPage(hDlg, "Backup");
        hPage = CurrentPage(hDlg);
        ASSERT_TRUE(ChooseComboItem(hPage, IDC_BACKUP_COMPRESSION, 9));
        EXPECT_EQ(9, (int)::SendDlgItemMessageA(hPage, IDC_BACKUP_COMPRESSION, CB_GETCURSEL, 0, 0));
        ClickChecks(hPage, {{IDC_BACKUP_VERIFY_NEVER, true}, {IDC_BACKUP_SHOW_LOG, true},
                            {IDC_BACKUP_HIDDEN_FOLDERS, false}, {IDC_BACKUP_OE_OPEN, true},
                            {IDC_BACKUP_OUTLOOK_OPEN, true}});
        SaveScreenshot(hDlg, "preferences_backup");

        ShowPage(hDlg, "CD/DVD");
        hPage = CurrentPage(hDlg);
        // The RW box is clicked while it can still take a click: after the whole list it is
        // expected to be disabled, so it must stay ahead of the click that disables it.
        ClickChecks(hPage, {{IDC_DISC_FINALIZE, true}, {IDC_DISC_JOLIET, false}, {IDC_DISC_CACHE_IMAGE, false},
                            {IDC_DISC_BURN_PROOF, false}, {IDC_DISC_IMPORT_SESSIONS_RW, false},
                            {IDC_DISC_IMPORT_SESSIONS, false}, {IDC_DISC_CHECK_TEMP_SIZE, false}});
        EXPECT_FALSE(IsControlEnabled(hPage, IDC_DISC_IMPORT_SESSIONS_RW));
        SaveScreenshot(hDlg, "preferences_disc");

        ShowPage(hDlg, "Restore");
        hPage = CurrentPage(hDlg);
        ClickChecks(hPage, {{IDC_RESTORE_RENAME_PST, false}, {IDC_RESTORE_RENAME_OE, true},
                            {IDC_RESTORE_SAVE_WAB, false}, {IDC_RESTORE_SHOW_LOG, true},
                            {IDC_RESTORE_REPLACE_ALWAYS, true}});
        SaveScreenshot(hDlg, "preferences_restore");

        ShowPage(hDlg, "Mail");
        hPage = CurrentPage(hDlg);
        // The box already holds a default sender. The text typed below must replace it, not be
        // added to it, since the stored value is expected to be just "Nightly job".
        EXPECT_EQ(CString("Zelvo Backup"), GetControlText(hPage, IDC_MAIL_SENDER));
        TypeInto(hPage, IDC_MAIL_SERVER, "mail.example.com");
        TypeInto(hPage, IDC_MAIL_PORT, "2525");
        TypeInto(hPage, IDC_MAIL_SENDER, "Nightly job");
        TypeInto(hPage, IDC_MAIL_RECIPIENTS, "anna@example.com");
        TypeInto(hPage, IDC_MAIL_SUBJECT, "Backup done");
        ClickChecks(hPage, {{IDC_MAIL_ATTACH, false}, {IDC_MAIL_ENABLE, true}});
        // The authentication dialog (the second script) stores its values at once.
        ClickControl(hPage, IDC_MAIL_AUTH);
        // Read while the preferences are still open, before OK. This relies on ClickControl coming
        // back only after the second script has closed the inner dialog.
        EXPECT_EQ(2, Settings().m_nSmtpAuthType);
        SaveScreenshot(hDlg, "preferences_mail");

        ShowPage(hDlg, "Sounds");
        hPage = CurrentPage(hDlg);
        EXPECT_FALSE(IsControlEnabled(hPage, IDC_SOUNDS_BROWSE));
        // Browse needs a selected event. Row 3 belongs to the setting Sound5, so the row number is
        // not the number in the setting's name.
        ASSERT_TRUE(ClickListBoxRow(::GetDlgItem(hPage, IDC_SOUNDS_EVENTS), 3));
        EXPECT_TRUE(IsControlEnabled(hPage, IDC_SOUNDS_BROWSE));
        // The file name is shown, never typed.
        const CString strDefault = GetControlText(hPage, IDC_SOUNDS_FILE);
        EXPECT_EQ(Settings().m_strSound5, strDefault);
        // The default sound file is not there: nothing to play.
        EXPECT_FALSE(IsControlEnabled(hPage, IDC_SOUNDS_PLAY));
        // The click puts the focus in the box, so the keys would arrive there if it accepted them.
        ClickControl(hPage, IDC_SOUNDS_FILE);
        TypeText("typed.wav");
        EXPECT_EQ(strDefault, GetControlText(hPage, IDC_SOUNDS_FILE));
        ClickControl(hPage, IDC_SOUNDS_BROWSE);
        EXPECT_EQ(CString(sound.c_str()), GetControlText(hPage, IDC_SOUNDS_FILE));
        // The chosen file reaches the settings at once, without waiting for OK.
        EXPECT_EQ(CString(sound.c_str()), Settings().m_strSound5);
        EXPECT_TRUE(IsControlEnabled(hPage, IDC_SOUNDS_PLAY));
        ClickControl(hPage, IDC_SOUNDS_PLAY);
        ClickChecks(hPage, {{IDC_SOUNDS_EVENT_PLAYS, false}});
        SaveScreenshot(hDlg, "preferences_sounds");
        // Comes last on this page because it disables the other controls, which could then take no
        // more clicks.
        ClickChecks(hPage, {{IDC_SOUNDS_ENABLE, false}});
        for (int nID : {IDC_SOUNDS_EVENTS, IDC_SOUNDS_FILE, IDC_SOUNDS_BROWSE, IDC_SOUNDS_PLAY, IDC_SOUNDS_EVENT_PLAYS})
            EXPECT_FALSE(IsControlEnabled(hPage, nID)) << nID;

        ShowPage(hDlg, "Exclusions");
        hPage = CurrentPage(hDlg);
        ClickChecks(hPage, {{IDC_EXCLUSIONS_AUTO, false}});
        SaveScreenshot(hDlg, "preferences_exclusions");

        ClickControl(hDlg, IDOK);
    };
    // Drives the dialog opened from the Mail page. The user box is closed under the initial
    // method, so the method is chosen first; entry 2 is also the value stored as SmtpAuthType.
    auto authentication = [](HWND hDlg) {
        EXPECT_FALSE(IsControlEnabled(hDlg, IDC_SMTP_AUTH_USER));
        ASSERT_TRUE(ChooseComboItem(hDlg, IDC_SMTP_AUTH_METHOD, 2));
        EXPECT_TRUE(IsControlEnabled(hDlg, IDC_SMTP_AUTH_USER));
        TypeInto(hDlg, IDC_SMTP_AUTH_USER, "zelvo");
        TypeInto(hDlg, IDC_SMTP_AUTH_PASSWORD, "secret");
        SaveScreenshot(hDlg, "smtp_authentication");
        ClickControl(hDlg, IDOK);
    };

    PreferencesRun run({preferences, authentication});
    {
        // The inner scope ends the application object before the results are checked.
        CVaultraApp app(run);
        app.m_lpCmdLine = const_cast<LPSTR>("");
        // The dialog is the whole program, so InitInstance returns FALSE and no message loop
        // follows. ExitInstance is then called by hand and must come before the export, as the
        // save happens there.
        EXPECT_FALSE(app.InitInstance());
        app.ExitInstance();
    }
    EXPECT_EQ(IDOK, run.m_nResult);
    EXPECT_EQ(0u, prompts.Remaining());
    std::vector<SystemActionsRecorder::Call> calls = m_actions.Calls();
    // The one click on Play is the only system action expected in the whole run.
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(CString("PlaySound"), calls[0].strAction);
    EXPECT_EQ(CString(sound.c_str()), calls[0].strTarget);
    EXPECT_EQ((UINT)(SND_FILENAME | SND_ASYNC), calls[0].nFlags);

    const std::string regFile = m_folder.PathOf("main.reg");
    ASSERT_TRUE(ExportRegistryKey(std::string("HKEY_CURRENT_USER\\") + kVaultraMainKey, regFile));
    std::map<std::string, std::string> values = RegValues(RegFileText(ReadWholeFile(regFile)));
    std::string soundText;
    // A .reg file doubles backslashes inside strings: C:\a is written as C:\\a.
    for (char c : sound)
        soundText += c == '\\' ? std::string("\\\\") : std::string(1, c);
    // Expected in .reg form: strings with their quotes, numbers as eight hex digits. The typed
    // port 2525 is 9 * 256 + 221, so 000009dd.
    const std::pair<const char*, std::string> expected[] = {
        {"Quitb", "dword:00000001"}, {"Reg_Ext", "dword:00000000"}, {"Upgrade", "dword:00000002"},
        {"TempType", "dword:00000001"}, {"TempLevel", "\"C:\\\\Zelvo Work\""}, {"ComLevel", "dword:00000009"},
        {"VerifyT", "dword:00000002"}, {"P_ShowBackupLog", "dword:00000001"}, {"ShowHiddenFolders", "dword:00000000"},
        {"QOXWithoutClose", "dword:00000001"}, {"BOLWithoutClose", "dword:00000001"},
        {"CDWXP_FinalizeDisc", "dword:00000001"}, {"CDWXP_IncludeJoliet", "dword:00000000"},
        {"CDWXP_CacheImage", "dword:00000000"}, {"CDWXP_UseBurnProof", "dword:00000000"},
        {"CDWXP_ImportSessions", "dword:00000000"}, {"CDWXP_ImportSessionsR", "dword:00000000"},
        {"CDWXP_CheckTempSize", "dword:00000000"}, {"R_O2_Rename", "dword:00000000"},
        {"P_OERENAME", "dword:00000001"}, {"R_Wab_Save", "dword:00000000"}, {"P_ShowLog_R", "dword:00000001"},
        {"ResFileType", "dword:00000002"}, {"SMTPServer", "\"mail.example.com\""}, {"SMTPPort", "dword:000009dd"},
        {"SMTPFrom", "\"Nightly job\""}, {"SMTPTo", "\"anna@example.com\""}, {"SMTPSubject", "\"Backup done\""},
        {"SMTPEnable", "dword:00000001"}, {"SMTPAttach", "dword:00000000"}, {"SmtpAuthType", "dword:00000002"},
        {"SmtpAuthName", "\"zelvo\""}, {"SmtpAuthPass", "\"secret\""}, {"Sound5", "\"" + soundText + "\""},
        {"ESound5", "dword:00000000"}, {"EnableSound", "dword:00000000"}, {"AutoExclude", "dword:00000000"},
    };
    // A name missing from the export yields an empty string from the map, so it fails here as a
    // mismatch with its name shown.
    for (const auto& value : expected)
        EXPECT_EQ(value.second, values[value.first]) << value.first;

    // A separate object, so the values can only come from the store and not from the settings the
    // dialog changed in memory.
    CSettings fresh;
    ASSERT_TRUE(fresh.Load());
    const std::pair<const char*, int> numbers[] = {
        {"Quitb", fresh.m_nQuitb}, {"Upgrade", fresh.m_nUpgrade}, {"TempType", fresh.m_nTempType},
        {"ComLevel", fresh.m_nComLevel}, {"VerifyT", fresh.m_nVerifyT}, {"ResFileType", fresh.m_nResFileType},
        {"SMTPPort", fresh.m_nSMTPPort}, {"SmtpAuthType", fresh.m_nSmtpAuthType}, {"EnableSound", fresh.m_nEnableSound},
        {"AutoExclude", fresh.m_nAutoExclude}, {"CDWXP_ImportSessionsR", fresh.m_nCDWXP_ImportSessionsR},
    };
    // Paired with the list above by position, and the loop runs to the length of this one: extend
    // both together. The port is plain 2525 here.
    const int kLoaded[] = {1, 2, 1, 9, 2, 2, 2525, 2, 0, 0, 0};
    for (size_t i = 0; i < sizeof(kLoaded) / sizeof(kLoaded[0]); i++)
        EXPECT_EQ(kLoaded[i], numbers[i].second) << numbers[i].first;
    EXPECT_EQ(CString("C:\\Zelvo Work"), fresh.m_strTempLevel);
    EXPECT_EQ(CString("mail.example.com"), fresh.m_strSMTPServer);
    EXPECT_EQ(CString("zelvo"), fresh.m_strSmtpAuthName);
    EXPECT_EQ(CString(sound.c_str()), fresh.m_strSound5);
}

}  // namespace
