// The backup settings page in the host: which choices the media pages' values grey or force, the
// archive password given up for a set of volumes, the password refused on Next and on Back, a set
// split on discs refused on Next only, the easy page's request turned into the archive password,
// the mail switched on through the preferences without leaving the page, and the help tips of the
// four sections.
#include "ui/tests/wizard/WizardTestSupport.h"

#include "engine/CurrentJob.h"
#include "foundation/Globals.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/PrefPage.h"
#include "ui/dialogs/PreferencesDlg.h"
#include "ui/wizard/Page_BackupSettings.h"

#include <string>

using namespace WizardTest;

namespace {

// Drives the backup settings page inside a wizard host and checks both what the page shows and
// what it stores. Each test works on the global current job and the global settings: values put
// there before the page is opened decide its first state, clicks change only the controls, and
// leaving the page writes the choices back to the job. That gives the usual order of preset, open,
// click, leave, then read the job. The fixture starts from a folder job in one archive file with
// the mail server off. The mail switch is put back afterwards because it outlives a test.
class BackupSettingsTest : public WizardFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, so the values below are set on top of whatever it
        // prepares.
        WizardFixture::SetUp();
        m_nOldSmtp = GetGlobals().m_settings.m_nSMTPEnable;
        // With the mail server off the mail box starts greyed. The preferences test relies on
        // this, and tests that need mail switch it on before opening the page.
        GetGlobals().m_settings.m_nSMTPEnable = 0;
        CCurrentJob& job = GetCurrentJob();
        job.m_nMediaKind = CProjectData::mediaFolder;
        job.m_nStorage = CProjectData::storageOneFile;
    }
    void TearDown() override
    {
        // The setting is global to the process, so without this a test that enables mail would
        // change the starting state of tests that run later.
        GetGlobals().m_settings.m_nSMTPEnable = m_nOldSmtp;
        WizardFixture::TearDown();
    }

    // Shows the page through the host and returns its window. Callers set up the job and settings
    // first, since the page takes its state from them when shown, and they fetch the handle again
    // after each new showing.
    HWND Open()
    {
        m_host.ShowPage(IDD_PAGE_BACKUP_SETTINGS);
        return m_host.PageWnd(IDD_PAGE_BACKUP_SETTINGS);
    }

    int m_nOldSmtp = 0;
};

}  // namespace

