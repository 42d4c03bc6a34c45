// Benchmark of adding and extracting files: a tree of many small files and a tree of a few large
// ones, each added to a new archive at level 6 as the backup writers add them, then extracted
// into an empty folder as the restore extracts them. Prints per tree the seconds and MB/s of both;
// compare-with-zip.sh runs it beside Debian's zip -r -6 and unzip on the same trees.
// Usage: zip_bench.exe FOLDER [LEVEL]   (the trees are made in FOLDER when missing; level 6)
#include "zip/ZipArchive.h"
#include "zip/ZipException.h"
#include "zip/ZipPlatform.h"
#include "zip/bench/BenchClock.h"

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

struct Tree
{
    const char* name;
    int files;
    DWORD size;
};

const Tree s_trees[] = {
    {"small", 5000, 6000},
    {"large", 4, 25000000},
};

// Half text, half noise: about what documents and pictures together give deflate.
std::string Content(int iFile, DWORD uSize)
{
    std::string s;
    s.reserve(uSize);
    unsigned seed = (unsigned)iFile * 2654435761u;
    while (s.size() < uSize / 2)
        s += "record " + std::to_string(s.size()) + " of file " + std::to_string(iFile) + ", ordinary text\r\n";
    while (s.size() < uSize) {
        seed = seed * 1103515245u + 12345u;
        s += (char)(seed >> 16);
    }
    s.resize(uSize);
    return s;
}

std::string FilePath(const std::string& folder, const Tree& tree, int i)
{
    return folder + "\\" + tree.name + "\\d" + std::to_string(i / 100) + "\\f" + std::to_string(i) + ".dat";
}

bool MakeTree(const std::string& folder, const Tree& tree)
{
    for (int i = 0; i < tree.files; ++i) {
        std::string path = FilePath(folder, tree, i);
        if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            continue;
        ZipPlatform::ForceDirectory(path.substr(0, path.find_last_of('\\')).c_str());
        std::string bytes = Content(i, tree.size);
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        bool bOk = h != INVALID_HANDLE_VALUE && ::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &n, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
        if (!bOk)
            return false;
    }
    return true;
}

// Adds the tree as the backup writer does (buffers of 1000000, 65536 and 32768); seconds taken.
double AddTree(const std::string& folder, const Tree& tree, int iLevel)
{
    std::string archive = folder + "\\" + tree.name + ".zip";
    CZipArchive zip;
    zip.SetAdvanced(1000000, 65536, 32768);
    double dStart = BenchSeconds();
    zip.Open(archive.c_str(), CZipArchive::zipCreate);
    for (int i = 0; i < tree.files; ++i) {
        std::string path = FilePath(folder, tree, i);
        zip.AddFileFromPath(path.c_str(), path.substr(folder.size() + 1).c_str(), iLevel);
    }
    zip.Close();
    return BenchSeconds() - dStart;
}

// Extracts every entry of the tree's archive below FOLDER\TREE-extracted with the restore's
// buffer (compare-with-zip.sh empties that folder before each run); seconds taken.
double ExtractTree(const std::string& folder, const Tree& tree)
{
    std::string archive = folder + "\\" + tree.name + ".zip";
    std::string target = folder + "\\" + tree.name + "-extracted";
    CZipArchive zip;
    double dStart = BenchSeconds();
    zip.Open(archive.c_str(), CZipArchive::zipOpenReadOnly);
    for (WORD i = 0; i < zip.GetCount(); ++i)
        zip.ExtractFile(i, target.c_str(), true, nullptr, 65536);
    zip.Close();
    return BenchSeconds() - dStart;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: zip_bench FOLDER [LEVEL]\n");
        return 2;
    }
    std::string folder = argv[1];
    int iLevel = argc == 3 ? atoi(argv[2]) : 6;
    try {
        for (const Tree& tree : s_trees) {
            if (!MakeTree(folder, tree)) {
                fprintf(stderr, "cannot make the %s tree in %s\n", tree.name, folder.c_str());
                return 1;
            }
            double dMB = (double)tree.files * tree.size / 1e6;
            double dSeconds = AddTree(folder, tree, iLevel);
            double dExtract = ExtractTree(folder, tree);
            printf("%-6s %5d files %8.1f MB  add %6.2f s %7.1f MB/s  extract %6.2f s %7.1f MB/s\n", tree.name,
                   tree.files, dMB, dSeconds, dMB / dSeconds, dExtract, dMB / dExtract);
        }
    } catch (CException* e) {
        char sz[512];
        e->GetErrorMessage(sz, sizeof(sz));
        fprintf(stderr, "failed: %s\n", sz);
        e->Delete();
        return 1;
    }
    return 0;
}
