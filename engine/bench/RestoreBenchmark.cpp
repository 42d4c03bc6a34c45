// Benchmark of validating and restoring a backup with the real engine: the backup is validated
// (StartValidate), then opened for restore as the restore pages open it, My Files' stored list
// shown in a restore tree and ticked whole, and restored below a folder (StartRestore).
// compare-restore-with-unzip.sh runs it beside Debian's unzip -t and unzip on the same backup.
// Usage: engine_restore_bench.exe BACKUP.zbm TARGET_FOLDER
// Prints: files, MB, validation seconds, restore seconds, and MB/s and files/s of both.
//
// With --open it times what a person waits for when opening a large backup: a tree of 100,000
// small files in 5,000 folders (made, and backed up with the engine, when missing) is opened from
// the chosen file to the filled folder tree of the restore folders page, as the restore pages
// call the engine, and then the tree's root is ticked as the space bar ticks it.
// compare-restore-with-unzip.sh --open prints both beside unzip -l on the same backup.
// Usage: engine_restore_bench.exe --open FOLDER
// Prints: files, folders, open seconds, tick seconds, and the backup's path.
#include "controls/FolderTree.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/TrailerCheck.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/MyFilesItem.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/PromptLayer.h"
#include "zip/ZipPlatform.h"
#include "zip/bench/BenchClock.h"

#include <stdio.h>
#include <string.h>
#include <string>

namespace {

// Handles the thread's messages until the job has ended and its thread is gone.
void WaitForJob(CBackupManger& manager)
{
    manager.GetJobControl().WaitForEnd();
    if (manager.GetWorkerThread() != nullptr)
        ::WaitForSingleObject(manager.GetWorkerThread(), INFINITE);
}

void TickAll(CItemsTreeWnd& tree)
{
    for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextItemEx(h)) {
        tree.SetItemState(h, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
        auto pRecord = reinterpret_cast<CShellFolderRecord*>(tree.GetItemData(h));
        for (int i = 0; pRecord != nullptr && i < pRecord->GetFileCount(); ++i)
            pRecord->GetFileEntry(i)->SetState(2);
    }
}

// The large tree: 50 groups of 100 folders of 20 files each, of 10 to 200 bytes of text.
const int kGroups = 50;
const int kFoldersPerGroup = 100;
const int kFilesPerFolder = 20;

std::string OpenTreeFile(const std::string& root, int nFolder, int nFile)
{
    char sz[96];
    snprintf(sz, sizeof(sz), "\\g%02d\\folder%03d\\file%02d.txt", nFolder / kFoldersPerGroup, nFolder % kFoldersPerGroup, nFile);
    return root + sz;
}

// The tree, made when missing; FALSE when a file cannot be written.
bool MakeOpenTree(const std::string& root)
{
    if (::GetFileAttributesA(OpenTreeFile(root, kGroups * kFoldersPerGroup - 1, kFilesPerFolder - 1).c_str()) !=
        INVALID_FILE_ATTRIBUTES)
        return true;
    unsigned nSeed = 1;
    for (int nFolder = 0; nFolder < kGroups * kFoldersPerGroup; ++nFolder) {
        std::string first = OpenTreeFile(root, nFolder, 0);
        ZipPlatform::ForceDirectory(first.substr(0, first.find_last_of('\\')).c_str());
        for (int nFile = 0; nFile < kFilesPerFolder; ++nFile) {
            nSeed = nSeed * 1103515245u + 12345u;
            std::string bytes(10 + (nSeed >> 8) % 191, 'a' + (char)(nFile % 26));
            HANDLE h = ::CreateFileA(OpenTreeFile(root, nFolder, nFile).c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, 0, nullptr);
            DWORD nWritten = 0;
            bool bOk = h != INVALID_HANDLE_VALUE && ::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &nWritten, nullptr);
            if (h != INVALID_HANDLE_VALUE)
                ::CloseHandle(h);
            if (!bOk)
                return false;
        }
    }
    return true;
}

