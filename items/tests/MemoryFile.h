// A CFile over bytes in memory, for reading many variants of a small file without touching the
// disk: reads and seeks as a file opened for reading does.
#pragma once

#include "mfc/File.h"

#include <string>

class MemoryFile : public CFile
{
public:
    explicit MemoryFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    UINT Read(void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_uPosition; }
    ULONGLONG GetLength() const override { return m_bytes.size(); }

private:
    std::string m_bytes;
    ULONGLONG m_uPosition = 0;
};
