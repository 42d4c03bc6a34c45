/*
 * Loads the directory of an archive from its end, finds entries by name and opens them one at a
 * time. Read locates the end record, takes m_info and the comment from it, and goes on to
 * ReadHeaders, which fills the owned list m_headers in the order the entries lie in the archive.
 * The find array holds plain pointers into that list, sorted by name, so it is good only as long
 * as those headers live. An index from FindFile can go to OpenFile, which checks the local header
 * and remembers the entry until CloseFile checks its data descriptor.
 */
#include "zip/ZipCentralDir.h"

#include "zip/ZipBytes.h"
#include "zip/ZipException.h"
#include "zip/ZipPathComponent.h"
#include "zip/ZipStorage.h"

#include <algorithm>
#include <string.h>
#include <mbstring.h>

namespace {

using ZipBytes::ReadDword;
using ZipBytes::ReadWord;

int Collate(LPCSTR a, LPCSTR b)
{
    return _mbscoll(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b));
}

int CollateNoCase(LPCSTR a, LPCSTR b)
{
    return _mbsicoll(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b));
}

}  // namespace

// The comparison has to agree with m_bCaseSensitive, which starts as false.
CZipCentralDir::CZipCentralDir() : m_pCompare(CompareFunction(false)) {}

CZipCentralDir::~CZipCentralDir() = default;

CZipCentralDir::ZipCompare CZipCentralDir::CompareFunction(bool bCaseSensitive)
{
    return bCaseSensitive ? Collate : CollateNoCase;
}

void CZipCentralDir::ThrowError(int iCause) const
{
    // Without a file the exception carries an empty path.
    CZipException::ThrowError(iCause, m_pStorage->m_pFile != nullptr ? m_pStorage->m_pFile->GetFilePath() : CString());
}

void CZipCentralDir::Init()
{
    m_info = Info();
    m_pOpenedFile = nullptr;
    m_pszComment.Release();
}

void CZipCentralDir::Clear(bool bEverything)
{
    m_pOpenedFile = nullptr;
    m_pLocalExtraField.Release();
    if (!bEverything)
        return;
    // The find array goes first because its elements point at the headers freed next.
    m_findArray.clear();
    m_headers.clear();
    m_pszComment.Release();
}

void CZipCentralDir::SetComment(const char* pComment, WORD uSize)
{
    m_pszComment.Allocate(uSize);
    if (uSize > 0)
        memcpy(m_pszComment, pComment, uSize);
}

void CZipCentralDir::Read()
{
    CZipAbstractFile* pFile = m_pStorage->m_pFile;
    DWORD uFileLength = pFile->GetLength();
    // LocateSignature may return a record that failed its check, so it is read again, this time
    // throwing. This also leaves the file just behind the fixed 22 bytes, where the comment
    // starts.
    ReadEndRecord(LocateSignature(), uFileLength, true);
    m_pStorage->UpdateSpanMode(m_info.m_uThisDisk);

    WORD uCommentSize = (WORD)m_pszComment.GetSize();
    if (uCommentSize > 0 && pFile->Read(m_pszComment, uCommentSize) != uCommentSize)
        ThrowError(CZipException::badZipFile);
    // The directory ends where the end record begins, so any surplus lies in front of the archive:
    // an end record at 1500 with offset 900 and size 100 gives 500 bytes.
    m_info.m_uBytesBeforeZip =
        m_pStorage->IsSpanned() ? 0 : m_info.m_uEndOffset - m_info.m_uOffset - m_info.m_uSize;
    // A directory without bytes must have no entries, and one with bytes must have some.
    if ((m_info.m_uSize == 0) != (m_info.m_uEntriesNumber == 0))
        ThrowError(CZipException::badZipFile);

    m_info.m_bOnDisk = true;
    m_pStorage->ChangeVolume(m_info.m_uDiskWithCD);
    if (m_info.m_uSize == 0)
        return;
    pFile->Seek((LONGLONG)m_info.m_uOffset + m_info.m_uBytesBeforeZip, CZipAbstractFile::begin);
    ReadHeaders();
}

