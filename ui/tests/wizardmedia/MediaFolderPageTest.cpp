// The folder page and its FTP and proxy settings: the folder browsed for, the FTP choice that
// falls back to the folder when no server was given, each dialog's required fields with their
// messages and the field that gets the focus, and Cancel that changes nothing.
#include "ui/tests/wizardmedia/MediaPagesFixture.h"

#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/Dlg_ProxySettings.h"

#include <functional>
#include <string>

namespace {

// SetUp opens the folder page for each test, and the tests then compare the page's controls with
// the job behind it, which shows whether a choice is really stored or only on the screen.
class MediaFolderPageTest : public MediaPagesTest
{
protected:
    void SetUp() override
    {
        CreateHost();
        m_hPage = KindPage(IDD_PAGE_MEDIA_FOLDER);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use m_hPage
        // without testing it again.
        ASSERT_NE(nullptr, m_hPage);
    }

    // Clicks the control of the folder page and drives the dialog it opens with the script; FALSE
    // when no dialog came.
    BOOL ClickAndDrive(int nID, std::function<void(HWND)> script)
    {
        // The driver has to be waiting before the click: a modal dialog keeps ClickButton from
        // returning until something closes it, and here that is the script.
        CModalDriver driver(script, 3000);
        ClickButton(m_hPage, nID);
        return driver.Finish();
    }
    static HWND FocusOf(HWND hDlg)
    {
        // Focus belongs to a thread, so the thread that owns hDlg is asked. GetGUIThreadInfo fails
        // unless cbSize is filled in, and the zeroed structure then gives NULL.
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(hDlg, nullptr), &info);
        return info.hwndFocus;
    }
    static void Type(HWND hDlg, int nID, LPCSTR pszText) { SetControlText(hDlg, nID, pszText); }
    // A click flips a check box, so one already in the wanted state is left alone. The states are
    // compared as numbers, so bTicked has to be exactly TRUE or FALSE.
    static void Tick(HWND hDlg, int nID, BOOL bTicked)
    {
        if (IsChecked(hDlg, nID) != bTicked)
            ClickButton(hDlg, nID);
    }

    HWND m_hPage = nullptr;
};

TEST_F(MediaFolderPageTest, ABrowsedFolderBecomesTheDestinationACancelledOneChangesNothing)
{
    {
        PromptScript script;
        // The cancel comes first, while page and job still hold the starting folder C:\, so a lost
        // or emptied value would show.
        script.ExpectCancel(promptFolder);
        ClickButton(m_hPage, IDC_MFOLDER_BROWSE);
    }
    EXPECT_EQ(CString("C:\\"), GetControlText(m_hPage, IDC_MFOLDER_FOLDER));
    EXPECT_EQ(CString("C:\\"), Job().m_strFolder);
    {
        PromptScript script;
        script.ExpectFolder("C:\\windows");
        ClickButton(m_hPage, IDC_MFOLDER_BROWSE);
    }
    EXPECT_EQ(CString("C:\\windows"), GetControlText(m_hPage, IDC_MFOLDER_FOLDER));
    EXPECT_EQ(CString("C:\\windows"), Job().m_strFolder);
    // Find gives 0 only for a match at the very start, so the backup file has to lie below the
    // chosen folder.
    EXPECT_EQ(0, Job().GetBackupFilePath().Find("C:\\windows\\")) << (LPCSTR)Job().GetBackupFilePath();
}

