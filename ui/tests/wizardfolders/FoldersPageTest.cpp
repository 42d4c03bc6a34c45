// The backup folders page in the wizard's host, on folders of the test prefix: ticks made in the
// tree and the list reach the My Files item (its Shell.xsel, its size total in summary category 7)
// and come back after a reset; Select All and Unselect All; a double-clicked folder row; the folder
// lists dialog; the context menu's file types and shell commands; the help tip.
#include "controls/ShellFileList2.h"
#include "controls/ShellFolderRecord.h"
#include "controls/ShellFolderTree.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/WildCardFolder.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/MyFilesItem.h"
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
#include "ui/wizard/Page_BackupFolders.h"
#include "ui/wizard/WizardPages.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>

namespace {

// The summary category in which ScanEndsWith looks for the item's total.
const int kMyFiles = 7;

// Each test starts with the folders page open on a small tree of files with known sizes. Ticks
// pass from the tree or list to m_item, whose worker adds up the sizes and reports them to the
// job's summary, where ScanEndsWith waits for them. The job, the settings and the manager are
// shared by the program, so TearDown resets them.
class FoldersPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::OleInitialize(nullptr);
        m_strModulePath = GetGlobals().m_settings.m_strModulePath;
        GetGlobals().m_settings.m_strModulePath = TestProgramFolder().c_str();
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        // The job is named before its folder is made, and a Shell.xsel left by an earlier run is
        // deleted, since its ticks would otherwise come back when the page is activated.
        job.m_strName = "Folders Page";
        CreateFolderPath(GetProjectFolderPath(""));
        ::DeleteFileA(GetProjectFolderPath("Shell.xsel"));
        job.ResetSelection();
        // Docs: two files and a sub-folder with a third; the sizes tell which are counted.
        ASSERT_TRUE(m_files.MakeFolder("Docs"));
        ASSERT_TRUE(m_files.MakeFolder("Docs\\Sub"));
        // The sizes alone do not tell every case apart: a.txt and b.doc together have 300 bytes,
        // as c.txt has alone. The file count checked with the size settles it.
        ASSERT_TRUE(m_files.WriteBytes("Docs\\a.txt", std::string(100, 'a')));
        ASSERT_TRUE(m_files.WriteBytes("Docs\\b.doc", std::string(200, 'b')));
        ASSERT_TRUE(m_files.WriteBytes("Docs\\Sub\\c.txt", std::string(300, 'c')));

