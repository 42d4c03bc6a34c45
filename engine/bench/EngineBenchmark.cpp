// Benchmark of the backup engine: backs up a tree with the real engine (the My Files item's list,
// then the one-archive worker, then the volume-set worker) and, for comparison, adds the same
// files with the zip engine alone. The three trees are made with fixed seeds when missing:
// "documents" (about 300 MB, two thirds text and code, one third incompressible), "small" (20,000
// files of 100 B to 8 KiB in nested folders) and "large" (1 GiB in three files).
// Prints one line per tree; compare-with-zip.sh runs it beside Debian's zip -r -6.
// With "update", the tree already in FOLDER is backed up as an update (type 1) of its one-archive
// backup in FOLDER\out (a full backup when there is none yet), and one line gives the times of the
// list and the update; compare-with-zip.sh runs it beside zip -u after changing a few files.
// "update-parts" does the same with a backup in parts of 20 MB.
// Usage: engine_bench.exe FOLDER [TREE...]   (all three trees when none is named)
//        engine_bench.exe FOLDER update|update-parts TREE
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "foundation/FileLists.h"
#include "items/MyFilesItem.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/String.h"
#include "zip/ZipArchive.h"
#include "zip/ZipPlatform.h"
#include "zip/bench/BenchClock.h"

#include <algorithm>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

const int g_nBenchPartSize = 20000000;

struct Tree
{
    const char* pszName;
    int nFiles;
};

const Tree s_trees[] = {{"documents", 600}, {"small", 20000}, {"large", 3}};

class Random
{
public:
    explicit Random(unsigned nSeed) : m_n(nSeed * 2654435761u + 1) {}
    unsigned Next()
    {
        m_n = m_n * 1103515245u + 12345u;
        return m_n >> 8;
    }

private:
    unsigned m_n;
};

const char* const s_words[] = {"int",     "return", "backup", "the",  "file",   "folder", "const", "void",
                               "archive", "of",     "and",    "size", "struct", "while",  "if",    "data"};

// Text and code, or noise.
void Fill(std::string& bytes, size_t nSize, Random& random, bool bText)
{
    bytes.clear();
    bytes.reserve(nSize + 64);
    while (bytes.size() < nSize) {
        if (bText) {
            bytes += s_words[random.Next() % 16];
            bytes += random.Next() % 9 == 0 ? ";\r\n    " : " ";
        } else {
            unsigned n = random.Next();
            bytes.append(reinterpret_cast<const char*>(&n), 3);
        }
    }
    bytes.resize(nSize);
}

std::string FilePath(const std::string& folder, const Tree& tree, int i)
{
    char sz[128];
    if (strcmp(tree.pszName, "small") == 0)
        snprintf(sz, sizeof(sz), "\\small\\d%02d\\e%02d\\f%05d.txt", i / 1000, i / 50 % 20, i);
    else if (strcmp(tree.pszName, "large") == 0)
        snprintf(sz, sizeof(sz), "\\large\\disk%d.img", i);
    else
        snprintf(sz, sizeof(sz), "\\documents\\p%02d\\doc%03d.%s", i / 40, i, i % 3 == 2 ? "jpg" : "txt");
    return folder + sz;
}

size_t FileSize(const Tree& tree, int i, Random& random)
{
    if (strcmp(tree.pszName, "small") == 0)
        return 100 + random.Next() % (8192 - 100);
    if (strcmp(tree.pszName, "large") == 0)
        return 1024ull * 1024 * 1024 / 3;
    (void)i;
    return 1000000 / 3 + random.Next() % (1000000 / 3);   // about 500 KB on average
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    bool bOk = h != INVALID_HANDLE_VALUE && ::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &n, nullptr) &&
               n == bytes.size();
    if (h != INVALID_HANDLE_VALUE)
        ::CloseHandle(h);
    return bOk;
}

// The tree's files (made when missing) and their bytes in total.
std::vector<std::string> MakeTree(const std::string& folder, const Tree& tree, ULONGLONG& uBytes)
{
    std::vector<std::string> files;
    // Sizes and contents come from sequences of their own: a tree made earlier has the same sizes.
    Random random(strlen(tree.pszName));
    std::string bytes;
    uBytes = 0;
    for (int i = 0; i < tree.nFiles; ++i) {
        std::string path = FilePath(folder, tree, i);
        size_t nSize = FileSize(tree, i, random);
        bool bText = strcmp(tree.pszName, "small") == 0 || (strcmp(tree.pszName, "documents") == 0 && i % 3 != 2);
        files.push_back(path);
        uBytes += nSize;
        if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            continue;
        ZipPlatform::ForceDirectory(path.substr(0, path.find_last_of('\\')).c_str());
        if (strcmp(tree.pszName, "large") == 0) {
            // Written a block at a time: two of them text, the last noise.
            HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            Random content((unsigned)i + 1000);
            for (size_t nDone = 0; nDone < nSize && h != INVALID_HANDLE_VALUE;) {
                size_t nBlock = std::min<size_t>(16 * 1024 * 1024, nSize - nDone);
                Fill(bytes, nBlock, content, i != 2);
                DWORD n = 0;
                ::WriteFile(h, bytes.data(), (DWORD)nBlock, &n, nullptr);
                nDone += nBlock;
            }
            if (h != INVALID_HANDLE_VALUE)
                ::CloseHandle(h);
            continue;
        }
        Random content((unsigned)i + 1000);
        Fill(bytes, nSize, content, bText);
        if (!WriteFile(path, bytes)) {
            fprintf(stderr, "cannot write %s\n", path.c_str());
            files.clear();
            return files;
        }
    }
    return files;
}