DWORD CZipCentralDir::LocateSignature()
{
    CZipAbstractFile* pFile = m_pStorage->m_pFile;
    DWORD uLength = pFile->GetLength();
    // The comment length is a 16-bit number, so the record starts at most 65535 + 22 bytes before
    // the end of the file.
    DWORD uMaxBack = uLength < 0xFFFFu + endRecordSize ? uLength : 0xFFFFu + endRecordSize;
    DWORD uSearchStart = uLength - uMaxBack;
    DWORD uBufferSize = m_iBufferSize > 1024 ? (DWORD)m_iBufferSize : 1024;
    CZipAutoBuffer buffer(uBufferSize);
    const BYTE* pBuffer = reinterpret_cast<const BYTE*>(buffer.GetBuffer());

    // The last signature in the file is the end record unless it cannot be one (a comment may
    // hold the signature bytes): then earlier ones are tried, and failing all, the last one is
    // taken and its reading reports the damage.
    bool bFound = false;
    DWORD uLast = 0;
    DWORD uChunkEnd = uLength;
    // Fewer than 4 bytes cannot hold a signature, and uSize - 4 below would wrap around. With
    // 100000 bytes and a 32768-byte buffer the chunks start at 67232, 34467 and finally 34443, the
    // search limit.
    while (uChunkEnd - uSearchStart >= 4) {
        DWORD uChunkStart = uChunkEnd - uSearchStart > uBufferSize ? uChunkEnd - uBufferSize : uSearchStart;
        DWORD uSize = uChunkEnd - uChunkStart;
        pFile->Seek(uChunkStart, CZipAbstractFile::begin);
        if (pFile->Read(buffer, uSize) != uSize)
            ThrowError(CZipException::badZipFile);
        // Runs backwards from the last offset with 4 bytes left in the chunk, so the signature
        // nearest the end of the file is tried first.
        for (DWORD i = uSize - 4 + 1; i-- > 0;) {
            if (ReadDword(pBuffer + i) != endRecordSignature)
                continue;
            DWORD uPosition = uChunkStart + i;
            if (!bFound) {
                bFound = true;
                uLast = uPosition;
            }
            // This moves the file position, which does no harm because each chunk seeks before it
            // reads.
            if (ReadEndRecord(uPosition, uLength, false))
                return uPosition;
        }
        if (uChunkStart == uSearchStart)
            break;
        // Consecutive chunks overlap by 3 bytes, so a signature across their border is found.
        uChunkEnd = uChunkStart + 3;
    }
    if (!bFound)
        ThrowError(CZipException::cdirNotFound);
    return uLast;
}

bool CZipCentralDir::ReadEndRecord(DWORD uPosition, DWORD uFileLength, bool bThrow)
{
    CZipAbstractFile* pFile = m_pStorage->m_pFile;
    BYTE buf[endRecordSize];
    pFile->Seek(uPosition, CZipAbstractFile::begin);
    bool bOk = pFile->Read(buf, endRecordSize) == endRecordSize;
    Info info;
    WORD uCommentSize = 0;
    if (bOk) {
        info.m_uEndOffset = uPosition;
        info.m_uThisDisk = ReadWord(buf + 4);
        info.m_uDiskWithCD = ReadWord(buf + 6);
        info.m_uDiskEntriesNo = ReadWord(buf + 8);
        info.m_uEntriesNumber = ReadWord(buf + 10);
        info.m_uSize = ReadDword(buf + 12);
        info.m_uOffset = ReadDword(buf + 16);
        uCommentSize = ReadWord(buf + 20);
        // The sums are made in 64 bits so that large values cannot wrap and pass. Bytes behind the
        // comment are tolerated. The directory is compared with uPosition only on disk 0, since
        // with more volumes it may lie in another file.
        bOk = (ULONGLONG)uPosition + endRecordSize + uCommentSize <= uFileLength &&
              (info.m_uThisDisk != 0 || (ULONGLONG)info.m_uOffset + info.m_uSize <= uPosition);
    }
    if (!bOk) {
        if (bThrow)
            ThrowError(CZipException::badZipFile);
        return false;
    }
    // Reached only by a record that fits, so a rejected candidate leaves m_info and the comment
    // alone. The flag m_bOnDisk and the bytes before the archive are back at their defaults here,
    // and Read sets them afterwards.
    m_info = info;
    m_pszComment.Allocate(uCommentSize);
    return true;
}

