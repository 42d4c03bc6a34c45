// Benchmark of validating and restoring a backup with the real engine: the backup is validated
// (StartValidate), then opened for restore as the restore pages open it, My Files' stored list
// shown in a restore tree and ticked whole, and restored below a folder (StartRestore).
// compare-restore-with-unzip.sh runs it beside Debian's unzip -t and unzip on the same backup.
// Usage: engine_restore_bench.exe BACKUP.zbm TARGET_FOLDER
// Prints: files, MB, validation seconds, restore seconds, and MB/s and files/s of both.
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/TrailerCheck.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/MyFilesItem.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/PromptLayer.h"

#include <stdio.h>

namespace {

double Seconds()
{
    LARGE_INTEGER count, frequency;
    ::QueryPerformanceCounter(&count);
    ::QueryPerformanceFrequency(&frequency);
    return (double)count.QuadPart / (double)frequency.QuadPart;
}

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

}  // namespace

int main(int argc, char** argv)
{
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

    double dStart = Seconds();
    if (manager.StartValidate(nullptr, szBackup, 1, 1) != CBackupManger::startOk) {
        fprintf(stderr, "the validation did not start\n");
        return 1;
    }
    WaitForJob(manager);
    double dValidate = Seconds() - dStart;

    DeleteTree(szTarget, TRUE, TRUE);
    CSettings& settings = GetGlobals().m_settings;
    settings.m_nResLocationType = 1;
    settings.m_strResLocation = szTarget;
    settings.m_nResFileType = 2;
    dStart = Seconds();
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
    double dRestore = Seconds() - dStart;
    manager.SetItem(CBackupManger::slotMyFiles, nullptr);
    double dMB = (double)uBytes / 1e6;
    printf("%d %.1f %.2f %.2f %.1f %.0f %.1f %.0f %d\n", nFiles, dMB, dValidate, dRestore, dMB / dValidate,
           nFiles / dValidate, dMB / dRestore, nFiles / dRestore, manager.GetRestoreFailures());
    GetCurrentJob().CleanupBackupTempDir();
    return 0;
}