TEST_F(BackupSettingsTest, TheMediaAndDestinationGreyOrForceTheChoices)
{
    // The order matters: the loop below treats every value from discSplit onwards as a disc job,
    // so a new folder-like destination has to go before it.
    enum Destination { folder, selfExtractor, ftp, discSplit, discFileCopy, discImage };
    struct Case
    {
        const char* pszName;
        Destination destination;
        int nStorage;      // the job's
        int nBackupType;   // the job's
        int nProtection;   // the job's
        bool bSmtp;
        bool bMail;
        // Expected: the storage and type shown, then what is enabled.
        int nShownStorage;
        int nShownType;
        bool bVolumeSet, bCompression, bArchivePassword, bBlowfish, bUpdates, bPasswords, bMailBox, bMailChoice;
    };
    // Each row holds the job's values, then the shown ones. The self-extractor row stores 0 (a
    // volume set) but shows 1 (one file), with updates and Blowfish greyed. The split disc row
    // stores update type 2 and shows 0, a full backup. The password fields are enabled just in the
    // two rows with a protection, and the mail choices need both a server and mail after the job.
    const Case cases[] = {
        {"folder, one file", folder, 1, 1, 0, false, false, 1, 1, true, true, true, true, true, false, false, false},
        {"folder, volumes", folder, 0, 0, 2, false, false, 0, 0, true, false, false, true, true, true, false, false},
        {"self-extractor", selfExtractor, 0, 0, 0, false, false, 1, 0, false, true, true, false, false, false, false, false},
        {"FTP", ftp, 0, 2, 1, false, false, 1, 2, false, true, true, true, true, true, false, false},
        {"split disc", discSplit, 1, 2, 0, false, false, 1, 0, true, true, true, true, false, false, false, false},
        {"disc file copy", discFileCopy, 1, 1, 0, false, false, 1, 1, true, true, true, true, true, false, false, false},
        {"disc image", discImage, 1, 0, 0, false, false, 1, 0, true, true, true, true, false, false, false, false},
        {"mail server, no mail", folder, 1, 0, 0, true, false, 1, 0, true, true, true, true, true, false, true, false},
        {"mail server, mail", folder, 1, 0, 0, true, true, 1, 0, true, true, true, true, true, false, true, true},
        {"mail without server", folder, 1, 0, 0, false, true, 1, 0, true, true, true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        CCurrentJob& job = GetCurrentJob();
        // All inputs of the job are assigned in every pass, because the same job object goes
        // through the whole table and would otherwise carry the last row's choices along.
        job.m_nMediaKind = c.destination >= discSplit ? CProjectData::mediaDisc : CProjectData::mediaFolder;
        job.m_bCustomSplit = c.destination == discSplit;
        job.SetDiscFileCopy(c.destination == discFileCopy);
        job.m_bSelfExtracting = c.destination == selfExtractor;
        job.SetDestinationChoice(c.destination == ftp ? 1 : 0);
        job.m_nStorage = c.nStorage;
        job.m_nBackupType = c.nBackupType;
        job.m_nProtection = c.nProtection;
        // A matching password pair is given even to rows without protection. The volume set and
        // FTP rows do have one, and with an empty or unequal pair the page would refuse to be left
        // at the end of the pass.
        job.SetPassword("pw");
        job.SetPasswordConfirmation("pw");
        job.SetMailAfterJob(c.bMail);
        GetGlobals().m_settings.m_nSMTPEnable = c.bSmtp;
        HWND hPage = Open();
        EXPECT_TRUE(IsChecked(hPage, c.nShownStorage == 0 ? IDC_SETTINGS_VOLUME_SET : IDC_SETTINGS_ONE_FILE)) << c.pszName;
        // Indexed by the backup type as the job stores it: 0 full, 1 the first update option, 2
        // the second.
        const int types[] = {IDC_SETTINGS_FULL, IDC_SETTINGS_UPDATE_OPTION1, IDC_SETTINGS_UPDATE_OPTION2};
        EXPECT_TRUE(IsChecked(hPage, types[c.nShownType])) << c.pszName;
        EXPECT_EQ(c.bVolumeSet, IsControlEnabled(hPage, IDC_SETTINGS_VOLUME_SET)) << c.pszName;
        EXPECT_EQ(c.bCompression, IsControlEnabled(hPage, IDC_SETTINGS_COMPRESSION)) << c.pszName;
        EXPECT_EQ(c.bArchivePassword, IsControlEnabled(hPage, IDC_SETTINGS_ARCHIVE_PASSWORD)) << c.pszName;
        EXPECT_EQ(c.bBlowfish, IsControlEnabled(hPage, IDC_SETTINGS_BLOWFISH)) << c.pszName;
        // Both update options are greyed or enabled together, so one expected flag serves the two.
        EXPECT_EQ(c.bUpdates, IsControlEnabled(hPage, IDC_SETTINGS_UPDATE_OPTION1)) << c.pszName;
        EXPECT_EQ(c.bUpdates, IsControlEnabled(hPage, IDC_SETTINGS_UPDATE_OPTION2)) << c.pszName;
        EXPECT_EQ(c.bPasswords, IsControlEnabled(hPage, IDC_SETTINGS_PASSWORD)) << c.pszName;
        EXPECT_EQ(c.bPasswords, IsControlEnabled(hPage, IDC_SETTINGS_CONFIRMATION)) << c.pszName;
        EXPECT_EQ(c.bMailBox, IsControlEnabled(hPage, IDC_SETTINGS_MAIL)) << c.pszName;
        EXPECT_EQ(c.bMailChoice, IsControlEnabled(hPage, IDC_SETTINGS_MAIL_ALWAYS)) << c.pszName;
        EXPECT_EQ(c.bMailChoice, IsControlEnabled(hPage, IDC_SETTINGS_MAIL_ON_ERROR)) << c.pszName;
        // What was shown is what the job keeps: the forced one archive file and full backup too.
        ASSERT_TRUE(m_host.EnterProgressPage()) << c.pszName;
        // Checks the stored values against the shown ones, not the preset ones: the FTP row goes
        // in with storage 0 and must come out with 1.
        EXPECT_EQ(c.nShownStorage, job.m_nStorage) << c.pszName;
        EXPECT_EQ(c.nShownType, job.m_nBackupType) << c.pszName;
    }
}

TEST_F(BackupSettingsTest, ASetOfVolumesGivesUpTheArchivePasswordButKeepsBlowfish)
{
    HWND hPage = Open();
    ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_ARCHIVE_PASSWORD));
    // Proves the field was enabled by the archive password, so that finding it greyed after the
    // switch to volumes means something.
    EXPECT_TRUE(IsControlEnabled(hPage, IDC_SETTINGS_PASSWORD));
    ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_VOLUME_SET));
    EXPECT_TRUE(IsChecked(hPage, IDC_SETTINGS_NO_PROTECTION));
    EXPECT_FALSE(IsChecked(hPage, IDC_SETTINGS_ARCHIVE_PASSWORD));
    EXPECT_FALSE(IsControlEnabled(hPage, IDC_SETTINGS_ARCHIVE_PASSWORD));
    EXPECT_FALSE(IsControlEnabled(hPage, IDC_SETTINGS_PASSWORD));
    EXPECT_FALSE(IsControlEnabled(hPage, IDC_SETTINGS_COMPRESSION));

    ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_BLOWFISH));
    // Blowfish was picked while the set was already chosen, so the page goes to one file and back
    // to run the switch to volumes with Blowfish selected.
    ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_ONE_FILE));
    ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_VOLUME_SET));
    EXPECT_TRUE(IsChecked(hPage, IDC_SETTINGS_BLOWFISH));
    EXPECT_TRUE(IsControlEnabled(hPage, IDC_SETTINGS_PASSWORD));
    // Leaving with a protection needs both fields filled and equal, so the key is typed twice
    // before the page is left.
    TypeInto(hPage, IDC_SETTINGS_PASSWORD, "Fish Key");
    TypeInto(hPage, IDC_SETTINGS_CONFIRMATION, "Fish Key");
    ASSERT_TRUE(m_host.EnterProgressPage());
    CCurrentJob& job = GetCurrentJob();
    // Protection is stored as 0 for none, 1 for the archive password and 2 for Blowfish.
    EXPECT_EQ(2, job.m_nProtection);
    EXPECT_EQ(CProjectData::storageVolumeSet, job.m_nStorage);
    EXPECT_EQ(CString("Fish Key"), job.GetPassword());
}

