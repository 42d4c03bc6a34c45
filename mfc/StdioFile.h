// CStdioFile: a buffered CFile for text. In text mode (typeText, also the default) "\r\n" reads as
// "\n", "\n" is written as "\r\n" and a Ctrl-Z (0x1A) ends the text when reading, as in the C
// runtime's text mode; typeBinary passes bytes through unchanged. Positions are
// byte offsets in the file, as CFile counts them, whatever the buffer holds.
//
// The file is opened by CFile, so its share modes apply. Written text stays in the buffer until it
// fills, or until Flush, Seek, a read or Close, which throw when it cannot be written; the
// destructor writes it too but cannot report a failure.
#pragma once

#include "mfc/File.h"

#include <vector>

class CStdioFile : public CFile
{
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags);   // throws CFileException
    ~CStdioFile() override;

    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    void Close() override;
    void Abort() override;

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    // Hands buffered text to the system (it is not forced onto the disk).
    void Flush() override;

    // The next line without its newline, however long; FALSE at the end of the file when
    // nothing was left to read. In binary mode a "\r" before the "\n" stays in the line.
    virtual BOOL ReadString(CString& rString);
    // Like fgets: at most nMax - 1 characters, up to and including a "\n"; NULL at the end.
    virtual LPSTR ReadString(LPSTR lpsz, UINT nMax);
    // Writes the text as it is; no newline is added.
    virtual void WriteString(LPCSTR lpsz);

    BOOL IsTextMode() const { return m_bTextMode; }

private:
    enum BufferMode { bufferIdle, bufferRead, bufferWrite };

    void ResetBuffer();
    // Writes what is buffered and gives back what was read ahead, so that the system's position
    // is the position of the text; the buffer is then idle.
    void SettleBuffer();
    void BeginRead();
    void BeginWrite();
    // Reading: refills the consumed buffer; false at the end of the file.
    bool FillBuffer();
    // The next character, with "\r\n" made "\n" in text mode; -1 at the end of the file.
    int GetChar();
    void PutRaw(const char* p, size_t n);
    void FlushWriteBuffer();

    std::vector<char> m_buffer;
    size_t m_nBufPos;      // reading: next unread byte
    size_t m_nBufLen;      // reading: bytes read from the file; writing: bytes not yet written
    BufferMode m_mode;
    BOOL m_bTextMode;
    BOOL m_bWritable;
};
