// CZipCentralDir: adding and removing headers, finishing added entries and writing the central
// directory with its end record.
#include "zip/ZipCentralDir.h"

#include "zip/ZipActionCallback.h"
#include "zip/ZipBytes.h"
#include "zip/ZipStorage.h"

#include <algorithm>
#include <string.h>

// The copy is made first, so header may be the very entry being replaced. The file is left where
// the new local header goes: at the old entry's start, or after the existing data. The returned
// header belongs to m_headers and stays the opened file until CloseNewFile.
CZipFileHeader* CZipCentralDir::AddNewFile(const CZipFileHeader& header, int iReplaceIndex)
{
    std::unique_ptr<CZipFileHeader> pNew(new CZipFileHeader(header));
    CZipFileHeader* pHeader = pNew.get();
    bool bWasOnDisk = m_info.m_bOnDisk;
    RemoveFromDisk();
    WORD uIndex;
    if (IsValidIndex(iReplaceIndex)) {
        uIndex = (WORD)iReplaceIndex;
        CZipFileHeader* pOld = GetAt(iReplaceIndex);
        // Stored offsets count from the start of the archive, so the bytes in front of it are
        // added to get a file position: 300 with 50 bytes before gives 350.
        DWORD uStart = pOld->m_uOffset + m_info.m_uBytesBeforeZip;
        // The assignment to m_headers below destroys the old header, so its search entry must go
        // while the pointer is still valid.
        m_findArray.erase(std::remove_if(m_findArray.begin(), m_findArray.end(),
                                         [pOld](const FindFastElement& e) { return e.m_pHeader == pOld; }),
                          m_findArray.end());
        m_headers[uIndex] = std::move(pNew);
        // Buffered bytes belong at the present position and must be written before it moves.
        m_pStorage->Flush();
        m_pStorage->m_pFile->Seek(uStart, CZipAbstractFile::begin);
    } else {
        uIndex = GetCount();
        m_headers.push_back(std::move(pNew));
        // Bytes still in the write buffer are the end of the data (entries written elsewhere are
        // flushed when they close): the new entry simply follows them.
        if (bWasOnDisk || m_pStorage->GetBytesInWriteBuffer() == 0)
            m_pStorage->m_pFile->SeekToEnd();
    }
    if (m_bFindFastEnabled)
        InsertFindFast(pHeader, uIndex);
    m_pOpenedFile = pHeader;
    return pHeader;
}

// Completes the entry AddNewFile opened by storing its final values behind the data, in the local
// header, or in both. Until the end m_uOffset is an absolute file position; afterwards it counts
// from the archive's start.
void CZipCentralDir::CloseNewFile()
{
    CZipFileHeader* pHeader = m_pOpenedFile;
    char descriptor[4 + CZipFileHeader::descriptorSize];
    bool bPatchLocal = !pHeader->IsDataDescriptor();
    if (pHeader->IsDataDescriptor()) {
        bool bSignature = m_pStorage->IsSpanned() || m_pStorage->IsNewSpan() || pHeader->IsEncrypted();
        ZipBytes::WriteDword(descriptor, CZipFileHeader::dataDescriptorSignature);
        pHeader->CopyDescriptor(descriptor + 4);
        if (bSignature)
            m_pStorage->Write(descriptor, sizeof(descriptor));
        else
            m_pStorage->Write(descriptor + 4, CZipFileHeader::descriptorSize);
        // Readers that trust the local header find the values there too.
        bPatchLocal = !m_pStorage->IsSpanned() && !m_pStorage->IsNewSpan() && pHeader->IsEncrypted();
    }
    if (bPatchLocal) {
        char values[CZipFileHeader::descriptorSize];
        pHeader->CopyDescriptor(values);
        // The CRC and the two sizes start 14 bytes into a local header, after the signature,
        // version, flags, method, time and date.
        ULONGLONG uAt = (ULONGLONG)pHeader->m_uOffset + 14;
        // The buffer's first byte will land at the file's position. With a header at 1000, the
        // file at 1000 and 600 bytes buffered, the values go to buffer offset 14.
        ULONGLONG uBufferStart = m_pStorage->m_pFile->GetPosition();
        // While the local header is still in the write buffer it is patched there: no flush and
        // no seeking back and forth.
        if (uAt >= uBufferStart && uAt + sizeof(values) <= uBufferStart + m_pStorage->GetBytesInWriteBuffer()) {
            memcpy(m_pStorage->GetWriteBuffer() + (uAt - uBufferStart), values, sizeof(values));
        } else {
            m_pStorage->Flush();
            DWORD uEnd = m_pStorage->m_pFile->GetPosition();
            m_pStorage->m_pFile->Seek((LONGLONG)uAt, CZipAbstractFile::begin);
            m_pStorage->m_pFile->Write(values, sizeof(values));
            m_pStorage->m_pFile->Seek(uEnd, CZipAbstractFile::begin);
        }
    }
    pHeader->m_uOffset -= m_info.m_uBytesBeforeZip;
    m_pOpenedFile = nullptr;
}

