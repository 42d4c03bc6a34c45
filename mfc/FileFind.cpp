/*
 * Wraps the Win32 file search with one entry of read-ahead, so that stepping to an entry also
 * tells whether another follows. FindFile stores the first match in m_next and works out the
 * folder prefix; FindNextFile then moves m_next into m_found and fetches the match after it. The
 * entry accessors read m_found and give an empty, zero or FALSE result while m_bHasFound is clear,
 * so FindFile and then FindNextFile must come before them.
 */
#include "mfc/FileFind.h"

#include <algorithm>
#include <string.h>

IMPLEMENT_DYNAMIC(CFileFind, CObject)

namespace {

BOOL CopyTime(BOOL bHasFound, const FILETIME& source, FILETIME* pTimeStamp)
{
    if (!bHasFound || pTimeStamp == nullptr)
        return FALSE;
    *pTimeStamp = source;
    return TRUE;
}

BOOL CopyTime(BOOL bHasFound, const FILETIME& source, CTime& refTime)
{
    if (!bHasFound)
        return FALSE;
    refTime = CTime(source);
    return TRUE;
}

}  // namespace

CFileFind::CFileFind() : m_hContext(nullptr), m_found(), m_next(), m_bHasFound(FALSE), m_bHasNext(FALSE) {}

CFileFind::~CFileFind()
{
    Close();
}

void CFileFind::Close()
{
    if (m_hContext != nullptr && m_hContext != INVALID_HANDLE_VALUE)
        ::FindClose(m_hContext);
    m_hContext = nullptr;
    m_bHasFound = FALSE;
    m_bHasNext = FALSE;
    m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCSTR pstrName, DWORD)
{
    // Ends an earlier search first, so that a failure below leaves no handle, current entry or
    // root behind.
    Close();
    if (pstrName == nullptr || *pstrName == '\0')
        pstrName = "*.*";
    HANDLE h = ::FindFirstFileA(pstrName, &m_next);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    m_hContext = h;
    m_bHasNext = TRUE;

    CString pattern(pstrName);
    int cut = std::max(pattern.ReverseFind('\\'), pattern.ReverseFind('/'));
    // The part after the last separator, or else after a drive prefix: "C:*.txt" has cut -1 and
    // gives "*.txt".
    CString last = pattern.Mid(cut >= 0 ? cut + 1 : (pattern.GetLength() >= 2 && pattern[1] == ':') ? 2 : 0);
    if (last == "." || last == "..") {
        // The system finds the folder itself (or its parent), an entry of the folder above it.
        char full[MAX_PATH];
        DWORD n = ::GetFullPathNameA(pstrName, MAX_PATH, full, nullptr);
        // For "C:\a\." the full path is "C:\a", so the root becomes "C:\". A result of MAX_PATH or
        // more means the buffer was too small, and the root then comes from the pattern as given.
        if (n > 0 && n < MAX_PATH) {
            pattern = full;
            cut = std::max(pattern.ReverseFind('\\'), pattern.ReverseFind('/'));
        }
    }
    if (cut >= 0)
        m_strRoot = pattern.Left(cut + 1);
    else if (pattern.GetLength() >= 2 && pattern[1] == ':')
        m_strRoot = pattern.Left(2);
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    // Stepping past the end clears the current entry too, so the accessors stop describing the
    // last one.
    if (!m_bHasNext) {
        m_bHasFound = FALSE;
        ::SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    m_found = m_next;
    m_bHasFound = TRUE;
    // With a single match this fails and the call returns FALSE although m_found holds a valid
    // entry, so a loop must handle the entry before it tests the result.
    m_bHasNext = ::FindNextFileA(m_hContext, &m_next);
    return m_bHasNext;
}

CString CFileFind::GetFileName() const
{
    return m_bHasFound ? CString(m_found.cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    return m_bHasFound ? m_strRoot + m_found.cFileName : CString();
}

CString CFileFind::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

CString CFileFind::GetRoot() const
{
    return m_strRoot;
}

ULONGLONG CFileFind::GetLength() const
{
    // Widened before the shift, as a DWORD has only 32 bits: high 1 and low 5 give 4294967301.
    return m_bHasFound ? ((ULONGLONG)m_found.nFileSizeHigh << 32) | m_found.nFileSizeLow : 0;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const
{
    return CopyTime(m_bHasFound, m_found.ftLastWriteTime, pTimeStamp);
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const
{
    return CopyTime(m_bHasFound, m_found.ftLastWriteTime, refTime);
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const
{
    return CopyTime(m_bHasFound, m_found.ftCreationTime, pTimeStamp);
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const
{
    return CopyTime(m_bHasFound, m_found.ftCreationTime, refTime);
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const
{
    return CopyTime(m_bHasFound, m_found.ftLastAccessTime, pTimeStamp);
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const
{
    return CopyTime(m_bHasFound, m_found.ftLastAccessTime, refTime);
}

BOOL CFileFind::IsDots() const
{
    if (!m_bHasFound || !IsDirectory())
        return FALSE;
    const char* name = m_found.cFileName;
    return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const
{
    return m_bHasFound && (m_found.dwFileAttributes & dwMask) != 0;
}

DWORD CFileFind::GetAttributes() const
{
    return m_bHasFound ? m_found.dwFileAttributes : 0;
}
