// The Programs item with the definition files of fixtures\programs\Scrivo and the tiny program of
// the tests installed by its setup script: an App Paths key, a settings key, a configuration file
// in the application data naming the program's folder. Loading and detection, the page's list and
// the stored selection, then a real backup run of a job with My Files and the program, whose
// archive holds the program under its own name, read back by a fresh manager; removal and
// restore, by the item and by the restore run.
#include "classlib/ItemsTreeWnd.h"
#include "compiler/ProgramCompiler.h"
#include "engine/BackupTreeItem.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "engine/TrailerCheck.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "items/MyFilesItem.h"
#include "items/tests/MyFilesTree.h"
#include "items/tests/ProgramTestSupport.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "resources/ResourceIds.h"

#include <shlobj.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace EngineTest;

namespace {

using namespace ProgramTest;

class ProgramsItemTest : public ProgramsFixture
{
protected:
    void SetUp() override
    {
        ProgramsFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Install());
    }
    void TearDown() override
    {
        // A fresh manager of a test leaves the items without a host when it goes.
        SetItemJobHost(&m_manager);
        m_manager.SetItemsTree(nullptr);
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        ProgramsFixture::TearDown();
    }

    // For a job that holds My Files beside the program, its choice saved with the main tree's.
    CMyFilesItem m_myFiles;
    MyFilesTree m_myFilesTree;
    MyFilesTree m_mainTree;
};

// The text and state of every item of the tree, in tree order.
std::vector<std::string> TreeStates(CItemsTreeWnd& tree)
{
    std::vector<std::string> states;
    for (HTREEITEM hItem = tree.GetRootItem(); hItem != nullptr; hItem = tree.GetNextItemEx(hItem))
        states.push_back(std::string((LPCSTR)tree.GetItemText(hItem)) + "|" + std::to_string(tree.GetItemCheckState(hItem)));
    return states;
}

// The definition stored as a list of one, the form of the Programs records.
std::string Serialized(const CDataApplicationObject& program, const std::string& path)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite))
        return std::string();
    CArchive ar(&file, CArchive::store, 4096);
    ar.WriteCount(1);
    ar << &program;
    ar.Close();
    file.Close();
    return ReadWholeFile(path);
}

}  // namespace

TEST_F(ProgramsItemTest, DefinitionsOfEveryFileAreFoundAndListedOncePerName)
{
    ItemsTest::RunLogCapture log;
    ASSERT_EQ(1, m_manager.LoadPrograms());
    EXPECT_EQ(3, m_item.GetDefinitionCount());
    EXPECT_TRUE(log.Contains("Failed to load definition file"));
    EXPECT_EQ(500003, m_item.m_nVersion);
    EXPECT_STREQ("5.0.3", m_item.m_strVersion);
    int nVersion = 0;
    CString strVersion;
    ASSERT_TRUE(m_manager.LoadProgramDefinitions(nVersion, strVersion));
    EXPECT_EQ(500003, nVersion);
    EXPECT_STREQ("5.0.3", strVersion);

    const CDataApplicationObject* pTiny = nullptr;
    for (int n = 0; n < m_item.GetDefinitionCount(); ++n) {
        const CDataApplicationObject* pProgram = m_item.GetDefinition(n);
        if (pProgram->m_strName == "Tiny Program" && pProgram->m_strMinVersion == "5.0.0")
            pTiny = pProgram;
    }
    ASSERT_NE(nullptr, pTiny);
    EXPECT_EQ(1, pTiny->m_bInstalled);
    EXPECT_EQ(0, pTiny->m_nVersionStatus);
    // The App Paths key's empty "Path" gives the program file's folder.
    EXPECT_STREQ(m_install.Path().c_str(), pTiny->m_strInstallFolder);

    // Not installed programs shown or not; the row of a name is served by the definition that
    // supports the installed version.
    EXPECT_EQ(0, m_item.FillProgramList(&m_rows, TRUE));
    ASSERT_EQ(2u, m_rows.m_rows.size());
    EXPECT_EQ("Tiny Program|1|" + std::string((LPCSTR)pTiny->m_strInstalledVersion), Rows()[0]);
    EXPECT_EQ(pTiny, RowProgram(0));
    EXPECT_EQ(0u, Rows()[1].find("Absent Program|5|"));
    m_item.FillProgramList(&m_rows, FALSE);
    ASSERT_EQ(1u, m_rows.m_rows.size());
    EXPECT_EQ(pTiny, RowProgram(0));
}