int CZipCentralDir::IndexOf(const CZipFileHeader* pHeader) const
{
    for (size_t i = 0; i < m_headers.size(); ++i)
        if (m_headers[i].get() == pHeader)
            return (int)i;
    return -1;
}

// Drops the header from memory only; the file is not touched. Pointers to it are cleared before
// the erase destroys it. Without bRenumber the search entries keep their old indexes, which the
// caller then has to put right.
void CZipCentralDir::RemoveFile(int iIndex, bool bRenumber)
{
    CZipFileHeader* pHeader = GetAt(iIndex);
    if (m_pOpenedFile == pHeader)
        m_pOpenedFile = nullptr;
    m_findArray.erase(std::remove_if(m_findArray.begin(), m_findArray.end(),
                                     [pHeader](const FindFastElement& e) { return e.m_pHeader == pHeader; }),
                      m_findArray.end());
    if (bRenumber)
        for (FindFastElement& e : m_findArray)
            if (e.m_uIndex > iIndex)
                --e.m_uIndex;
    m_headers.erase(m_headers.begin() + iIndex);
}

void CZipCentralDir::RemoveFromDisk()
{
    if (!m_info.m_bOnDisk)
        return;
    m_pStorage->Flush();
    m_pStorage->m_pFile->SetLength(m_info.m_uOffset + m_info.m_uBytesBeforeZip);
    m_info.m_bOnDisk = false;
}

// With a directory on disk the data ends where it begins; otherwise it runs to the end of the
// file, which has its full length only after the flush.
DWORD CZipCentralDir::GetDataEnd()
{
    if (m_info.m_bOnDisk)
        return m_info.m_uOffset + m_info.m_uBytesBeforeZip;
    m_pStorage->Flush();
    return m_pStorage->m_pFile->GetLength();
}

DWORD CZipCentralDir::GetSize(bool bWhole) const
{
    DWORD uSize = endRecordSize + m_pszComment.GetSize();
    if (bWhole)
        for (const auto& pHeader : m_headers)
            uSize += pHeader->HeaderSize(false);
    return uSize;
}

void CZipCentralDir::Write(CZipActionCallback* pCallback)
{
    if (m_info.m_bOnDisk) {
        if (pCallback != nullptr)
            pCallback->End();
        return;
    }
    EndSpanOnFirstVolume();
    bool bSpan = m_pStorage->IsNewSpan();
    if (!bSpan) {
        m_pStorage->Flush();
        m_pStorage->m_pFile->SeekToEnd();
    }
    // Set before WriteCentralRecords, which reports the count as the callback's total and adds
    // each record's length to the size zeroed here.
    m_info.m_uEntriesNumber = GetCount();
    m_info.m_uSize = 0;
    WriteCentralRecords(pCallback);
    if (bSpan) {
        DWORD uEndSize = endRecordSize + m_pszComment.GetSize();
        // The end record may not be split: when it must go onto a new volume, that volume holds
        // none of the directory's records.
        int iVolume = m_pStorage->GetCurrentVolume();
        m_pStorage->MakeRoom(uEndSize);
        // With ten records ending on volume 2 and the end record on volume 3, it says disk 3,
        // directory on disk 2 and 0 of 10 entries here. An empty directory has no earlier record
        // to point to, so its start moves along.
        if (m_pStorage->GetCurrentVolume() != iVolume) {
            if (m_info.m_uEntriesNumber == 0) {
                m_info.m_uDiskWithCD = (WORD)m_pStorage->GetCurrentVolume();
                m_info.m_uOffset = 0;
            }
            m_info.m_uDiskEntriesNo = 0;
        }
    }
    m_info.m_uThisDisk = (WORD)m_pStorage->GetCurrentVolume();
    WriteEndRecord();
    // Set last: if a step above throws, the flag stays false and a later Write does not return
    // early.
    m_info.m_bOnDisk = true;
}

