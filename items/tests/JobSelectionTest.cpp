// A job's selection, header and report around a real run: the main items tree with Windows
// Settings ticked and My Files choosing a folder, the gathering, the project header files, then the
// backup. What the run leaves (the backup, MainTree.xsel, backup.html, job.txt with the job's
// values) goes to written-selection\, where check-selection.py writes the header files and the tree
// state on its own and compares them byte for byte, and checks the report against `unzip -l`.
// Here a fresh manager reads everything back, and refuses hostile selection trees.
#include "classlib/ItemsTreeWnd.h"
#include "engine/BackupArchive.h"
#include "engine/BackupManger.h"
#include "engine/BackupTreeItem.h"
#include "engine/CurrentJob.h"
#include "engine/ItemJobHost.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "engine/ReportFiles.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/MyFilesItem.h"
#include "items/WinSettingsItem.h"
#include "items/tests/ItemsTestSupport.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/tests/TempFolder.h"
#include "platform/HtmlView.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace EngineTest;

namespace {

// The job's text carries characters that HTML gives a meaning to: the name has "&", the
// description has "<docs>", "&" and "<!--". Written raw, the last would open an HTML comment and
// hide the lines after it, so both the page check and the report head test depend on these exact
// texts.
const char g_szSource[] = "C:\\zelvo-selection-source";
const char g_szName[] = "Nightly & Co";
const char g_szDescription[] = "Work <docs> & <!-- notes --> of the week";

std::string WrittenFolder()
{
    return TestProgramFolder() + "\\written-selection";
}

std::string Text(UINT nId)
{
    return (LPCSTR)LoadText(nId);
}

// The item of the main tree with that text (NULL: none).
HTREEITEM FindItem(CItemsTreeWnd& tree, const std::string& text)
{
    // An empty tree gives a null root, so the loop ends at once and the answer is NULL. With two
    // items of equal text the first in tree order wins.
    for (HTREEITEM hItem = tree.GetRootItem(); hItem != nullptr; hItem = tree.GetNextItemEx(hItem)) {
        if (text == (LPCSTR)tree.GetItemText(hItem))
            return hItem;
    }
    return nullptr;
}

// The texts of the tree's items in tree order, the root first.
std::vector<std::string> Texts(CItemsTreeWnd& tree)
{
    std::vector<std::string> texts;
    for (HTREEITEM hItem = tree.GetRootItem(); hItem != nullptr; hItem = tree.GetNextItemEx(hItem))
        texts.push_back((LPCSTR)tree.GetItemText(hItem));
    return texts;
}

// One line per record as name|text|code, so "MyFiles.zdat||4" is a record with an empty text and
// code 4. The cast is unchecked: the list may hold only CBackupTreeItem objects. An empty list
// gives an empty string.
std::string Records(const COwnedObArray& records)
{
    std::string text;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const CBackupTreeItem& record = *static_cast<const CBackupTreeItem*>(records[i]);
        text += std::string((LPCSTR)record.m_strName) + "|" + (LPCSTR)record.m_strText + "|" +
                std::to_string(record.m_nCode) + "\n";
    }
    return text;
}

// A top window whose HTML view shows a page of a file.
class CReportWindow : public CWnd
{
public:
    // The window goes in the destructor's body, while m_view still exists; members are destroyed
    // only after the body has run.
    ~CReportWindow() override
    {
        if (GetSafeHwnd() != nullptr)
            DestroyWindow();
    }
    // Returns FALSE when the window or its view cannot be created. After the navigation it pumps
    // messages until the document has a height, so that a screenshot taken next has a laid out
    // page to show.
    BOOL Show(const std::string& path)
    {
        if (!CreateEx(0, nullptr, "Backup report", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 760, 620, nullptr, nullptr))
            return FALSE;
        RECT rc;
        GetClientRect(&rc);
        if (!m_view.CreateView(WS_CHILD | WS_VISIBLE | WS_VSCROLL, rc, this, 1))
            return FALSE;
        m_view.Navigate2(path.c_str());
        return PumpUntil([&] { return m_view.GetDocumentHeight() > 0; });
    }
    CHtmlView m_view;
};