TEST_F(ProgramsItemTest, TheStoredSelectionKeepsUncheckedProgramsUnchecked)
{
    ASSERT_EQ(1, m_manager.LoadPrograms());
    m_item.FillProgramList(&m_rows, FALSE);
    ASSERT_EQ(1u, m_rows.m_rows.size());
    m_rows.SetCheckState(0, 2);
    ASSERT_TRUE(m_item.SaveProgramSelection());
    m_item.FillProgramList(&m_rows, FALSE);
    EXPECT_EQ(2, m_rows.m_rows[0].nCheck);
    m_rows.SetCheckState(0, 1);
    ASSERT_TRUE(m_item.SaveProgramSelection());
    m_item.FillProgramList(&m_rows, FALSE);
    EXPECT_EQ(1, m_rows.m_rows[0].nCheck);
    // A save that cannot be written keeps the choice saved before.
    CString strInTheWay = GetProjectFolderPath("programs.xsel.new");
    ASSERT_TRUE(::CreateDirectoryA(strInTheWay, nullptr));
    m_rows.SetCheckState(0, 2);
    EXPECT_FALSE(m_item.SaveProgramSelection());
    ::RemoveDirectoryA(strInTheWay);
    m_item.FillProgramList(&m_rows, FALSE);
    EXPECT_EQ(1, m_rows.m_rows[0].nCheck);
}

