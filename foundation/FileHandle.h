// CFileHandle: a file handle closed on every path.
#pragma once

#include <windows.h>

// Owns one handle and closes it on destruction; INVALID_HANDLE_VALUE means none, so a failed
// CreateFileA result can be wrapped unchecked and tested with IsOpen.
class CFileHandle
{
public:
    explicit CFileHandle(HANDLE h) : m_h(h) {}
    ~CFileHandle()
    {
        if (IsOpen())
            ::CloseHandle(m_h);
    }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;

    bool IsOpen() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_h; }

private:
    HANDLE m_h;
};