TEST_F(BackupSettingsTest, AMissingOrUnconfirmedPasswordKeepsThePageOnNextAndBack)
{
    struct Case
    {
        int nProtectionButton;
        const char* pszPassword;
        const char* pszConfirmation;
        UINT nMessage;
    };
    // One empty field counts as missing whichever it is, even though the two also differ. The
    // mismatch message is for two filled fields, and "secret" against "Secret" shows that the
    // comparison heeds case.
    const Case cases[] = {
        {IDC_SETTINGS_ARCHIVE_PASSWORD, "", "", IDS_PASSWORD_MISSING},
        {IDC_SETTINGS_ARCHIVE_PASSWORD, "secret", "", IDS_PASSWORD_MISSING},
        {IDC_SETTINGS_BLOWFISH, "", "secret", IDS_PASSWORD_MISSING},
        {IDC_SETTINGS_BLOWFISH, "secret", "Secret", IDS_PASSWORD_MISMATCH},
    };
    // The four cases run once through Next and once through Back, eight passes in all, since both
    // ways out must make the same check.
    for (bool bNext : {true, false}) {
        for (const Case& c : cases) {
            HWND hPage = Open();
            ASSERT_TRUE(ClickControl(hPage, c.nProtectionButton));
            TypeInto(hPage, IDC_SETTINGS_PASSWORD, c.pszPassword);
            TypeInto(hPage, IDC_SETTINGS_CONFIRMATION, c.pszConfirmation);
            {
                PromptScript script;
                script.ExpectMessageBox(IDOK, LoadText(c.nMessage).Left(20));
                // A true result here does not mean the page was left: the refused click passes
                // this line too, and the host's current page is checked separately below.
                ASSERT_TRUE(bNext ? m_host.ClickNext() : m_host.ClickBack());
            }
            EXPECT_EQ((UINT)IDD_PAGE_BACKUP_SETTINGS, m_host.Current()) << c.pszPassword << "/" << c.pszConfirmation;
            // A refused leave must store nothing, although the protection button is already
            // clicked. The 0 comes from the end of the previous pass, which stores no protection
            // again.
            EXPECT_EQ(0, GetCurrentJob().m_nProtection);
            // Put right, the road goes on either way.
            TypeInto(hPage, IDC_SETTINGS_PASSWORD, "Open Sesame");
            TypeInto(hPage, IDC_SETTINGS_CONFIRMATION, "Open Sesame");
            if (bNext) {
                ASSERT_TRUE(m_host.EnterProgressPage());
            } else {
                ASSERT_TRUE(m_host.ClickBack());
                EXPECT_EQ((UINT)IDD_PAGE_PROGRAMS, m_host.Current());
            }
            // Once the password is accepted, the button clicked before the refusal is what gets
            // stored; it is not clicked a second time.
            EXPECT_EQ(c.nProtectionButton == IDC_SETTINGS_BLOWFISH ? 2 : 1, GetCurrentJob().m_nProtection);
            EXPECT_EQ(CString("Open Sesame"), GetCurrentJob().GetPassword());
            EXPECT_EQ(CString("Open Sesame"), GetCurrentJob().GetPasswordConfirmation());
            // Back to none for the next case.
            hPage = Open();
            ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_NO_PROTECTION));
            // The click alone changes just the page. Leaving is what writes protection 0 to the
            // job, which the next pass counts on.
            ASSERT_TRUE(m_host.EnterProgressPage());
        }
    }
}