// The zip engine alone, adding the files one by one as the backup writer does.
double ZipAlone(const std::string& folder, const std::vector<std::string>& files, const char* pszTree)
{
    std::string archive = folder + "\\out\\" + pszTree + "-zip-alone.zip";
    ::DeleteFileA(archive.c_str());
    CZipArchive zip;
    zip.SetAdvanced(1000000, 65536, 32768);
    double dStart = BenchSeconds();
    zip.Open(archive.c_str(), CZipArchive::zipCreate);
    for (const std::string& path : files)
        zip.AddFileFromPath(path.c_str(), path.substr(folder.size() + 1).c_str(), 6);
    zip.Close();
    return BenchSeconds() - dStart;
}

// The engine's backup of the tree: the seconds of the My Files list and of the worker.
// nPartSize: a one-archive backup in parts of that size.
bool EngineBackup(const std::string& folder, const char* pszTree, int nStorage, double& dList, double& dRun,
                  int nBackupType = 0, int nPartSize = 0)
{
    CCurrentJob& job = GetCurrentJob();
    job.ResetToDefaults();
    job.m_strName = CString(pszTree) + (nStorage != CProjectData::storageOneFile ? "-set" : nPartSize > 0 ? "-parts" : "-engine");
    job.m_strFolder = (folder + "\\out").c_str();
    job.m_nStorage = nStorage;
    job.m_nMediaKind = CProjectData::mediaFolder;
    job.m_nVolumeSize0 = nPartSize;
    job.m_nArchiveOption = 6;
    job.m_nBackupType = nBackupType;
    job.m_strBackupFileName = job.m_strName + ".zbm";
    job.BuildBackupFileName();
    if (nStorage == CProjectData::storageVolumeSet)
        DeleteTree((folder + "\\out\\" + (LPCSTR)job.m_strName).c_str(), TRUE, TRUE);
    CBackupManger& manager = GetBackupManager();
    CMyFilesItem myFiles;
    manager.SetItem(CBackupManger::slotMyFiles, &myFiles);
    manager.ClearData();
    MyFilesTree tree;
    tree.AddFolder((folder + "\\" + pszTree).c_str(), 2);
    myFiles.SetTreeWnd(tree.GetHwnd());
    double dStart = BenchSeconds();
    CString strDataFile;
    int nList = myFiles.Backup(strDataFile);
    dList = BenchSeconds() - dStart;
    if (myFiles.GetCount() == 0)
        fprintf(stderr, "the My Files list of %s is empty (%d)\n", pszTree, nList);
    dStart = BenchSeconds();
    bool bStarted = nList == 0 && manager.StartBackup(nullptr) == CBackupManger::startOk;
    if (bStarted) {
        manager.GetJobControl().WaitForEnd();
        ::WaitForSingleObject(manager.GetWorkerThread(), INFINITE);
    }
    dRun = BenchSeconds() - dStart;
    manager.SetItem(CBackupManger::slotMyFiles, nullptr);
    manager.ClearData();
    job.CleanupBackupTempDir();
    return bStarted;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: engine_bench FOLDER [documents|small|large ...]\n");
        return 2;
    }
    char szFolder[MAX_PATH];
    if (::GetFullPathNameA(argv[1], MAX_PATH, szFolder, nullptr) == 0)
        return 2;
    std::string folder = szFolder;
    std::vector<std::string> wanted(argv + 2, argv + argc);
    HINSTANCE hPentra = ::LoadLibraryA("..\\resources\\Pentra.dll");
    if (hPentra != nullptr)
        AfxSetResourceHandle(hPentra);
    ZipPlatform::ForceDirectory((folder + "\\out").c_str());
    if (wanted.size() == 2 && (wanted[0] == "update" || wanted[0] == "update-parts")) {
        double dList = 0, dRun = 0;
        int nPartSize = wanted[0] == "update" ? 0 : g_nBenchPartSize;
        if (!EngineBackup(folder, wanted[1].c_str(), CProjectData::storageOneFile, dList, dRun, 1, nPartSize)) {
            fprintf(stderr, "the engine's update of %s did not start\n", wanted[1].c_str());
            return 1;
        }
        printf("%s %s %.3f %.3f\n", wanted[0].c_str(), wanted[1].c_str(), dList, dRun);
        return 0;
    }
    printf("%-10s %6s %9s %9s %9s %9s %9s %9s %9s\n", "tree", "files", "MB", "zip s", "list s", "backup s",
           "set s", "MB/s", "files/s");
    for (const Tree& tree : s_trees) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), tree.pszName) == wanted.end())
            continue;
        ULONGLONG uBytes = 0;
        std::vector<std::string> files = MakeTree(folder, tree, uBytes);
        if (files.empty())
            return 1;
        double dZip = ZipAlone(folder, files, tree.pszName);
        double dList = 0, dRun = 0, dSetList = 0, dSet = 0;
        if (!EngineBackup(folder, tree.pszName, CProjectData::storageOneFile, dList, dRun) ||
            !EngineBackup(folder, tree.pszName, CProjectData::storageVolumeSet, dSetList, dSet)) {
            fprintf(stderr, "the engine's backup of %s did not start\n", tree.pszName);
            return 1;
        }
        double dMB = (double)uBytes / 1e6;
        printf("%-10s %6d %9.1f %9.2f %9.2f %9.2f %9.2f %9.1f %9.0f\n", tree.pszName, tree.nFiles, dMB, dZip, dList,
               dRun, dSet, dMB / (dList + dRun), tree.nFiles / (dList + dRun));
        fflush(stdout);
    }
    return 0;
}
