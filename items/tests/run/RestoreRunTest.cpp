// The restore of a My Files backup, driven as the restore pages drive it: the trailer or the set's
// header read, the backup opened for restore, My Files' stored list shown in a restore tree and
// ticked, then the restore run. In every form of backup, to the files' own places after the tree
// was deleted or changed, and elsewhere; every byte, attribute and write time must come back.
#include "engine/BackupArchive.h"
#include "engine/BackupManger.h"
#include "engine/BackupParts.h"
#include "engine/CurrentJob.h"
#include "engine/JobControl.h"
#include "engine/ReportFiles.h"
#include "engine/TrailerCheck.h"
#include "engine/VolumeSetWorker.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "items/MyFilesItem.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/testkit/MessageRecorder.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "engine/RestoreWaitDlg.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowCreationCounter.h"
#include "engine/RunOptions.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "zip/ZipArchive.h"
#include "zip/ZipDrive.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace EngineTest;

namespace {

struct Form
{
    const char* pszName;
    int nStorage;
    DWORD nVolumeSize;
    int nProtection;
    const char* pszPassword;
    const char* pszTyped;   // what the person types when asked (another letter case for Blowfish)
    int nMediaKind = CProjectData::mediaFolder;   // removable: a set on the drive R:
};

const Form g_forms[] = {
    {"one-part", CProjectData::storageOneFile, 0, 0, "", ""},
    {"parts", CProjectData::storageOneFile, 700000, 0, "", ""},
    {"zip-password", CProjectData::storageOneFile, 0, 1, "secret pass", "secret pass"},
    {"blowfish", CProjectData::storageOneFile, 0, 2, "Blowfish Key", "BLOWFISH key"},
    {"blowfish-parts", CProjectData::storageOneFile, 700000, 2, "Blowfish Key", "blowfish KEY"},
    {"set", CProjectData::storageVolumeSet, 700000, 0, "", ""},
    {"set-blowfish", CProjectData::storageVolumeSet, 0, 2, "Set Key", "SET KEY"},
};

void PrintTo(const Form& form, std::ostream* os)
{
    *os << form.pszName;
}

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
        state.dwAttributes = data.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
        state.uWriteTime = ((ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
    } else {
        state.dwAttributes = INVALID_FILE_ATTRIBUTES;
    }
    return state;
}

// Calls visit with the path of everything below the folder, a folder before what it holds.
void VisitTree(const std::string& folder, const std::function<void(const std::string&, bool bFolder)>& visit)
{
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((folder + "\\*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        std::string path = folder + "\\" + name;
        bool bFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        visit(path, bFolder);
        if (bFolder)
            VisitTree(path, visit);
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
}

// Every file below the folder with its bytes, by its path.
std::map<std::string, std::string> ReadFolder(const std::string& folder)
{
    std::map<std::string, std::string> files;
    VisitTree(folder, [&files](const std::string& path, bool bFolder) {
        if (!bFolder)
            files[path] = ReadWholeFile(path);
    });
    return files;
}

// A removable drive for the tests: its label is always set, and its first disk holds the given
// number of bytes, every other one has room.
class TestRemovableDrive : public CZipDrive
{
public:
    ULONGLONG FreeSpaceOf(LPCSTR) override { return m_strLabel == "pkback# 001" ? m_uFirstDisk : 1ull << 32; }
    bool LabelDrive(LPCSTR, LPCSTR lpszLabel) override
    {
        m_strLabel = lpszLabel;
        return true;
    }

    ULONGLONG m_uFirstDisk = 1ull << 32;

private:
    std::string m_strLabel;
};

CString InsertMedium(int nDisk)
{
    CString strText;
    strText.Format(LoadText(IDS_INSERT_MEDIUM), nDisk);
    return strText;
}

void ClearAttributes(const std::string& folder)
{
    VisitTree(folder, [](const std::string& path, bool) { ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL); });
}

// What a restore run sent to its window.
struct RestoreRun
{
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
        // R: may be a small disk: a set there, in a folder of its own, leaves the large files out.
        if (form.nMediaKind != CProjectData::mediaRemovable) {
            AddFile("Large\\cut.bin", MakeBytes(1600000, nSeed++, false));
            AddFile("Large\\zeros.bin", std::string(5003, '\0'));
            // Written long before the backup: cut across parts or volumes, it must come back with
            // this time, not with the time its pieces were written at.
            const SYSTEMTIME written = {2009, 8, 0, 7, 6, 5, 4, 0};
            FILETIME ft;
            ASSERT_TRUE(::SystemTimeToFileTime(&written, &ft));
            HANDLE h = ::CreateFileA((m_source + "\\Large\\cut.bin").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, h);
            EXPECT_TRUE(::SetFileTime(h, nullptr, nullptr, &ft));
            ::CloseHandle(h);
        } else {
            char szFolder[64];
            snprintf(szFolder, sizeof(szFolder), "R:\\zelvo-run-%lu", (unsigned long)::GetCurrentProcessId());
            m_removable = szFolder;
            ::CreateDirectoryA(m_removable.c_str(), nullptr);
        }
        ::SetFileAttributesA((m_source + "\\Attributes\\readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        ::SetFileAttributesA((m_source + "\\Attributes\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
        for (auto& file : m_files)
            file.second = ReadState(file.first);

        SetUpJob(0);
        m_myFiles.SetTreeWnd(m_tree.GetHwnd());
        ASSERT_NE(nullptr, m_tree.AddFolder(m_source.c_str(), 2));
        JobRun run;
        {
            // A removable disk is asked for, with an OK/Cancel question, before the set is written on it.
            PromptScript script;
            if (form.nMediaKind == CProjectData::mediaRemovable)
                script.ExpectMessageBox(IDOK);
            run = Back();
            if (form.nMediaKind == CProjectData::mediaRemovable) {
                ASSERT_EQ(1u, script.Asked().size());
                EXPECT_EQ(InsertMedium(1), script.Asked()[0].strText);
            }
        }
        ASSERT_EQ(10u, run.nFinalStatus);
        ASSERT_EQ(0, run.nFinalValue);
        CCurrentJob& job = GetCurrentJob();
        m_strBackupPath = form.nStorage == CProjectData::storageOneFile ? job.GetBackupFilePath()
                                                                         : GetVolumeSetFolder(job);
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        m_manager.ClearData();
        // The restore starts from a job that knows nothing of the backup's password.
        job.ResetToDefaults();
    }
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
        m_manager.GetArchive().SetDrive(nullptr);
        if (!m_removable.empty()) {
            DeleteTree(m_removable.c_str(), TRUE, TRUE);
            ::RemoveDirectoryA(m_removable.c_str());
        }
    }

    // The job of the form, a new backup (0) or an update (1, 2), with My Files as the only item.
    void SetUpJob(int nBackupType)
    {
        const Form& form = GetParam();
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = "Restorable";
        job.m_strFolder = m_work.PathOf("backup").c_str();
        job.m_nStorage = form.nStorage;
        job.m_nMediaKind = form.nMediaKind;
        if (form.nMediaKind == CProjectData::mediaRemovable) {
            job.m_strFolder1 = m_removable.c_str();
            m_manager.GetArchive().SetDrive(&m_drive);
        }
        job.m_nVolumeSize0 = (int)form.nVolumeSize;
        job.m_nProtection = form.nProtection;
        job.SetPassword(form.pszPassword);
        job.m_strBackupFileName = "Restorable.zbm";
        job.BuildBackupFileName();
        job.m_nBackupType = nBackupType;
        m_manager.SetItem(CBackupManger::slotMyFiles, &m_myFiles);
        m_manager.ClearData();
        StartReport(m_manager);
    }

    // The backup (or update) of the source folder ticked in the tree, as the driver runs it.
    JobRun Back(const std::function<void(CMessageRecorder::Record&)>& hook = nullptr)
    {
        CString strDataFile;
        EXPECT_EQ(0, m_myFiles.Backup(strDataFile));
        return RunBackup(m_manager, hook);
    }

    void AddFile(const std::string& relative, const std::string& bytes)
    {
        std::string full = m_source + "\\" + relative;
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
        ASSERT_EQ((INT_PTR)m_files.size(), page.GetCount());
        restoreTree.TickAll();
        EXPECT_EQ(0u, script.Remaining());
    }

    RestoreRun Restore(const std::string& target)
    {
        MyFilesTree restoreTree;
        CMyFilesItem page;
        RestoreRun run;
        OpenAndTick(restoreTree, page);
        if (::testing::Test::HasFatalFailure())
            return run;
        m_manager.SetItem(CBackupManger::slotMyFiles, &page);
        m_manager.WriteRestoreReport(target.c_str(), (TestProgramFolder() + "\\..\\resources\\Pagrel.dll").c_str());
        CMessageRecorder window{WM_JOB_PROGRESS, WM_JOB_STATUS};
        window.m_onMessage = [](CMessageRecorder::Record& r) {
            if (r.nMessage == WM_JOB_STATUS && r.wParam == 4 && r.lParam != 0) {
                r.strText = reinterpret_cast<LPCSTR>(r.lParam);
                ::GlobalFree((HGLOBAL)r.lParam);
            }
        };
        run.nStart = m_manager.StartRestore(window.GetHwnd());
        if (run.nStart == 0)
            run.bEnded = EngineTest::WaitForWorkerEnd(m_manager) != FALSE;
        run.records = window.Records();
        for (const auto& r : run.records) {
            if (r.nMessage == WM_JOB_STATUS && (r.wParam == 6 || r.wParam == 9)) {
                run.nFinalStatus = (UINT)r.wParam;
                run.nFinalValue = r.lParam;
            }
        }
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        return run;
    }

    // Validates the backup as the test page does, its report the test log.
    RestoreRun Validate()
    {
        const Form& form = GetParam();
        RestoreRun run;
        GetCurrentJob().SetPassword(form.pszPassword);
        m_manager.m_report.LoadTemplate((TestProgramFolder() + "\\..\\resources\\Pagrel.dll").c_str(),
                                        "report_reg_b.html");
        m_manager.m_report.SetMarker("<!--$BackupSt$-->");
        CMessageRecorder window{WM_JOB_PROGRESS, WM_JOB_STATUS};
        window.m_onMessage = [](CMessageRecorder::Record& r) {
            if (r.nMessage == WM_JOB_STATUS && (r.wParam == 15 || r.wParam == 24 || r.wParam == 25) && r.bSent)
                r.strText = reinterpret_cast<LPCSTR>(r.lParam);
        };
        run.nStart = m_manager.StartValidate(window.GetHwnd(), m_strBackupPath,
                                             form.nStorage == CProjectData::storageOneFile ? 1 : 0, 1);
        if (run.nStart == 0)
            run.bEnded = EngineTest::WaitForWorkerEnd(m_manager) != FALSE;
        run.records = window.Records();
        for (const auto& r : run.records) {
            if (r.nMessage == WM_JOB_STATUS && (r.wParam == 16 || r.wParam == 17)) {
                run.nFinalStatus = (UINT)r.wParam;
                run.nFinalValue = r.lParam;
            }
        }
        return run;
    }

    // Every file of the source, as it was, at the path the mapping gives.
    void ExpectRestored(const std::function<std::string(const std::string&)>& placeOf)
    {
        for (const auto& file : m_files) {
            std::string place = placeOf(file.first);
            FileState now = ReadState(place);
            EXPECT_EQ(file.second.bytes.size(), now.bytes.size()) << place;
            EXPECT_TRUE(file.second.bytes == now.bytes) << place;
            EXPECT_EQ(file.second.dwAttributes, now.dwAttributes) << place;
            // The ZIP format keeps times to two seconds, a set's catalog to the second.
            LONGLONG nDiff = (LONGLONG)(now.uWriteTime - file.second.uWriteTime);
            EXPECT_LE(nDiff < 0 ? -nDiff : nDiff, 20000000) << place;
        }
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    CBackupManger& m_manager = GetBackupManager();
    TempFolder m_work;
    std::string m_source;
    std::map<std::string, FileState> m_files;
    CString m_strBackupPath;
    MyFilesTree m_tree;
    CMyFilesItem m_myFiles;
    int m_nSavedFileType = 0;
    int m_nSavedLocationType = 0;
    CString m_strSavedLocation;
    std::string m_removable;   // the folder on R: of a removable form
    TestRemovableDrive m_drive;
};

TEST_P(RestoreRunTest, EveryFileComesBackToItsOwnPlace)
{
    // The tree is partly gone, partly changed; the read-only file changed too.
    ClearAttributes(m_source);
    ::DeleteFileA((m_source + "\\Folder1\\f1_3.txt").c_str());
    ::DeleteFileA((m_source + "\\Large\\cut.bin").c_str());
    ASSERT_TRUE(WriteWholeFile(m_source + "\\Folder2\\f2_1.txt", "changed since"));
    ASSERT_TRUE(WriteWholeFile(m_source + "\\Attributes\\readonly.txt", "changed too"));
    ::SetFileAttributesA((m_source + "\\Attributes\\readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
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
        if (r.nMessage != WM_JOB_STATUS || r.wParam == 5)
            continue;
        statuses.push_back(r.wParam);
        bCaption = bCaption || (r.wParam == 4 && r.strText == LoadText(IDS_RESTORE_MY_FILES));
    }
    EXPECT_EQ((std::vector<WPARAM>{7, 4, 8, 6}), statuses);
    EXPECT_TRUE(bCaption);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((m_source + "\\Folder2\\f2_1.txt.zrestore").c_str()));
}

TEST_P(RestoreRunTest, EveryFileComesBackElsewhere)
{
    std::string elsewhere = m_work.PathOf("elsewhere");
    CSettings& settings = GetGlobals().m_settings;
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
    settings.m_nResLocationType = 2;
    settings.m_strResLocation = flat.c_str();
    run = Restore(flat);
    ASSERT_EQ(0, run.nStart);
    EXPECT_EQ(6u, run.nFinalStatus);
    ExpectRestored([&flat](const std::string& path) { return flat + path.substr(path.rfind('\\')); });
}

TEST_P(RestoreRunTest, AGoodBackupValidates)
{
    RestoreRun run = Validate();
    ASSERT_EQ(0, run.nStart);
    EXPECT_TRUE(run.bEnded);
    EXPECT_EQ(17u, run.nFinalStatus);
    EXPECT_EQ(0, run.nFinalValue);
    size_t nPassed = 0, nFailed = 0;
    for (const auto& r : run.records) {
        nPassed += r.nMessage == WM_JOB_STATUS && r.wParam == 25;
        nFailed += r.nMessage == WM_JOB_STATUS && r.wParam == 24;
    }
    EXPECT_EQ(0u, nFailed);
    EXPECT_LE(m_files.size(), nPassed);
    EXPECT_NE(-1, m_manager.m_report.GetText().Find(LoadText(IDS_VERIFY_PASSED)));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(GetTestLogPath()));
}

INSTANTIATE_TEST_SUITE_P(Forms, RestoreRunTest, ::testing::ValuesIn(g_forms));

// The same backups where something goes wrong, or the user's files are in the way.
class RestoreErrorTest : public RestoreRunTest
{
protected:
    // Flips a byte in the middle of the stored data of the entry of a one-file backup.
    void DamageEntry(const std::string& sourcePath)
    {
        CZipArchive zip;
        zip.Open(m_strBackupPath, CZipArchive::zipOpenReadOnly);
        CString strName = CString(sourcePath.c_str()).Mid(0, 1) + sourcePath.substr(2).c_str();
        int nIndex = zip.FindFile(strName);
        ASSERT_GE(nIndex, 0) << (LPCSTR)strName;
        CZipFileHeader header;
        ASSERT_TRUE(zip.GetFileInfo(header, (WORD)nIndex));
        zip.Close();
        std::string bytes = ReadWholeFile((LPCSTR)m_strBackupPath);
        size_t nLocal = header.m_uOffset;
        size_t nData = nLocal + 30 + (BYTE)bytes[nLocal + 26] + 256 * (BYTE)bytes[nLocal + 27] + (BYTE)bytes[nLocal + 28] +
                       256 * (BYTE)bytes[nLocal + 29];
        bytes[nData + header.m_uComprSize / 2] ^= 0x5A;
        ASSERT_TRUE(WriteWholeFile((LPCSTR)m_strBackupPath, bytes));
    }
};

const Form g_oneForms[] = {g_forms[0]};
const Form g_setForms[] = {g_forms[5]};
const Form g_passwordForms[] = {g_forms[2]};
const Form g_partsForms[] = {g_forms[1]};

class RestoreOnePartTest : public RestoreErrorTest
{
};
class RestoreSetTest : public RestoreErrorTest
{
};
class RestorePasswordTest : public RestoreErrorTest
{
};
class RestorePartsTest : public RestoreErrorTest
{
};

TEST_P(RestorePartsTest, AMissingPartIsAskedForAndFoundWhereItWasMoved)
{
    std::string part = std::string((LPCSTR)m_strBackupPath, m_strBackupPath.GetLength() - 4) + ".000";
    std::string moved = m_work.PathOf("moved");
    m_work.MakeFolder("moved");
    ASSERT_TRUE(::MoveFileA(part.c_str(), (moved + "\\Restorable.000").c_str()));
    {
        // Unattended: the part is reported missing, the run fails.
        UnattendedPrompts prompts;
        RestoreRun run = Validate();
        ASSERT_EQ(0, run.nStart);
        EXPECT_EQ(16u, run.nFinalStatus);
        CString strLine;
        AfxFormatString1(strLine, IDS_VOLUME_NOT_FOUND, "Restorable.000");
        EXPECT_NE(-1, m_manager.m_report.GetText().Find(strLine));
    }
    PromptScript script;
    script.ExpectDialog("TreeSelect", IDOK, moved.c_str());
    RestoreRun run = Validate();
    EXPECT_EQ(17u, run.nFinalStatus);
    EXPECT_EQ(0, run.nFinalValue);
}

TEST_P(RestoreOnePartTest, NoBackupIsNine)
{
    EXPECT_EQ(9, m_manager.OpenBackupForRestore(""));
    EXPECT_EQ(9, m_manager.OpenBackupForRestore(m_work.PathOf("nowhere.zbm").c_str()));
}

TEST_P(RestoreOnePartTest, ADamagedEntryLeavesTheFileInItsPlaceAsItWas)
{
    std::string damaged = m_source + "\\Folder0\\f0_1.txt";
    DamageEntry(damaged);
    ASSERT_TRUE(WriteWholeFile(damaged, "the user's own copy"));
    GetGlobals().m_settings.m_nResFileType = 2;
    GetGlobals().m_settings.m_nResLocationType = 0;
    RestoreRun run = Restore(m_source);
    ASSERT_EQ(0, run.nStart);
    EXPECT_EQ(6u, run.nFinalStatus);
    EXPECT_EQ(1, run.nFinalValue);
    EXPECT_EQ("the user's own copy", ReadWholeFile(damaged));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((damaged + ".zrestore").c_str()));
    CString strReport = m_manager.m_report.GetText();
    CString strLine;
    AfxFormatString1(strLine, IDS_RESTORE_FILE_FAILED, damaged.c_str());
    EXPECT_NE(-1, strReport.Find(strLine));
    EXPECT_EQ(-1, strReport.Find(LoadText(IDS_RESTORE_DONE)));
    EXPECT_EQ(1, m_manager.GetRestoreFailures());
    // The other files came back all the same.
    EXPECT_EQ(m_files[m_source + "\\Folder2\\f2_3.txt"].bytes, ReadWholeFile(m_source + "\\Folder2\\f2_3.txt"));
}

TEST_P(RestoreOnePartTest, ATruncatedBackupCannotBeValidated)
{
    std::string bytes = ReadWholeFile((LPCSTR)m_strBackupPath);
    ASSERT_TRUE(WriteWholeFile((LPCSTR)m_strBackupPath, bytes.substr(0, bytes.size() / 2)));
    RestoreRun run = Validate();
    ASSERT_EQ(0, run.nStart);
    EXPECT_EQ(16u, run.nFinalStatus);
    EXPECT_NE(-1, m_manager.m_report.GetText().Find(LoadText(IDS_VERIFY_NOT_POSSIBLE)));
}

TEST_P(RestoreOnePartTest, AFileInTheWayIsReplacedByThePreference)
{
    // ResFileType: 0 never, 1 only a file not newer than the stored one, 2 always.
    struct Case
    {
        int nType;
        bool bTargetOlder;
        bool bReplaced;
    };
    const Case cases[] = {{0, true, false}, {1, false, false}, {1, true, true}, {2, false, true}};
    std::string target = m_source + "\\Folder1\\f1_5.txt";
    for (const Case& c : cases) {
        ::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(WriteWholeFile(target, "in the way"));
        HANDLE h = ::CreateFileA(target.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        ULONGLONG uTime = m_files[target].uWriteTime + (c.bTargetOlder ? -864000000000ll : 864000000000ll);
        FILETIME ft = {(DWORD)uTime, (DWORD)(uTime >> 32)};
        ::SetFileTime(h, nullptr, nullptr, &ft);
        ::CloseHandle(h);
        GetGlobals().m_settings.m_nResFileType = c.nType;
        GetGlobals().m_settings.m_nResLocationType = 0;
        RestoreRun run = Restore(m_source);
        ASSERT_EQ(0, run.nStart);
        EXPECT_EQ(6u, run.nFinalStatus);
        EXPECT_EQ(0, run.nFinalValue) << c.nType;
        EXPECT_EQ(c.bReplaced ? m_files[target].bytes : std::string("in the way"), ReadWholeFile(target)) << c.nType;
    }
}

TEST_P(RestoreOnePartTest, ADeviceInTheTargetIsNeverWrittenTo)
{
    // Every file would go below a folder named as a device: each is refused, reported and counted.
    std::string device = m_work.PathOf("LPT1.dir");
    CSettings& settings = GetGlobals().m_settings;
    settings.m_nResLocationType = 2;
    settings.m_strResLocation = device.c_str();
    RestoreRun run = Restore(device);
    ASSERT_EQ(0, run.nStart);
    EXPECT_EQ(6u, run.nFinalStatus);
    EXPECT_EQ((LPARAM)m_files.size(), run.nFinalValue);
    CString strReport = m_manager.m_report.GetText();
    for (const auto& file : m_files) {
        CString strLine;
        AfxFormatString1(strLine, IDS_RESTORE_FILE_FAILED, (device + file.first.substr(file.first.rfind('\\'))).c_str());
        EXPECT_NE(-1, strReport.Find(strLine)) << file.first;
    }
    // Windows answers for the device itself: only a listing shows that nothing was made.
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(m_work.PathOf("LPT1*").c_str(), &data);
    EXPECT_EQ(INVALID_HANDLE_VALUE, hFind);
    if (hFind != INVALID_HANDLE_VALUE)
        ::FindClose(hFind);
}

TEST_P(RestoreOnePartTest, NothingChosenIsThirteen)
{
    MyFilesTree restoreTree;
    CMyFilesItem page;
    ASSERT_TRUE(ReadBackupTrailer(m_strBackupPath));
    ASSERT_EQ(0, m_manager.OpenBackupForRestore(m_strBackupPath));
    page.SetTreeWnd(restoreTree.GetHwnd());
    ASSERT_EQ(0, page.FillPage(restoreTree.GetHwnd(), restoreTree.Tree().InsertItem("My Files")));
    m_manager.SetItem(CBackupManger::slotMyFiles, &page);
    EXPECT_EQ(13, m_manager.StartRestore(nullptr));
    EXPECT_FALSE(m_manager.IsWorkerRunning());
    m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
}

TEST_P(RestoreOnePartTest, AFlippedByteFailsTheValidationWithItsName)
{
    std::string damaged = m_source + "\\Folder0\\f0_1.txt";
    DamageEntry(damaged);
    RestoreRun run = Validate();
    ASSERT_EQ(0, run.nStart);
    EXPECT_EQ(16u, run.nFinalStatus);
    EXPECT_EQ(1, run.nFinalValue);
    std::vector<std::string> failed;
    for (const auto& r : run.records) {
        if (r.nMessage == WM_JOB_STATUS && r.wParam == 24)
            failed.push_back((LPCSTR)r.strText);
    }
    std::string stored = "C" + damaged.substr(2);
    EXPECT_EQ(std::vector<std::string>{stored}, failed);
    CString strLine;
    AfxFormatString1(strLine, IDS_VERIFY_FAILED_ENTRY, stored.c_str());
    EXPECT_NE(-1, m_manager.m_report.GetText().Find(strLine));
}

TEST_P(RestoreSetTest, AFlippedOrCutCopyFailsTheValidation)
{
    // The catalog knows each copy's CRC and length.
    std::string copy = std::string((LPCSTR)m_strBackupPath) + "\\C" + m_source.substr(2) + "\\Folder2\\f2_3.txt";
    std::string bytes = ReadWholeFile(copy);
    ASSERT_FALSE(bytes.empty()) << copy;
    for (const std::string& damaged : {std::string(bytes).replace(10, 1, 1, (char)(bytes[10] ^ 1)), bytes.substr(0, bytes.size() - 3)}) {
        ASSERT_TRUE(WriteWholeFile(copy, damaged));
        RestoreRun run = Validate();
        ASSERT_EQ(0, run.nStart);
        EXPECT_EQ(16u, run.nFinalStatus);
        EXPECT_EQ(1, run.nFinalValue);
    }
}

TEST_P(RestoreSetTest, AMissingCopyAbortedEndsTheValidation)
{
    std::string copy = std::string((LPCSTR)m_strBackupPath) + "\\C" + m_source.substr(2) + "\\Folder1\\f1_1.txt";
    ASSERT_TRUE(::DeleteFileA(copy.c_str()));
    PromptScript script;
    script.ExpectMessageBox(IDABORT, "f1_1.txt");
    RestoreRun run = Validate();
    ASSERT_EQ(0, run.nStart);
    EXPECT_TRUE(run.bEnded);
    EXPECT_EQ(16u, run.nFinalStatus);
    bool bAborted = false;
    for (const auto& r : run.records)
        bAborted = bAborted || (r.nMessage == WM_JOB_STATUS && r.wParam == 26);
    EXPECT_TRUE(bAborted);
    EXPECT_NE(-1, m_manager.m_report.GetText().Find(LoadText(IDS_VERIFY_FAILED)));
}

TEST_P(RestoreSetTest, AMissingCopyPutBackBeforeRetryPassesTheValidation)
{
    std::string copy = std::string((LPCSTR)m_strBackupPath) + "\\C" + m_source.substr(2) + "\\Folder1\\f1_1.txt";
    std::string aside = m_work.PathOf("f1_1.txt");
    ASSERT_TRUE(::MoveFileA(copy.c_str(), aside.c_str()));
    PromptScript script;
    // Retry while the copy is still away asks again; after it is back the run goes on.
    script.ExpectMessageBox(IDRETRY, "f1_1.txt");
    script.ExpectMessageBoxAfter([&] { EXPECT_TRUE(::MoveFileA(aside.c_str(), copy.c_str())); }, IDRETRY, "f1_1.txt");
    RestoreRun run = Validate();
    ASSERT_EQ(0, run.nStart);
    EXPECT_TRUE(run.bEnded);
    EXPECT_EQ(17u, run.nFinalStatus);
    EXPECT_EQ(0, run.nFinalValue);
    for (const auto& r : run.records)
        EXPECT_FALSE(r.nMessage == WM_JOB_STATUS && (r.wParam == 24 || r.wParam == 26)) << r.wParam;
    EXPECT_NE(-1, m_manager.m_report.GetText().Find(LoadText(IDS_VERIFY_PASSED)));
    EXPECT_EQ(0u, script.Remaining());
}

TEST_P(RestoreSetTest, TheWaitDialogShowsItsText)
{
    CRestoreWaitDlg wait;
    wait.ShowWhileWorking();
    ASSERT_NE(nullptr, wait.GetSafeHwnd());
    EXPECT_FALSE(SaveScreenshot(wait.GetSafeHwnd(), "restore_wait").IsEmpty());
    char szText[128] = {};
    ::GetDlgItemTextA(wait.GetSafeHwnd(), IDC_RESTORE_WAIT_TEXT, szText, sizeof(szText));
    EXPECT_NE(nullptr, strstr(szText, "Please wait"));
    wait.Close();
    EXPECT_EQ(nullptr, wait.GetSafeHwnd());
}

TEST_P(RestoreSetTest, ASetWithoutItsCatalogIsSeventeen)
{
    ASSERT_TRUE(::DeleteFileA((std::string((LPCSTR)m_strBackupPath) + "\\index.zdx").c_str()));
    ASSERT_TRUE(ReadVolumeSetHeader(m_strBackupPath));
    WindowCreationCounter windows;
    EXPECT_EQ(17, m_manager.OpenBackupForRestore(m_strBackupPath));
    // The wait dialog was shown meanwhile, and is gone.
    EXPECT_LT(0, windows.Count());
    EXPECT_EQ(nullptr, ::FindWindowA(nullptr, "Opening the backup"));
}

TEST_P(RestorePasswordTest, TheCancelledPasswordIsEleven)
{
    ASSERT_TRUE(ReadBackupTrailer(m_strBackupPath));
    PromptScript script;
    script.ExpectDialog("Password", IDOK, "wrong");
    script.ExpectMessageBox(IDOK, LoadText(IDS_WRONG_PASSWORD));
    script.ExpectDialog("Password", IDCANCEL);
    EXPECT_EQ(11, m_manager.OpenBackupForRestore(m_strBackupPath));
    EXPECT_TRUE(GetCurrentJob().GetPassword().IsEmpty());
}

// A wrong password passes an entry's one-byte check once in 256 times, and the entry's data then
// fails as if damaged: it is still a wrong password, asked for again.
TEST_P(RestorePasswordTest, AWrongPasswordThatPassesTheFirstEntrysCheckIsAskedForAgain)
{
    ASSERT_TRUE(ReadBackupTrailer(m_strBackupPath));
    std::string passing;
    {
        CZipArchive archive;
        ASSERT_TRUE(archive.Open(m_strBackupPath, CZipArchive::zipOpenReadOnly, 0));
        // The first entry the opening reads: the job's settings when the backup holds them, else
        // the smallest encrypted entry, which tries the password.
        int nFirst = CBackupArchive::FindEntryOf(archive, "maindata.ini");
        const bool bSettings = nFirst >= 0;
        DWORD uSmallest = 0;
        for (WORD i = 0; !bSettings && i < archive.GetCount(); ++i) {
            CZipFileHeader header;
            if (archive.GetFileInfo(header, i) && header.IsEncrypted() && (nFirst < 0 || header.m_uComprSize < uSmallest)) {
                nFirst = i;
                uSmallest = header.m_uComprSize;
            }
        }
        ASSERT_GE(nFirst, 0);
        for (int n = 0; n < 10000 && passing.empty(); ++n) {
            const std::string candidate = "wrong " + std::to_string(n);
            archive.SetPassword(candidate.c_str());
            try {
                if (archive.OpenFile((WORD)nFirst)) {
                    archive.CloseFile(nullptr, true);
                    passing = candidate;
                }
            } catch (CException* e) {
                e->Delete();
            }
        }
        archive.Close();
    }
    ASSERT_FALSE(passing.empty()) << "no wrong password passes the entry's check";
    PromptScript script;
    script.ExpectDialog("Password", IDOK, passing.c_str());
    script.ExpectMessageBox(IDOK, LoadText(IDS_WRONG_PASSWORD));
    script.ExpectDialog("Password", IDOK, GetParam().pszPassword);
    EXPECT_EQ(0, m_manager.OpenBackupForRestore(m_strBackupPath));
    EXPECT_EQ(0u, script.Remaining());
}

TEST_P(RestorePasswordTest, AnUnattendedRestoreTakesTheJobsPasswordAndShowsNoWindow)
{
    RunOptions& options = GetRunOptions();
    BOOL bSaved = options.bUnattended;
    options.bUnattended = TRUE;
    GetCurrentJob().SetPassword(GetParam().pszPassword);
    UnattendedPrompts prompts;
    WindowCreationCounter windows;
    EXPECT_TRUE(ReadBackupTrailer(m_strBackupPath));
    EXPECT_EQ(0, m_manager.OpenBackupForRestore(m_strBackupPath));
    EXPECT_EQ(0, windows.Count());
    EXPECT_TRUE(prompts.Logged().empty());
    // The whole restore: no window either, and every file back.
    {
        MyFilesTree restoreTree;
        CMyFilesItem page;
        CMessageRecorder window{WM_JOB_PROGRESS, WM_JOB_STATUS};
        std::string elsewhere = m_work.PathOf("unattended");
        GetGlobals().m_settings.m_nResLocationType = 1;
        GetGlobals().m_settings.m_strResLocation = elsewhere.c_str();
        page.SetTreeWnd(restoreTree.GetHwnd());
        WindowCreationCounter restoreWindows;
        ASSERT_EQ(0, page.FillPage(restoreTree.GetHwnd(), TVI_ROOT));
        restoreTree.TickAll();
        m_manager.SetItem(CBackupManger::slotMyFiles, &page);
        ASSERT_EQ(0, m_manager.StartRestore(window.GetHwnd()));
        EXPECT_TRUE(m_manager.GetWorkerThread() != nullptr);
        EXPECT_TRUE(EngineTest::WaitForWorkerEnd(m_manager));
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        EXPECT_EQ(0, restoreWindows.Count());
        EXPECT_EQ(0, m_manager.GetRestoreFailures());
        ExpectRestored([&elsewhere](const std::string& path) { return elsewhere + path.substr(2); });
        for (const auto& r : window.Records()) {
            if (r.nMessage == WM_JOB_STATUS && r.wParam == 4)
                ::GlobalFree((HGLOBAL)r.lParam);
        }
    }
    EXPECT_TRUE(prompts.Logged().empty());
    // The test made its own windows meanwhile (the tree, the message window).
    int nMadeByTheTest = windows.Count();
    // Under another password nothing is asked either: the safe answer gives up.
    m_manager.CloseArchive();
    GetCurrentJob().SetPassword("not it");
    EXPECT_EQ(11, m_manager.OpenBackupForRestore(m_strBackupPath));
    EXPECT_EQ(nMadeByTheTest, windows.Count());
    options.bUnattended = bSaved;
}

// Updates of one-file backups after the tree changed.
class UpdateRunTest : public RestoreErrorTest
{
protected:
    // A file added, one changed (newer), one deleted since the backup.
    void ChangeTree()
    {
        AddFile("Folder0\\added.txt", MakeBytes(3333, 99, true));
        m_files[m_source + "\\Folder0\\added.txt"] = ReadState(m_source + "\\Folder0\\added.txt");
        std::string changed = m_source + "\\Folder1\\f1_3.txt";
        ASSERT_TRUE(WriteWholeFile(changed, "new bytes of a changed file"));
        HANDLE h = ::CreateFileA(changed.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ULONGLONG uTime = m_files[changed].uWriteTime + 36000000000ull;
        FILETIME ft = {(DWORD)uTime, (DWORD)(uTime >> 32)};
        ::SetFileTime(h, nullptr, nullptr, &ft);
        ::CloseHandle(h);
        m_files[changed] = ReadState(changed);
        m_deleted = m_source + "\\Folder2\\f2_5.txt";
        m_deletedState = m_files[m_deleted];
        ASSERT_TRUE(::DeleteFileA(m_deleted.c_str()));
        m_files.erase(m_deleted);
    }
    std::string CountLine(UINT nId, int nCount)
    {
        CString strLine;
        AfxFormatString1(strLine, nId, std::to_string(nCount).c_str());
        return (LPCSTR)strLine;
    }
    bool Reported(const std::string& line) { return m_manager.m_report.GetText().Find(line.c_str()) != -1; }
    bool IsSet() const { return GetParam().nStorage == CProjectData::storageVolumeSet; }
    // What must stay as it was when an update is refused: the backup file, or the set's catalog.
    std::string Untouched() const
    {
        std::string path = (LPCSTR)m_strBackupPath;
        return IsSet() ? ReadWholeFile(path + "\\index.zdx") + ReadWholeFile(path + "\\indexq.zdx")
                       : ReadWholeFile(path);
    }
    // The trailer of a one-file backup (a set has none).
    std::string Trailer() const { return IsSet() ? std::string() : Tail((LPCSTR)m_strBackupPath, 80); }
    // Whether the backup still holds the file's entry.
    bool Holds(const std::string& path)
    {
        const Form& form = GetParam();
        std::string stored = "C" + path.substr(2);
        if (IsSet())
            return ::GetFileAttributesA(((LPCSTR)m_strBackupPath + std::string("\\") + stored +
                                         (form.nProtection == 2 ? ".bf0" : "")).c_str()) != INVALID_FILE_ATTRIBUTES;
        CStringArray parts;
        EXPECT_TRUE(ListBackupParts(m_strBackupPath, parts));
        for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
            if (ReadZip((LPCSTR)parts[i], nullptr, form.nProtection == 2 ? form.pszPassword : nullptr).count(stored))
                return true;
        }
        return false;
    }

    std::string m_deleted;
    FileState m_deletedState;   // the deleted file as it was backed up
};

TEST_P(UpdateRunTest, BothFormsBringTheBackupUpToDate)
{
    const Form& form = GetParam();
    std::string trailer = Trailer();
    ChangeTree();
    for (int nType : {1, 2}) {
        SetUpJob(nType);
        // The synchronising form names what it writes in the run log.
        GetRunLog().InitFullPath(m_work.PathOf("run.log").c_str());
        GetRunLog().Enable(TRUE);
        JobRun run = Back();
        GetRunLog().Enable(FALSE);
        GetRunLog().InitFullPath("");
        std::string log = ReadWholeFile(m_work.PathOf("run.log"));
        EXPECT_EQ(nType == 2, log.find("Update File : ") != std::string::npos) << log;
        EXPECT_EQ(std::string::npos, log.find("Add File : "));
        ::DeleteFileA(m_work.PathOf("run.log").c_str());
        ASSERT_EQ(0, run.nStart);
        EXPECT_EQ(10u, run.nFinalStatus) << nType << (LPCSTR)m_manager.m_report.GetText();
        EXPECT_EQ(0, run.nFinalValue);
        // The second run finds everything up to date.
        EXPECT_TRUE(Reported(CountLine(IDS_UPDATE_ADDED, nType == 1 ? 1 : 0))) << nType;
        EXPECT_TRUE(Reported(CountLine(IDS_UPDATE_UPDATED, nType == 1 ? 1 : 0))) << nType;
        if (nType == 2) {
            EXPECT_TRUE(Reported(CountLine(IDS_UPDATE_DELETED, 1)));
        }
        // The trailer is the same, the password flag with it (the parts may be laid out anew).
        std::string now = Trailer();
        EXPECT_EQ(trailer.substr(trailer.empty() ? 0 : 2), now.substr(now.empty() ? 0 : 2));
        // Type 1 keeps the deleted file's entry, type 2 removes it.
        if (form.nProtection != 1) {
            EXPECT_EQ(nType == 1, Holds(m_deleted)) << nType;
        }
        if (nType == 1) {
            m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
            m_manager.ClearData();
            GetCurrentJob().ResetToDefaults();
            std::string elsewhere = m_work.PathOf("type1");
            GetGlobals().m_settings.m_nResLocationType = 1;
            GetGlobals().m_settings.m_strResLocation = elsewhere.c_str();
            // The restore pages still offer the deleted file: it comes back as it was backed up.
            m_files[m_deleted] = m_deletedState;
            RestoreRun restore = Restore(elsewhere);
            EXPECT_EQ(6u, restore.nFinalStatus);
            ExpectRestored([&elsewhere](const std::string& path) { return elsewhere + path.substr(2); });
            m_files.erase(m_deleted);
        }
    }
    m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
    m_manager.ClearData();
    GetCurrentJob().ResetToDefaults();
    std::string elsewhere = m_work.PathOf("type2");
    GetGlobals().m_settings.m_nResLocationType = 1;
    GetGlobals().m_settings.m_strResLocation = elsewhere.c_str();
    RestoreRun restore = Restore(elsewhere);
    EXPECT_EQ(6u, restore.nFinalStatus);
    ExpectRestored([&elsewhere](const std::string& path) { return elsewhere + path.substr(2); });
    // Type 2 removed exactly the deleted file's entry.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((elsewhere + m_deleted.substr(2)).c_str()));
    RestoreRun check = Validate();
    EXPECT_EQ(17u, check.nFinalStatus) << form.pszName;
}

// A new file that cannot be read while the update runs is a failed file, not an added one.
TEST_P(UpdateRunTest, AFileThatCouldNotBeWrittenIsNotCountedAsAdded)
{
    ChangeTree();
    SetUpJob(1);
    const std::string added = m_source + "\\Folder0\\added.txt";
    HANDLE hLock = ::CreateFileA(added.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hLock);
    JobRun run = Back();
    ::CloseHandle(hLock);
    ASSERT_EQ(0, run.nStart);
    EXPECT_TRUE(Reported(CountLine(IDS_UPDATE_ADDED, 0))) << (LPCSTR)m_manager.m_report.GetText();
    EXPECT_TRUE(Reported(CountLine(IDS_UPDATE_UPDATED, 1))) << (LPCSTR)m_manager.m_report.GetText();
    if (GetParam().nProtection != 1) {
        EXPECT_FALSE(Holds(added));
    }
}

TEST_P(UpdateRunTest, AStoppedUpdateLeavesABackupThatValidates)
{
    ChangeTree();
    SetUpJob(2);
    JobRun run = Back([this](CMessageRecorder::Record& r) {
        if (r.nMessage == WM_JOB_STATUS && r.wParam == 13 && r.lParam == 5)
            m_manager.GetJobControl().RequestStop();
    });
    ASSERT_EQ(0, run.nStart);
    EXPECT_EQ(11u, run.nFinalStatus);
    if (!IsSet()) {
        EXPECT_EQ("ZM30", Tail((LPCSTR)m_strBackupPath, 80).substr(4, 4));
    }
    RestoreRun check = Validate();
    EXPECT_EQ(17u, check.nFinalStatus);
}

TEST_P(UpdateRunTest, AnotherPasswordIsRefusedAndTheBackupUntouched)
{
    const Form& form = GetParam();
    std::string before = Untouched();
    ChangeTree();
    SetUpJob(1);
    CCurrentJob& job = GetCurrentJob();
    job.m_nProtection = form.nProtection == 0 ? 2 : form.nProtection;
    job.SetPassword("Another One");
    JobRun run = Back();
    ASSERT_EQ(0, run.nStart);
    EXPECT_EQ(11u, run.nFinalStatus);
    EXPECT_TRUE(Reported((LPCSTR)LoadText(IDS_UPDATE_PROTECTION_REFUSED)));
    EXPECT_TRUE(before == Untouched());
}

// An update of parts needs every part beside the backup, in a folder: otherwise it is refused and
// the parts there stay as they were.
TEST_P(RestorePartsTest, AnUpdateOfPartsThatAreNotAllThereIsRefusedAndTheBackupUntouched)
{
    std::string part = std::string((LPCSTR)m_strBackupPath, m_strBackupPath.GetLength() - 4) + ".000";
    std::string moved = m_work.PathOf("Restorable.000");
    ASSERT_TRUE(::MoveFileA(part.c_str(), moved.c_str()));
    std::map<std::string, std::string> before = ReadFolder(m_work.PathOf("backup"));
    SetUpJob(2);
    JobRun run = Back();
    ASSERT_EQ(0, run.nStart);
    EXPECT_EQ(11u, run.nFinalStatus);
    CString strLine;
    AfxFormatString1(strLine, IDS_VOLUME_NOT_FOUND, "Restorable.000");
    EXPECT_NE(-1, m_manager.m_report.GetText().Find(strLine)) << (LPCSTR)m_manager.m_report.GetText();
    EXPECT_TRUE(before == ReadFolder(m_work.PathOf("backup")));
    // On removable disks the other parts lie on other disks.
    ASSERT_TRUE(::MoveFileA(moved.c_str(), part.c_str()));
    before = ReadFolder(m_work.PathOf("backup"));
    SetUpJob(1);
    GetCurrentJob().m_nMediaKind = CProjectData::mediaRemovable;
    run = Back();
    EXPECT_EQ(11u, run.nFinalStatus);
    EXPECT_NE(-1, m_manager.m_report.GetText().Find(LoadText(IDS_UPDATE_MEDIA_REFUSED)));
    EXPECT_TRUE(before == ReadFolder(m_work.PathOf("backup")));
}

// Updates of a set on the removable drive R:.
class RemovableUpdateTest : public UpdateRunTest
{
protected:
    // The update of the job's type on the media kind is refused, every copy as it was.
    void ExpectRefused(int nMediaKind, int nBackupType)
    {
        std::map<std::string, std::string> before = ReadFolder((LPCSTR)m_strBackupPath);
        SetUpJob(nBackupType);
        CCurrentJob& job = GetCurrentJob();
        job.m_nMediaKind = nMediaKind;
        job.m_strFolder2 = job.m_strFolder1;
        JobRun run = Back();
        ASSERT_EQ(0, run.nStart);
        EXPECT_EQ(11u, run.nFinalStatus) << nMediaKind << " " << nBackupType;
        EXPECT_TRUE(Reported((LPCSTR)LoadText(IDS_UPDATE_MEDIA_REFUSED)));
        EXPECT_TRUE(before == ReadFolder((LPCSTR)m_strBackupPath)) << nMediaKind << " " << nBackupType;
    }
};

TEST_P(RemovableUpdateTest, ASetOnDiscsOrOverSeveralDisksIsRefusedAndUntouched)
{
    ASSERT_EQ(0, m_strBackupPath.Find("R:\\zelvo-run-")) << (LPCSTR)m_strBackupPath;
    ChangeTree();
    // Discs would have to be written again, even when the set is whole on one.
    ExpectRefused(CProjectData::mediaDisc, 2);
    // The tree written again over two disks, the first holding about half of it beside the room
    // every disk keeps per file (the job's own files come with the selection).
    size_t nTotal = 0;
    for (const auto& file : m_files)
        nTotal += file.second.bytes.size();
    INT_PTR nFiles = (INT_PTR)m_files.size() + 4;
    m_drive.m_uFirstDisk = nTotal / 2 + (ULONGLONG)nFiles * CVolumeSetWorker::ReservePerFile(nFiles);
    SetUpJob(0);
    {
        PromptScript script;
        script.ExpectMessageBox(IDOK).ExpectMessageBox(IDOK);
        JobRun run = Back();
        ASSERT_EQ(10u, run.nFinalStatus);
        ASSERT_EQ(2u, script.Asked().size());
        EXPECT_EQ(InsertMedium(1), script.Asked()[0].strText);
        EXPECT_EQ(InsertMedium(2), script.Asked()[1].strText);
    }
    CCDTOCItemManager catalog;
    ASSERT_TRUE(catalog.LoadIndex(m_strBackupPath));
    ASSERT_EQ(2, catalog.GetVolumeCount());
    AddFile("Folder0\\added later.txt", MakeBytes(777, 5, true));
    for (int nType : {1, 2})
        ExpectRefused(CProjectData::mediaRemovable, nType);
}

const Form g_removableSet = {"removable-set", CProjectData::storageVolumeSet, 0, 0, "", "", CProjectData::mediaRemovable};
const Form g_updateForms[] = {g_forms[0], g_forms[1], g_forms[2], g_forms[3], g_forms[4], g_forms[5], g_forms[6], g_removableSet};
INSTANTIATE_TEST_SUITE_P(OneFile, UpdateRunTest, ::testing::ValuesIn(g_updateForms));
INSTANTIATE_TEST_SUITE_P(Removable, RemovableUpdateTest, ::testing::Values(g_removableSet));
INSTANTIATE_TEST_SUITE_P(OnePart, RestoreOnePartTest, ::testing::ValuesIn(g_oneForms));
INSTANTIATE_TEST_SUITE_P(Set, RestoreSetTest, ::testing::ValuesIn(g_setForms));
INSTANTIATE_TEST_SUITE_P(Parts, RestorePartsTest, ::testing::ValuesIn(g_partsForms));
INSTANTIATE_TEST_SUITE_P(ZipPassword, RestorePasswordTest, ::testing::ValuesIn(g_passwordForms));

}  // namespace