// The engine's one-file backup of the tree, made when missing; FALSE when it could not be made.
bool MakeOpenBackup(const std::string& folder, const std::string& backup)
{
    if (::GetFileAttributesA(backup.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    CCurrentJob& job = GetCurrentJob();
    job.ResetToDefaults();
    job.m_strName = "many";
    job.m_strFolder = (folder + "\\out").c_str();
    job.m_nStorage = CProjectData::storageOneFile;
    job.m_nMediaKind = CProjectData::mediaFolder;
    job.m_strBackupFileName = "many.zbm";
    job.BuildBackupFileName();
    CBackupManger& manager = GetBackupManager();
    CMyFilesItem myFiles;
    manager.SetItem(CBackupManger::slotMyFiles, &myFiles);
    manager.ClearData();
    MyFilesTree tree;
    tree.AddFolder((folder + "\\many").c_str(), 2);
    myFiles.SetTreeWnd(tree.GetHwnd());
    CString strDataFile;
    bool bStarted = myFiles.Backup(strDataFile) == 0 && manager.WriteProjectHeaderFiles() == 1 &&
                    manager.StartBackup(nullptr) == CBackupManger::startOk;
    if (bStarted)
        WaitForJob(manager);
    manager.SetItem(CBackupManger::slotMyFiles, nullptr);
    manager.ClearData();
    job.CleanupBackupTempDir();
    job.ResetToDefaults();
    return bStarted && ::GetFileAttributesA(backup.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int CountFolders(CItemsTreeWnd& tree)
{
    int nFolders = 0;
    for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextItemEx(h))
        ++nFolders;
    return nFolders;
}

// Opens the backup as the restore information, items and folders pages do, then ticks the
// folder tree's root as the folders page does for the space bar.
int OpenLargeBackup(const std::string& folder)
{
    std::string backup = folder + "\\out\\many.zbm";
    if (!MakeOpenTree(folder + "\\many") || !MakeOpenBackup(folder, backup)) {
        fprintf(stderr, "the tree or its backup cannot be made in %s\n", folder.c_str());
        return 1;
    }
    CBackupManger& manager = GetBackupManager();
    CMyFilesItem myFiles;
    manager.SetItem(CBackupManger::slotMyFiles, &myFiles);
    CWnd parent;
    parent.CreateEx(0, nullptr, "Restore", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr);
    RECT rc = {0, 0, 300, 400};
    CItemsTreeWnd contents;
    contents.Create(WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, rc, &parent, 1006);
    contents.Intilize();
    CFolderTree folders;
    folders.SetRecordsOwned(FALSE);
    folders.Create(WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, rc, &parent, 1012);
    folders.Intilize();

    double dStart = BenchSeconds();
    // The information page: the trailer, the backup opened, its header read.
    manager.SetMode(1);
    GetCurrentJob().ResetSelection();
    if (!ReadBackupTrailer(backup.c_str()) || manager.OpenBackupForRestore(backup.c_str()) != 0) {
        fprintf(stderr, "the backup cannot be opened for restore\n");
        return 1;
    }
    manager.ExtractBackupFileToTemp("maindata.ini", nullptr, TRUE);
    // The items page: the contents tree.
    manager.Reset();
    manager.ReadProjectHeaderFiles();
    manager.FillBackupContentsTree(&contents);
    // The folders page: My Files' stored folders.
    myFiles.SetTreeWnd(folders.m_hWnd);
    int nFill = myFiles.FillPage(folders.m_hWnd, TVI_ROOT);
    double dOpen = BenchSeconds() - dStart;
    if (nFill != 0 || folders.GetRootItem() == nullptr) {
        fprintf(stderr, "My Files' list cannot be read from the backup (%d)\n", nFill);
        return 1;
    }

    HTREEITEM hRoot = folders.GetRootItem();
    dStart = BenchSeconds();
    folders.SelectItem(hRoot);
    folders.CheckItem(hRoot, CItemsTreeWnd::TOGGLE);
    folders.PropagateToChildren(hRoot);
    double dTick = BenchSeconds() - dStart;

    int nFolders = CountFolders(folders);
    printf("%d %d %.3f %.3f %s\n", myFiles.GetCount(), nFolders, dOpen, dTick, backup.c_str());
    myFiles.SetTreeWnd(nullptr);
    manager.SetItem(CBackupManger::slotMyFiles, nullptr);
    manager.ClearData();
    manager.CloseArchive();
    folders.DestroyWindow();
    contents.DestroyWindow();
    parent.DestroyWindow();
    GetCurrentJob().CleanupBackupTempDir();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "--open") == 0) {
        char szFolder[MAX_PATH];
        if (::GetFullPathNameA(argv[2], MAX_PATH, szFolder, nullptr) == 0)
            return 2;
        HINSTANCE hPentra = ::LoadLibraryA("..\\resources\\Pentra.dll");
        if (hPentra != nullptr)
            AfxSetResourceHandle(hPentra);
        CPromptLayer::SetMode(CPromptLayer::modeUnattended);
        return OpenLargeBackup(szFolder);
    }
    if (argc < 3) {
        fprintf(stderr, "usage: engine_restore_bench BACKUP.zbm TARGET_FOLDER\n");
        return 2;
    }
    char szBackup[MAX_PATH], szTarget[MAX_PATH];
    if (::GetFullPathNameA(argv[1], MAX_PATH, szBackup, nullptr) == 0 ||
        ::GetFullPathNameA(argv[2], MAX_PATH, szTarget, nullptr) == 0)
        return 2;
    HINSTANCE hPentra = ::LoadLibraryA("..\\resources\\Pentra.dll");
    if (hPentra != nullptr)
        AfxSetResourceHandle(hPentra);
    CPromptLayer::SetMode(CPromptLayer::modeUnattended);
    CBackupManger& manager = GetBackupManager();
    GetCurrentJob().ResetToDefaults();

    double dStart = BenchSeconds();
    if (manager.StartValidate(nullptr, szBackup, 1, 1) != CBackupManger::startOk) {
        fprintf(stderr, "the validation did not start\n");
        return 1;
    }
    WaitForJob(manager);
    double dValidate = BenchSeconds() - dStart;

    DeleteTree(szTarget, TRUE, TRUE);
    CSettings& settings = GetGlobals().m_settings;
    settings.m_nResLocationType = 1;
    settings.m_strResLocation = szTarget;
    settings.m_nResFileType = 2;
    dStart = BenchSeconds();
    MyFilesTree tree;
    CMyFilesItem page;
    if (!ReadBackupTrailer(szBackup) || manager.OpenBackupForRestore(szBackup) != 0) {
        fprintf(stderr, "the backup cannot be opened for restore\n");
        return 1;
    }
    page.SetTreeWnd(tree.GetHwnd());
    if (page.FillPage(tree.GetHwnd(), tree.Tree().InsertItem("My Files")) != 0) {
        fprintf(stderr, "My Files' list cannot be read from the backup\n");
        return 1;
    }
    TickAll(tree.Tree());
    ULONGLONG uBytes = (ULONGLONG)page.GetBackupSize();
    int nFiles = page.GetCount();
    manager.SetItem(CBackupManger::slotMyFiles, &page);
    if (manager.StartRestore(nullptr) != 0) {
        fprintf(stderr, "the restore did not start\n");
        return 1;
    }
    WaitForJob(manager);
    double dRestore = BenchSeconds() - dStart;
    manager.SetItem(CBackupManger::slotMyFiles, nullptr);
    double dMB = (double)uBytes / 1e6;
    printf("%d %.1f %.2f %.2f %.1f %.0f %.1f %.0f %d\n", nFiles, dMB, dValidate, dRestore, dMB / dValidate,
           nFiles / dValidate, dMB / dRestore, nFiles / dRestore, manager.GetRestoreFailures());
    GetCurrentJob().CleanupBackupTempDir();
    return 0;
}