TEST_F(ProgramsItemTest, AJobOfMyFilesAndTheProgramHoldsTheProgramUnderItsOwnName)
{
    CCurrentJob& job = GetCurrentJob();
    job.m_strDescription = "Tiny & <files>";
    // My Files chooses a folder of its own.
    TempFolder mine;
    ASSERT_TRUE(mine.WriteBytes("notes.txt", MakeBytes(3000, 9, true)));
    ASSERT_TRUE(mine.WriteBytes("data.bin", MakeBytes(7000, 11, false)));
    ASSERT_NE(nullptr, m_myFilesTree.AddFolder(mine.Path().c_str(), CItemsTreeWnd::STATE_CHECKED));
    m_myFiles.SetTreeWnd(m_myFilesTree.GetHwnd());
    m_manager.SetItem(CBackupManger::slotMyFiles, &m_myFiles);
    ASSERT_EQ(1, m_manager.LoadPrograms());
    m_item.FillProgramList(&m_rows, FALSE);
    m_rows.SetCheckState(0, 2);
    ASSERT_TRUE(m_item.SaveProgramSelection());
    UnattendedPrompts prompts;
    StartReport(m_manager);
    // The gathering walks the main items tree, where Programs stands locked: it is chosen on its
    // own page.
    m_manager.SetItemsTree(&m_mainTree.Tree());
    m_manager.LoadTreeSelection();
    ASSERT_EQ(0, m_manager.PrepareJob());
    EXPECT_EQ(1, m_item.GetProgramCount());
    EXPECT_EQ(2, m_myFiles.GetCount());
    ASSERT_EQ(1, m_manager.m_treeItems.GetSize());
    // Gathered once: one data file of the item in the manager's list.
    int nDataFiles = 0;
    for (INT_PTR i = 0; i < m_manager.m_backupList.GetSize(); ++i) {
        CString strPath = static_cast<CAddInfo*>(m_manager.m_backupList[i])->m_strPath;
        nDataFiles += strPath.Right(11) == "\\myapp.zdat" ? 1 : 0;
    }
    EXPECT_EQ(1, nDataFiles);
    ASSERT_EQ(1, m_manager.WriteProjectHeaderFiles());
    JobRun run = RunBackup(m_manager);
    ASSERT_EQ(10u, run.nFinalStatus);
    ASSERT_EQ(0, run.nFinalValue);

    std::map<std::string, std::string> entries = ReadZip((LPCSTR)job.GetBackupFilePath());
    int nMine = 0;
    for (const auto& entry : entries)
        nMine += entry.first.find("notes.txt") != std::string::npos || entry.first.find("data.bin") != std::string::npos;
    EXPECT_EQ(2, nMine);
    for (const char* pszName :
         {"myapp.zdat", "APP\\Tiny Program\\AppObj.xdat", "APP\\Tiny Program\\Files\\Tiny.exe",
          "APP\\Tiny Program\\Files\\TinyServer.dll", "APP\\Tiny Program\\Files\\Plugins\\plugin.dat",
          "APP\\Tiny Program\\Reg\\0.reg", "APP\\Tiny Program\\AFile\\0", "APP\\Tiny Program\\AFile\\1"})
        EXPECT_EQ(1u, entries.count(pszName)) << pszName;
    EXPECT_TRUE(entries["APP\\Tiny Program\\Files\\Tiny.exe"] == ReadWholeFile(m_install.PathOf("Tiny.exe")));
    EXPECT_TRUE(entries["APP\\Tiny Program\\AFile\\1"] == ReadWholeFile(m_install.PathOf("TinyServer.dll")));
    // The configuration and the settings hold the folder as a macro, not as this machine's path.
    EXPECT_EQ(std::string::npos, entries["APP\\Tiny Program\\AFile\\0"].find(m_install.Path()));
    EXPECT_NE(std::string::npos, entries["APP\\Tiny Program\\AFile\\0"].find("folder=$$P_APPPATH$$\r\n"));
    const std::string& reg = entries["APP\\Tiny Program\\Reg\\0.reg"];
    EXPECT_NE(std::string::npos, reg.find("[HKEY_CURRENT_USER\\Software\\Zelvo Test\\TinyProgram]")) << reg;
    EXPECT_NE(std::string::npos, reg.find("\"Runs\"=dword:00000007")) << reg;
    EXPECT_NE(std::string::npos, reg.find("\"Home\"=\"$$P_APPPATH$$\"")) << reg;

    // For the host's script, which writes the header files, the tree state, the program's records
    // and the stored selection on its own: the backup, MainTree.xsel, programs.xsel, the job's
    // values and the folder the program was found in.
    const std::string written = TestProgramFolder() + "\\written-programs";
    DeleteTree(written.c_str(), TRUE, TRUE);
    CreateFolderPath(written.c_str());
    CopyInto((LPCSTR)job.GetBackupFilePath(), written + "\\Programs.zbm");
    CopyInto((LPCSTR)GetProjectFolderPath("MainTree.xsel"), written + "\\MainTree.xsel");
    CopyInto((LPCSTR)GetProjectFolderPath("programs.xsel"), written + "\\programs.xsel");
    EXPECT_TRUE(WriteWholeFile(written + "\\program.txt", m_install.Path() + "\n"));
    EXPECT_TRUE(WriteWholeFile(written + "\\job.txt", std::string((LPCSTR)job.m_strName) + "\n" +
                                                           (LPCSTR)job.m_strDescription + "\n" +
                                                           (LPCSTR)job.GetProjectDate() + "\n" +
                                                           (LPCSTR)job.GetProjectTime() + "\n"));

    // A fresh manager with items of its own, as another start of the program gives them. First the
    // job's stored choice: the main tree's states and the program ticked on its page.
    CProgramsItem programs;
    CMyFilesItem myFiles;
    CBackupManger fresh;
    fresh.SetItem(CBackupManger::slotPrograms, &programs);
    fresh.SetItem(CBackupManger::slotMyFiles, &myFiles);
    fresh.SetProgramsCollector(&programs);
    MyFilesTree mainTree;
    fresh.SetItemsTree(&mainTree.Tree());
    fresh.LoadTreeSelection();
    EXPECT_EQ(TreeStates(m_mainTree.Tree()), TreeStates(mainTree.Tree()));
    for (HTREEITEM hItem = mainTree.Tree().GetRootItem(); hItem != nullptr; hItem = mainTree.Tree().GetNextItemEx(hItem))
        EXPECT_EQ(CItemsTreeWnd::STATE_LOCKED, mainTree.Tree().GetItemCheckState(hItem));
    fresh.SetItemsTree(nullptr);
    ItemsTest::RecordedRows rows;
    ASSERT_EQ(1, fresh.LoadPrograms());
    programs.FillProgramList(&rows, FALSE);
    ASSERT_EQ(1u, rows.m_rows.size());
    EXPECT_EQ("Tiny Program", rows.m_rows[0].strText);
    EXPECT_EQ(2, rows.m_rows[0].nCheck);

    // Then the backup opened for restore: the header, the records, the contents tree, My Files'
    // records and the program as it was backed up.
    const std::string backup = (LPCSTR)job.GetBackupFilePath();
    const CDataApplicationObject& backedUp = *RowProgram(0);
    job.ResetToDefaults();
    ASSERT_TRUE(ReadBackupTrailer(backup.c_str()));
    ASSERT_EQ(0, fresh.OpenBackupForRestore(backup.c_str()));
    fresh.ReadProjectHeaderFiles();
    EXPECT_STREQ("Programs", fresh.m_strBackupName);
    ASSERT_EQ(1, fresh.m_treeItems.GetSize());
    const CBackupTreeItem& record = *static_cast<const CBackupTreeItem*>(fresh.m_treeItems[0]);
    EXPECT_EQ("MyFiles.zdat||4", std::string((LPCSTR)record.m_strName) + "|" + (LPCSTR)record.m_strText + "|" +
                                     std::to_string(record.m_nCode));
    MyFilesTree contents;
    EXPECT_EQ(0, fresh.FillBackupContentsTree(&contents.Tree()));
    std::vector<std::string> texts;
    for (HTREEITEM hItem = contents.Tree().GetRootItem(); hItem != nullptr; hItem = contents.Tree().GetNextItemEx(hItem))
        texts.push_back((LPCSTR)contents.Tree().GetItemText(hItem));
    EXPECT_EQ((std::vector<std::string>{"Programs", (LPCSTR)LoadText(IDS_CATEGORY_MYFILES),
                                        (LPCSTR)LoadText(IDS_CATEGORY_PROGRAMS)}),
              texts);

    MyFilesTree restoreTree;
    ASSERT_EQ(itemOk, myFiles.FillPage(restoreTree.GetHwnd(), restoreTree.Tree().InsertItem("My Files")));
    std::set<std::string> files;
    for (INT_PTR i = 0; i < myFiles.m_backupList.GetSize(); ++i) {
        const CAddInfo& file = *static_cast<const CAddInfo*>(myFiles.m_backupList[i]);
        files.insert(std::string((LPCSTR)file.m_strPath) + "|" + std::to_string(file.m_nSize));
    }
    EXPECT_EQ((std::set<std::string>{mine.PathOf("data.bin") + "|7000", mine.PathOf("notes.txt") + "|3000"}), files);

    fresh.SetMode(1);
    ASSERT_EQ(1, fresh.LoadPrograms());
    programs.FillProgramList(&rows, FALSE);
    ASSERT_EQ(1u, rows.m_rows.size());
    CDataApplicationObject& restored = *reinterpret_cast<CDataApplicationObject*>(rows.m_rows[0].dwData);
    // Every value and record of the definition comes back as it went.
    TempFolder definitions;
    ASSERT_FALSE(entries["myapp.zdat"].empty());
    EXPECT_TRUE(entries["myapp.zdat"] == Serialized(backedUp, definitions.PathOf("backed-up")));
    EXPECT_TRUE(entries["myapp.zdat"] == Serialized(restored, definitions.PathOf("read")));
    EXPECT_STREQ(m_install.Path().c_str(), restored.m_strInstallFolder);
    EXPECT_STREQ(m_install.PathOf("Tiny.exe").c_str(), restored.m_strMainFilePath);
    rows.SetCheckState(0, 2);
    ASSERT_EQ(itemOk, programs.PrepareRestore());
    ASSERT_EQ(1, programs.GetRestoreProgramCount());
    EXPECT_STREQ("Tiny Program", programs.GetRestoreProgramName(0));
    std::set<std::string> targets;
    const CObArray& list = *programs.GetRestoreProgramList(0);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        CString strTarget = static_cast<const CAddInfo*>(list[i])->m_strTargetPath;
        strTarget.MakeLower();
        targets.insert((LPCSTR)strTarget);
    }
    for (const std::string& target : {m_install.PathOf("Tiny.exe"), m_install.PathOf("Plugins\\plugin.dat"),
                                      m_configFolder + "\\tiny.cfg"}) {
        CString strTarget = target.c_str();
        strTarget.MakeLower();
        EXPECT_EQ(1u, targets.count((LPCSTR)strTarget)) << target;
    }
}