class JobSelectionTest : public ::testing::Test
{
protected:
    // Points the program's module path at a temporary folder holding a copy of Pagrel.dll, writes
    // the source files and fills the shared job. The old module path is kept because the settings
    // are global, and TearDown puts it back.
    void SetUp() override
    {
        m_strOldModulePath = GetGlobals().m_settings.m_strModulePath;
        GetGlobals().m_settings.m_strModulePath = m_program.Path().c_str();
        std::string pagrel = TestProgramFolder() + "\\..\\resources\\Pagrel.dll";
        ASSERT_TRUE(::CopyFileA(pagrel.c_str(), m_program.PathOf("Pagrel.dll").c_str(), FALSE)) << pagrel;

        DeleteTree(g_szSource, TRUE, TRUE);
        ::CreateDirectoryA(g_szSource, nullptr);
        ::CreateDirectoryA((std::string(g_szSource) + "\\Letters").c_str(), nullptr);
        // Files 0, 3, 6 and 9 go into Letters and the other eight into the source folder itself.
        // file5.txt is made empty, the others grow by 777 bytes each: file1.txt has 1777,
        // file11.txt 9547. The twelve files are the 12 in the expected restore words below.
        for (int i = 0; i < 12; ++i) {
            std::string name = std::string(g_szSource) + (i % 3 == 0 ? "\\Letters" : "") + "\\file" + std::to_string(i) +
                               ".txt";
            WriteWholeFile(name, MakeBytes(i == 5 ? 0 : 1000 + 777 * i, 40 + i, i % 2 == 0));
        }

        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = g_szName;
        job.m_strDescription = g_szDescription;
        job.m_strFolder = WrittenFolder().c_str();
        job.m_nStorage = CProjectData::storageOneFile;
        job.m_nMediaKind = CProjectData::mediaFolder;
        job.m_strBackupFileName = "Nightly.zbm";
        job.BuildBackupFileName();
        // First the whole range of Windows Settings options is switched off, then the keyboard
        // alone on. This leaves that item one thing to gather, whatever the defaults are, and the
        // tests count on exactly one. The loop relies on the options being consecutive values.
        for (int nOption = CProjectData::wsAdvanced; nOption <= CProjectData::wsWallpaper; ++nOption)
            job.SetItemOption((CProjectData::ItemOption)nOption, FALSE);
        job.SetItemOption(CProjectData::wsKeyboard, TRUE);

        m_manager.SetItem(CBackupManger::slotMyFiles, &m_myFiles);
        m_manager.SetItem(CBackupManger::slotWinSettings, &m_winSettings);
        m_manager.ClearData();
        m_myFiles.SetTreeWnd(m_myFilesTree.GetHwnd());
        // The saved tree state is deleted along with this, so that LoadTreeSelection finds no
        // ticks of an earlier run. Choose expects Windows Settings unchecked at first, and a
        // MainTree.xsel found later must come from the test itself.
        m_manager.SetItemsTree(&m_mainTree.Tree());
        ::DeleteFileA(GetProjectFolderPath("MainTree.xsel"));
    }
    void TearDown() override
    {
        // A fresh manager of a test leaves the job's items without a host when it goes.
        SetItemJobHost(&m_manager);
        // The manager is shared and outlives the fixture, while the items and the trees are
        // members of the fixture. Their pointers must be taken out of it here, before the members
        // are destroyed.
        m_manager.SetItemsTree(nullptr);
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        m_manager.SetItem(CBackupManger::slotWinSettings, nullptr);
        m_manager.ClearData();
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetToDefaults();
        GetGlobals().m_settings.m_strModulePath = m_strOldModulePath;
        DeleteTree(g_szSource, TRUE, TRUE);
    }

    // The main tree built, Windows Settings ticked, My Files choosing the source.
    void Choose()
    {
        // LoadTreeSelection fills the main tree, so it has to run before an item can be looked up
        // or ticked.
        m_manager.LoadTreeSelection();
        HTREEITEM hWinSettings = FindItem(m_mainTree.Tree(), Text(IDS_CATEGORY_WIN_SETTINGS));
        ASSERT_NE(nullptr, hWinSettings);
        EXPECT_EQ(CItemsTreeWnd::STATE_UNCHECKED, m_mainTree.Tree().GetItemCheckState(hWinSettings));
        m_mainTree.Tree().CheckItem(hWinSettings, CItemsTreeWnd::CHECK);
        ASSERT_NE(nullptr, m_myFilesTree.AddFolder(g_szSource, CItemsTreeWnd::STATE_CHECKED));
    }