        // The host must exist before the item's Reset below, which looks for the main window.
        ASSERT_TRUE(m_host.Create());
        m_manager.SetItem(CBackupManger::slotMyFiles, &m_item);
        // The item takes the main window, the host, as its summary window.
        m_item.Reset();
        m_host.ShowPage(IDD_PAGE_BACKUP_FOLDERS);
        m_pPage = m_host.Page<CPage_BackupFolders>(IDD_PAGE_BACKUP_FOLDERS);
        ASSERT_NE(nullptr, m_pPage);
        ASSERT_NE(nullptr, m_pPage->GetTree());
        ASSERT_NE(nullptr, m_pPage->GetList());
    }
    void TearDown() override
    {
        // The worker is stopped first, while the window it reports to and the item it works for
        // still exist.
        m_item.StopSizeThread();
        m_host.DestroyWindow();
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        CCurrentJob& job = GetCurrentJob();
        // The folder is deleted before ResetToDefaults, while the job still carries the test's
        // name.
        DeleteTree(GetProjectFolderPath(""), TRUE, TRUE);
        job.ResetToDefaults();
        job.ResetSelection();
        GetGlobals().m_settings.m_strModulePath = m_strModulePath;
        ::OleUninitialize();
    }

    CShellFolderTree& Tree() { return *m_pPage->GetTree(); }
    CShellFileList2& List() { return *m_pPage->GetList(); }

    // The tree opened down to the folder, which is shown in the list.
    HTREEITEM Open(const std::string& folder)
    {
        EXPECT_TRUE(Tree().SelectPath(folder.c_str())) << folder;
        // Selecting the path leaves messages waiting; they are handled here, so the list shows the
        // folder before the caller looks for rows.
        PumpPending();
        return Tree().GetSelectedItem();
    }
    int Row(LPCSTR pszText)
    {
        // A missing row is recorded as a failure and -1 is returned, so the test goes on with a
        // row number that fits nothing.
        int nRow = FindListRow(List().m_hWnd, pszText);
        EXPECT_GE(nRow, 0) << pszText;
        return nRow;
    }
    // The size worker's total, once it has ended with it.
    bool ScanEndsWith(ULONGLONG uSize, DWORD nCount)
    {
        // The total comes from a worker, so messages are pumped until size and count both fit. A
        // wait that runs out gives false, which the caller reports.
        return PumpUntil([&] {
            CSelectionSummary::CRecord record = GetCurrentJob().GetSummary().GetRecord(kMyFiles, "");
            return record.uSize == uSize && record.nCount == nCount;
        }) != FALSE;
    }

    // Opens the context menu of the row with a right click; the chooser picks from it. A left click
    // on the list's empty part comes first: two right clicks in a row on one spot would make a
    // double click.
    std::vector<MenuEntry> ChooseFromMenu(LPCSTR pszRow, std::vector<WORD> keys)
    {
        // The chooser is made before the right click, so its hook is in place when the menu opens.
        // Empty keys only read the entries and close the menu with Escape.
        MenuChooser chooser(std::move(keys));
        CRect rcList;
        List().GetClientRect(rcList);
        EXPECT_TRUE(ClickAt(List().m_hWnd, POINT{rcList.right - 40, rcList.bottom - 10}));
        // The last argument makes it a right click.
        EXPECT_TRUE(ClickAt(List().m_hWnd, ListLabelPoint(List().m_hWnd, Row(pszRow)), TRUE));
        PumpPending();
        EXPECT_TRUE(chooser.Shown()) << pszRow;
        // The entries are copied out, as the chooser and its hook end with this function.
        return chooser.Entries();
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    CString m_strModulePath;
    TempFolder m_files;
    CBackupManger& m_manager = GetBackupManager();
    CMyFilesItem m_item;
    // Declared after the item, so it is destroyed before the item its pages use.
    CWizardTestHost m_host;
    CPage_BackupFolders* m_pPage = nullptr;
};

}  // namespace