// A set of volumes split on discs cannot be written: Next is refused with the advice to untick the
// volume size on the CD/DVD page or to choose one archive file. Back is not: the person goes back
// to follow it, the choices kept.
TEST_F(BackupSettingsTest, ASplitSetOnDiscsIsRefusedOnNextButBackLeavesToFollowTheAdvice)
{
    CCurrentJob& job = GetCurrentJob();
    job.m_nMediaKind = CProjectData::mediaDisc;
    // The split is set on the job directly, while the volume set is chosen by a click on the page,
    // so the refusal comes from the two together.
    job.m_bCustomSplit = TRUE;
    HWND hPage = Open();
    ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_VOLUME_SET));
    {
        PromptScript script;
        script.ExpectMessageBox(IDOK, LoadText(IDS_DISC_SET_SPLIT).Left(30));
        ASSERT_TRUE(m_host.ClickNext());
    }
    EXPECT_EQ((UINT)IDD_PAGE_BACKUP_SETTINGS, m_host.Current());
    SaveScreenshot(m_host.m_hWnd, "wizard_backup_settings_split_set");
    {
        PromptScript script;
        ASSERT_TRUE(m_host.ClickBack());
        // Back must go through without any question, unlike the missing password, which stops both
        // directions.
        EXPECT_TRUE(script.Asked().empty());
    }
    ASSERT_EQ((UINT)IDD_PAGE_PROGRAMS, m_host.Current());
    SaveScreenshot(m_host.m_hWnd, "wizard_backup_settings_split_set_back");
    // Back stores the volume set although Next has just refused it, so the choice is still there
    // when the person returns.
    EXPECT_EQ(CProjectData::storageVolumeSet, job.m_nStorage);
    // Back with one archive file chosen instead, the road goes on.
    hPage = Open();
    // The split on discs is still on at this point: choosing one archive file is enough by itself
    // to let the page be left.
    ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_ONE_FILE));
    ASSERT_TRUE(m_host.EnterProgressPage());
    EXPECT_EQ(CProjectData::storageOneFile, job.m_nStorage);
}