namespace {

bool ProgramKeyExists(HKEY hRoot, LPCSTR pszKey)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(hRoot, pszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(hKey);
    return true;
}

}  // namespace

TEST_F(ProgramsItemTest, RemovedThenRestoredItComesBackAndNothingBesideItIsTouched)
{
    ItemsTest::TestHost host;
    ASSERT_EQ(1, m_manager.LoadPrograms());
    m_item.FillProgramList(&m_rows, FALSE);
    m_rows.SetCheckState(0, 2);
    ASSERT_EQ(itemOk, m_item.Backup());
    ASSERT_EQ(1, m_item.GetProgramCount());
    CDataApplicationObject& tiny = *const_cast<CDataApplicationObject*>(RowProgram(0));
    TempFolder backup;
    ASSERT_TRUE(host.StoreBackup(tiny, backup.PathOf("stored")));
    const std::string exe = ReadWholeFile(m_install.PathOf("Tiny.exe"));
    const std::string plugin = ReadWholeFile(m_install.PathOf("Plugins\\plugin.dat"));

    // Beside the program: a sibling folder, a sibling key, another file in its settings folder.
    const std::string sibling = m_install.Path() + "-sibling";
    ::CreateDirectoryA(sibling.c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(sibling + "\\keep.txt", "keep"));
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Zelvo Test\\Other", 0, nullptr, 0,
                                               KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
    ::RegCloseKey(hKey);
    ASSERT_TRUE(WriteWholeFile(m_configFolder + "\\other.cfg", "other"));

    ASSERT_TRUE(tiny.RemoveProgramData());
    EXPECT_FALSE(IsExistingFolder(m_install.Path().c_str()));
    EXPECT_FALSE(IsExistingFile((m_configFolder + "\\tiny.cfg").c_str()));
    EXPECT_FALSE(ProgramKeyExists(HKEY_CURRENT_USER, kSettingsKey));
    EXPECT_EQ("keep", ReadWholeFile(sibling + "\\keep.txt"));
    EXPECT_TRUE(ProgramKeyExists(HKEY_CURRENT_USER, "Software\\Zelvo Test\\Other"));
    EXPECT_EQ("other", ReadWholeFile(m_configFolder + "\\other.cfg"));
    DeleteTree(sibling.c_str(), TRUE, TRUE);

    // The restore list, its files written as the restore worker writes them, then the steps after.
    ASSERT_EQ(itemOk, tiny.RestoreProgram());
    // Folders from macros come back as the macro table keeps them: compared without case.
    std::set<std::string> targets;
    for (INT_PTR i = 0; i < tiny.m_restoreList.GetSize(); ++i) {
        CString strTarget = static_cast<CAddInfo*>(tiny.m_restoreList[i])->m_strTargetPath;
        strTarget.MakeLower();
        targets.insert((LPCSTR)strTarget);
    }
    auto lower = [](std::string text) {
        CString strText = text.c_str();
        strText.MakeLower();
        return std::string((LPCSTR)strText);
    };
    EXPECT_EQ(1u, targets.count(lower(m_install.PathOf("Tiny.exe"))));
    EXPECT_EQ(1u, targets.count(lower(m_install.PathOf("TinyServer.dll"))));
    EXPECT_EQ(1u, targets.count(lower(m_install.PathOf("Plugins\\plugin.dat"))));
    EXPECT_EQ(1u, targets.count(lower(m_configFolder + "\\tiny.cfg")));
    ASSERT_TRUE(host.ExtractRestoreList(tiny));
    EXPECT_TRUE(ReadWholeFile(m_install.PathOf("Tiny.exe")) == exe);
    EXPECT_TRUE(ReadWholeFile(m_install.PathOf("Plugins\\plugin.dat")) == plugin);
    EXPECT_TRUE(tiny.SetIniValues());
    char szMode[32] = "";
    ::GetPrivateProfileStringA("Options", "Mode", "", szMode, sizeof(szMode), m_install.PathOf("tiny.ini").c_str());
    EXPECT_STREQ("fast", szMode);
    EXPECT_TRUE(tiny.CreateLinks());
    EXPECT_EQ(0, _stricmp(m_install.PathOf("Tiny.exe").c_str(), ShortcutTarget(m_install.PathOf("Tiny Program.lnk")).c_str()));
    SystemActionsRecorder recorder;
    EXPECT_TRUE(tiny.RegisterServers());
    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_NE(-1, calls[0].strTarget.Find("regsvr32.exe"));
    EXPECT_STREQ(("-s \"" + m_install.PathOf("TinyServer.dll") + "\"").c_str(), calls[0].strParameters);
}

