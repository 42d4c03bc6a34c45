// The applications page in the wizard's host, on program definitions made by the Programs item's
// fixture script into a program folder's Scrivo folder: the chosen program's details with its
// status colour, the links dialog, the web page, the help topic and the help tips, the box that
// hides programs that are not installed (refilling the list, kept in the preferences), and a
// reset that rebuilds the list with the stored ticks.
#include "controls/CheckListCtrl.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/DataApplicationObject.h"
#include "engine/JobFolders.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "items/ProgramsItem.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/tests/wizardfolders/FolderPagesTestSupport.h"
#include "ui/tests/wizardhost/WizardTestHost.h"
#include "ui/wizard/Page_AppDetails.h"
#include "ui/wizard/Page_BackupApps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The registry key under which Windows finds a program by the name of its exe. It ends in a
// backslash, so the exe name is appended directly.
const char kAppPaths[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// Each test gets a program folder and an install folder of its own, with the applications page
// already open in the host. SetUp also writes to HKEY_LOCAL_MACHINE, so the tests need the right
// to write there, and it changes settings shared by the program; TearDown removes the keys and
// puts the settings back.
class AppsPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A program folder with the definitions and the help panes, and two of the programs
        // installed: their main files (without a version resource) named in App Paths.
        ASSERT_TRUE(m_program.MakeFolder("Scrivo"));
        ASSERT_TRUE(::CopyFileA(TestFixturePath("apps\\Scrivo\\Main.zpc").c_str(), m_program.PathOf("Scrivo\\Main.zpc").c_str(),
                                FALSE));
        ASSERT_TRUE(::CopyFileA((TestProgramFolder() + "\\Helvar.dll").c_str(), m_program.PathOf("Helvar.dll").c_str(), FALSE));
        // Only two of the three defined programs get a main file, so "Absent Program" stays
        // uninstalled for the hide box to act on. For "Notes" the file is Notes.exe in the install
        // folder, while its key is named ZelvoNotes.exe.
        for (const char* pszName : {"Notes", "Sketch"}) {
            std::string file = m_install.PathOf(std::string(pszName) + ".exe");
            ASSERT_TRUE(m_install.WriteBytes(std::string(pszName) + ".exe", "MZ"));
            std::string key = std::string(kAppPaths) + "Zelvo" + pszName + ".exe";
            // The size of a REG_SZ value counts the terminating null, hence the one added to the
            // length.
            ASSERT_EQ(ERROR_SUCCESS, ::RegSetKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, file.c_str(),
                                                       (DWORD)file.size() + 1));
        }
        CSettings& settings = GetGlobals().m_settings;
        // The old values are read before the lines below overwrite them. Hiding starts switched
        // off, so the list opens with the absent program in it.
        m_strModulePath = settings.m_strModulePath;
        m_nHidePrograms = settings.m_nHidePrograms;
        settings.m_strModulePath = m_program.Path().c_str();
        settings.m_nHidePrograms = 0;
        m_nShowTip = settings.m_nShowTip1;
        settings.m_nShowTip1 = 0;

        CCurrentJob& job = GetCurrentJob();
        RemoveProjectFolder("Apps Page");
        job.ResetSelection();
        ASSERT_TRUE(job.CreateImageList());
        // The item is registered twice, as the item of its slot and as the programs collector, and
        // TearDown has to withdraw both before the fixture's item is destroyed.
        m_manager.SetItem(CBackupManger::slotPrograms, &m_item);
        m_manager.SetProgramsCollector(&m_item);
        ASSERT_TRUE(m_host.Create());
        // A backup starts on the project settings page, which puts the items into backup mode; the
        // new job is named there.
        m_host.ShowPage(IDD_PAGE_PROJECT_SETTINGS);
        TypeInto(m_host.PageWnd(IDD_PAGE_PROJECT_SETTINGS), IDC_PSET_JOB_NAME, "Apps Page");
        m_host.ShowPage(IDD_PAGE_BACKUP_APPS);
        // The name typed on the settings page must have reached the job by now, because the folder
        // made next is the one that TearDown removes under this job.
        ASSERT_EQ(CString("Apps Page"), job.m_strName);
        CreateFolderPath(GetProjectFolderPath(""));
        m_pPage = m_host.Page<CPage_BackupApps>(IDD_PAGE_BACKUP_APPS);
        ASSERT_NE(nullptr, m_pPage);
        ASSERT_NE(nullptr, m_pPage->GetList());
    }
    void TearDown() override
    {
        // The pages go while the item they show is still registered and filled; only then is the
        // item withdrawn and its data cleared.
        m_host.DestroyWindow();
        m_manager.SetProgramsCollector(nullptr);
        m_manager.SetItem(CBackupManger::slotPrograms, nullptr);
        m_item.ClearData();
        for (const char* pszName : {"ZelvoNotes.exe", "ZelvoSketch.exe"})
            ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kAppPaths) + pszName).c_str());
        CSettings& settings = GetGlobals().m_settings;
        settings.m_strModulePath = m_strModulePath;
        settings.m_nHidePrograms = m_nHidePrograms;
        settings.m_nShowTip1 = m_nShowTip;
        // The file and the folder are removed while the job still has the test's name, before
        // ResetToDefaults. The file goes first because RemoveDirectory takes only an empty folder.
        CCurrentJob& job = GetCurrentJob();
        ::DeleteFileA(GetProjectFolderPath("programs.xsel"));
        ::RemoveDirectoryA(GetProjectFolderPath(""));
        job.ResetToDefaults();
        job.ResetSelection();
    }

    CCheckListCtrl& List() { return *m_pPage->GetList(); }
    HWND Details() const { return m_pPage->GetInfoPages().GetPageDlgHandle(IDD_PAGE_APP_DETAILS); }
    UINT InfoPage() { return m_pPage->GetInfoPages().GetCurrentPageDlg(); }
    std::vector<std::string> RowNames()
    {
        // The names are gathered from the top row down, so a comparison with the result checks the
        // order and the number of rows as well as the texts.
        std::vector<std::string> names;
        for (int nRow = 0; nRow < List().GetItemCount(); ++nRow)
            names.push_back((LPCSTR)List().GetItemText(nRow, 0));
        return names;
    }
    // Clicks the label and not the box, so the program is chosen without a click on its tick. A
    // failed ASSERT leaves only this helper; the calling test goes on, which is why tests check
    // InfoPage afterwards where it matters.
    void ChooseRow(LPCSTR pszName)
    {
        int nRow = FindListRow(List().m_hWnd, pszName);
        ASSERT_GE(nRow, 0) << pszName;
        ASSERT_TRUE(ClickAt(List().m_hWnd, ListLabelPoint(List().m_hWnd, nRow)));
    }
    // The pixels of the status label that are clearly red.
    int RedPixelsOfStatus()
    {
        // UpdateWindow has a pending repaint done at once, so the pixels read below show the
        // current text and colour and not those of the program chosen before.
        HWND hStatus = ::GetDlgItem(Details(), IDC_APPDETAILS_STATUS);
        ::UpdateWindow(hStatus);
        int nRed = 0;
        // A pixel counts when red is above 150 and both green and blue are below 90. Pure red
        // (255, 0, 0) counts; white fails on green and blue, and black or grey text such as (80,
        // 80, 80) fails on red.
        for (COLORREF clr : WindowPixels(hStatus))
            nRed += GetRValue(clr) > 150 && GetGValue(clr) < 90 && GetBValue(clr) < 90 ? 1 : 0;
        return nRed;
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_program;
    TempFolder m_install;
    CString m_strModulePath;
    int m_nHidePrograms = 0;
    int m_nShowTip = 0;
    CBackupManger& m_manager = GetBackupManager();
    CProgramsItem m_item;
    // Declared after the item, so it is destroyed before the item its pages work with.
    CWizardTestHost m_host;
    // Belongs to the host; SetUp looks it up once the page has been shown.
    CPage_BackupApps* m_pPage = nullptr;
};

}  // namespace