TEST_F(MediaFolderPageTest, FtpCancelledWithoutAServerFallsBackToTheFolder)
{
    EXPECT_FALSE(::IsWindowEnabled(TestControl(m_hPage, IDC_MFOLDER_FTP_SETTINGS)));
    EXPECT_TRUE(ClickAndDrive(IDC_MFOLDER_TO_FTP, [](HWND hDlg) {
        // A server is typed before Cancel: the empty m_strFtpHost checked below proves that the
        // text stayed in the dialog, and with no stored server the choice returns to 0, the
        // folder.
        SetControlText(hDlg, IDC_FTPSET_SERVER, "ftp.example.com");
        ClickButton(hDlg, IDCANCEL);
    }));
    EXPECT_TRUE(IsChecked(m_hPage, IDC_MFOLDER_TO_FOLDER));
    EXPECT_FALSE(IsChecked(m_hPage, IDC_MFOLDER_TO_FTP));
    EXPECT_TRUE(::IsWindowEnabled(TestControl(m_hPage, IDC_MFOLDER_FOLDER)));
    EXPECT_EQ(0, Job().GetDestinationChoice());
    EXPECT_TRUE(Job().m_strFtpHost.IsEmpty());

    // With a server the choice stays; the folder's controls give way to the FTP button.
    EXPECT_TRUE(ClickAndDrive(IDC_MFOLDER_TO_FTP, [](HWND hDlg) {
        SaveScreenshot(hDlg, "media_ftp_settings");
        SetControlText(hDlg, IDC_FTPSET_SERVER, "ftp.example.com");
        SetControlText(hDlg, IDC_FTPSET_PORT, "2121");
        SetControlText(hDlg, IDC_FTPSET_USER, "backup");
        SetControlText(hDlg, IDC_FTPSET_PASSWORD, "secret");
        SetControlText(hDlg, IDC_FTPSET_FOLDER, "/nightly");
        ClickButton(hDlg, IDC_FTPSET_PASSIVE);
        ClickButton(hDlg, IDC_FTPSET_KEEP_LOCAL);
        ClickButton(hDlg, IDOK);
    }));
    EXPECT_TRUE(IsChecked(m_hPage, IDC_MFOLDER_TO_FTP));
    EXPECT_FALSE(::IsWindowEnabled(TestControl(m_hPage, IDC_MFOLDER_FOLDER)));
    EXPECT_FALSE(::IsWindowEnabled(TestControl(m_hPage, IDC_MFOLDER_BROWSE)));
    EXPECT_TRUE(::IsWindowEnabled(TestControl(m_hPage, IDC_MFOLDER_FTP_SETTINGS)));
    EXPECT_EQ(1, Job().GetDestinationChoice());
    EXPECT_EQ(CString("ftp.example.com"), Job().m_strFtpHost);
    EXPECT_EQ(2121, Job().m_nFtpPort);
    EXPECT_EQ(CString("backup"), Job().m_strFtpUser);
    EXPECT_EQ(CString("secret"), Job().m_strFtpPassword);
    EXPECT_EQ(CString("/nightly"), Job().m_strFtpFolder);
    EXPECT_TRUE(Job().GetFtpPassive());
    EXPECT_TRUE(Job().GetKeepLocalAfterUpload());
    EXPECT_FALSE(Job().GetFtpAskBeforeReplacing());
    SaveScreenshot(m_pHost->m_hWnd, "media_folder_ftp");

    // A second click on the chosen radio asks nothing again (a dialog would be cancelled and fail).
    {
        CInputDriver noDialog({});
        ClickButton(m_hPage, IDC_MFOLDER_TO_FTP);
        EXPECT_TRUE(noDialog.Finish());
    }
    EXPECT_EQ(1, Job().GetDestinationChoice());
}

