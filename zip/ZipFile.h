// CZipFile: a disk file for the engine, over the class library's CFile.
#pragma once

#include "mfc/File.h"
#include "zip/ZipAbstractFile.h"

class CZipFile : public CZipAbstractFile
{
public:
    CZipFile() = default;
    CZipFile(LPCSTR lpszFileName, UINT nOpenFlags);   // throws CFileException

    ~CZipFile() override;

    // bThrow: a failure throws the CFileException that describes it; otherwise false.
    bool Open(LPCSTR lpszFileName, UINT nOpenFlags, bool bThrow) override;
    // Creates the file for writing (others may read it) only when nothing has its name; false
    // with the system's error otherwise (ERROR_FILE_EXISTS when a file is in the way).
    bool CreateNew(LPCSTR lpszFileName, DWORD& dwError);
    void Close() override;
    void Flush() override { m_file.Flush(); }
    DWORD GetPosition() const override { return (DWORD)m_file.GetPosition(); }
    DWORD Seek(LONGLONG lOff, int nFrom) override { return (DWORD)m_file.Seek(lOff, (UINT)nFrom); }
    DWORD GetLength() const override { return (DWORD)m_file.GetLength(); }
    void SetLength(DWORD uNewLen) override { m_file.SetLength(uNewLen); }
    CString GetFilePath() const override { return m_file.GetFilePath(); }
    UINT Read(void* lpBuf, UINT nCount) override { return m_file.Read(lpBuf, nCount); }
    void Write(const void* lpBuf, UINT nCount) override { m_file.Write(lpBuf, nCount); }
    bool IsClosed() const override { return m_file.m_hFile == CFile::hFileNull; }
    bool SetCompressedSoFar(ULONGLONG) override { return false; }
    // The modification time (the access time becomes now), through the open handle.
    bool SetModTime(time_t tTime);

private:
    CFile m_file;
};
