// CZipArchive: writing one entry: open, write, close; removing the last entry; the directory.
#include "zip/ZipArchive.h"

#include "zip/ZipBytes.h"
#include "zip/ZipException.h"
#include "zip/ZipPlatform.h"

#include <string.h>

#include <vector>

namespace {

// What the stream deflates before it first looks at what that gained (smaller files are deflated
// as they always were), how much it deflates before it looks again when that gained, and how
// much it stores before it deflates again when it did not.
const ULONGLONG uLookStretch = 128 * 1024;
const ULONGLONG uDeflatedStretch = 2 * 1024 * 1024;
const ULONGLONG uStoredStretch = 1024 * 1024;

}  // namespace

bool CZipArchive::OpenNewFile(CZipFileHeader& header, int iLevel, LPCSTR lpszFilePath, DWORD uReplaceSize)
{
    if (IsClosed() || m_iFileOpened != fileNothing || m_storage.IsReadOnly() || m_storage.IsAccounting() ||
        (m_storage.IsSpanned() && !m_storage.IsNewSpan()) || GetCount() >= 0xFFFF)
        return false;
    if (lpszFilePath != nullptr) {
        DWORD uAttr;
        if (!ZipPlatform::GetFileAttr(lpszFilePath, uAttr))
            return false;
        time_t tTime;
        if (!ZipPlatform::GetFileModTime(lpszFilePath, tTime))
            tTime = time(nullptr);
        header.SetTime(tTime);
        header.SetHostAttributes(uAttr);
    } else {
        header.SetSystemCompatibility(m_iArchiveSystCompatib);
    }
    CString szName = header.GetFileName();
    if (header.IsDirectory() && !szName.IsEmpty() && szName.Right(1) != "\\" && szName.Right(1) != "/")
        header.SetFileName(szName + "\\");
    else if (szName.IsEmpty()) {
        szName.Format("file%i", (int)GetCount());
        header.SetFileName(szName);
    }

    int iReplaceIndex = -1;
    if ((iLevel & 0x100) != 0 && iLevel > 0) {
        iReplaceIndex = iLevel >> 16;
        iLevel = 0;
        if (!m_centralDir.IsValidIndex(iReplaceIndex) || !IsSingleFile())
            return false;
    } else if (iLevel < -1 || iLevel > 9) {
        iLevel = -1;
    }
    bool bEncrypted = m_pszPassword.GetSize() != 0;
    if (!header.PrepareForAdding(iLevel, m_storage.IsNewSpan(), bEncrypted))
        ThrowError(CZipException::tooLongFileName);
    if (header.IsDirectory())
        header.m_uMethod = 0;

    m_bNewFileAppended = iReplaceIndex < 0;
    CZipFileHeader* pHeader = m_centralDir.AddNewFile(header, iReplaceIndex);
    m_uNewFileStart = (DWORD)m_storage.GetPosition();
    MarkHead(*pHeader, iReplaceIndex == 0 || (iReplaceIndex < 0 && GetCount() == 1));
    try {
        if (iReplaceIndex >= 0) {
            DWORD uNeeded = pHeader->HeaderSize(true) + uReplaceSize +
                            (bEncrypted ? CZipCryptograph::headerSize : 0) +
                            (pHeader->IsDataDescriptor() ? 4 + CZipFileHeader::descriptorSize : 0);
            // A cancel of the move is not honoured: the entry goes into the room made for it.
            MakeSpaceForReplace((WORD)iReplaceIndex, uNeeded, szName);
        }
        pHeader->WriteLocalHeader(m_storage);
        if (bEncrypted) {
            char encryptionHeader[CZipCryptograph::headerSize];
            m_cryptograph.InitKeys(m_pszPassword);
            m_cryptograph.MakeHeader(encryptionHeader, pHeader->m_uModTime);
            m_storage.Write(encryptionHeader, CZipCryptograph::headerSize);
        }
        m_pBuffer.Allocate(m_iBufferSize);
        if (pHeader->m_uMethod == Z_DEFLATED) {
            int iErr;
            if (m_iKeptLevel != -2 && m_iKeptLevel == iLevel) {
                iErr = deflateReset(&m_stream);
            } else {
                ReleaseKeptStream();
                memset(&m_stream, 0, sizeof(m_stream));
                m_stream.zalloc = CZipZlibMemory::Alloc;
                m_stream.zfree = CZipZlibMemory::Free;
                m_stream.opaque = &m_zlibMemory;
                iErr = deflateInit2(&m_stream, iLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            }
            // The stream belongs to this entry now: an exception ends it with the entry.
            m_iKeptLevel = -2;
            m_iEntryLevel = iLevel;
            m_iStreamLevel = iLevel;
            m_uLookAt = uLookStretch;
            m_uLookedIn = 0;
            m_uLookedOut = 0;
            if (iErr != Z_OK)
                ThrowError(CZipException::ZlibErrToZip(iErr));
        } else if (m_iKeptLevel == -2) {
            memset(&m_stream, 0, sizeof(m_stream));
        }
    } catch (...) {
        DropNewFile();
        throw;
    }
    m_stream.next_out = reinterpret_cast<Bytef*>(m_pBuffer.GetBuffer());
    m_stream.avail_out = m_pBuffer.GetSize();
    m_uBytesInBuffer = 0;
    m_uUncomprTotal = 0;
    m_uComprTotal = 0;
    m_uCrc32 = 0;
    m_iFileOpened = fileCompress;
    return true;
}

void CZipArchive::MarkHead(CZipFileHeader& header, bool bFirst) const
{
    header.RemoveExtraBlock(CZipFileHeader::headMarkTag);
    if (bFirst && !m_szHeadMark.IsEmpty())
        header.AddExtraBlock(CZipFileHeader::headMarkTag, m_szHeadMark, (WORD)m_szHeadMark.GetLength());
}

DWORD CZipArchive::GetPendingHeadMarkSize() const
{
    // The central record repeats the local header's extra field.
    return m_szHeadMark.IsEmpty() || GetCount() > 0 ? 0 : 2 * (4 + (DWORD)m_szHeadMark.GetLength());
}

bool CZipArchive::RemarkHead(char* pBytes, DWORD uLength, LPCSTR lpszMark)
{
    const DWORD uMark = (DWORD)strlen(lpszMark);
    if (uLength < (DWORD)CZipFileHeader::localSize ||
        ZipBytes::ReadDword(pBytes) != (DWORD)CZipFileHeader::localSignature)
        return false;
    const DWORD uExtraStart = CZipFileHeader::localSize + ZipBytes::ReadWord(pBytes + 26);
    const DWORD uExtraEnd = uExtraStart + ZipBytes::ReadWord(pBytes + 28);
    if (uExtraEnd > uLength)
        return false;
    for (DWORD uAt = uExtraStart; uAt + 4 <= uExtraEnd;) {
        const DWORD uBlock = ZipBytes::ReadWord(pBytes + uAt + 2);
        if (uAt + 4 + uBlock > uExtraEnd)
            return false;
        if (ZipBytes::ReadWord(pBytes + uAt) == CZipFileHeader::headMarkTag) {
            if (uBlock != uMark)
                return false;
            memcpy(pBytes + uAt + 4, lpszMark, uMark);
            return true;
        }
        uAt += 4 + uBlock;
    }
    return false;
}

CString CZipArchive::ReadHeadMark(LPCSTR lpszPath)
{
    HANDLE hFile = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return CString();
    // The fixed part, then the name and the extra field: at most 64 KB each.
    std::vector<char> bytes(CZipFileHeader::localSize + 2 * 0xFFFF);
    DWORD uRead = 0;
    const bool bRead = ::ReadFile(hFile, bytes.data(), (DWORD)bytes.size(), &uRead, nullptr) != FALSE;
    ::CloseHandle(hFile);
    if (!bRead || uRead < (DWORD)CZipFileHeader::localSize ||
        ZipBytes::ReadDword(bytes.data()) != (DWORD)CZipFileHeader::localSignature)
        return CString();
    const DWORD uName = ZipBytes::ReadWord(bytes.data() + 26);
    const DWORD uExtra = ZipBytes::ReadWord(bytes.data() + 28);
    if (CZipFileHeader::localSize + uName + uExtra > uRead)
        return CString();
    CZipFileHeader header;
    header.m_pExtraField.Allocate(uExtra);
    if (uExtra > 0)
        memcpy(header.m_pExtraField, bytes.data() + CZipFileHeader::localSize + uName, uExtra);
    return header.GetExtraText(CZipFileHeader::headMarkTag);
}

void CZipArchive::FlushWorkBuffer()
{
    if (m_uBytesInBuffer == 0)
        return;
    if (CurrentFile()->IsEncrypted())
        m_cryptograph.Encode(m_pBuffer, m_uBytesInBuffer);
    m_storage.Write(m_pBuffer, m_uBytesInBuffer);
    m_uComprTotal += m_uBytesInBuffer;
    m_uBytesInBuffer = 0;
    m_stream.next_out = reinterpret_cast<Bytef*>(m_pBuffer.GetBuffer());
    m_stream.avail_out = m_pBuffer.GetSize();
}

bool CZipArchive::WriteNewFile(const void* pBuf, DWORD iSize)
{
    if (m_iFileOpened != fileCompress)
        return false;
    if (iSize == 0)
        return true;
    // Sizes are 32-bit in these archives: more data would be stored with wrapped sizes.
    if (m_uUncomprTotal + iSize > uMaxSize)
        ThrowError(CZipException::fileTooLarge);
    bool bDeflate = CurrentFile()->m_uMethod == Z_DEFLATED;
    if (bDeflate && m_uUncomprTotal >= m_uLookAt)
        AdaptToData();
    m_uCrc32 = crc32(m_uCrc32, static_cast<const Bytef*>(pBuf), iSize);
    m_uUncomprTotal += iSize;
    m_stream.next_in = static_cast<Bytef*>(const_cast<void*>(pBuf));
    m_stream.avail_in = iSize;
    DWORD uBufferSize = m_pBuffer.GetSize();
    while (m_stream.avail_in > 0) {
        if (m_uBytesInBuffer == uBufferSize)
            FlushWorkBuffer();
        if (bDeflate) {
            int iErr = deflate(&m_stream, Z_NO_FLUSH);
            if (iErr != Z_OK && iErr != Z_BUF_ERROR)
                ThrowError(CZipException::ZlibErrToZip(iErr));
            m_uBytesInBuffer = uBufferSize - m_stream.avail_out;
        } else {
            DWORD uPiece = uBufferSize - m_uBytesInBuffer;
            if (uPiece > m_stream.avail_in)
                uPiece = m_stream.avail_in;
            memcpy(m_pBuffer + m_uBytesInBuffer, m_stream.next_in, uPiece);
            m_stream.next_in += uPiece;
            m_stream.avail_in -= uPiece;
            m_uBytesInBuffer += uPiece;
            m_stream.next_out += uPiece;
            m_stream.avail_out -= uPiece;
        }
    }
    return true;
}

void CZipArchive::AdaptToData()
{
    EndDeflateBlock();
    DWORD uOut = m_uComprTotal + m_uBytesInBuffer;
    if (m_iStreamLevel == 0) {
        SetStreamLevel(m_iEntryLevel);
        m_uLookAt = m_uUncomprTotal + uLookStretch;
    } else if ((ULONGLONG)(uOut - m_uLookedOut) * 200 >= (m_uUncomprTotal - m_uLookedIn) * 199) {
        // Less than half a percent gained.
        SetStreamLevel(0);
        m_uLookAt = m_uUncomprTotal + uStoredStretch;
    } else {
        m_uLookAt = m_uUncomprTotal + uDeflatedStretch;
    }
    m_uLookedIn = m_uUncomprTotal;
    m_uLookedOut = uOut;
}

void CZipArchive::EndDeflateBlock()
{
    m_stream.avail_in = 0;
    DWORD uBufferSize = m_pBuffer.GetSize();
    // The block's bytes are out when the stream leaves room in the buffer.
    do {
        if (m_uBytesInBuffer == uBufferSize)
            FlushWorkBuffer();
        int iErr = deflate(&m_stream, Z_BLOCK);
        m_uBytesInBuffer = uBufferSize - m_stream.avail_out;
        if (iErr != Z_OK && iErr != Z_BUF_ERROR)
            ThrowError(CZipException::ZlibErrToZip(iErr));
    } while (m_stream.avail_out == 0);
}

void CZipArchive::SetStreamLevel(int iLevel)
{
    // The block is ended already: the change needs no room beyond what the buffer has left.
    int iErr = deflateParams(&m_stream, iLevel, Z_DEFAULT_STRATEGY);
    m_uBytesInBuffer = m_pBuffer.GetSize() - m_stream.avail_out;
    if (iErr != Z_OK)
        ThrowError(CZipException::ZlibErrToZip(iErr));
    m_iStreamLevel = iLevel;
}

bool CZipArchive::CloseNewFile(bool bAfterException)
{
    if (m_iFileOpened != fileCompress)
        return false;
    CZipFileHeader* pHeader = CurrentFile();
    bool bDeflate = pHeader->m_uMethod == Z_DEFLATED;
    if (bAfterException) {
        if (bDeflate)
            deflateEnd(&m_stream);
        DropNewFile();
        return true;
    }
    {
        try {
            if (bDeflate) {
                int iErr;
                do {
                    if (m_uBytesInBuffer == m_pBuffer.GetSize())
                        FlushWorkBuffer();
                    iErr = deflate(&m_stream, Z_FINISH);
                    m_uBytesInBuffer = m_pBuffer.GetSize() - m_stream.avail_out;
                    if (iErr != Z_OK && iErr != Z_STREAM_END && iErr != Z_BUF_ERROR)
                        ThrowError(CZipException::ZlibErrToZip(iErr));
                } while (iErr != Z_STREAM_END);
            }
            FlushWorkBuffer();
            if (bDeflate)
                m_iKeptLevel = m_iStreamLevel;   // kept for the next entry
            bDeflate = false;
            pHeader->m_uComprSize += m_uComprTotal;
            pHeader->m_uUncomprSize = (DWORD)m_uUncomprTotal;
            pHeader->m_uCrc32 = m_uCrc32;
            m_centralDir.CloseNewFile();
            // Only the end of the data may wait in the write buffer.
            if (!m_bNewFileAppended)
                m_storage.Flush();
        } catch (...) {
            if (bDeflate)
                deflateEnd(&m_stream);
            DropNewFile();
            throw;
        }
    }
    // The work buffer stays for the next entry; closing the archive frees it.
    m_iFileOpened = fileNothing;
    if (m_iKeptLevel == -2)
        m_zlibMemory.FreeAll();
    return true;
}

void CZipArchive::ReleaseKeptStream()
{
    if (m_iKeptLevel == -2)
        return;
    deflateEnd(&m_stream);
    m_iKeptLevel = -2;
    m_zlibMemory.FreeAll();
}

void CZipArchive::DropNewFile()
{
    CZipFileHeader* pHeader = CurrentFile();
    m_centralDir.ForgetNewFile();
    m_iFileOpened = fileNothing;
    m_pBuffer.Release();
    ReleaseKeptStream();
    m_zlibMemory.FreeAll();
    if (pHeader == nullptr || !IsSingleFile())
        return;
    try {
        int iIndex = m_centralDir.IndexOf(pHeader);
        m_centralDir.RemoveFile(iIndex);
        if (m_bNewFileAppended) {
            // Appended, the entry is cut off again. Buffered bytes of this entry alone need not
            // reach the file (after a failed write they could not).
            if (m_storage.m_pFile->GetPosition() >= m_uNewFileStart)
                m_storage.EmptyWriteBuffer();
            CutFile(m_uNewFileStart);
        } else {
            // Replacing, its room is closed as a deletion closes it. The buffer holds bytes of
            // this entry only: the file was flushed before the room was made.
            m_storage.EmptyWriteBuffer();
            DWORD uDataEnd = m_centralDir.GetDataEnd();
            DWORD uNext = m_centralDir.IsValidIndex(iIndex)
                              ? m_centralDir.GetAt(iIndex)->m_uOffset + m_centralDir.GetBytesBefore()
                              : uDataEnd;
            if (uNext < m_uNewFileStart)
                return;
            DWORD uGap = uNext - m_uNewFileStart;
            MovePackedFiles(uNext, uDataEnd, uGap, nullptr, false);
            for (WORD i = (WORD)iIndex; i < GetCount(); ++i)
                m_centralDir.GetAt(i)->m_uOffset -= uGap;
            CutFile(uDataEnd - uGap);
        }
    } catch (CException* e) {
        // The first failure is the one to report.
        e->Delete();
    }
}

bool CZipArchive::RemoveLast(bool bRemoveAnyway)
{
    WORD uCount = GetCount();
    // Volumes already written cannot be cut back.
    if (uCount == 0 || m_iFileOpened != fileNothing || !IsSingleFile() || m_storage.IsAccounting())
        return false;
    CZipFileHeader* pHeader = m_centralDir.GetAt(uCount - 1);
    if (!bRemoveAnyway && pHeader->GetDataSize() <= pHeader->m_uUncomprSize)
        return false;
    // The header of an entry still being written holds its absolute offset.
    DWORD uOffset = pHeader->m_uOffset;
    m_centralDir.RemoveFile(uCount - 1);
    CutFile(uOffset + m_centralDir.GetBytesBefore());
    return true;
}

void CZipArchive::CutFile(DWORD uLength)
{
    m_storage.Flush();
    m_storage.m_pFile->SetLength(uLength);
    m_storage.m_pFile->SeekToEnd();
    m_centralDir.SetNotOnDisk();
}

void CZipArchive::Flush()
{
    // The folder form has no directory; an archive being read has nothing to write.
    if (IsClosed() || m_storage.IsReadOnly() || m_iFileOpened != fileNothing || m_storage.IsAccounting())
        return;
    bool bNewSpan = m_storage.IsNewSpan();
    m_centralDir.Write(StartCallback(CZipActionCallback::cbSave, "", ""));
    m_storage.Flush();
    // A span cannot take more entries once its directory is written (the directory could not be
    // taken back off an earlier volume): it is finished and can be read at once.
    if (bNewSpan)
        m_storage.FinalizeSpan();
    else
        m_storage.m_pFile->Flush();
}