TEST_F(AppsPageTest, TheChosenProgramsDetailsReplaceTheIntroductionWithTheStatusInItsColour)
{
    // The absent program is listed too, since SetUp switched hiding off.
    EXPECT_EQ((std::vector<std::string>{"Zelvo Notes", "Zelvo Sketch", "Absent Program"}), RowNames());
    EXPECT_EQ(3, m_pPage->GetDefinitionCount());
    EXPECT_EQ(CString("5.0.3"), m_pPage->GetDefinitionsVersion());
    EXPECT_EQ((UINT)IDD_PAGE_APP_LIST, InfoPage());
    SaveScreenshot(m_host.m_hWnd, "BackupAppsIntroduction");

    ChooseRow("Zelvo Notes");
    ASSERT_EQ((UINT)IDD_PAGE_APP_DETAILS, InfoPage());
    // The handle is taken once and used again after the second choice: the same details page stays
    // and only its texts change.
    HWND hDetails = Details();
    EXPECT_EQ(CString("Zelvo Notes"), GetControlText(hDetails, IDC_APPDETAILS_NAME));
    EXPECT_EQ(CString("Version All Versions"), GetControlText(hDetails, IDC_APPDETAILS_VERSION));
    EXPECT_EQ(CString("Definition by Anna Berg"), GetControlText(hDetails, IDC_APPDETAILS_AUTHOR));
    // FromHandlePermanent gives only a window object already attached to the handle, so the cast
    // succeeds only if the page has put its link control on this label.
    auto* pAuthor = dynamic_cast<CHLinkCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(hDetails, IDC_APPDETAILS_AUTHOR)));
    ASSERT_NE(nullptr, pAuthor);
    EXPECT_EQ(CString("http://notes.example/definition"), pAuthor->GetHyperLink());
    EXPECT_EQ(CString("Keeps the notes, their folders and the window layout."), GetControlText(hDetails, IDC_APPDETAILS_NOTE));
    CString strSupported;
    strSupported.LoadString(IDS_VERSION_SUPPORTED);
    EXPECT_EQ(strSupported, GetControlText(hDetails, IDC_APPDETAILS_STATUS));
    EXPECT_EQ(0, RedPixelsOfStatus());

    // Another program's texts take their places; its version is below the definition's.
    ChooseRow("Zelvo Sketch");
    EXPECT_EQ(CString("Zelvo Sketch"), GetControlText(hDetails, IDC_APPDETAILS_NAME));
    EXPECT_EQ(CString("Drawings and brushes."), GetControlText(hDetails, IDC_APPDETAILS_NOTE));
    // This definition names no author, so the label must be emptied and not keep the text of Zelvo
    // Notes.
    EXPECT_EQ(CString(), GetControlText(hDetails, IDC_APPDETAILS_AUTHOR));
    CString strOlder;
    // The text for a version below the definition's has the string id directly after the supported
    // one.
    strOlder.LoadString(IDS_VERSION_SUPPORTED + 1);
    EXPECT_EQ(strOlder, GetControlText(hDetails, IDC_APPDETAILS_STATUS));
    EXPECT_GT(RedPixelsOfStatus(), 0);
    SaveScreenshot(m_host.m_hWnd, "BackupAppsPage");
}