TEST_F(FoldersPageTest, TicksReachTheSelectionFileAndTheSizeTotalFollowsThem)
{
    HTREEITEM hTemp = Open(m_files.Path());
    ASSERT_NE(nullptr, hTemp);
    // Docs is the only folder made below the temporary one, so the first child must be it.
    HTREEITEM hDocs = Tree().GetChildItem(hTemp);
    ASSERT_NE(nullptr, hDocs);
    ASSERT_EQ(CString("Docs"), Tree().GetItemText(hDocs));

    // A click on the folder's box ticks everything below it.
    ASSERT_TRUE(ClickAt(Tree().m_hWnd, TreeBoxPoint(Tree().m_hWnd, hDocs)));
    EXPECT_EQ(hDocs, Tree().GetSelectedItem());
    HTREEITEM hSub = Tree().GetChildItem(hDocs);
    ASSERT_NE(nullptr, hSub);
    // The tree has more states than ticked and unticked: Docs is at 4 while everything it holds is
    // ticked, and at 3 further down, once b.doc is left out. The list uses 2 for ticked and 1 for
    // not.
    EXPECT_EQ(4, Tree().GetItemCheckState(hDocs));
    EXPECT_EQ(2, Tree().GetItemCheckState(hSub));
    // 100 + 200 + 300 bytes in three files, so the file in the sub-folder is counted too.
    EXPECT_TRUE(ScanEndsWith(600, 3));
    SaveScreenshot(m_host.m_hWnd, "BackupFoldersPage");

    // A file unticked in the list leaves the total.
    ASSERT_TRUE(ClickAt(List().m_hWnd, ListBoxPoint(List().m_hWnd, Row("b.doc"))));
    EXPECT_EQ(1, List().GetCheckState(Row("b.doc")));
    // 600 less the 200 of b.doc, with two files left.
    EXPECT_TRUE(ScanEndsWith(400, 2));

    // What the backup's start saves, a new activation after a reset brings back.
    ASSERT_TRUE(m_item.SaveShellSelection());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(GetProjectFolderPath("Shell.xsel")));
    GetCurrentJob().ResetSelection();
    m_host.ShowPage(IDD_PAGE_BACKUP_SETTINGS);
    m_host.ShowPage(IDD_PAGE_BACKUP_FOLDERS);
    // The old tree was opened down to Docs. A tree whose first entry below the root has no child
    // yet has been built anew, and the total is right before any folder in it is opened.
    EXPECT_EQ(nullptr, Tree().GetChildItem(Tree().GetChildItem(Tree().GetRootItem()))) << "a new tree";
    EXPECT_TRUE(ScanEndsWith(400, 2));
    // The handle of the old tree is no longer valid, so the folder is opened and looked up again.
    hDocs = Open(m_files.PathOf("Docs"));
    EXPECT_EQ(3, Tree().GetItemCheckState(hDocs));
    EXPECT_EQ(2, List().GetCheckState(Row("a.txt")));
    EXPECT_EQ(1, List().GetCheckState(Row("b.doc")));
    EXPECT_EQ(2, List().GetCheckState(Row("Sub")));
}

TEST_F(FoldersPageTest, SelectAllAndUnselectAllTickAndUntickTheRowsByTheirState)
{
    HTREEITEM hDocs = Open(m_files.PathOf("Docs"));
    // One row is ticked by hand first, so Select All meets rows of both kinds. If it switched each
    // row over, a.txt would end up unticked.
    ASSERT_TRUE(ClickAt(List().m_hWnd, ListBoxPoint(List().m_hWnd, Row("a.txt"))));
    EXPECT_TRUE(ScanEndsWith(100, 1));

    // The total goes from 100 to 600 bytes, so ticking the row Sub has brought in the 300 bytes of
    // the file below it.
    ClickButton(m_pPage->m_hWnd, IDC_MYFILES_SELECT);
    for (LPCSTR pszRow : {"Sub", "a.txt", "b.doc"})
        EXPECT_EQ(2, List().GetCheckState(Row(pszRow))) << pszRow;
    EXPECT_EQ(4, Tree().GetItemCheckState(hDocs)) << "all it holds is ticked";
    EXPECT_TRUE(ScanEndsWith(600, 3));

    ClickButton(m_pPage->m_hWnd, IDC_MYFILES_UNSELECT);
    for (LPCSTR pszRow : {"Sub", "a.txt", "b.doc"})
        EXPECT_EQ(1, List().GetCheckState(Row(pszRow))) << pszRow;
    // Nothing selected has to be reported as well, as a total of zero bytes and zero files, and
    // not leave the last total standing.
    EXPECT_TRUE(ScanEndsWith(0, 0));
}

TEST_F(FoldersPageTest, ADoubleClickedFolderRowMovesTheTreeAndAFileRowDoesNothing)
{
    HTREEITEM hDocs = Open(m_files.PathOf("Docs"));
    // The point is taken once: two clicks have to fall on the same spot to make a double click.
    POINT ptFile = ListLabelPoint(List().m_hWnd, Row("a.txt"));
    ASSERT_TRUE(ClickAt(List().m_hWnd, ptFile));
    ASSERT_TRUE(ClickAt(List().m_hWnd, ptFile));
    EXPECT_EQ(hDocs, Tree().GetSelectedItem());

    POINT ptFolder = ListLabelPoint(List().m_hWnd, Row("Sub"));
    ASSERT_TRUE(ClickAt(List().m_hWnd, ptFolder));
    ASSERT_TRUE(ClickAt(List().m_hWnd, ptFolder));
    // Sub is the only folder in Docs, so it is the first child. The list then shows the contents
    // of Sub, the single file c.txt.
    EXPECT_EQ(Tree().GetChildItem(hDocs), Tree().GetSelectedItem());
    EXPECT_EQ(1, List().GetItemCount());
    EXPECT_GE(Row("c.txt"), 0);
}

