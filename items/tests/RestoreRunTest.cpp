// The restore of a My Files backup, driven as the restore pages drive it: the trailer or the set's
// header read, the backup opened for restore, My Files' stored list shown in a restore tree and
// ticked, then the restore run. In every form of backup, to the files' own places after the tree
// was deleted or changed, and elsewhere; every byte, attribute and write time must come back.
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobControl.h"
#include "engine/TrailerCheck.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/Globals.h"
#include "items/MyFilesItem.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/testkit/MessageRecorder.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace EngineTest;

namespace {

// Backs up a generated file tree in several forms of storage and protection, restores it and
// compares every file with the state noted beforehand. SetUp writes the tree, records it, runs the
// backup and then resets the job, so that the restore has to learn what it needs from the backup
// itself. Each test picks the restore location in the global settings and calls Restore, which
// opens the backup, ticks everything, starts the worker and pumps messages until it ends;
// ExpectRestored then checks the files. Manager, job and settings are shared by the whole process:
// items must leave the manager's slot before they are destroyed, and TearDown puts the settings
// back.
struct Form
{
    const char* pszName;
    int nStorage;
    // Goes into the job as the first volume size; the one-file forms that are to stay in a single
    // part use 0.
    DWORD nVolumeSize;
    // 0 is no password, 1 the ZIP password, 2 Blowfish. Anything but 0 makes OpenAndTick expect
    // the password dialog.
    int nProtection;
    const char* pszPassword;
    const char* pszTyped;   // what the person types when asked (another letter case for Blowfish)
};

// Both tests run for each row, so a row added here adds two runs, each with its own full backup.
const Form g_forms[] = {
    {"one-part", CProjectData::storageOneFile, 0, 0, "", ""},
    {"parts", CProjectData::storageOneFile, 700000, 0, "", ""},
    {"zip-password", CProjectData::storageOneFile, 0, 1, "secret pass", "secret pass"},
    {"blowfish", CProjectData::storageOneFile, 0, 2, "Blowfish Key", "BLOWFISH key"},
    {"blowfish-parts", CProjectData::storageOneFile, 700000, 2, "Blowfish Key", "blowfish KEY"},
    {"set", CProjectData::storageVolumeSet, 700000, 0, "", ""},
    {"set-blowfish", CProjectData::storageVolumeSet, 0, 2, "Set Key", "SET KEY"},
};

// GoogleTest finds this by its name and argument type; without it a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const Form& form, std::ostream* os)
{
    *os << form.pszName;
}

// What is compared for a file. The attributes hold only the read-only and hidden bits, or
// INVALID_FILE_ATTRIBUTES for a file that cannot be found.
struct FileState
{
    std::string bytes;
    DWORD dwAttributes = 0;
    ULONGLONG uWriteTime = 0;   // 100-ns units
};

FileState ReadState(const std::string& path)
{
    FileState state;
    state.bytes = ReadWholeFile(path);
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        // Other bits are masked out because they may differ without any fault of the restore:
        // Windows sets the archive bit, for one, when a file is written.
        state.dwAttributes = data.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
        // The time comes as two 32-bit halves; joined, they can be subtracted as one number.
        state.uWriteTime = ((ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
    } else {
        // No masked value can equal this one, so a missing file never passes for an empty file
        // without attributes.
        state.dwAttributes = INVALID_FILE_ATTRIBUTES;
    }
    return state;
}

// Sets everything below the folder to normal attributes, going down into subfolders. Windows
// refuses to overwrite or delete a read-only file, so this has to come before the tree is changed
// and before the work folder is removed.
void ClearAttributes(const std::string& folder)
{
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((folder + "\\*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = data.cFileName;
        // Following these two entries would send the recursion round the same folders without end.
        if (name == "." || name == "..")
            continue;
        std::string path = folder + "\\" + name;
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        // The data was read before the attributes were reset, and resetting them does not turn a
        // folder into a file, so the directory bit still holds.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ClearAttributes(path);
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
}

// What a restore run sent to its window.
struct RestoreRun
{
    // Stays -1 when the backup could not be opened and ticked, so a test's check for 0 fails
    // instead of taking the run as started.
    int nStart = -1;
    std::vector<CMessageRecorder::Record> records;
    bool bEnded = false;
    UINT nFinalStatus = 0;   // 6 or 9, 0 when none came
    LPARAM nFinalValue = 0;
};

class RestoreRunTest : public ::testing::TestWithParam<Form>
{
protected:
    void SetUp() override
    {
        const Form& form = GetParam();
        CSettings& settings = GetGlobals().m_settings;
        m_nSavedFileType = settings.m_nResFileType;
        m_nSavedLocationType = settings.m_nResLocationType;
        m_strSavedLocation = settings.m_strResLocation;
        m_source = m_work.PathOf("source");
        m_work.MakeFolder("source");
        // The seed gives both size and content and moves on with each file. In the loop it runs
        // from 11 to 28: the first file of each folder is empty, and the second file of Folder0,
        // with seed 12, has 12 % 9000 + 1 = 13 bytes.
        unsigned nSeed = 11;
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 6; ++b) {
                char szName[64];
                snprintf(szName, sizeof(szName), "Folder%d\\f%d_%d.%s", a, a, b, b % 2 ? "txt" : "bin");
                AddFile(szName, MakeBytes(b == 0 ? 0 : (nSeed % 9000) + 1, nSeed, b % 2 != 0));
                ++nSeed;
            }
        }
        AddFile("Caf\xe9\\R\xe9sum\xe9 \xfc.txt", MakeBytes(4000, nSeed++, true));
        AddFile("Attributes\\readonly.txt", MakeBytes(1000, nSeed++, true));
        AddFile("Attributes\\hidden.txt", MakeBytes(1200, nSeed++, true));
        // More than twice the volume size of 700000, so unless it packs down below that size, this
        // file has to be continued from one part to the next.
        AddFile("Large\\cut.bin", MakeBytes(1600000, nSeed++, false));
        AddFile("Large\\zeros.bin", std::string(5003, '\0'));
        ::SetFileAttributesA((m_source + "\\Attributes\\readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        ::SetFileAttributesA((m_source + "\\Attributes\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
        // Read only now, after the attributes were set, because the state must be the one the
        // backup will see. AddFile put just an empty placeholder under each path.
        for (auto& file : m_files)
            file.second = ReadState(file.first);

        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = "Restorable";
        job.m_strFolder = m_work.PathOf("backup").c_str();
        job.m_nStorage = form.nStorage;
        job.m_nMediaKind = CProjectData::mediaFolder;
        job.m_nVolumeSize0 = (int)form.nVolumeSize;
        job.m_nProtection = form.nProtection;
        job.SetPassword(form.pszPassword);
        job.m_strBackupFileName = "Restorable.zbm";
        job.BuildBackupFileName();
        m_manager.SetItem(CBackupManger::slotMyFiles, &m_myFiles);
        m_manager.ClearData();
        StartReport(m_manager);
        m_myFiles.SetTreeWnd(m_tree.GetHwnd());
        ASSERT_NE(nullptr, m_tree.AddFolder(m_source.c_str(), 2));
        CString strDataFile;
        // The item lists the tree's files first; the run below then works with that list through
        // the manager's slot.
        ASSERT_EQ(0, m_myFiles.Backup(strDataFile));
        JobRun run = RunBackup(m_manager);
        // A backup reports its good end with status 10 and value 0, a restore with status 6.
        ASSERT_EQ(10u, run.nFinalStatus);
        ASSERT_EQ(0, run.nFinalValue);
        // A one-file backup is opened by its file, a volume set by the folder named after the job.
        // The path has to be taken here, since the job is reset further down.
        m_strBackupPath = form.nStorage == CProjectData::storageOneFile ? job.GetBackupFilePath()
                                                                         : CString(m_work.PathOf("backup\\Restorable").c_str());
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        m_manager.ClearData();
        // The restore starts from a job that knows nothing of the backup's password.
        job.ResetToDefaults();
    }
    // Runs after a failed SetUp too, so it relies on nothing having been completed. The slot is
    // emptied before m_myFiles is destroyed, and the archive is closed while the work folder still
    // exists.
    void TearDown() override
    {
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        m_manager.ClearData();
        m_manager.CloseArchive();
        CSettings& settings = GetGlobals().m_settings;
        settings.m_nResFileType = m_nSavedFileType;
        settings.m_nResLocationType = m_nSavedLocationType;
        settings.m_strResLocation = m_strSavedLocation;
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetToDefaults();
        ClearAttributes(m_work.Path());
    }

    void AddFile(const std::string& relative, const std::string& bytes)
    {
        std::string full = m_source + "\\" + relative;
        // The search starts behind the source folder's own backslash, so one folder is made for
        // each further level: Large\cut.bin makes source\Large. A folder that is already there
        // makes the call fail, which does no harm.
        for (size_t n = full.find('\\', m_source.size() + 1); n != std::string::npos; n = full.find('\\', n + 1))
            ::CreateDirectoryA(full.substr(0, n).c_str(), nullptr);
        ASSERT_TRUE(WriteWholeFile(full, bytes));
        m_files[full] = FileState();
    }

    // The pages' steps up to the ticked restore tree: the trailer or header, the password typed,
    // the backup opened, My Files' page filled and everything ticked.
    void OpenAndTick(MyFilesTree& restoreTree, CMyFilesItem& page)
    {
        const Form& form = GetParam();
        PromptScript script;
        // The dialog is announced only for protected forms. The check at the end that nothing
        // remains in the script shows that the password really was asked for.
        if (form.nProtection != 0)
            script.ExpectDialog("Password", IDOK, form.pszTyped);
        if (form.nStorage == CProjectData::storageOneFile)
            ASSERT_TRUE(ReadBackupTrailer(m_strBackupPath));
        else
            ASSERT_TRUE(ReadVolumeSetHeader(m_strBackupPath));
        ASSERT_EQ(0, m_manager.OpenBackupForRestore(m_strBackupPath));
        HTREEITEM hRoot = restoreTree.Tree().InsertItem("My Files");
        page.SetTreeWnd(restoreTree.GetHwnd());
        ASSERT_EQ(0, page.FillPage(restoreTree.GetHwnd(), hRoot));
        // The stored list must hold all 23 files: 3 folders of 6 and 5 single ones.
        ASSERT_EQ((INT_PTR)m_files.size(), page.GetCount());
        CItemsTreeWnd& tree = restoreTree.Tree();
        // Walks the whole tree, folders not expanded included. A tick has two sides: the state
        // image of the tree item, and the state of each file entry, as files have no tree item of
        // their own. An item without a record, such as a plain heading, gets only the first.
        for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextItemEx(h)) {
            tree.SetItemState(h, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
            auto pRecord = reinterpret_cast<CShellFolderRecord*>(tree.GetItemData(h));
            for (int i = 0; pRecord != nullptr && i < pRecord->GetFileCount(); ++i)
                pRecord->GetFileEntry(i)->SetState(2);
        }
        EXPECT_EQ(0u, script.Remaining());
    }

    // Runs one whole restore and returns what it told its window. The target goes only into the
    // report's text; where the files land is decided by the global settings, which the caller must
    // set first.
    RestoreRun Restore(const std::string& target)
    {
        MyFilesTree restoreTree;
        CMyFilesItem page;
        RestoreRun run;
        OpenAndTick(restoreTree, page);
        // A failed ASSERT leaves only the helper it stands in, so the failure has to be asked for
        // here before the page is used.
        if (::testing::Test::HasFatalFailure())
            return run;
        m_manager.SetItem(CBackupManger::slotMyFiles, &page);
        m_manager.WriteRestoreReport(target.c_str(), (TestProgramFolder() + "\\..\\resources\\Pagrel.dll").c_str());
        CMessageRecorder window{WM_JOB_PROGRESS, WM_JOB_STATUS};
        // Status 4 carries a text in global memory that the receiver must free. It is copied into
        // the record first; afterwards lParam points to released memory and only strText may be
        // read.
        window.m_onMessage = [](CMessageRecorder::Record& r) {
            if (r.nMessage == WM_JOB_STATUS && r.wParam == 4 && r.lParam != 0) {
                r.strText = reinterpret_cast<LPCSTR>(r.lParam);
                ::GlobalFree((HGLOBAL)r.lParam);
            }
        };
        run.nStart = m_manager.StartRestore(window.GetHwnd());
        if (run.nStart == 0) {
            // This thread has to keep handling messages while the worker runs, or the worker's
            // reports would not reach the window. The limit is two minutes.
            run.bEnded = PumpUntil([this] { return !m_manager.IsWorkerRunning(); }, 120000) != FALSE;
            HANDLE hThread = m_manager.GetWorkerThread();
            // The running flag can drop before the thread itself is gone, so its end is waited for
            // as well; the messages still queued are then collected before the records are read.
            EXPECT_TRUE(hThread == nullptr || PumpUntilSignaled(hThread, 20000));
            PumpPending();
        }
        run.records = window.Records();
        for (const auto& r : run.records) {
            if (r.nMessage == WM_JOB_STATUS && (r.wParam == 6 || r.wParam == 9)) {
                run.nFinalStatus = (UINT)r.wParam;
                run.nFinalValue = r.lParam;
            }
        }
        // The page lives only in this function, so the manager must let go of it before the
        // return.
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        return run;
    }

    // Every file of the source, as it was, at the path the mapping gives.
    void ExpectRestored(const std::function<std::string(const std::string&)>& placeOf)
    {
        for (const auto& file : m_files) {
            std::string place = placeOf(file.first);
            FileState now = ReadState(place);
            // Sizes are compared first because they print as two short numbers. The contents go
            // through EXPECT_TRUE, which keeps a mismatch in the large file from printing
            // megabytes.
            EXPECT_EQ(file.second.bytes.size(), now.bytes.size()) << place;
            EXPECT_TRUE(file.second.bytes == now.bytes) << place;
            EXPECT_EQ(file.second.dwAttributes, now.dwAttributes) << place;
            // The ZIP format keeps times to two seconds, a set's catalog to the second.
            LONGLONG nDiff = (LONGLONG)(now.uWriteTime - file.second.uWriteTime);
            // In 100-ns units 20000000 is two seconds. The unsigned difference is cast to signed
            // so that an earlier time works too: one second early gives -10000000, taken as
            // 10000000.
            EXPECT_LE(nDiff < 0 ? -nDiff : nDiff, 20000000) << place;
        }
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    CBackupManger& m_manager = GetBackupManager();
    TempFolder m_work;
    std::string m_source;
    // Keyed by the full path in the source tree, from which the tests work out where each file
    // should turn up.
    std::map<std::string, FileState> m_files;
    CString m_strBackupPath;
    MyFilesTree m_tree;
    CMyFilesItem m_myFiles;
    int m_nSavedFileType = 0;
    int m_nSavedLocationType = 0;
    CString m_strSavedLocation;
};

TEST_P(RestoreRunTest, EveryFileComesBackToItsOwnPlace)
{
    // The tree is partly gone, partly changed; the read-only file changed too.
    ClearAttributes(m_source);
    ::DeleteFileA((m_source + "\\Folder1\\f1_3.txt").c_str());
    ::DeleteFileA((m_source + "\\Large\\cut.bin").c_str());
    ASSERT_TRUE(WriteWholeFile(m_source + "\\Folder2\\f2_1.txt", "changed since"));
    // Changed and then made read-only again, so the restore must replace a file that refuses plain
    // writing.
    ASSERT_TRUE(WriteWholeFile(m_source + "\\Attributes\\readonly.txt", "changed too"));
    ::SetFileAttributesA((m_source + "\\Attributes\\readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    // With these two values the run has to replace the files that still exist, changed ones
    // included, and put each at its old path.
    GetGlobals().m_settings.m_nResFileType = 2;
    GetGlobals().m_settings.m_nResLocationType = 0;
    RestoreRun run = Restore(m_source);
    ASSERT_EQ(0, run.nStart);
    EXPECT_TRUE(run.bEnded);
    EXPECT_EQ(6u, run.nFinalStatus);
    EXPECT_EQ(0, run.nFinalValue);
    ExpectRestored([](const std::string& path) { return path; });
    CString strReport = m_manager.m_report.GetText();
    EXPECT_NE(-1, strReport.Find(LoadText(IDS_RESTORE_DONE)));
    EXPECT_NE(-1, strReport.Find(LoadText(IDS_RESTORE_MY_FILES)));
    // The first status is 7, a caption names the item, and no temporary copy stays beside a file.
    std::vector<WPARAM> statuses;
    bool bCaption = false;
    for (const auto& r : run.records) {
        // Status 5 is left out, so the exact sequence checked below does not depend on how many of
        // them arrive.
        if (r.nMessage != WM_JOB_STATUS || r.wParam == 5)
            continue;
        statuses.push_back(r.wParam);
        bCaption = bCaption || (r.wParam == 4 && r.strText == LoadText(IDS_RESTORE_MY_FILES));
    }
    EXPECT_EQ((std::vector<WPARAM>{7, 4, 8, 6}), statuses);
    EXPECT_TRUE(bCaption);
    // The temporary copy would carry the file's full name plus .zrestore; a file that existed
    // before the run is the one looked at.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((m_source + "\\Folder2\\f2_1.txt.zrestore").c_str()));
}

TEST_P(RestoreRunTest, EveryFileComesBackElsewhere)
{
    std::string elsewhere = m_work.PathOf("elsewhere");
    CSettings& settings = GetGlobals().m_settings;
    // Location 1 keeps the folders. The mapping below cuts the two characters of the drive, so
    // C:\Work\source\Large\cut.bin is expected at elsewhere\Work\source\Large\cut.bin.
    settings.m_nResLocationType = 1;
    settings.m_strResLocation = elsewhere.c_str();
    RestoreRun run = Restore(elsewhere);
    ASSERT_EQ(0, run.nStart);
    EXPECT_EQ(6u, run.nFinalStatus);
    EXPECT_EQ(0, run.nFinalValue);
    // The folders below the drive root come along.
    ExpectRestored([&elsewhere](const std::string& path) { return elsewhere + path.substr(2); });

    // Into the folder alone: every name is unique in this tree.
    std::string flat = m_work.PathOf("flat");
    // Location 2 drops the folders, and the mapping keeps only the part from the last backslash:
    // \cut.bin.
    settings.m_nResLocationType = 2;
    settings.m_strResLocation = flat.c_str();
    // Opens the same backup a second time with a new page and a new script, so a protected form
    // must ask for its password again.
    run = Restore(flat);
    ASSERT_EQ(0, run.nStart);
    EXPECT_EQ(6u, run.nFinalStatus);
    ExpectRestored([&flat](const std::string& path) { return flat + path.substr(path.rfind('\\')); });
}

INSTANTIATE_TEST_SUITE_P(Forms, RestoreRunTest, ::testing::ValuesIn(g_forms));

}  // namespace