TEST_F(AppsPageTest, LinksWebPageHelpAndHelpTips)
{
    // Made before the first click, so the browser and help calls are recorded. The help tips and
    // the links dialog must add nothing to the record, as exactly two calls are expected at the
    // end.
    SystemActionsRecorder actions;
    // The tip the button of a page opens, dismissed at once: the address it shows.
    auto tipOf = [](HWND hPage, UINT nButton) { return HelpTipAddress([&] { ClickButton(hPage, (int)nButton); }); };
    // The library is the copy in the test's program folder, because SetUp pointed the module path
    // there. The introduction and the details page open the same pane.
    CString strPane = CString("res://") + m_program.PathOf("Helvar.dll").c_str() + "/data_app1";
    EXPECT_EQ(strPane, tipOf(m_pPage->GetInfoPages().GetPageDlgHandle(IDD_PAGE_APP_LIST), IDC_APPLIST_HELP));
    ChooseRow("Zelvo Notes");
    EXPECT_EQ(strPane, tipOf(Details(), IDC_APPDETAILS_HELP));

    // The definition's five link fields: author, company, date, home page and mail address.
    CInputDriver links({[](HWND hDlg) {
        EXPECT_EQ(CString("Anna Berg"), GetControlText(hDlg, IDC_LINKS_NAME));
        // The control ids do not match what the fields hold: the company stands in
        // IDC_LINKS_AUTHOR and the date in IDC_LINKS_NOTES.
        EXPECT_EQ(CString("Berg Software"), GetControlText(hDlg, IDC_LINKS_AUTHOR));
        EXPECT_EQ(CString("2024-05-31"), GetControlText(hDlg, IDC_LINKS_NOTES));
        EXPECT_EQ(CString("http://notes.example/"), GetControlText(hDlg, IDC_LINKS_WEB));
        EXPECT_EQ(CString("anna@notes.example"), GetControlText(hDlg, IDC_LINKS_MAIL));
        SaveScreenshot(hDlg, "BackupAppsLinks");
        ClickControl(hDlg, IDOK);
    }});
    // The driver has to exist before this click, since its step is what checks the dialog and
    // closes it with OK. Finish then tells whether the step ran.
    ClickButton(Details(), IDC_APPDETAILS_LINKS);
    EXPECT_TRUE(links.Finish());

    ClickButton(m_pPage->m_hWnd, IDC_BACKUPAPPS_WEB);
    ClickButton(m_pPage->m_hWnd, IDC_BACKUPAPPS_HELP);
    std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
    // A fatal check, because the lines below index the two calls.
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(CString("OpenBrowserWindow"), calls[0].strAction);
    EXPECT_EQ(CString("http://www.zelvo-soft.com/products/zbm/programs/default.html"), calls[0].strTarget);
    EXPECT_EQ(CString("HtmlHelp"), calls[1].strAction);
    // The address is the help file's path, then "::/" and the topic inside it, the form HTML Help
    // takes for a topic of a compiled file.
    EXPECT_EQ(CString(m_program.PathOf("help.chm").c_str()) + "::/Scrivo/introduction.html", calls[1].strTarget);
    EXPECT_EQ(::GetDesktopWindow(), calls[1].hwnd);
    EXPECT_EQ((UINT)HH_DISPLAY_TOPIC, calls[1].nFlags);
}