    // Declared first, so the resource module is there before the trees and items below are
    // constructed and goes after them.
    CTestResourceModule m_pentra{"Pentra.dll"};
    CBackupManger& m_manager = GetBackupManager();
    TempFolder m_program;
    CString m_strOldModulePath;
    MyFilesTree m_mainTree;
    MyFilesTree m_myFilesTree;
    CMyFilesItem m_myFiles;
    CWinSettingsItem m_winSettings;
};

}  // namespace

// Follows one selection the whole way: gathered, written as header files, backed up, then read by
// a second manager that knows only what the files and the saved tree state tell it. The records,
// the name and the tick must come out as they went in.
TEST_F(JobSelectionTest, ARunLeavesHeaderFilesTreeStateAndReportAFreshManagerReadsBack)
{
    DeleteTree(WrittenFolder().c_str(), TRUE, TRUE);
    CreateFolderPath(WrittenFolder().c_str());
    Choose();
    UnattendedPrompts prompts;
    // The report head is written before the gathering, because lines added by later steps go after
    // it.
    m_manager.WriteBackupReport();
    ASSERT_EQ(0, m_manager.PrepareJob());
    EXPECT_EQ("winsettings.zdat||55\nMyFiles.zdat||4\n", Records(m_manager.m_treeItems));
    // Twelve files of My Files and the one keyboard setting.
    EXPECT_EQ(12 + 1, m_manager.GetRestoreWord());
    // The two steps report success differently: PrepareJob returns 0, WriteProjectHeaderFiles
    // returns 1 and gives 0 on failure.
    ASSERT_EQ(1, m_manager.WriteProjectHeaderFiles());
    JobRun run = RunBackup(m_manager);
    ASSERT_EQ(10u, run.nFinalStatus);
    ASSERT_EQ(0, run.nFinalValue);

    // For the host's script: the tree state, the report page and the job's values.
    CCurrentJob& job = GetCurrentJob();
    std::string xsel = ReadWholeFile((LPCSTR)GetProjectFolderPath("MainTree.xsel"));
    // SetUp deleted this file, so content here proves that it was written during this test.
    ASSERT_FALSE(xsel.empty());
    WriteWholeFile(WrittenFolder() + "\\MainTree.xsel", xsel);
    std::string page = ReadWholeFile((LPCSTR)GetBackupSkinPath(job));
    ASSERT_FALSE(page.empty());
    WriteWholeFile(WrittenFolder() + "\\backup.html", page);
    // One value per line in a fixed order: name, description, date, time, backup path, archive
    // option, backup mode, destination kind. A value with a line break in it would shift those
    // after it.
    WriteWholeFile(WrittenFolder() + "\\job.txt",
                   std::string(g_szName) + "\n" + g_szDescription + "\n" + (LPCSTR)job.GetProjectDate() + "\n" +
                       (LPCSTR)job.GetProjectTime() + "\n" + (LPCSTR)job.GetBackupFilePath() + "\n" +
                       std::to_string(job.m_nArchiveOption) + "\n" + (LPCSTR)job.GetBackupModeText() + "\n" +
                       (LPCSTR)job.GetDestinationKindText() + "\n");

    // The report page as the program shows it, in our HTML view: the name with "<!--" in it shows
    // as written, and so do the lines after it.
    {
        CReportWindow window;
        ASSERT_TRUE(window.Show(WrittenFolder() + "\\backup.html"));
        EXPECT_FALSE(SaveScreenshot(window.GetSafeHwnd(), "job-report").IsEmpty());
    }

    // A fresh manager: the header files as an opened backup gives them, then the contents tree.
    std::map<std::string, std::string> entries = ReadZip((LPCSTR)job.GetBackupFilePath());
    // This manager starts without any records or name. It gets the same main tree, and its
    // LoadTreeSelection must bring back the tick from MainTree.xsel.
    CBackupManger fresh;
    fresh.SetItem(CBackupManger::slotWinSettings, &m_winSettings);
    fresh.SetItemsTree(&m_mainTree.Tree());
    fresh.LoadTreeSelection();
    EXPECT_EQ(CItemsTreeWnd::STATE_CHECKED,
              m_mainTree.Tree().GetItemCheckState(FindItem(m_mainTree.Tree(), Text(IDS_CATEGORY_WIN_SETTINGS))));
    job.m_nRestoreMode = CBackupArchive::modeOneArchive;
    // The two entries are taken out of the finished archive and put into the job's temporary
    // folder, where ReadProjectHeaderFiles picks them up. So what is read back is what the backup
    // really contains, not the files left from writing it.
    WriteWholeFile((LPCSTR)job.GetTempSubPath("maindata.ini"), entries["maindata.ini"]);
    WriteWholeFile((LPCSTR)job.GetTempSubPath("treeobj.zdat"), entries["treeobj.zdat"]);
    fresh.ReadProjectHeaderFiles();
    EXPECT_STREQ(g_szName, fresh.m_strBackupName);
    EXPECT_EQ("winsettings.zdat||55\nMyFiles.zdat||4\n", Records(fresh.m_treeItems));
    MyFilesTree contents;
    EXPECT_EQ(0, fresh.FillBackupContentsTree(&contents.Tree()));
    // The root is the backup's name and the categories follow. Programs is listed although the
    // records name only the other two.
    EXPECT_EQ((std::vector<std::string>{g_szName, Text(IDS_CATEGORY_WIN_SETTINGS), Text(IDS_CATEGORY_MYFILES),
                                        Text(IDS_CATEGORY_PROGRAMS)}),
              Texts(contents.Tree()));
    // The tree belongs to the fixture and outlives this manager, so it is taken back before the
    // manager goes, as TearDown does for the shared one.
    fresh.SetItemsTree(nullptr);
    job.m_nRestoreMode = 0;
}

