// The platform's own floor for a tree of many small files: the least a backup asks of the system
// per file (open, read to the end, close) and the least a volume set's copy asks (that, then a new
// file made, written, given its time and closed), with no archive, no list and no compression.
// Under Wine each of these calls is a round trip to the server, so the engine's times for the
// small tree (engine_bench) cannot fall below these; compare the two, run one after the other.
// The tree is the one engine_bench makes ("small" unless named).
// Usage: engine_floor_bench.exe FOLDER [TREE]
#include "foundation/FileLists.h"
#include "zip/bench/BenchClock.h"

#include <windows.h>

#include <stdio.h>
#include <string>
#include <vector>

namespace {

// The files below the folder, by their paths relative to it, in the order a folder walk finds them.
void ListFiles(const std::string& folder, const std::string& relative, std::vector<std::string>& files)
{
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((folder + "\\" + relative + "\\*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            ListFiles(folder, relative + "\\" + name, files);
        else
            files.push_back(relative + "\\" + name);
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
}

bool ReadWhole(const std::string& path, std::vector<char>& buffer, DWORD& nRead)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    nRead = 0;
    DWORD n = 0;
    while (::ReadFile(h, buffer.data() + nRead, (DWORD)buffer.size() - nRead, &n, nullptr) && n > 0)
        nRead += n;
    ::CloseHandle(h);
    return true;
}

double ReadAll(const std::string& folder, const std::vector<std::string>& files)
{
    std::vector<char> buffer(1 << 20);
    double dStart = BenchSeconds();
    for (const std::string& file : files) {
        DWORD nRead = 0;
        if (!ReadWhole(folder + "\\" + file, buffer, nRead))
            fprintf(stderr, "cannot read %s\n", file.c_str());
    }
    return BenchSeconds() - dStart;
}

// Each file read, then copied into the target below its own relative path (folders made once).
double CopyAll(const std::string& folder, const std::vector<std::string>& files, const std::string& target)
{
    std::vector<char> buffer(1 << 20);
    std::string lastFolder;
    FILETIME time = {0x2AC18000, 0x01D5A3B2};
    double dStart = BenchSeconds();
    for (const std::string& file : files) {
        DWORD nRead = 0;
        if (!ReadWhole(folder + "\\" + file, buffer, nRead))
            continue;
        std::string path = target + "\\" + file;
        std::string parent = path.substr(0, path.rfind('\\'));
        if (parent != lastFolder) {
            for (size_t i = target.size() + 1; (i = parent.find('\\', i)) != std::string::npos; ++i)
                ::CreateDirectoryA(parent.substr(0, i).c_str(), nullptr);
            ::CreateDirectoryA(parent.c_str(), nullptr);
            lastFolder = parent;
        }
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            fprintf(stderr, "cannot create %s (%lu)\n", path.c_str(), ::GetLastError());
            continue;
        }
        DWORD nWritten = 0;
        ::WriteFile(h, buffer.data(), nRead, &nWritten, nullptr);
        ::SetFileTime(h, nullptr, nullptr, &time);
        ::CloseHandle(h);
    }
    return BenchSeconds() - dStart;
}

// The copies of a run, removed whole.
void RemoveCopies(const std::string& target)
{
    DeleteTree(target.c_str(), TRUE, TRUE);
    ::RemoveDirectoryA(target.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: engine_floor_bench FOLDER [TREE]\n");
        return 2;
    }
    char szFolder[MAX_PATH];
    if (::GetFullPathNameA(argv[1], MAX_PATH, szFolder, nullptr) == 0)
        return 2;
    std::string folder = szFolder;
    std::string tree = argc > 2 ? argv[2] : "small";
    std::vector<std::string> files;
    ListFiles(folder, tree, files);
    if (files.empty()) {
        fprintf(stderr, "no files in %s\\%s: run engine_bench first\n", folder.c_str(), tree.c_str());
        return 1;
    }
    std::string target = folder + "\\out\\" + tree + "-floor";
    RemoveCopies(target);
    ::CreateDirectoryA((folder + "\\out").c_str(), nullptr);
    ::CreateDirectoryA(target.c_str(), nullptr);
    double dRead = ReadAll(folder, files);
    double dCopy = CopyAll(folder, files, target);
    RemoveCopies(target);
    printf("%-10s %6s %9s %9s\n", "tree", "files", "read s", "copy s");
    printf("%-10s %6d %9.2f %9.2f\n", tree.c_str(), (int)files.size(), dRead, dCopy);
    return 0;
}