TEST_F(AppsPageTest, ThePagesGoWithoutTheSharedItemImagesTheirButtonsShow)
{
    ChooseRow("Zelvo Notes");
    ASSERT_EQ((UINT)IDD_PAGE_APP_DETAILS, InfoPage()) << "the links button is made";
    // The handle is taken while the pages still exist. Image numbers start at 0, so image 48 needs
    // a count of at least 49; the list belongs to the job and must still hold its images after the
    // window with the links button is gone.
    HIMAGELIST hShared = GetCurrentJob().GetItemImages().GetSafeHandle();
    m_host.DestroyWindow();
    // The trees and lists of the pages made later still draw from it, up to the links image 48.
    EXPECT_GE(ImageList_GetImageCount(hShared), 49);
}

TEST_F(AppsPageTest, TheHideBoxRefillsTheListAndIsKeptInThePreferences)
{
    // The program about to be filtered out is chosen first, so the test also covers details whose
    // row disappears: the information pane has to fall back to the introduction.
    ChooseRow("Absent Program");
    ASSERT_TRUE(ClickAt(::GetDlgItem(m_pPage->m_hWnd, IDC_BACKUPAPPS_HIDE), POINT{6, 8}));
    EXPECT_EQ((std::vector<std::string>{"Zelvo Notes", "Zelvo Sketch"}), RowNames());
    EXPECT_EQ((UINT)IDD_PAGE_APP_LIST, InfoPage()) << "the program shown before is gone from the list";
    // The preference is read only after another page has been shown, so the check covers what
    // leaving the page stores.
    m_host.ShowPage(IDD_PAGE_BACKUP_SETTINGS);
    EXPECT_EQ(1, GetGlobals().m_settings.m_nHidePrograms);

    m_host.ShowPage(IDD_PAGE_BACKUP_APPS);
    // The page must have come back with its box still ticked, for this one click to bring the
    // third program into the list again.
    ASSERT_TRUE(ClickAt(::GetDlgItem(m_pPage->m_hWnd, IDC_BACKUPAPPS_HIDE), POINT{6, 8}));
    EXPECT_EQ(3u, RowNames().size());
    m_host.ShowPage(IDD_PAGE_BACKUP_SETTINGS);
    EXPECT_EQ(0, GetGlobals().m_settings.m_nHidePrograms);
}

TEST_F(AppsPageTest, AResetRebuildsTheListWithTheStoredTicks)
{
    int nSketch = FindListRow(List().m_hWnd, "Zelvo Sketch");
    ASSERT_TRUE(ClickAt(List().m_hWnd, ListBoxPoint(List().m_hWnd, nSketch)));
    // In this list 2 is a ticked row and 1 an unticked one.
    ASSERT_EQ(2, List().GetCheckState(nSketch));
    // Saved before the selection is reset, so the tick found at the end can come only from what
    // was stored.
    ASSERT_TRUE(m_item.SaveProgramSelection());

    GetCurrentJob().ResetSelection();
    // Going to another page and back activates the applications page anew, which is when it
    // rebuilds its list.
    m_host.ShowPage(IDD_PAGE_BACKUP_SETTINGS);
    m_host.ShowPage(IDD_PAGE_BACKUP_APPS);
    ASSERT_EQ(3u, RowNames().size());
    // The row is looked up again by its name, as the number found before the reset belongs to the
    // old list. Zelvo Notes was not ticked, so it shows that the rebuild does not simply tick what
    // it lists.
    EXPECT_EQ(2, List().GetCheckState(FindListRow(List().m_hWnd, "Zelvo Sketch")));
    EXPECT_EQ(1, List().GetCheckState(FindListRow(List().m_hWnd, "Zelvo Notes")));
}