TEST_F(ProgramsItemTest, EntriesThatLeaveTheProgramsFoldersAreRefused)
{
    ItemsTest::TestHost host;
    ASSERT_EQ(1, m_manager.LoadPrograms());
    m_item.FillProgramList(&m_rows, FALSE);
    CDataApplicationObject& tiny = *const_cast<CDataApplicationObject*>(RowProgram(0));
    // A list such as a damaged or hostile backup may hold.
    CDataApplicationObject list;
    const char* const names[] = {"APP\\Tiny Program\\Files\\..\\..\\evil.txt", "APP\\Tiny Program\\Files\\C:\\evil.txt",
                                 "APP\\Tiny Program\\Files\\\\evil.txt", "APP\\Tiny Program\\AFile\\99",
                                 "APP\\Tiny Program\\AFile\\1x", "APP\\Tiny Program\\Reg\\..\\0.reg",
                                 "APP\\Other\\Files\\evil.txt"};
    const int kinds[] = {44, 44, 44, 46, 49, 45, 44};
    for (size_t i = 0; i < sizeof(kinds) / sizeof(kinds[0]); ++i) {
        CAddInfo* pRecord = new CAddInfo;
        pRecord->m_strPath = m_install.PathOf("Tiny.exe").c_str();
        pRecord->m_strEntryName = names[i];
        pRecord->m_nEntryKind = kinds[i];
        list.m_backupList.Add(pRecord);
    }
    ASSERT_TRUE(list.CBackupItem::SaveList("AppObj.xdat", FALSE));
    TempFolder backup;
    ::CreateDirectoryA(backup.PathOf("APP").c_str(), nullptr);
    ::CreateDirectoryA(backup.PathOf("APP\\Tiny Program").c_str(), nullptr);
    ASSERT_TRUE(::CopyFileA((std::string((LPCSTR)host.m_strTempDir) + "\\AppObj.xdat").c_str(),
                            backup.PathOf("APP\\Tiny Program\\AppObj.xdat").c_str(), FALSE));
    host.m_backupFolder = backup.Path();
    ASSERT_EQ(itemOk, tiny.RestoreProgram());
    EXPECT_EQ(0, tiny.m_restoreList.GetSize());
    for (const char* pszName : names)
        EXPECT_NE(-1, host.m_report.GetText().Find(pszName)) << pszName;
}

