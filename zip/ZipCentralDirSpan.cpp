// CZipCentralDir: a spanned archive whose entries all lie on its first volume becomes an ordinary
// archive when it is finished: the span marker and the data descriptors of the unencrypted
// entries go, and every local header gets the entry's CRC and sizes.
#include "zip/ZipCentralDir.h"

#include "zip/ZipBytes.h"
#include "zip/ZipException.h"
#include "zip/ZipMemFile.h"
#include "zip/ZipStorage.h"

#include <string.h>

namespace {

// Moves [uFrom, uFrom + uLength) of the file down to uTo (uTo <= uFrom), front to back.
void MoveDown(CZipAbstractFile& file, DWORD uFrom, DWORD uTo, DWORD uLength, CZipAutoBuffer& buffer)
{
    if (uFrom == uTo)
        return;
    while (uLength > 0) {
        DWORD uPiece = uLength < buffer.GetSize() ? uLength : buffer.GetSize();
        file.Seek(uFrom, CZipAbstractFile::begin);
        DWORD uRead = file.Read(buffer, uPiece);
        if (uRead != uPiece)
            CZipException::ThrowError(CZipException::badZipFile, file.GetFilePath());
        file.Seek(uTo, CZipAbstractFile::begin);
        file.Write(buffer, uPiece);
        uFrom += uPiece;
        uTo += uPiece;
        uLength -= uPiece;
    }
}

}  // namespace

bool CZipCentralDir::EndSpanOnFirstVolume()
{
    if (!m_pStorage->IsNewSpan() || m_pStorage->GetCurrentVolume() != 0)
        return false;
    // Only the descriptors of unencrypted entries go: an encrypted entry keeps its own, whose
    // values its check byte was made for.
    DWORD uFreed = 4;
    for (const auto& pHeader : m_headers)
        if (pHeader->IsDataDescriptor() && !pHeader->IsEncrypted())
            uFreed += 4 + CZipFileHeader::descriptorSize;
    DWORD uWhole = GetSize(true);
    DWORD uGrow = uWhole > uFreed ? uWhole - uFreed : 0;
    if (uGrow > m_pStorage->VolumeLeft())
        return false;

    // While the whole archive is still in the write buffer with room for the directory, it
    // is rewritten there: no file access at all.
    if (m_pStorage->m_pFile->GetLength() == 0 && m_pStorage->GetFreeInWriteBuffer() >= uGrow) {
        CZipMemFile buffered((BYTE*)m_pStorage->GetWriteBuffer(), m_pStorage->GetBytesInWriteBuffer());
        RemoveDescriptors(buffered, buffered.GetLength());
        m_pStorage->CutWriteBuffer(buffered.GetLength());
    } else {
        m_pStorage->Flush();
        CZipAbstractFile& file = *m_pStorage->m_pFile;
        RemoveDescriptors(file, file.GetLength());
        file.SeekToEnd();
    }
    m_pStorage->EndSpanOnFirstVolume();
    return true;
}

void CZipCentralDir::RemoveDescriptors(CZipAbstractFile& file, DWORD uDataEnd)
{
    CZipAutoBuffer buffer(65536);
    DWORD uShift = 4;   // the span marker
    for (size_t i = 0; i < m_headers.size(); ++i) {
        CZipFileHeader& header = *m_headers[i];
        DWORD uStart = header.m_uOffset;
        DWORD uEnd = i + 1 < m_headers.size() ? m_headers[i + 1]->m_uOffset : uDataEnd;
        bool bDrop = header.IsDataDescriptor() && !header.IsEncrypted();
        DWORD uLength = uEnd - uStart - (bDrop ? 4 + CZipFileHeader::descriptorSize : 0);
        DWORD uNew = uStart - uShift;
        MoveDown(file, uStart, uNew, uLength, buffer);
        if (bDrop) {
            header.m_uFlag &= ~CZipFileHeader::flagDataDescriptor;
            uShift += 4 + CZipFileHeader::descriptorSize;
        }
        header.m_uOffset = uNew;
        char fields[2 + 6 + CZipFileHeader::descriptorSize];
        ZipBytes::WriteWord(fields, header.m_uFlag);
        file.Seek(uNew + 8, CZipAbstractFile::begin);
        file.Read(fields + 2, 6);   // method, time and date stay as they are
        header.CopyDescriptor(fields + 8);
        file.Seek(uNew + 6, CZipAbstractFile::begin);
        file.Write(fields, sizeof(fields));
    }
    file.SetLength(uDataEnd - uShift);
}