// Gathers twice with the same manager and items. The second PrepareJob must empty what the first
// one collected: the settings item drops from 1 to 0, its record disappears, and the restore word
// is 12 instead of 13.
TEST_F(JobSelectionTest, AnUncheckedCategoryLeavesNothingBehindInTheNextGathering)
{
    Choose();
    UnattendedPrompts prompts;
    m_manager.WriteBackupReport();
    ASSERT_EQ(0, m_manager.PrepareJob());
    EXPECT_EQ(1, m_winSettings.GetCount());
    ItemsTest::RunLogCapture log;
    m_mainTree.Tree().CheckItem(FindItem(m_mainTree.Tree(), Text(IDS_CATEGORY_WIN_SETTINGS)), CItemsTreeWnd::UNCHECK);
    ASSERT_EQ(0, m_manager.PrepareJob());
    EXPECT_EQ(0, m_winSettings.GetCount());
    EXPECT_EQ("MyFiles.zdat||4\n", Records(m_manager.m_treeItems)) << log.Text();
    EXPECT_EQ(12, m_manager.GetRestoreWord());
}

TEST_F(JobSelectionTest, AHeaderThatCannotBeWrittenFailsTheStep)
{
    Choose();
    UnattendedPrompts prompts;
    m_manager.WriteBackupReport();
    ASSERT_EQ(0, m_manager.PrepareJob());
    CString strIni = GetCurrentJob().GetTempSubPath("maindata.ini");
    // A folder of the same name takes the place of the ini file, so that the file cannot be
    // created. The step must then return 0 and name the path in the report.
    ASSERT_TRUE(::CreateDirectoryA(strIni, nullptr));
    EXPECT_EQ(0, m_manager.WriteProjectHeaderFiles());
    EXPECT_NE(-1, m_manager.m_report.GetText().Find(strIni));
    ::RemoveDirectoryA(strIni);
}

namespace {

// Archive stream pieces written by hand for the hostile selection trees.
std::string Counted(const std::string& text)
{
    // A string in the archive is one length byte and then its characters: "MyFiles.zdat" becomes
    // 0x0C and 12 characters. This short form holds for fewer than 255 characters, since the byte
    // 0xFF announces a longer length field.
    return std::string(1, (char)text.size()) + text;
}

std::string NewClass(const std::string& name)
{
    // The first object of a class is preceded by the new class tag 0xFFFF, a schema number of 0, a
    // 16-bit name length and the name. For "CBackupTreeItem" the length is 15, stored as 0F 00.
    // The 4 is passed explicitly because the literal contains zero bytes.
    return std::string("\xFF\xFF\x00\x00", 4) + std::string(1, (char)name.size()) + std::string(1, '\0') + name;
}

std::string Record(const std::string& name, DWORD nCode)
{
    // The fields in stream order: name, an empty text, and the code as four bytes with the lowest
    // first, so 4 is stored as 04 00 00 00.
    return Counted(name) + Counted("") + std::string((const char*)&nCode, 4);
}

// The name becomes part of the test's name, so it may hold only letters and digits. The bytes are
// a std::string because they contain zeros, at which a plain C string would end.
struct HostileTree
{
    const char* pszName;
    std::string bytes;
};

class HostileTreeTest : public JobSelectionTest, public ::testing::WithParamInterface<HostileTree>
{
};

}  // namespace