TEST_F(ProgramsItemTest, RestoredProgramsAreRecordedOncePerNameWhereTheyWent)
{
    ItemsTest::TestHost host;
    ASSERT_EQ(1, m_manager.LoadPrograms());
    m_item.FillProgramList(&m_rows, FALSE);
    m_rows.SetCheckState(0, 2);
    ASSERT_EQ(itemOk, m_item.Backup());
    CDataApplicationObject& tiny = *const_cast<CDataApplicationObject*>(RowProgram(0));
    TempFolder backup;
    ASSERT_TRUE(host.StoreBackup(tiny, backup.PathOf("stored")));
    const CString strRecord = GetCurrentJob().GetRestoreInfoFile();
    ::DeleteFileA(strRecord);

    ASSERT_EQ(itemOk, m_item.PrepareRestore());
    ASSERT_EQ(1, m_item.GetRestoreProgramCount());
    EXPECT_STREQ("Tiny Program", m_item.GetRestoreProgramName(0));
    EXPECT_EQ(&tiny.m_restoreList, m_item.GetRestoreProgramList(0));
    CString strFolder, strMainFile;
    m_item.GetRestoreProgramRoots(0, strFolder, strMainFile);
    EXPECT_STREQ(m_install.Path().c_str(), strFolder);
    EXPECT_STREQ(m_install.PathOf("Tiny.exe").c_str(), strMainFile);
    // Nothing is recorded before the program's files are back.
    EXPECT_FALSE(IsExistingFile(strRecord));

    SystemActionsRecorder recorder;
    m_item.FinishProgramRestore(0);
    // Restored again, into another folder: the record keeps the newer one alone.
    TempFolder other;
    tiny.m_bOtherRestoreFolder = TRUE;
    tiny.m_strOtherRestoreFolder = other.Path().c_str();
    m_item.FinishProgramRestore(0);
    COwnedObArray restored;
    ASSERT_TRUE(CProgramsItem::ReadRestoredPrograms(restored));
    ASSERT_EQ(1, restored.GetSize());
    const CDataApplicationObject& recorded = *static_cast<CDataApplicationObject*>(restored[0]);
    EXPECT_STREQ("Tiny Program", recorded.m_strName);
    EXPECT_STREQ(other.Path().c_str(), recorded.m_strInstallFolder);
    EXPECT_STREQ(other.PathOf("Tiny.exe").c_str(), recorded.m_strMainFilePath);

    // A record that does not read whole is kept as it is, not written again from its readable part.
    std::string whole = ReadWholeFile((LPCSTR)strRecord);
    std::string cut = whole.substr(0, whole.size() - 10);
    ASSERT_TRUE(WriteWholeFile((LPCSTR)strRecord, cut));
    m_item.FinishProgramRestore(0);
    EXPECT_TRUE(ReadWholeFile((LPCSTR)strRecord) == cut);
    ::DeleteFileA(strRecord);
}

