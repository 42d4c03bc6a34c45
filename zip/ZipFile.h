// CZipFile: a disk file for the engine, over the class library's CFile.
#pragma once

#include "mfc/File.h"
#include "zip/ZipAbstractFile.h"
#include "zip/ZipAutoBuffer.h"
#include "zip/ZipTargetFolder.h"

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
    // With pFolder, the file is made through the folder it holds open when it can.
    bool CreateNew(LPCSTR lpszFileName, DWORD& dwError, CZipTargetFolder* pFolder = nullptr);
    // Creates the file for writing (others may read it), replacing a file of the name. With
    // bNewFirst the name is first created as a new one, which spares the truncation a replacement
    // asks of the system; bNewFirst then tells whether this name was new, so that a run of
    // replacements (an extraction over an earlier one) asks once per file again. False with the
    // system's error (ERROR_PATH_NOT_FOUND when the folder is missing).
    bool CreateReplacing(LPCSTR lpszFileName, bool& bNewFirst, CZipTargetFolder* pFolder = nullptr);
    void Close() override;
    void Flush() override { m_file.Flush(); }
    DWORD GetPosition() const override;
    DWORD Seek(LONGLONG lOff, int nFrom) override;
    DWORD GetLength() const override { return (DWORD)m_file.GetLength(); }
    void SetLength(DWORD uNewLen) override;
    CString GetFilePath() const override { return m_file.GetFilePath(); }
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    bool IsClosed() const override { return m_file.m_hFile == CFile::hFileNull; }
    HANDLE GetHandle() const { return m_file.m_hFile; }
    bool SetCompressedSoFar(ULONGLONG) override { return false; }
    // The modification time (the access time becomes now), through the open handle.
    bool SetModTime(time_t tTime);
    // Files opened only for reading from now on are read a block ahead: reading the entries of an
    // archive one after the other (a validation, a restore of many small files) then asks the
    // system once per block instead of two or three times per entry.
    void SetReadAhead(bool bReadAhead) { m_bReadAhead = bReadAhead; }

private:
    enum { aheadSize = 65536 };
    // Forgets the block read ahead, leaving the file at the position the reader is at.
    void DropAhead();
    // The file's own position, kept as the reads, writes and moves change it: an archive being
    // written is asked for its position several times per entry, and each question is a call.
    void PositionAt(ULONGLONG uPosition)
    {
        m_uPosition = uPosition;
        m_bPositionKnown = true;
    }
    ULONGLONG FilePosition() const;
    // A read of the file itself, keeping its position.
    UINT ReadDirect(void* lpBuf, UINT nCount);

    CFile m_file;
    mutable ULONGLONG m_uPosition = 0;
    mutable bool m_bPositionKnown = false;
    bool m_bReadAhead = false;
    bool m_bAheadOn = false;            // this opening reads ahead
    CZipAutoBuffer m_ahead;             // the block, from file offset m_uAheadStart
    DWORD m_uAheadStart = 0;
    DWORD m_uAheadLength = 0;           // bytes of the block read (the file is positioned after them)
    DWORD m_uAheadAt = 0;               // the reader's place in the block
};
