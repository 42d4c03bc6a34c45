// The compiler's main dialog in this process, where its questions and outside actions can be
// answered and recorded: the Open dialog, the empty path, Help and the About box.
#include "compiler/CompilerDlg.h"
#include "mfc/Menu.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

namespace {

// The resource module is declared before the dialog, so it is constructed first and outlives it.
// The dialog is created modeless, which lets the test go on and click its buttons itself.
class CompilerDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dialog.Create(IDD_SCRIVO_DIALOG)); }
    void TearDown() override { m_dialog.DestroyWindow(); }

    HWND Dialog() const { return m_dialog.m_hWnd; }

    CTestResourceModule m_resources{"Tonvel.dll"};
    CCompilerDlg m_dialog;
};

}  // namespace

TEST_F(CompilerDlgTest, OpenPutsTheChosenDefinitionIntoThePathBox)
{
    PromptScript script;
    // The answers are used in order: the first click gets a file, the second a cancel.
    script.ExpectOpenFile({"C:\\Definitions\\pad.xml"}).ExpectCancel(promptOpenFile);
    ClickButton(Dialog(), IDC_SCRIVO_OPEN);
    EXPECT_EQ("C:\\Definitions\\pad.xml", GetControlText(Dialog(), IDC_SCRIVO_XML_PATH));
    // Cancelled: the path stays.
    ClickButton(Dialog(), IDC_SCRIVO_OPEN);
    EXPECT_EQ("C:\\Definitions\\pad.xml", GetControlText(Dialog(), IDC_SCRIVO_XML_PATH));

    std::vector<CPromptQuestion> asked = script.Asked();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ("Program Definition File(XML) (*.xml)|*.xml|", asked[0].strFilter);
    EXPECT_EQ("xml", asked[0].strDefExt);
    EXPECT_EQ("", asked[0].strInitial);
    EXPECT_EQ(Dialog(), asked[0].hOwner);
    // Only these two flags are compared; others may be set as well.
    EXPECT_EQ((UINT)(OFN_EXPLORER | OFN_HIDEREADONLY), asked[0].nType & (OFN_EXPLORER | OFN_HIDEREADONLY));
    EXPECT_EQ((DWORD)MAX_PATH, asked[0].nMaxFile);
}

TEST_F(CompilerDlgTest, CompileWithoutAnExistingFileSaysSoAndLeavesTheResult)
{
    // Both boxes get recognizable texts first, so that a refused compile which cleared or rewrote
    // them would show.
    SetControlText(Dialog(), IDC_SCRIVO_RESULT, "The operation was successful");
    SetControlText(Dialog(), IDC_SCRIVO_OUTPUT_PATH, "C:\\before.zpc");
    const char kPleaseEnter[] = "Please enter the path of an existing program definition file (XML).";
    PromptScript script;
    // One answer for each of the three paths below.
    for (int i = 0; i < 3; ++i)
        script.ExpectMessageBox(IDOK, kPleaseEnter);
    // An empty path, a file that is not there, and a folder, which exists but is not a file.
    for (std::string path : {std::string(), TestProgramFolder() + "\\missing.xml", TestProgramFolder()}) {
        SCOPED_TRACE(path);
        SetControlText(Dialog(), IDC_SCRIVO_XML_PATH, path.c_str());
        ClickButton(Dialog(), IDC_SCRIVO_COMPILE);
        EXPECT_EQ("The operation was successful", GetControlText(Dialog(), IDC_SCRIVO_RESULT));
        EXPECT_EQ("C:\\before.zpc", GetControlText(Dialog(), IDC_SCRIVO_OUTPUT_PATH));
    }
    // No answer left over means that the message box came up for all three paths.
    EXPECT_EQ(0u, script.Remaining());
}

TEST_F(CompilerDlgTest, HelpOpensTheTopicOfTheHelpFileBesideTheProgram)
{
    SystemActionsRecorder recorder;
    ClickButton(Dialog(), IDC_SCRIVO_HELP);
    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("HtmlHelp", calls[0].strAction);
    // In HTML Help notation the part after "::" is the topic inside the .chm file.
    EXPECT_EQ(CString((TestProgramFolder() + "\\help.chm::/Scrivo/introduction.html").c_str()), calls[0].strTarget);
    EXPECT_EQ((UINT)HH_DISPLAY_TOPIC, calls[0].nFlags);
    // The help window is owned by the desktop, not by the dialog.
    EXPECT_EQ(::GetDesktopWindow(), calls[0].hwnd);
    EXPECT_EQ(0u, calls[0].dwData);
}

TEST_F(CompilerDlgTest, TheSystemMenuOpensTheAboutBox)
{
    // FALSE returns the window's own copy of the system menu, the one holding added entries; TRUE
    // would reset it to the standard menu.
    CMenu* pSystemMenu = m_dialog.GetSystemMenu(FALSE);
    ASSERT_NE(nullptr, pSystemMenu);
    CString strEntry;
    pSystemMenu->GetMenuString(IDM_SCRIVO_ABOUT, strEntry, MF_BYCOMMAND);
    EXPECT_EQ("&About Vintrel...", strEntry);

    // Commands 16 to 31 all open it.
    for (UINT nCommand : {IDM_SCRIVO_ABOUT, IDM_SCRIVO_ABOUT + 15}) {
        // Windows uses the low four bits of a WM_SYSCOMMAND value itself, so 16 and 31 are the
        // same command once masked with 0xFFF0.
        SCOPED_TRACE(nCommand);
        CString strCaption;
        // The driver has to be in place before the message is sent: SendMessage does not return
        // until the modal box is closed, and it is the driver's click on OK that closes it.
        CModalDriver driver([&strCaption, nCommand](HWND hAbout) {
            strCaption = AfxGetWindowText(hAbout);
            if (nCommand == IDM_SCRIVO_ABOUT)
                SaveScreenshot(hAbout, "scrivo_about");
            ClickButton(hAbout, IDOK);
        });
        ::SendMessageA(Dialog(), WM_SYSCOMMAND, nCommand, 0);
        EXPECT_TRUE(driver.Finish());
        EXPECT_EQ("About Vintrel", strCaption);
    }
}
