/*
 * Puts one block of raw file bytes between the caller and CFile, used for reading or for writing
 * but not both at once; m_mode says which. Read and ReadString enter through BeginRead, Write
 * through BeginWrite, and each switches the buffer over before touching it. Seek and SetLength
 * settle it first, so that CFile's position matches the caller's. Newline translation happens
 * between the caller and the buffer, which is why pending lengths can be added to file offsets
 * directly.
 */
#include "mfc/StdioFile.h"

#include <algorithm>
#include <string.h>
#include <string>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

const size_t kBufferSize = 8192;
// Ends a text in text mode, as the C runtime reads it.
const char kCtrlZ = '\x1A';

}  // namespace

CStdioFile::CStdioFile() : m_nBufPos(0), m_nBufLen(0), m_mode(bufferIdle), m_bTextMode(TRUE), m_bWritable(FALSE) {}

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) : CStdioFile()
{
    // A constructor has no return value, so the failure details that Open leaves in e are thrown
    // as an exception.
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    // A destructor cannot report the failure; Close does.
    if (IsOpen()) {
        try {
            FlushWriteBuffer();
        } catch (CException* e) {
            // An MFC exception caught by pointer belongs to the handler that stops it, so it is
            // deleted here; Close rethrows its exception and must not delete it.
            e->Delete();
        }
    }
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    ResetBuffer();
    m_bTextMode = !(nOpenFlags & typeBinary);
    // The low two bits hold the access mode. Write checks this flag itself, because output goes
    // into the buffer first and the system would refuse it only at a later flush.
    m_bWritable = (nOpenFlags & 3) != modeRead;
    return CFile::Open(lpszFileName, nOpenFlags & ~(UINT)(typeText | typeBinary), pError);
}

void CStdioFile::Close()
{
    // A failed flush must still release the file, so Abort closes it before the same exception
    // travels on to the caller.
    try {
        FlushWriteBuffer();
    } catch (CException*) {
        ResetBuffer();
        CFile::Abort();
        throw;
    }
    ResetBuffer();
    CFile::Close();
}

void CStdioFile::Abort()
{
    // Pending output is dropped here, not written.
    ResetBuffer();
    CFile::Abort();
}

void CStdioFile::ResetBuffer()
{
    m_nBufPos = 0;
    m_nBufLen = 0;
    m_mode = bufferIdle;
}

void CStdioFile::BeginRead()
{
    // Bytes read ahead but not yet consumed must survive a second call.
    if (m_mode == bufferRead)
        return;
    FlushWriteBuffer();
    if (m_buffer.empty())
        m_buffer.resize(kBufferSize);
    m_nBufPos = m_nBufLen = 0;
    m_mode = bufferRead;
}

void CStdioFile::SettleBuffer()
{
    // With 8192 bytes read and 100 consumed, the file stands at 8192; seeking back 8092 puts it at
    // 100, where the caller is.
    if (m_mode == bufferRead && m_nBufPos < m_nBufLen) {
        // The system's position is past what was read ahead: move it back.
        CFile::Seek(-(LONGLONG)(m_nBufLen - m_nBufPos), current);
    }
    FlushWriteBuffer();
    ResetBuffer();
}

void CStdioFile::BeginWrite()
{
    if (m_mode == bufferWrite)
        return;
    // Without this, new output would land after the read-ahead instead of at the caller's
    // position.
    SettleBuffer();
    if (m_buffer.empty())
        m_buffer.resize(kBufferSize);
    m_mode = bufferWrite;
}

bool CStdioFile::FillBuffer()
{
    // Cleared before the read, so that a throwing CFile::Read leaves an empty buffer and not bytes
    // already consumed.
    m_nBufPos = 0;
    m_nBufLen = 0;
    m_nBufLen = CFile::Read(m_buffer.data(), (UINT)m_buffer.size());
    return m_nBufLen > 0;
}

int CStdioFile::GetChar()
{
    if (m_nBufPos == m_nBufLen && !FillBuffer())
        return -1;
    // Left unread, so that every later read ends there too.
    if (m_bTextMode && m_buffer[m_nBufPos] == kCtrlZ)
        return -1;
    // The cast keeps byte 0xFF as 255, distinct from the -1 that marks the end.
    int c = (unsigned char)m_buffer[m_nBufPos++];
    if (c == '\r' && m_bTextMode) {
        // A "\r" may be the last byte of the block, so the next block is loaded to look for its
        // "\n". A "\r" at the end of the file, or before another character, is returned as it is.
        if (m_nBufPos == m_nBufLen && !FillBuffer())
            return c;
        if (m_buffer[m_nBufPos] == '\n') {
            ++m_nBufPos;
            return '\n';
        }
    }
    return c;
}

void CStdioFile::PutRaw(const char* p, size_t n)
{
    // With 8190 bytes pending, 2 more fit exactly, while 3 cause a flush first. Flushing before a
    // direct write keeps the bytes in order.
    if (m_nBufLen + n > m_buffer.size()) {
        FlushWriteBuffer();
        if (n >= m_buffer.size()) {
            CFile::Write(p, (UINT)n);
            return;
        }
    }
    memcpy(m_buffer.data() + m_nBufLen, p, n);
    m_nBufLen += n;
}