TEST_F(MediaFolderPageTest, TheFtpSettingsNeedAServerAndCancelChangesNothing)
{
    // Put into the job before the dialog opens, so that there is a stored server to fall back on,
    // unlike in the test above, where the cancelled switch went back to the folder.
    Job().m_strFtpHost = "old.example.com";
    Job().m_nFtpPort = 21;
    PromptScript script;
    // Expected in this order: the empty server is refused first, then port 70000, which is above
    // 65535.
    script.ExpectMessageBox(IDOK, "FTP server").ExpectMessageBox(IDOK, "between 1 and 65535");
    // The switch to FTP asks for the settings; cancelled, the stored server keeps the choice.
    EXPECT_TRUE(ClickAndDrive(IDC_MFOLDER_TO_FTP, [](HWND hDlg) { ClickButton(hDlg, IDCANCEL); }));
    EXPECT_TRUE(IsChecked(m_hPage, IDC_MFOLDER_TO_FTP));
    EXPECT_TRUE(ClickAndDrive(IDC_MFOLDER_FTP_SETTINGS, [](HWND hDlg) {
        EXPECT_EQ(CString("old.example.com"), GetControlText(hDlg, IDC_FTPSET_SERVER));
        SetControlText(hDlg, IDC_FTPSET_SERVER, "");
        ClickButton(hDlg, IDOK);
        EXPECT_TRUE(::IsWindowVisible(hDlg));
        EXPECT_EQ(::GetDlgItem(hDlg, IDC_FTPSET_SERVER), FocusOf(hDlg));
        SetControlText(hDlg, IDC_FTPSET_SERVER, "new.example.com");
        SetControlText(hDlg, IDC_FTPSET_PORT, "70000");
        ClickButton(hDlg, IDOK);
        EXPECT_TRUE(::IsWindowVisible(hDlg));
        // By now the new server name has passed the check and only the port was refused. Cancel
        // has to drop both, which is why the old host and port 21 are expected afterwards.
        ClickButton(hDlg, IDCANCEL);
    }));
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_EQ(CString("old.example.com"), Job().m_strFtpHost);
    EXPECT_EQ(21, Job().m_nFtpPort);
}

// A typed folder that Windows cannot make is refused at Next, with the path in the message; the
// job keeps its folder. One it can make is taken.
TEST_F(MediaFolderPageTest, NextRefusesAFolderWindowsCannotMake)
{
    // A colon belongs only after the drive letter, so the second one in the first path makes it
    // impossible, as | and ? do in the next two. The accepted path stands last because it moves
    // the wizard off this page, where the refused cases have to be tried.
    const struct
    {
        const char* pszFolder;
        bool bTaken;
    } cases[] = {
        {"C:\\users\\Documents\\Zelvo BackupsY:\\out", false},
        {"C:\\Back|ups", false},
        {"C:\\Back?ups", false},
        {"C:\\users\\Zelvo Backups", true},
    };
    const UINT nPageBefore = m_pHost->Current();
    const CString strBefore = Job().m_strFolder;
    for (const auto& c : cases) {
        Type(m_hPage, IDC_MFOLDER_FOLDER, c.pszFolder);
        PromptScript script;
        if (!c.bTaken)
            script.ExpectMessageBox(IDOK, c.pszFolder);
        m_pHost->ClickNext();
        EXPECT_EQ(0u, script.Remaining()) << c.pszFolder;
        if (c.bTaken) {
            EXPECT_NE(nPageBefore, m_pHost->Current()) << c.pszFolder;
            EXPECT_EQ(CString(c.pszFolder), Job().m_strFolder);
        } else {
            EXPECT_EQ(nPageBefore, m_pHost->Current()) << c.pszFolder;
            EXPECT_EQ(strBefore, Job().m_strFolder) << c.pszFolder;
            EXPECT_EQ(::GetDlgItem(m_hPage, IDC_MFOLDER_FOLDER), FocusOf(m_hPage)) << c.pszFolder;
        }
    }
}

TEST_F(MediaFolderPageTest, TheSplitSizeButtonSetsTheSizeTheLeavingCheckTakes)
{
    EXPECT_TRUE(ClickAndDrive(IDC_MFOLDER_SPLIT, [](HWND hDlg) {
        EXPECT_EQ(CString("650 MB"), GetControlText(hDlg, IDC_SPLIT_SIZE));
        SetControlText(hDlg, IDC_SPLIT_SIZE, "700 MB");
        ClickButton(hDlg, IDOK);
    }));
    EXPECT_EQ(CString("700 MB"), Job().m_strMediaSize3);
    ASSERT_TRUE(m_pHost->ClickNext());
    EXPECT_EQ((UINT)IDD_PAGE_PROGRAMS, m_pHost->Current());
    // The dialog stores the text; the byte count is checked after Next has taken it: 700 * 1024 *
    // 1024 = 734003200, which still fits a signed 32-bit int.
    EXPECT_EQ(700 * 1024 * 1024, Job().m_nVolumeSize0);
}