void CZipCentralDir::WriteCentralRecords(CZipActionCallback* pCallback)
{
    m_info.m_uDiskEntriesNo = 0;
    m_info.m_uDiskWithCD = (WORD)m_pStorage->GetCurrentVolume();
    // Provisional, since writing the first record may change the volume; the loop then corrects
    // it.
    m_info.m_uOffset = (DWORD)(m_pStorage->GetPosition() - m_info.m_uBytesBeforeZip);
    if (pCallback != nullptr)
        pCallback->SetTotal(m_info.m_uEntriesNumber);
    for (size_t i = 0; i < m_headers.size(); ++i) {
        // Of five records, with the fourth opening a new volume, the count goes 1, 2, 3, 1, 2.
        int iVolume = m_pStorage->GetCurrentVolume();
        m_info.m_uSize += m_headers[i]->WriteCentralHeader(*m_pStorage);
        if (m_pStorage->GetCurrentVolume() == iVolume) {
            ++m_info.m_uDiskEntriesNo;
        } else {
            // The record went onto a new volume: the count starts again there, and the
            // directory starts there when this is its first record.
            m_info.m_uDiskEntriesNo = 1;
            if (i == 0) {
                m_info.m_uDiskWithCD = (WORD)m_pStorage->GetCurrentVolume();
                m_info.m_uOffset = 0;
            }
        }
        // Progress only: a directory cut short would leave no archive, so a refusal is not
        // honoured here.
        if (i % 256 == 0 && pCallback != nullptr)
            pCallback->RequestCallback(256);
    }
    if (pCallback != nullptr)
        pCallback->End();
}

void CZipCentralDir::WriteEndRecord()
{
    DWORD uCommentSize = m_pszComment.GetSize();
    CZipAutoBuffer buf(endRecordSize + uCommentSize);
    ZipBytes::WriteDword(buf, endRecordSignature);
    ZipBytes::WriteWord(buf + 4, m_info.m_uThisDisk);
    ZipBytes::WriteWord(buf + 6, m_info.m_uDiskWithCD);
    ZipBytes::WriteWord(buf + 8, m_info.m_uDiskEntriesNo);
    ZipBytes::WriteWord(buf + 10, m_info.m_uEntriesNumber);
    ZipBytes::WriteDword(buf + 12, m_info.m_uSize);
    ZipBytes::WriteDword(buf + 16, m_info.m_uOffset);
    ZipBytes::WriteWord(buf + 20, (WORD)uCommentSize);
    if (uCommentSize > 0)
        memcpy(buf + endRecordSize, m_pszComment, uCommentSize);
    // Unlike m_uOffset, this position is not reduced by the bytes before the archive.
    m_info.m_uEndOffset = (DWORD)m_pStorage->GetPosition();
    m_pStorage->Write(buf, buf.GetSize(), true);
}

// Keeps m_findArray sorted by m_pCompare through a binary search. Inserting d among a, c, e, g
// tests e, then c, and ends at position 2.
void CZipCentralDir::InsertFindFast(CZipFileHeader* pHeader, WORD uIndex)
{
    CString szName = pHeader->GetFileName();
    size_t uLow = 0, uHigh = m_findArray.size();
    while (uLow < uHigh) {
        size_t uMiddle = (uLow + uHigh) / 2;
        int iResult = m_pCompare(m_findArray[uMiddle].m_pHeader->GetFileName(), szName);
        // An equal name ends the search, and the new entry goes in front of the one found.
        if (iResult == 0) {
            uLow = uMiddle;
            break;
        }
        if (iResult < 0)
            uLow = uMiddle + 1;
        else
            uHigh = uMiddle;
    }
    m_findArray.insert(m_findArray.begin() + (std::ptrdiff_t)uLow, FindFastElement{pHeader, uIndex});
}