TEST_F(BackupSettingsTest, EveryChoiceReachesTheJobAndTheEasyPagesRequestBecomesTheArchivePassword)
{
    CCurrentJob& job = GetCurrentJob();
    job.SetPasswordRequest(TRUE);
    job.SetPassword("From Easy");
    job.SetPasswordConfirmation("From Easy");
    // Has to be set before the page is opened, or the mail box would be greyed and could not be
    // ticked below.
    GetGlobals().m_settings.m_nSMTPEnable = 1;
    HWND hPage = Open();
    EXPECT_TRUE(IsChecked(hPage, IDC_SETTINGS_ARCHIVE_PASSWORD));
    // The request is used up as soon as the page is shown, not when it is left; from then on the
    // selected protection button carries the choice.
    EXPECT_FALSE(job.GetPasswordRequest());
    EXPECT_EQ(CString("From Easy"), GetControlText(hPage, IDC_SETTINGS_PASSWORD));

    ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_UPDATE_OPTION2));
    ::SendDlgItemMessageA(hPage, IDC_SETTINGS_COMPRESSION, CB_SETCURSEL, 9, 0);
    // The box is ticked before the choice under it, because the mail choices are greyed until mail
    // is wanted.
    ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_MAIL));
    ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_MAIL_ON_ERROR));
    // A new job tests its backup; this one does not.
    EXPECT_TRUE(IsChecked(hPage, IDC_SETTINGS_VALIDATE));
    // The click toggles the box, so the check above that it starts ticked is what makes this an
    // untick.
    ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_VALIDATE));
    SaveScreenshot(m_host.m_hWnd, "wizard_backup_settings");
    ASSERT_TRUE(m_host.EnterProgressPage());
    EXPECT_EQ(1, job.m_nProtection);
    EXPECT_EQ(2, job.m_nBackupType);
    // The level stored equals the index selected in the list, 9 in and 9 out.
    EXPECT_EQ(9, job.GetCompressionLevel());
    EXPECT_TRUE(job.GetMailAfterJob());
    // Choice 1 stands for mail on error only.
    EXPECT_EQ(1, job.GetMailChoice());
    EXPECT_FALSE(job.GetValidateAfterBackup());
    // The password was never typed on this page, so it has to survive the trip from the job into
    // the field and back.
    EXPECT_EQ(CString("From Easy"), job.GetPassword());

    // Shown again as stored.
    hPage = Open();
    EXPECT_TRUE(IsChecked(hPage, IDC_SETTINGS_UPDATE_OPTION2));
    EXPECT_EQ(9, (int)::SendDlgItemMessageA(hPage, IDC_SETTINGS_COMPRESSION, CB_GETCURSEL, 0, 0));
    EXPECT_TRUE(IsChecked(hPage, IDC_SETTINGS_MAIL_ON_ERROR));
    EXPECT_FALSE(IsChecked(hPage, IDC_SETTINGS_VALIDATE));
}