TEST_F(FoldersPageTest, FolderListsOpenOnTheFolderChosenInTheTree)
{
    std::string docs = m_files.PathOf("Docs");
    Open(docs);
    CString strOffered;
    // Two dialogs open one from the other, so the driver has two steps. The first presses Add in
    // the folder lists dialog and later closes it with OK; the second notes the folder offered and
    // cancels.
    CInputDriver driver({[](HWND hDlg) {
                             ClickControl(hDlg, IDC_FOLDERS_ADD);
                             ClickControl(hDlg, IDOK);
                         },
                         [&](HWND hChoice) {
                             strOffered = GetControlText(hChoice, IDC_FOLDER_BROWSE_OFFERED);
                             ClickControl(hChoice, IDCANCEL);
                         }});
    ClickButton(m_pPage->m_hWnd, IDC_MYFILES_FOLDER_LISTS);
    EXPECT_TRUE(driver.Finish());
    // Compared without regard to case, as Windows paths are.
    EXPECT_EQ(0, strOffered.CompareNoCase(docs.c_str())) << (LPCSTR)strOffered;
}

TEST_F(FoldersPageTest, AFilesTypeGoesOnceIntoTheFolderListChosenFromTheMenu)
{
    ASSERT_TRUE(m_files.MakeFolder("My.Letters"));
    ASSERT_TRUE(m_files.WriteBytes("My.Letters\\May.txt", "x"));
    // The folder's name has a dot and the file's has none. A search for the last dot in the whole
    // path would take "Letters\README" for the extension.
    ASSERT_TRUE(m_files.WriteBytes("My.Letters\\README", "x"));
    CMapStringToOb& folders = GetCurrentJob().m_mapWildCardFolders;
    for (LPCSTR pszFolder : {"C:\\One", "C:\\Two"}) {
        auto* pFolder = new CWildCardFolder;
        pFolder->m_strPath = pszFolder;
        pFolder->m_strFilter = "*.doc";
        pFolder->m_strFilter2.Empty();
        folders.SetAt(pszFolder, pFolder);
    }
    // The two entries are fetched by their position in the folder list and not by path, because a
    // CMapStringToOb does not keep the order in which entries were added.
    CWildCardFolder* pFirst = CPage_BackupFolders::GetFolderListEntry(0);
    CWildCardFolder* pSecond = CPage_BackupFolders::GetFolderListEntry(1);
    ASSERT_NE(nullptr, pSecond);
    Open(m_files.PathOf("My.Letters"));
    // Include list of the first folder, exclude list of the second, the include list again.
    std::vector<MenuEntry> entries = ChooseFromMenu("May.txt", {'I', VK_RETURN});
    ChooseFromMenu("May.txt", {'X', VK_DOWN, VK_RETURN});
    ChooseFromMenu("May.txt", {'I', VK_RETURN});
    // The type was chosen twice for this list and stands in it once. The exclude list of the other
    // folder was empty, so its first type gets no separator in front.
    EXPECT_EQ(CString("*.doc;*.txt"), pFirst->m_strFilter);
    EXPECT_EQ(CString("*.txt"), pSecond->m_strFilter2);
    EXPECT_EQ(CString("*.doc"), pSecond->m_strFilter);
    // Entries are counted by position, separators included, and the indexes used below rest on
    // this count.
    ASSERT_EQ(9u, entries.size());
    EXPECT_TRUE(entries[3].bEnabled) << "open file";
    ASSERT_EQ(2u, entries[5].children.size());
    // A folder's command id is the first id of its sub-menu plus its position, so the second
    // folder to include has the first id plus 1.
    EXPECT_EQ((UINT)ID_MYFILES_INCLUDE_FIRST + 1, entries[5].children[1].nID);
    EXPECT_EQ((UINT)ID_MYFILES_EXCLUDE_FIRST, entries[6].children[0].nID);

    // A name without an extension adds nothing, whatever dots its folder has.
    ChooseFromMenu("README", {'I', VK_RETURN});
    EXPECT_EQ(CString("*.doc;*.txt"), pFirst->m_strFilter);

    // A folder row: no file to open, no type to add.
    Open(m_files.Path());
    // No keys are given, so the menu is only read and then closed.
    entries = ChooseFromMenu("My.Letters", {});
    ASSERT_EQ(9u, entries.size());
    EXPECT_FALSE(entries[3].bEnabled);
    EXPECT_FALSE(entries[5].bEnabled);
    EXPECT_FALSE(entries[6].bEnabled);
    EXPECT_TRUE(entries[0].bEnabled) << "explore";

    // At most 400 folders a sub-menu, their ids kept apart.
    for (int i = 0; i < 450; ++i) {
        CString strFolder;
        strFolder.Format("C:\\Many\\%03d", i);
        folders.SetAt(strFolder, new CWildCardFolder);
    }
    Open(m_files.PathOf("My.Letters"));
    entries = ChooseFromMenu("May.txt", {});
    ASSERT_EQ(400u, entries[5].children.size());
    ASSERT_EQ(400u, entries[6].children.size());
    EXPECT_EQ((UINT)ID_MYFILES_INCLUDE_FIRST + 399, entries[5].children.back().nID);
    EXPECT_EQ((UINT)ID_MYFILES_EXCLUDE_FIRST + 399, entries[6].children.back().nID);
}

