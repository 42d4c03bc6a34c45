// A uniquely named folder in the temporary folder, removed with everything in it at the end of
// the test, and raw access to the bytes of the files in it.
#pragma once

#include "mfc/Afx.h"
#include "mfc/testkit/TestFiles.h"

#include <atomic>
#include <stdio.h>
#include <string>

class TempFolder
{
public:
    // In pszBase (a folder ending in a backslash) instead of the temporary folder: a place for
    // the files a backup is to take, which leaves out the Windows temporary folder.
    explicit TempFolder(const char* pszBase = nullptr)
    {
        static std::atomic<unsigned> s_counter{0};
        char base[MAX_PATH];
        if (pszBase != nullptr)
            snprintf(base, sizeof(base), "%s", pszBase);
        else
            ::GetTempPathA(MAX_PATH, base);
        char name[MAX_PATH + 64];
        do {
            snprintf(name, sizeof(name), "%szelvo-%lu-%lu-%u", base, (unsigned long)::GetCurrentProcessId(),
                     (unsigned long)::GetTickCount(), s_counter++);
        } while (!::CreateDirectoryA(name, nullptr) && ::GetLastError() == ERROR_ALREADY_EXISTS);
        m_path = name;
    }
    ~TempFolder() { RemoveTree(m_path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a trailing backslash.
    const std::string& Path() const { return m_path; }
    std::string PathOf(const std::string& relative) const { return m_path + "\\" + relative; }

    bool MakeFolder(const std::string& relative) const { return ::CreateDirectoryA(PathOf(relative).c_str(), nullptr); }

    bool WriteBytes(const std::string& relative, const std::string& bytes) const
    {
        return WriteWholeFile(PathOf(relative), bytes);
    }

    // What is on disk now; other handles may have the file open.
    std::string ReadBytes(const std::string& relative) const
    {
        std::string bytes;
        HANDLE h = ::CreateFileA(PathOf(relative).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return "<cannot open>";
        char buf[65536];
        DWORD n = 0;
        while (::ReadFile(h, buf, sizeof(buf), &n, nullptr) && n > 0)
            bytes.append(buf, n);
        ::CloseHandle(h);
        return bytes;
    }

    // Removes the folder with everything in it (read-only files too).
    static void RemoveTree(const std::string& folder)
    {
        WIN32_FIND_DATAA data;
        HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &data);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string name = data.cFileName;
                if (name == "." || name == "..")
                    continue;
                std::string path = folder + "\\" + name;
                ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(path);
                else
                    ::DeleteFileA(path.c_str());
            } while (::FindNextFileA(h, &data));
            ::FindClose(h);
        }
        ::RemoveDirectoryA(folder.c_str());
    }

private:
    std::string m_path;
};