TEST_F(ProgramsItemTest, ARestoreRunPutsTheRemovedProgramBack)
{
    ASSERT_NO_FATAL_FAILURE(ChooseTiny());
    JobRun backupRun;
    ASSERT_NO_FATAL_FAILURE(BackUp(backupRun));
    const CString strBackup = GetCurrentJob().GetBackupFilePath();
    std::map<std::string, std::string> before;
    for (const char* pszName : {"Tiny.exe", "TinyServer.dll", "Plugins\\plugin.dat"})
        before[pszName] = ReadWholeFile(m_install.PathOf(pszName));

    ASSERT_TRUE(RowProgram(0)->RemoveProgramData());
    ASSERT_FALSE(IsExistingFolder(m_install.Path().c_str()));
    ASSERT_FALSE(ProgramKeyExists(HKEY_CURRENT_USER, kSettingsKey));
    ::DeleteFileA(GetCurrentJob().GetRestoreInfoFile());

    RegistryEditorRuns recorder;
    ASSERT_NO_FATAL_FAILURE(Restore((LPCSTR)strBackup, ""));

    for (const auto& file : before)
        EXPECT_TRUE(ReadWholeFile(m_install.PathOf(file.first)) == file.second) << file.first;
    // The settings and the configuration name this machine's folder again.
    CString strHome;
    DWORD dwRuns = 0;
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &hKey))
            << (LPCSTR)m_manager.m_report.GetText();
        char szHome[MAX_PATH] = "";
        DWORD dwSize = sizeof(szHome);
        ::RegQueryValueExA(hKey, "Home", nullptr, nullptr, (BYTE*)szHome, &dwSize);
        dwSize = sizeof(dwRuns);
        ::RegQueryValueExA(hKey, "Runs", nullptr, nullptr, (BYTE*)&dwRuns, &dwSize);
        ::RegCloseKey(hKey);
        strHome = szHome;
    }
    EXPECT_EQ(0, strHome.CompareNoCase(m_install.Path().c_str())) << (LPCSTR)strHome;
    EXPECT_EQ(7u, dwRuns);
    CString strConfig = ReadWholeFile(m_configFolder + "\\tiny.cfg").c_str();
    EXPECT_EQ(0, strConfig.CompareNoCase(("[Tiny]\r\nfolder=" + m_install.Path() + "\r\n").c_str())) << (LPCSTR)strConfig;
    char szMode[32] = "";
    ::GetPrivateProfileStringA("Options", "Mode", "", szMode, sizeof(szMode), m_install.PathOf("tiny.ini").c_str());
    EXPECT_STREQ("fast", szMode);
    EXPECT_EQ(0, _stricmp(m_install.PathOf("Tiny.exe").c_str(), ShortcutTarget(m_install.PathOf("Tiny Program.lnk")).c_str()));
    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(0, calls[0].strParameters.CompareNoCase(("-s \"" + m_install.PathOf("TinyServer.dll") + "\"").c_str()));
    COwnedObArray restored;
    ASSERT_TRUE(CProgramsItem::ReadRestoredPrograms(restored));
    ASSERT_EQ(1, restored.GetSize());
    EXPECT_EQ(0, static_cast<CDataApplicationObject*>(restored[0])->m_strInstallFolder.CompareNoCase(m_install.Path().c_str()));
    ::DeleteFileA(GetCurrentJob().GetRestoreInfoFile());
}