TEST_F(FoldersPageTest, ShellCommandsOfTheMenuPassQuotedPaths)
{
    // The name has spaces and a comma on purpose: a path passed without quotes would be split at
    // the spaces, and Explorer also separates its arguments at commas.
    ASSERT_TRUE(m_files.MakeFolder("Tax papers, 2023"));
    ASSERT_TRUE(m_files.MakeFolder("Tax papers, 2023\\Receipts"));
    ASSERT_TRUE(m_files.WriteBytes("Tax papers, 2023\\Form 1.txt", "x"));
    std::string folder = m_files.PathOf("Tax papers, 2023");
    Open(folder);
    SystemActionsRecorder actions;
    // Here one letter is enough to run a command: F opens the file, E explores its folder, O opens
    // that folder and R shows the properties. The calls are recorded in this order, as 0 to 3, and
    // the folder row adds call 4.
    for (WORD key : {'F', 'E', 'O', 'R'})
        ChooseFromMenu("Form 1.txt", {key});
    ChooseFromMenu("Receipts", {'E'});
    std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
    ASSERT_EQ(5u, calls.size());
    EXPECT_EQ(0, calls[0].strTarget.CompareNoCase(("\"" + folder + "\\Form 1.txt\"").c_str())) << (LPCSTR)calls[0].strTarget;
    EXPECT_TRUE(calls[0].strVerb.IsEmpty()) << "the file's own default action";
    EXPECT_EQ((UINT)SW_SHOWNORMAL, calls[0].nFlags);
    EXPECT_EQ(CString("explorer"), calls[1].strTarget);
    // For a file row the folder that holds the file is explored; for a folder row, checked with
    // the last call, it is the folder itself.
    EXPECT_EQ(0, calls[1].strParameters.CompareNoCase(("/e,\"" + folder + "\"").c_str())) << (LPCSTR)calls[1].strParameters;
    EXPECT_EQ(0, calls[2].strParameters.CompareNoCase(("\"" + folder + "\"").c_str())) << (LPCSTR)calls[2].strParameters;
    EXPECT_EQ(CString("ShellExecuteEx"), calls[3].strAction);
    EXPECT_EQ(CString("properties"), calls[3].strVerb);
    EXPECT_EQ(0, calls[4].strParameters.CompareNoCase(("/e,\"" + folder + "\\Receipts\"").c_str()))
        << (LPCSTR)calls[4].strParameters;
}