void CZipCentralDir::ReadHeaders()
{
    m_findArray.clear();
    m_headers.clear();
    m_headers.reserve(m_info.m_uEntriesNumber);
    for (WORD i = 0; i < m_info.m_uEntriesNumber; ++i) {
        std::unique_ptr<CZipFileHeader> pHeader(new CZipFileHeader);
        if (!pHeader->ReadCentralHeader(*m_pStorage))
            ThrowError(CZipException::badZipFile);
        pHeader->ConvertName(true);
        m_headers.push_back(std::move(pHeader));
    }
    // Orders by volume, then by offset. RemoveDescriptors depends on this, as it takes the start
    // of the next header as the end of an entry.
    auto byPlace = [](const std::unique_ptr<CZipFileHeader>& a, const std::unique_ptr<CZipFileHeader>& b) {
        return a->m_uDiskStart != b->m_uDiskStart ? a->m_uDiskStart < b->m_uDiskStart : a->m_uOffset < b->m_uOffset;
    };
    std::stable_sort(m_headers.begin(), m_headers.end(), byPlace);
    // After sorting, a neighbour that is not strictly later has the same volume and offset: two
    // entries claim one place, and the archive is refused.
    for (size_t i = 1; i < m_headers.size(); ++i)
        if (!byPlace(m_headers[i - 1], m_headers[i]))
            ThrowError(CZipException::badZipFile);
    if (m_bFindFastEnabled)
        BuildFindFastArray(m_bCaseSensitive);
}

// The index must be below GetCount(), as GetAt does not check it.
void CZipCentralDir::OpenFile(WORD uIndex)
{
    CZipFileHeader* pHeader = GetAt(uIndex);
    // What was written must be in the file before it is read back.
    m_pStorage->Flush();
    m_pStorage->ChangeVolume(pHeader->m_uDiskStart);
    // Stored offsets count from the start of the archive: offset 40 behind a 500-byte program is
    // file position 540.
    m_pStorage->m_pFile->Seek((LONGLONG)pHeader->m_uOffset + m_info.m_uBytesBeforeZip, CZipAbstractFile::begin);
    WORD uExtraFieldSize = 0;
    if (!pHeader->VerifyLocalHeader(*m_pStorage, uExtraFieldSize))
        ThrowError(CZipException::badZipFile);
    m_pLocalExtraField.Allocate(uExtraFieldSize);
    if (uExtraFieldSize > 0) {
        int iVolume = m_pStorage->GetCurrentVolume();
        m_pStorage->Read(m_pLocalExtraField, uExtraFieldSize, true);
        // A changed volume number means that the extra field ran across a volume border, which is
        // not accepted.
        if (iVolume != m_pStorage->GetCurrentVolume())
            ThrowError(CZipException::badZipFile);
    }
    m_pOpenedFile = pHeader;
}

// Unless the descriptor is skipped, the storage must stand right behind the entry's data, because
// the descriptor is read from the current position.
void CZipCentralDir::CloseFile(bool bSkipDescriptor)
{
    CZipFileHeader* pHeader = m_pOpenedFile;
    if (pHeader == nullptr)
        return;
    // Cleared before the checks, so no entry stays open when the descriptor does not match.
    m_pOpenedFile = nullptr;
    m_pLocalExtraField.Release();
    if (bSkipDescriptor || !pHeader->IsDataDescriptor())
        return;
    // The descriptor may or may not begin with its signature.
    BYTE buf[4 + CZipFileHeader::descriptorSize];
    m_pStorage->Read(buf, 4, false);
    const BYTE* pValues = buf + 4;
    if (ReadDword(buf) == CZipFileHeader::dataDescriptorSignature)
        m_pStorage->Read(buf + 4, CZipFileHeader::descriptorSize, false);
    else {
        // The 4 bytes already read were the first value, so only the rest is fetched and the
        // values start at buf.
        m_pStorage->Read(buf + 4, CZipFileHeader::descriptorSize - 4, false);
        pValues = buf;
    }
    if (!pHeader->CompareDescriptor(ReadDword(pValues), ReadDword(pValues + 4), ReadDword(pValues + 8)))
        ThrowError(CZipException::badZipFile);
}

void CZipCentralDir::EnableFindFast(bool bEnable, bool bCaseSensitive)
{
    // When the state does not change, bCaseSensitive is ignored; FindFile switches the order by
    // itself.
    if (m_bFindFastEnabled == bEnable)
        return;
    m_bFindFastEnabled = bEnable;
    if (bEnable)
        BuildFindFastArray(bCaseSensitive);
    else
        m_findArray.clear();
}