TEST_F(ProgramsItemTest, AFolderRecordTakesEveryFileItsExtensionListNames)
{
    // The program's notes: files of the two listed kinds, in the folder and in a subfolder, files
    // of neither kind, and a file named as a pattern's bare extension.
    TempFolder notes;
    ASSERT_TRUE(notes.MakeFolder("old"));
    for (const char* pszName : {"day.cfg", "week.INI", "old\\month.ini", "draft.txt", "old\\cfg.bak", "cfg"})
        ASSERT_TRUE(notes.WriteBytes(pszName, pszName));
    // Two definitions as their authors write them, compiled as the compiler compiles them into the
    // program's definition folder: a list of wildcard patterns (a blank after its ";", which the
    // definitions have always allowed), and one extension named bare.
    TempFolder source;
    const std::string folders[] = {"<Folder Extension=\"*.cfg; *.ini\"><From>" + notes.Path() + "</From></Folder>",
                                   "<Folder IncludeSub=\"false\" Extension=\"cfg\"><From>" + notes.Path() + "</From></Folder>"};
    const char* const names[] = {"Tiny Notes", "Tiny Settings"};
    for (int i = 0; i < 2; ++i) {
        const std::string xml = std::string("<Backup><Program><Main><Name>") + names[i] + "</Name></Main>"
                                "<Version><Min>ALL</Min><Max>ALL</Max></Version>"
                                "<Path><FileName>Tiny.exe</FileName><Type>1</Type><KeyName>ZelvoTinyProgram.exe</KeyName>"
                                "<Enable>false</Enable></Path><Folders>" + folders[i] + "</Folders>"
                                "<Restore><RestorePath>$$P_APPPATH$$</RestorePath></Restore></Program></Backup>";
        const std::string file = std::string("def") + std::to_string(i) + ".xml";
        ASSERT_TRUE(source.WriteBytes(file, xml));
        CProgramCompiler compiler;
        compiler.SetXmlPath(source.PathOf(file).c_str());
        compiler.SetOutputPath(m_program.PathOf("Scrivo\\notes" + std::to_string(i) + ".zpc").c_str(), FALSE);
        CString strError;
        ASSERT_EQ(0, compiler.Compile(strError)) << (LPCSTR)strError;
    }
    ASSERT_EQ(1, m_manager.LoadPrograms());
    m_item.FillProgramList(&m_rows, FALSE);
    for (size_t i = 0; i < m_rows.m_rows.size(); ++i) {
        if (m_rows.m_rows[i].strText != "Tiny Program")
            m_rows.SetCheckState((int)i, 2);
    }
    JobRun run;
    ASSERT_NO_FATAL_FAILURE(BackUp(run));

    std::map<std::string, std::string> entries = ReadZip((LPCSTR)GetCurrentJob().GetBackupFilePath());
    std::set<std::string> taken;
    for (const auto& entry : entries) {
        if (entry.first.find("\\AFolder\\") != std::string::npos)
            taken.insert(entry.first);
    }
    EXPECT_EQ((std::set<std::string>{"APP\\Tiny Notes\\AFolder\\day.cfg", "APP\\Tiny Notes\\AFolder\\week.INI",
                                     "APP\\Tiny Notes\\AFolder\\old\\month.ini", "APP\\Tiny Settings\\AFolder\\day.cfg"}),
              taken);
    EXPECT_EQ("old\\month.ini", entries["APP\\Tiny Notes\\AFolder\\old\\month.ini"]);
}
