// A uniquely named file in the temporary folder, removed at the end of the test.
#pragma once

#include "mfc/Afx.h"

#include <string>
#include <vector>

class TempFile
{
public:
    // With 0 as the unique number, GetTempFileNameA also creates the file, so it exists and is
    // empty from the start.
    TempFile()
    {
        char folder[MAX_PATH];
        char name[MAX_PATH];
        ::GetTempPathA(MAX_PATH, folder);
        ::GetTempFileNameA(folder, "zt", 0, name);
        m_path = name;
    }
    ~TempFile() { ::DeleteFileA(m_path.c_str()); }
    // Two copies would both delete the same file.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const char* Path() const { return m_path.c_str(); }

    // An empty result means either an empty file or one that could not be opened.
    std::vector<BYTE> ReadAll() const
    {
        std::vector<BYTE> bytes;
        // Sharing for writing lets a test read while the code under test still holds the file
        // open.
        HANDLE h = ::CreateFileA(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return bytes;
        BYTE buf[65536];
        DWORD n = 0;
        // At the end of the file ReadFile succeeds with n at 0, which ends the loop.
        while (::ReadFile(h, buf, sizeof(buf), &n, nullptr) && n > 0)
            bytes.insert(bytes.end(), buf, buf + n);
        ::CloseHandle(h);
        return bytes;
    }

    void WriteAll(const std::vector<BYTE>& bytes) const
    {
        // CREATE_ALWAYS drops the old content, so an empty vector leaves an empty file.
        HANDLE h = ::CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        if (!bytes.empty())
            ::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &n, nullptr);
        ::CloseHandle(h);
    }

private:
    std::string m_path;
};