TEST_F(BackupSettingsTest, MailSwitchedOnInThePreferencesEnablesTheMailBoxAtOnce)
{
    PromptScript script;   // no question is asked
    HWND hPage = Open();
    ASSERT_FALSE(IsControlEnabled(hPage, IDC_SETTINGS_MAIL));
    // Finds the mail page's window from the dialog's handle, or returns null if the dialog is of
    // another type or has no such page. EXPECT is used since the lambda returns a value, and a
    // gtest ASSERT would need a void function.
    auto mailPage = [](HWND hDlg) {
        CPreferencesDlg* pDialog = dynamic_cast<CPreferencesDlg*>(CWnd::FromHandlePermanent(hDlg));
        CPrefPage* pPage = pDialog != nullptr ? pDialog->GetPage(CPreferencesDlg::pageMail) : nullptr;
        EXPECT_NE(nullptr, pPage);
        return pPage != nullptr ? pPage->m_hWnd : nullptr;
    };
    // Cancelled, nothing changes.
    {
        // The driver has to exist before the click below, because that click opens the dialog its
        // step works on.
        CInputDriver driver({[&](HWND hDlg) {
            HWND hMail = mailPage(hDlg);
            // The button on the settings page must bring the preferences up with the mail page in
            // front. The tick that follows is set by message, which sends no click notice to the
            // page.
            EXPECT_TRUE(::IsWindowVisible(hMail));
            ::SendDlgItemMessageA(hMail, IDC_MAIL_ENABLE, BM_SETCHECK, BST_CHECKED, 0);
            ClickButton(hDlg, IDCANCEL);
        }});
        ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_PREFERENCES));
        EXPECT_TRUE(driver.Finish());
    }
    // Cancel must discard the tick made in the dialog, both in the settings and in the state of
    // the mail box.
    EXPECT_EQ(0, GetGlobals().m_settings.m_nSMTPEnable);
    EXPECT_FALSE(IsControlEnabled(hPage, IDC_SETTINGS_MAIL));
    {
        CInputDriver driver({[&](HWND hDlg) {
            HWND hMail = mailPage(hDlg);
            // The mail page checks its fields as soon as the mail is switched on.
            SetControlText(hMail, IDC_MAIL_SERVER, "mail.example.com");
            SetControlText(hMail, IDC_MAIL_PORT, "25");
            SetControlText(hMail, IDC_MAIL_RECIPIENTS, "anna@example.com");
            ClickControl(hMail, IDC_MAIL_ENABLE);
            // The settings change on OK, after which the page beneath has to take notice without
            // being shown again.
            ClickButton(hDlg, IDOK);
        }});
        ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_PREFERENCES));
        EXPECT_TRUE(driver.Finish());
    }
    EXPECT_EQ(1, GetGlobals().m_settings.m_nSMTPEnable);
    EXPECT_EQ((UINT)IDD_PAGE_BACKUP_SETTINGS, m_host.Current());
    // Uses the handle from before the preferences were opened, with no new call of Open, so the
    // page must have refreshed itself.
    EXPECT_TRUE(IsControlEnabled(hPage, IDC_SETTINGS_MAIL));
    // A server makes the box available, but the choices under it still wait for the box to be
    // ticked.
    EXPECT_FALSE(IsControlEnabled(hPage, IDC_SETTINGS_MAIL_ALWAYS));
    ASSERT_TRUE(ClickControl(hPage, IDC_SETTINGS_MAIL));
    EXPECT_TRUE(IsControlEnabled(hPage, IDC_SETTINGS_MAIL_ALWAYS));
}

TEST_F(BackupSettingsTest, EachSectionsButtonShowsItsHelpPane)
{
    const struct
    {
        int nButton;
        const char* pszPane;
    } buttons[] = {{IDC_SETTINGS_TYPE_HELP, "settings_btype"},
                   {IDC_SETTINGS_SECURITY_HELP, "settings_security"},
                   {IDC_SETTINGS_COMPRESSION_HELP, "settings_comp"},
                   {IDC_SETTINGS_ADVANCED_HELP, "settings_adv"}};
    // One showing serves all four buttons, so each click has to bring up its own pane even after
    // another section's help was shown.
    HWND hPage = Open();
    for (const auto& button : buttons) {
        CString strShown = HelpTipAddress([&] { ClickControl(hPage, button.nButton); });
        // The address names a resource in a library in the test program's folder, so for the
        // compression button it ends in "Helvar.dll/settings_comp".
        EXPECT_EQ(CString("res://") + (TestProgramFolder() + "\\Helvar.dll/" + button.pszPane).c_str(), strShown);
    }
}
