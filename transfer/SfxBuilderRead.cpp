// The reader of CSfxBuilder: the table at the end of a self-extracting program. Nothing in the
// file is trusted: every count, length, offset and size is checked before it is used.
#include "transfer/SfxBuilder.h"

#include "foundation/FileUtils.h"
#include "foundation/RunLog.h"
#include "transfer/SfxFile.h"

#include <string.h>

#include <vector>

namespace {

// The longest table: 256 records with 999-byte names, the count, the marker and the zeros.
const DWORD kMaxTail = CSfxBuilder::kMaxEntries * (12 + CSfxBuilder::kMaxNameLength) + 4 +
                       CSfxBuilder::kMarkerLength + CSfxBuilder::kMaxTrailingZeros;

// Works byte by byte because the fields follow names of varying length and may lie at odd
// addresses.
DWORD GetDword(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

// Zero bytes at the end of the bytes, at most 8 of them.
DWORD TrailingZeros(const BYTE* pBytes, DWORD nCount)
{
    DWORD nZeros = 0;
    // The test against nCount must precede the access; with no bytes at all the index would wrap.
    while (nZeros < (DWORD)CSfxBuilder::kMaxTrailingZeros && nZeros < nCount && pBytes[nCount - 1 - nZeros] == 0)
        nZeros++;
    return nZeros;
}

BOOL IsPlainName(const BYTE* pName, DWORD nLength)
{
    // A NUL inside the name would end it early for the Windows calls, so that the name checked and
    // the name used would differ.
    if (memchr(pName, 0, nLength) != nullptr)
        return FALSE;
    CString strName((LPCSTR)pName, (int)nLength);
    // "." and ".." stand for folders, so no file can be written under them.
    return IsValidFileName(strName) && strName != "." && strName != "..";
}

// Sets the reason and returns the code in one step, so that a check can end the parse with a
// single statement.
int Damaged(LPCSTR& pszWhy, LPCSTR pszWhat)
{
    pszWhy = pszWhat;
    return CSfxBuilder::sfxNotContainer;
}

}  // namespace

void CSfxBuilder::ResetTable()
{
    for (SfxFileEntry& entry : m_entries)
        entry.Reset();
    m_nCount = 0;
    m_nTrailerLength = 0;
}

CString CSfxBuilder::GetModulePath()
{
    char szPath[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, szPath, sizeof(szPath));
    // A path that does not fit fills the whole buffer and returns its size; an empty string is
    // returned then rather than a truncated path.
    return n > 0 && n < sizeof(szPath) ? CString(szPath) : CString();
}

BOOL CSfxBuilder::CountTrailingZeros(CSfxFile& file, ULONGLONG nLength, int& nZeros)
{
    BYTE tail[kMaxTrailingZeros + 1];
    // For files shorter than the buffer this keeps the start position from going below 0.
    DWORD nTail = (DWORD)std::min<ULONGLONG>(nLength, sizeof(tail));
    if (!file.ReadAt(nLength - nTail, tail, nTail))
        return FALSE;
    nZeros = (int)TrailingZeros(tail, nTail);
    return TRUE;
}

int CSfxBuilder::ReadTable(LPCSTR pszExePath)
{
    // Done before opening, so entries of an earlier read do not survive a failure here.
    ResetTable();
    CSfxFile file;
    ULONGLONG nLength = 0;
    if (!file.OpenRead(pszExePath) || !file.GetLength(nLength))
        return sfxCannotOpen;
    // A file shorter than the longest table is read whole.
    DWORD nTail = (DWORD)std::min<ULONGLONG>(nLength, kMaxTail);
    std::vector<BYTE> tail(nTail);
    LPCSTR pszWhy = "no marker at the end";
    int nResult = file.ReadAt(nLength - nTail, tail.data(), nTail) ? ParseTable(tail.data(), nTail, nLength, pszWhy)
                                                                     : Damaged(pszWhy, "cannot be read");
    if (nResult == sfxNotContainer)
        LogPrintf("Self-extractor table of %s: %s", pszExePath, pszWhy);
    // ParseTable fills entries while it is still checking; this clears a half-filled table.
    if (nResult != sfxSuccess)
        ResetTable();
    return nResult;
}

int CSfxBuilder::ParseTable(const BYTE* pTail, DWORD nTailSize, ULONGLONG nFileLength, LPCSTR& pszWhy)
{
    // The marker ends in a character that is not zero, so skipping zeros cannot eat into it.
    DWORD nEnd = nTailSize - TrailingZeros(pTail, nTailSize);
    if (nEnd < kMarkerLength + 4 || memcmp(pTail + nEnd - kMarkerLength, kMarkerV2, kMarkerLength) != 0)
        return sfxNotContainer;
    // First byte of the count. Records are read backwards from here, because a name's length
    // stands behind the name and its start cannot be found from the front.
    DWORD nPos = nEnd - kMarkerLength - 4;
    DWORD nCount = GetDword(pTail + nPos);
    if (nCount == 0)
        return sfxNoEntries;
    if (nCount > (DWORD)kMaxEntries)
        return Damaged(pszWhy, "more than 256 entries");

    for (int i = (int)nCount - 1; i >= 0; i--) {
        if (nPos < 4)
            return Damaged(pszWhy, "cut short");
        DWORD nNameLength = GetDword(pTail + nPos - 4);
        if (nNameLength == 0 || nNameLength > (DWORD)kMaxNameLength)
            return Damaged(pszWhy, "a name length out of range");
        // nPos is at least 4 and the length at most 999 here, so neither side can wrap. The 8
        // bytes are the offset and size in front of the name.
        if (nPos - 4 < nNameLength + 8)
            return Damaged(pszWhy, "cut short");
        const BYTE* pName = pTail + nPos - 4 - nNameLength;
        if (!IsPlainName(pName, nNameLength))
            return Damaged(pszWhy, "a name that is not a plain file name");
        SfxFileEntry& entry = m_entries[i];
        entry.m_strName = CString((LPCSTR)pName, (int)nNameLength);
        // The size lies directly before the name, the offset before the size.
        entry.m_nSize = GetDword(pName - 4);
        entry.m_nOffset = GetDword(pName - 8);
        // Moves to the first byte of this record, which is the end of the one before. For "a.txt"
        // that is 4 + 5 + 8 = 17 bytes back.
        nPos -= 4 + nNameLength + 8;
    }
    // Every file is copied out into one folder, where names differing only in case are one file.
    for (int i = 0; i < (int)nCount; i++) {
        for (int j = i + 1; j < (int)nCount; j++) {
            if (m_entries[i].m_strName.CompareNoCase(m_entries[j].m_strName) == 0)
                return Damaged(pszWhy, "two files of the same name");
        }
    }

    // The files lie back to back, after the stub and up to the table's first byte.
    ULONGLONG nTableStart = nFileLength - nTailSize + nPos;
    // Takes a 100534-byte program with one 500-byte file "a.txt" at offset 100000: the table
    // starts at 100534 - 17 - 17 = 100500, and 100000 + 500 meets it. The walk then expects the
    // previous file to end at 100000.
    ULONGLONG nExpectedEnd = nTableStart;
    for (int i = (int)nCount - 1; i >= 0; i--) {
        const SfxFileEntry& entry = m_entries[i];
        // Added in 64 bits, so that a large offset and size cannot wrap round to the expected
        // value.
        if ((ULONGLONG)entry.m_nOffset + entry.m_nSize != nExpectedEnd)
            return Damaged(pszWhy, "files that do not lie back to back up to the table");
        nExpectedEnd = entry.m_nOffset;
    }
    if (nExpectedEnd == 0)
        return Damaged(pszWhy, "no program before the files");
    // Set only after the last check, so a failed parse never raises the count.
    m_nCount = (int)nCount;
    // Covers the table, count, marker and trailing zeros: 34 bytes in the example above.
    m_nTrailerLength = (DWORD)(nFileLength - nTableStart);
    return sfxSuccess;
}
