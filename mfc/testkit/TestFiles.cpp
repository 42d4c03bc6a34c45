/*
 * Finds the files around the running test program and moves whole files to and from byte strings.
 * The folder, fixture and full-disk paths all derive from TestProgramPath. The readers answer a
 * failure with an empty string, which looks the same as an empty file.
 */
#include "mfc/testkit/TestFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

std::string TestProgramPath()
{
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut off; it gives an empty text, as a failure (0)
    // does.
    return std::string(path, n < MAX_PATH ? n : 0);
}

std::string TestProgramFolder()
{
    std::string path = TestProgramPath();
    return path.substr(0, path.find_last_of('\\'));
}

std::string TestFixturePath(const std::string& relative)
{
    return TestProgramFolder() + "\\fixtures\\" + relative;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ReadReplacedFile(const std::string& path)
{
    // The replacing holds the name for a moment without sharing it.
    const DWORD dwStart = ::GetTickCount();
    HANDLE hFile = INVALID_HANDLE_VALUE;
    for (;;) {
        // Sharing everything, deletion included, lets the other side replace the file while this
        // handle is open.
        hFile = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
        if (hFile != INVALID_HANDLE_VALUE)
            break;
        // Only a sharing violation is tried again, every 5 ms for about 10 seconds; a missing file
        // ends the wait at once.
        if (::GetLastError() != ERROR_SHARING_VIOLATION || ::GetTickCount() - dwStart > 10000)
            return std::string();
        ::Sleep(5);
    }
    std::string bytes;
    char buffer[65536];
    DWORD nRead = 0;
    while (::ReadFile(hFile, buffer, sizeof(buffer), &nRead, nullptr) && nRead > 0)
        bytes.append(buffer, nRead);
    ::CloseHandle(hFile);
    return bytes;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    // Empty content needs no write. The count is compared because a write may store fewer bytes
    // than asked.
    bool ok = bytes.empty() || (::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &n, nullptr) && n == bytes.size());
    ::CloseHandle(h);
    return ok;
}

namespace {

// `folder` is where to search, `prefix` what to report: below C:\t, the file a\b.txt is found with
// folder C:\t\a and prefix a\.
void ListFilesBelow(const std::string& folder, const std::string& prefix, std::vector<std::string>& files)
{
    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = data.cFileName;
        // Following "." would enter the same folder again and again. The `continue` still runs the
        // loop's FindNextFileA.
        if (name == "." || name == "..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ListFilesBelow(folder + "\\" + name, prefix + name + "\\", files);
        else
            files.push_back(prefix + name);
    } while (::FindNextFileA(h, &data));
    ::FindClose(h);
}

}  // namespace

std::vector<std::string> FilesBelow(const std::string& folder)
{
    std::vector<std::string> files;
    ListFilesBelow(folder, "", files);
    std::sort(files.begin(), files.end());
    return files;
}

std::string MountedFullDisk(std::string& strSkipReason)
{
    std::string folder = TestProgramFolder() + "\\full_disk";
    // A non-empty .skip file beside the folder gives the reason; a missing one reads as empty and
    // leaves the decision to the folder check.
    strSkipReason = ReadWholeFile(folder + ".skip");
    if (!strSkipReason.empty())
        return std::string();
    if (::GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        strSkipReason = "no small file system is mounted at " + folder + " (the test run mounts one)";
        return std::string();
    }
    return folder;
}