TEST_F(FoldersPageTest, TheHelpButtonShowsTheFoldersPane)
{
    CString strShown = HelpTipAddress([&] { ClickButton(m_pPage->m_hWnd, IDC_MYFILES_HELP); });
    // The library's folder is the module path that SetUp put into the settings.
    EXPECT_EQ(CString("res://") + (TestProgramFolder() + "\\Helvar.dll/data_folders").c_str(), strShown);
}

TEST_F(FoldersPageTest, ASwitchPostedFromAPageIsDroppedOnceTheRoadWentOn)
{
    // As the data selection page posts its switch to this page while an unattended run goes on.
    m_host.ShowPage(IDD_PAGE_BACKUP_APPS);
    CWnd* pFrom = CWnd::FromHandle(m_host.PageWnd(IDD_PAGE_BACKUP_APPS));
    // The switch is only posted, so it waits in the queue while the host goes on to the settings
    // page. When it is handled, the page it came from is no longer the current one, and it must
    // have no effect.
    PostShowPage(pFrom, IDD_PAGE_BACKUP_FOLDERS);
    m_host.ShowPage(IDD_PAGE_BACKUP_SETTINGS);
    PumpPending();
    EXPECT_EQ((UINT)IDD_PAGE_BACKUP_SETTINGS, m_host.Current());

    m_host.ShowPage(IDD_PAGE_BACKUP_APPS);
    // The same post while its page is still current does take effect. Without this half, the check
    // above would also pass if posted switches did nothing at all.
    PostShowPage(pFrom, IDD_PAGE_BACKUP_FOLDERS);
    PumpPending();
    EXPECT_EQ((UINT)IDD_PAGE_BACKUP_FOLDERS, m_host.Current());
}

TEST_F(FoldersPageTest, NextAndBackOfBothPagesFollowTheLayout)
{
    // A reference, so assigning to it below changes the program's setting itself. TearDown does
    // not put the layout back; the last line here does, and the checks in the loop are EXPECTs so
    // that it is reached.
    int& nLayout = GetGlobals().m_settings.m_nLayout;
    const int nOldLayout = nLayout;
    // For one layout, the pages expected after Next and after Back; both are the same for the
    // folders page and the applications page.
    struct Road
    {
        int nLayout;
        UINT nNext;
        UINT nBack;
    };
    for (const Road& road : {Road{0, IDD_PAGE_BACKUP_SETTINGS, IDD_PAGE_MEDIA_TYPE},
                             Road{1, IDD_PAGE_BACKUP_PROGRESS, IDD_PAGE_EASY_SETTINGS}}) {
        nLayout = road.nLayout;
        for (UINT nPage : {IDD_PAGE_BACKUP_FOLDERS, IDD_PAGE_BACKUP_APPS}) {
            m_host.ShowPage(nPage);
            // The progress page is entered through the host's own EnterProgressPage, and its
            // result stands for the check of the current page.
            if (road.nNext == IDD_PAGE_BACKUP_PROGRESS) {
                EXPECT_TRUE(m_host.EnterProgressPage()) << nPage;
            } else {
                EXPECT_TRUE(m_host.ClickNext());
                EXPECT_EQ(road.nNext, m_host.Current()) << nPage << " layout " << road.nLayout;
            }
            // Next has left the page, so it is shown again before Back is tried.
            m_host.ShowPage(nPage);
            EXPECT_TRUE(m_host.ClickBack());
            EXPECT_EQ(road.nBack, m_host.Current()) << nPage << " layout " << road.nLayout;
        }
    }
    nLayout = nOldLayout;
}