void CStdioFile::FlushWriteBuffer()
{
    if (m_mode != bufferWrite || m_nBufLen == 0)
        return;
    // Emptied first: a failed write is reported once, not again by every later flush.
    size_t n = m_nBufLen;
    m_nBufLen = 0;
    CFile::Write(m_buffer.data(), (UINT)n);
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    BeginRead();
    char* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    if (m_bTextMode) {
        // The count is tested before GetChar, so no character is consumed without a place to store
        // it. nCount counts translated characters: a "\r\n" pair uses up one.
        for (int c; done < nCount && (c = GetChar()) >= 0;)
            out[done++] = (char)c;
        return done;
    }
    while (done < nCount) {
        // The direct read is tried only once the buffer is used up, so buffered bytes reach the
        // caller first.
        if (m_nBufPos == m_nBufLen) {
            // Large reads skip the buffer.
            if (nCount - done >= m_buffer.size()) {
                UINT got = CFile::Read(out + done, nCount - done);
                if (got == 0)
                    break;
                done += got;
                continue;
            }
            if (!FillBuffer())
                break;
        }
        size_t n = std::min((size_t)(nCount - done), m_nBufLen - m_nBufPos);
        memcpy(out + done, m_buffer.data() + m_nBufPos, n);
        m_nBufPos += n;
        done += (UINT)n;
    }
    return done;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (!m_bWritable)
        AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, m_strFileName);
    BeginWrite();
    const char* p = static_cast<const char*>(lpBuf);
    const char* end = p + nCount;
    if (!m_bTextMode) {
        PutRaw(p, nCount);
        return;
    }
    while (p < end) {
        // "a\nb" goes out as "a", "\r\n", "b". A "\r" already in front of a "\n" is kept, giving
        // "\r\r\n".
        const char* nl = static_cast<const char*>(memchr(p, '\n', end - p));
        if (nl == nullptr) {
            PutRaw(p, end - p);
            break;
        }
        PutRaw(p, nl - p);
        PutRaw("\r\n", 2);
        p = nl + 1;
    }
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // Settled first: a seek the system refuses then leaves the position where it was.
    SettleBuffer();
    // With nFrom as current, lOff now counts from the caller's position and not from the end of
    // the read-ahead.
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const
{
    // Reading: file at 8192 with 8092 bytes unread gives 100. Writing: file at 500 with 20 bytes
    // pending gives 520.
    ULONGLONG pos = CFile::GetPosition();
    if (m_mode == bufferRead)
        return pos - (m_nBufLen - m_nBufPos);
    if (m_mode == bufferWrite)
        return pos + m_nBufLen;
    return pos;
}

ULONGLONG CStdioFile::GetLength() const
{
    ULONGLONG length = CFile::GetLength();
    // Pending bytes may overwrite existing ones: in a 100-byte file, 5 pending at offset 10 leave
    // 100, but at offset 98 they make 103.
    if (m_mode == bufferWrite)
        length = std::max(length, CFile::GetPosition() + m_nBufLen);
    return length;
}

void CStdioFile::SetLength(ULONGLONG dwNewLen)
{
    // Otherwise the buffer could keep bytes from beyond the new end.
    SettleBuffer();
    CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush()
{
    FlushWriteBuffer();
}

BOOL CStdioFile::ReadString(CString& rString)
{
    rString.Empty();
    BeginRead();
    std::string line;
    bool gotAny = false;
    for (;;) {
        // A line may span several blocks; each pass appends one piece until a newline, a Ctrl-Z or
        // the end of the file.
        if (m_nBufPos == m_nBufLen && !FillBuffer())
            break;
        const char* start = m_buffer.data() + m_nBufPos;
        size_t avail = m_nBufLen - m_nBufPos;
        const char* nl = static_cast<const char*>(memchr(start, '\n', avail));
        size_t take = nl != nullptr ? (size_t)(nl - start) : avail;
        const char* ctrlZ = m_bTextMode ? static_cast<const char*>(memchr(start, kCtrlZ, take)) : nullptr;
        if (ctrlZ != nullptr) {
            // The text ends here; the Ctrl-Z stays unread.
            line.append(start, ctrlZ - start);
            m_nBufPos += ctrlZ - start;
            gotAny = gotAny || ctrlZ > start;
            break;
        }
        // Set even when take is 0, so that an empty line returns TRUE and only a real end returns
        // FALSE.
        gotAny = true;
        line.append(start, take);
        m_nBufPos += take;
        if (nl != nullptr) {
            ++m_nBufPos;
            // The raw line still holds the "\r" of a "\r\n" pair, even one split between reads.
            if (m_bTextMode && !line.empty() && line.back() == '\r')
                line.pop_back();
            break;
        }
    }
    if (!gotAny)
        return FALSE;
    rString = CString(line.data(), (int)line.size());
    return TRUE;
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax)
{
    ASSERT(lpsz != nullptr);
    if (lpsz == nullptr || nMax == 0)
        return nullptr;
    BeginRead();
    UINT n = 0;
    // One place is kept for the terminator: nMax of 5 reads at most 4 characters.
    while (n + 1 < nMax) {
        int c = GetChar();
        if (c < 0)
            break;
        lpsz[n++] = (char)c;
        if (c == '\n')
            break;
    }
    lpsz[n] = '\0';
    // With nMax of 1 nothing could be read, so the empty result does not mean the end of the file.
    return (n == 0 && nMax > 1) ? nullptr : lpsz;
}

void CStdioFile::WriteString(LPCSTR lpsz)
{
    ASSERT(lpsz != nullptr);
    if (lpsz != nullptr)
        Write(lpsz, (UINT)strlen(lpsz));
}