TEST_F(MediaFolderPageTest, TheProxySettingsNeedTheFieldsTheirTicksAsk)
{
    // Each row gives the ticks, the texts typed and the message expected on OK. The first three
    // lack one required field each, the next two are complete without and with a login, and the
    // last shows that a proxy switched off needs nothing, even with the login ticked.
    const struct
    {
        BOOL bOn;
        const char* server;
        BOOL bLogin;
        const char* user;
        const char* password;
        const char* message;   // NULL: accepted
        int nFocus;
    } cases[] = {{TRUE, "", FALSE, "", "", "name or address of the proxy", IDC_PROXY_SERVER},
                 {TRUE, "proxy", TRUE, "", "pw", "user name of the proxy", IDC_PROXY_USER},
                 {TRUE, "proxy", TRUE, "me", "", "password of the proxy", IDC_PROXY_PASSWORD},
                 {TRUE, "proxy", FALSE, "", "", nullptr, 0},
                 {TRUE, "proxy", TRUE, "me", "pw", nullptr, 0},
                 {FALSE, "", TRUE, "", "", nullptr, 0}};
    for (const auto& c : cases) {
        // Accepted rows write to the job, so these are reset for each row and the checks after the
        // dialog do not see an earlier row's values.
        Job().m_bUseProxy = FALSE;
        Job().m_strProxyHost.Empty();
        Job().m_bProxyLogin = FALSE;
        PromptScript script;
        if (c.message != nullptr)
            script.ExpectMessageBox(IDOK, c.message);
        CModalDriver driver([&](HWND hDlg) {
            Tick(hDlg, IDC_PROXY_ON, c.bOn);
            Tick(hDlg, IDC_PROXY_LOGIN, c.bLogin);
            // The fields follow the ticks.
            EXPECT_EQ(c.bOn, ::IsWindowEnabled(TestControl(hDlg, IDC_PROXY_SERVER)));
            EXPECT_EQ(c.bOn, ::IsWindowEnabled(TestControl(hDlg, IDC_PROXY_LOGIN)));
            // User and password need both ticks: the last row has the login ticked but the proxy
            // off, so they stay disabled.
            EXPECT_EQ(c.bOn && c.bLogin, ::IsWindowEnabled(TestControl(hDlg, IDC_PROXY_USER)));
            EXPECT_EQ(c.bOn && c.bLogin, ::IsWindowEnabled(TestControl(hDlg, IDC_PROXY_PASSWORD)));
            Type(hDlg, IDC_PROXY_SERVER, c.server);
            Type(hDlg, IDC_PROXY_PORT, "8080");
            Type(hDlg, IDC_PROXY_USER, c.user);
            Type(hDlg, IDC_PROXY_PASSWORD, c.password);
            if (c.bOn && c.bLogin && c.message == nullptr)
                SaveScreenshot(hDlg, "media_proxy_settings");
            ClickButton(hDlg, IDOK);
            if (c.message != nullptr) {
                EXPECT_TRUE(::IsWindowVisible(hDlg)) << c.message;
                EXPECT_EQ(::GetDlgItem(hDlg, c.nFocus), FocusOf(hDlg)) << c.message;
                // After a refused OK the dialog is still running, and DoModal would not return
                // without this.
                ClickButton(hDlg, IDCANCEL);
            }
        });
        CDlg_ProxySettings dlg(m_pHost.get());
        dlg.DoModal();
        EXPECT_TRUE(driver.Finish());
        EXPECT_EQ(0u, script.Remaining());
        // Accepted: stored; refused, then cancelled: unchanged.
        bool bStored = c.message == nullptr;
        // For the last row bStored is true and bOn FALSE, so the job must say no proxy even though
        // OK was accepted; the first row gives false because nothing was stored.
        EXPECT_EQ(bStored && c.bOn, Job().m_bUseProxy != FALSE) << c.server;
        EXPECT_EQ(bStored ? CString(c.server) : CString(), Job().m_strProxyHost);
        if (bStored) {
            EXPECT_EQ(8080, Job().m_nProxyPort);
            EXPECT_EQ(c.bLogin, Job().m_bProxyLogin);
        }
    }
}

}  // namespace