// The ini file is valid and only the tree is bad, so the name "Old" must still be read while the
// record list stays empty. In ParentFolder and Cut the first record is fine by itself; it must not
// survive the refusal of the tree either.
TEST_P(HostileTreeTest, IsRefusedWhole)
{
    CCurrentJob& job = GetCurrentJob();
    job.m_nRestoreMode = CBackupArchive::modeOneArchive;
    WriteWholeFile((LPCSTR)job.GetTempSubPath("maindata.ini"), "[Main]\r\nProjectName=Old\r\n\r\n");
    WriteWholeFile((LPCSTR)job.GetTempSubPath("treeobj.zdat"), GetParam().bytes);
    CBackupManger fresh;
    fresh.ReadProjectHeaderFiles();
    EXPECT_STREQ("Old", fresh.m_strBackupName);
    EXPECT_EQ("", Records(fresh.m_treeItems));
    job.m_nRestoreMode = 0;
}

// Each stream starts with its record count. ParentFolder holds two records; the second refers back
// to the class with the tag 0x8001 and has a name that climbs out of its folder. Drive has a name
// with a drive in it. OtherClass holds an object of a different class, NullRecord a null object.
// Cut promises two records and ends after one. HugeCount uses the long form, 0xFFFF followed by
// 0x7FFFFFFF, and claims 2147483647 records.
INSTANTIATE_TEST_SUITE_P(
    Trees, HostileTreeTest,
    ::testing::Values(
        HostileTree{"ParentFolder", std::string("\x02\x00", 2) + NewClass("CBackupTreeItem") + Record("MyFiles.zdat", 4) +
                                        std::string("\x01\x80", 2) + Record("..\\..\\boot.ini", 13)},
        HostileTree{"Drive", std::string("\x01\x00", 2) + NewClass("CBackupTreeItem") + Record("C:\\evil.zdat", 4)},
        HostileTree{"OtherClass", std::string("\x01\x00", 2) + NewClass("CCheckStateString") + Counted("x") +
                                      std::string(4, '\0')},
        HostileTree{"NullRecord", std::string("\x01\x00\x00\x00", 4)},
        HostileTree{"Cut", std::string("\x02\x00", 2) + NewClass("CBackupTreeItem") + Record("MyFiles.zdat", 4)},
        HostileTree{"HugeCount", std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6) + NewClass("CBackupTreeItem")}),
    [](const ::testing::TestParamInfo<HostileTree>& info) { return std::string(info.param.pszName); });

TEST_F(JobSelectionTest, TheReportHeadShowsTheJobsValuesAsText)
{
    struct Case
    {
        int nStorage;
        std::string storageLine;
    };
    CCurrentJob& job = GetCurrentJob();
    // The archive option is shown only with one-file storage, as " 3" after the text. For a volume
    // set the line must end right after its text, which the "<br>" in the search makes sure of.
    job.m_nArchiveOption = 3;
    for (const Case& c : {Case{CProjectData::storageOneFile, Text(IDS_REPORT_ONE_FILE) + " 3"},
                          Case{CProjectData::storageVolumeSet, Text(IDS_REPORT_VOLUME_SET)}}) {
        job.m_nStorage = c.nStorage;
        m_manager.WriteBackupReport();
        std::string text = (LPCSTR)m_manager.m_report.GetText();
        EXPECT_NE(std::string::npos, text.find(Text(IDS_REPORT_STORAGE) + " " + c.storageLine + "<br>")) << text;
        EXPECT_NE(std::string::npos,
                  text.find(Text(IDS_REPORT_JOB_DESCRIPTION) + " Work &lt;docs&gt; &amp; &lt;!-- notes --&gt; of the week<br>"));
        EXPECT_NE(std::string::npos, text.find(Text(IDS_REPORT_JOB_NAME) + " Nightly &amp; Co<br>"));
        // The job writes to a folder, so the line about a disc folder must be missing.
        EXPECT_EQ(std::string::npos, text.find(Text(IDS_REPORT_DISC_FOLDER)));
        // Lines the run adds go after the head.
        m_manager.m_report.AddLine("run line");
        // A missing free space line fails here too: find then gives npos, the largest value, which
        // is less than nothing.
        EXPECT_LT(text.find(Text(IDS_REPORT_FREE_SPACE)), std::string((LPCSTR)m_manager.m_report.GetText()).find("run line"));
    }
}
