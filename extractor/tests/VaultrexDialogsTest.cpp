// The restore program's dialogs from its own file alone, no resource library beside it: the
// identity wizard on its own pages, the identity dialog's page on creating an identity, the page on
// restoring into a new identity, and the backup information dialog on a backup's header file.
#include "extractor/BackupInfoDlg.h"
#include "extractor/tests/VaultrexTestSupport.h"
#include "classlib/HtmlCtrl.h"
#include "engine/CurrentJob.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "platform/HtmlSource.h"
#include "resources/ResourceIds.h"
#include "ui/tests/tooldialogs/WizardLink.h"
#include "ui/dialogs/HtmlPageSource.h"
#include "ui/dialogs/IdentityDlg.h"
#include "ui/dialogs/OEWizardDlg.h"

#include <gtest/gtest.h>

using namespace VaultrexTest;

namespace {

// Makes the restore program's file the source of resources for each test. SetUp maps the file,
// then points both MFC's resource handle and the HTML page source at it; TearDown undoes this, so
// a later test does not inherit the redirection.
class VaultrexDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
            // No page or resource library lies beside the test program: only the restore program.
            ASSERT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((TestProgramFolder() + "\\Pagrel.dll").c_str()));
            // Loaded as a data file: its resources can be read, but none of its code runs.
            m_hProgram = ::LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
            ASSERT_NE(nullptr, m_hProgram);
            // Must be read before the next line replaces the handle, because TearDown puts this
            // value back.
            m_hPrevious = AfxGetResourceHandle();
            AfxSetResourceHandle(m_hProgram);
            CHtmlPageSource::SetModule(ProgramPath().c_str());
            GetCurrentJob().CreateImageList();
    }
    void TearDown() override
    {
            CHtmlPageSource::SetModule("");
            // The old handle is restored before FreeLibrary, so MFC is not left pointing at an
            // unmapped module.
            AfxSetResourceHandle(m_hPrevious);
            if (m_hProgram != nullptr)
                ::FreeLibrary(m_hProgram);
    }

    HMODULE m_hProgram = nullptr;
    HINSTANCE m_hPrevious = nullptr;
};

TEST_F(VaultrexDialogsTest, TheIdentityWizardShowsTheProgramsOwnPages)
{
    COEWizardDlg dlg;
    // The driver is set up before DoModal, which does not return until the dialog ends; the
    // callback does the clicking meanwhile.
    CModalDriver driver([&dlg](HWND hDlg) {
        ClickWizardLink(dlg, "GEVENT:GE_IDNOTEMPTY");
        // The click starts a navigation that completes later, so the address is polled for rather
        // than read once.
        EXPECT_TRUE(PollUntil([&dlg] { return dlg.GetPage().GetLocationURL().Find("oewiz2.html") >= 0; }));
        // The program's file name inside the address shows that the page came from its resources
        // and not from another module.
        EXPECT_NE(-1, dlg.GetPage().GetLocationURL().Find("Vaultrex.exe")) << (LPCSTR)dlg.GetPage().GetLocationURL();
        RECT rc;
        // Waits until the link has a rectangle, so that the screenshot and the click come after
        // the page is laid out.
        PollUntil([&] { return dlg.GetPage().GetLinkRect("GEVENT:GE_SYNC_GETIT", rc) != FALSE; });
        SaveScreenshot(hDlg, "vaultrex_190_identity_wizard");
        ClickWizardLink(dlg, "GEVENT:GE_SYNC_GETIT");
    });
    // Nothing else in the callback closes the wizard, so this result also shows that the second
    // page's link was handled.
    EXPECT_EQ(COEWizardDlg::resultChooseIdentity, dlg.DoModal());
    EXPECT_TRUE(driver.Finish());
}

TEST_F(VaultrexDialogsTest, CreatingAnIdentityOpensTheProgramsOwnPage)
{
    // Created before the dialog runs, so that the request made by the how-to button is recorded.
    SystemActionsRecorder actions;
    CIdentityDlg dlg;
    dlg.m_names.Add("Main Identity");
    dlg.m_marks.Add(0);
    CModalDriver driver([](HWND hDlg) {
        ClickButton(hDlg, IDC_IDENTITY_HOWTO);
        ClickButton(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(driver.Finish());
    std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
    // An ASSERT, because calls[0] is read next and must exist.
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("res://" + ProgramPath() + "/createid.html", std::string(calls[0].strTarget));
}

TEST_F(VaultrexDialogsTest, TheNewIdentityPageIsTheProgramsOwnResource)
{
    // The address the Outlook Express restore page opens when the mail goes into a new identity.
    const CString strAddress = CHtmlPageSource::GetPageAddress("importoe.html");
    EXPECT_EQ("res://" + ProgramPath() + "/importoe.html", std::string(strAddress));
    std::string page;
    // Building the right address does not prove that the resource exists, so the page is also
    // loaded through it.
    ASSERT_TRUE(LoadHtmlText(strAddress, page)) << (LPCSTR)strAddress;
    EXPECT_NE(std::string::npos, page.find("<title>Restoring into a new Outlook Express identity</title>")) << page;
    // The page must contain the wording of IDS_OE_NEW_IDENTITY; changing only one of the two fails
    // here.
    EXPECT_NE(std::string::npos, page.find((LPCSTR)LoadText(IDS_OE_NEW_IDENTITY))) << page;
}

TEST_F(VaultrexDialogsTest, TheBackupInformationComesFromTheHeaderFile)
{
    TempFolder folder;
    // Each key under [Main] feeds one field: ProjectTime=10:35, for example, must appear unchanged
    // in IDC_VAULTREX_INFO_TIME.
    ASSERT_TRUE(folder.WriteBytes("maindata.ini", "[Main]\r\nProjectName=Holiday Pictures\r\nProjectDate=12/13/2026\r\n"
                                                  "ProjectTime=10:35\r\nProjectDescription=Pictures and letters\r\n"));
    {
        // The inner scope destroys this dialog and its driver before the second pair is made.
        CBackupInfoDlg dlg;
        dlg.m_strFolder = folder.Path().c_str();
        CModalDriver driver([](HWND hDlg) {
            EXPECT_STREQ("Holiday Pictures", GetControlText(hDlg, IDC_VAULTREX_INFO_NAME));
            EXPECT_STREQ("12/13/2026", GetControlText(hDlg, IDC_VAULTREX_INFO_DATE));
            EXPECT_STREQ("10:35", GetControlText(hDlg, IDC_VAULTREX_INFO_TIME));
            EXPECT_STREQ("Pictures and letters", GetControlText(hDlg, IDC_VAULTREX_INFO_DESCRIPTION));
            SaveScreenshot(hDlg, "vaultrex_377_backup_information");
            ClickButton(hDlg, IDOK);
        });
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_TRUE(driver.Finish());
    }

    // Without a header the fields stay empty.
    TempFolder empty;
    CBackupInfoDlg none;
    none.m_strFolder = empty.Path().c_str();
    CModalDriver noneDriver([](HWND hDlg) {
        // A folder without maindata.ini must still let the dialog open and close with OK; the name
        // field stands for the others here.
        EXPECT_STREQ("", GetControlText(hDlg, IDC_VAULTREX_INFO_NAME));
        ClickButton(hDlg, IDOK);
    });
    EXPECT_EQ(IDOK, none.DoModal());
    EXPECT_TRUE(noneDriver.Finish());
}

}  // namespace