void CZipCentralDir::BuildFindFastArray(bool bCaseSensitive)
{
    // The mode, the comparison and the sorted order change together, since the binary search is
    // only right with the comparison that sorted the array.
    m_bCaseSensitive = bCaseSensitive;
    m_pCompare = CompareFunction(bCaseSensitive);
    m_findArray.clear();
    m_findArray.reserve(m_headers.size());
    for (size_t i = 0; i < m_headers.size(); ++i)
        m_findArray.push_back({m_headers[i].get(), (WORD)i});
    ZipCompare pCompare = m_pCompare;
    std::stable_sort(m_findArray.begin(), m_findArray.end(),
                     [pCompare](const FindFastElement& a, const FindFastElement& b) {
                         return pCompare(a.m_pHeader->GetFileName(), b.m_pHeader->GetFileName()) < 0;
                     });
}

int CZipCentralDir::LastOfName(int iFound, LPCSTR lpszFileName) const
{
    // An update may add a file again under its name: the entry added last is the file's own.
    int iLast = m_findArray[(size_t)iFound].m_uIndex;
    // The binary search may hit any element of a run of equal names, so both directions are
    // walked: with entries 2, 5 and 9 and a hit on 5, the result is 9.
    for (int i = iFound - 1; i >= 0 && m_pCompare(m_findArray[(size_t)i].m_pHeader->GetFileName(), lpszFileName) == 0; --i)
        iLast = std::max(iLast, (int)m_findArray[(size_t)i].m_uIndex);
    for (size_t i = (size_t)iFound + 1;
         i < m_findArray.size() && m_pCompare(m_findArray[i].m_pHeader->GetFileName(), lpszFileName) == 0; ++i)
        iLast = std::max(iLast, (int)m_findArray[i].m_uIndex);
    return iLast;
}

int CZipCentralDir::FindInArray(LPCSTR lpszFileName) const
{
    // An empty array gives iHigh = -1, so the loop is skipped and the result is -1.
    int iLow = 0, iHigh = (int)m_findArray.size() - 1;
    while (iLow <= iHigh) {
        int iMiddle = (iLow + iHigh) / 2;
        int iResult = m_pCompare(m_findArray[(size_t)iMiddle].m_pHeader->GetFileName(), lpszFileName);
        if (iResult == 0)
            return LastOfName(iMiddle, lpszFileName);
        if (iResult < 0)
            iLow = iMiddle + 1;
        else
            iHigh = iMiddle - 1;
    }
    return -1;
}

int CZipCentralDir::FindFile(LPCSTR lpszFileName, bool bCaseSensitive, bool bSporadically, bool bFileNameOnly)
{
    // The first search builds the array. A sporadic one sorts it for the opposite case mode and is
    // then answered by the linear scan below.
    if (!m_bFindFastEnabled)
        EnableFindFast(true, bSporadically ? !bCaseSensitive : bCaseSensitive);
    if (bFileNameOnly) {
        // Going from the highest index down makes the first match the last entry of that name.
        for (size_t i = m_headers.size(); i-- > 0;) {
            CString szName = m_headers[i]->GetFileName();
            CZipPathComponent::RemoveSeparators(szName);
            CZipPathComponent zpc(szName);
            if (m_pCompare(zpc.GetFileName(), lpszFileName) == 0)
                return (int)i;
        }
        return -1;
    }
    if (bCaseSensitive == m_bCaseSensitive)
        return FindInArray(lpszFileName);
    if (bSporadically) {
        ZipCompare pCompare = CompareFunction(bCaseSensitive);
        int iLast = -1;
        // The array is not sorted for this comparison, so every element is visited and the highest
        // matching index kept.
        for (const FindFastElement& e : m_findArray)
            if (pCompare(e.m_pHeader->GetFileName(), lpszFileName) == 0)
                iLast = std::max(iLast, (int)e.m_uIndex);
        return iLast;
    }
    // A lasting change of mode sorts the array anew, so later searches in this mode go straight to
    // the binary search.
    BuildFindFastArray(bCaseSensitive);
    return FindInArray(lpszFileName);
}
