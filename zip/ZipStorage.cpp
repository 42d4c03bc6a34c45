/*
 * Carries the bytes of an archive to and from one file or a row of volumes. Open, OpenSpan or
 * Attach picks the file behind m_pFile. Write collects bytes in a buffer that Flush hands to that
 * file; while a span is being created, MakeRoom and NextVolume first find a volume with room. Read
 * goes straight to the file and calls ChangeVolume where a volume ends. OpenEx instead starts a
 * plan that counts sizes and has no file, so Write and Read must not be used with it.
 */
#include "zip/ZipStorage.h"

#include "zip/ZipBytes.h"
#include "zip/ZipException.h"
#include "zip/ZipPathComponent.h"
#include "zip/ZipPlatform.h"

#include <string.h>

CZipStorage::CZipStorage()
{
    // An archive opened for reading is read a block ahead: its entries follow one another.
    m_internalFile.SetReadAhead(true);
}

CZipStorage::~CZipStorage() = default;

void CZipStorage::Open(LPCSTR lpszPathName, int iMode, ULONGLONG uVolumeSize)
{
    m_bNewSpan = false;
    m_bAttached = false;
    m_bReadOnly = iMode == modeReadOnly;
    m_bRenameAtClose = false;
    m_uBytesInWriteBuffer = 0;
    if (iMode == modeCreateSpan) {
        OpenSpan(lpszPathName, uVolumeSize);
        return;
    }
    UINT nFlags = iMode == modeCreate ? CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite
                  : (m_bReadOnly ? CFile::modeRead : CFile::modeReadWrite) | CFile::modeNoTruncate |
                        CFile::shareDenyWrite;
    m_internalFile.Open(lpszPathName, nFlags, true);
    m_pFile = &m_internalFile;
    m_szArchivePath = m_internalFile.GetFilePath();
    // For an existing archive the kind is open until UpdateSpanMode gets the number of the last
    // volume; until then IsSpanned is false and Read will not leave this file.
    m_iSpanMode = iMode == modeCreate ? noSpan : uVolumeSize != 0 ? suggestedTd : suggestedAuto;
    m_iCurrentVolume = 0;
    if (!m_bReadOnly)
        m_pWriteBuffer.Allocate(m_iWriteBufferSize);
}

void CZipStorage::OpenSpan(LPCSTR lpszPathName, ULONGLONG uVolumeSize)
{
    m_szArchivePath = lpszPathName;
    if (uVolumeSize < 1) {
        if (m_pSpanChangeVolumeFunc == nullptr)
            CZipException::ThrowError(CZipException::noCallback, lpszPathName);
        m_iSpanMode = pkzipSpan;
    } else {
        m_iSpanMode = tdSpan;
        m_uVolumeSize = uVolumeSize;
        m_bRenameAtClose = true;
    }
    m_bNewSpan = true;
    m_uBytesWritten = 0;
    m_iCurrentVolume = 0;
    m_pFile = &m_internalFile;
    m_pWriteBuffer.Allocate(m_iWriteBufferSize);
    try {
        // Nothing is written yet, so the number stays 0 and the first volume is started; the
        // marker then goes in as one block, ahead of any other byte.
        NextVolume(4);
        char marker[4];
        ZipBytes::WriteDword(marker, spanSignature);
        Write(marker, sizeof(marker), true);
    } catch (...) {
        CloseFile();
        throw;
    }
}

void CZipStorage::Attach(CZipAbstractFile* pFile, int iMode)
{
    m_bNewSpan = false;
    m_bAttached = true;
    m_bReadOnly = iMode == modeReadOnly;
    m_uBytesInWriteBuffer = 0;
    m_pFile = pFile;
    m_szArchivePath = pFile->GetFilePath();
    if (iMode == modeCreate)
        m_pFile->SetLength(0);
    m_pFile->SeekToBegin();
    m_iSpanMode = iMode == modeCreate ? noSpan : suggestedAuto;
    m_iCurrentVolume = 0;
    if (!m_bReadOnly)
        m_pWriteBuffer.Allocate(m_iWriteBufferSize);
}

CString CZipStorage::Close(bool bAfterException)
{
    CString szPath = m_pFile != nullptr && !m_bAttached ? m_pFile->GetFilePath() : m_szArchivePath;
    try {
        if (!bAfterException && m_pFile != nullptr)
            Flush();
        // A set given up after a failure keeps its numbered names: it is no whole archive.
        if (!bAfterException && m_bRenameAtClose && m_pFile != nullptr) {
            RenameLastVolume();
            szPath = m_szArchivePath;
        }
    } catch (...) {
        CloseFile();
        throw;
    }
    CloseFile();
    return szPath;
}

// Writes nothing: bytes still in the buffer are lost, so Close flushes first. An attached file
// stays open for its owner.
void CZipStorage::CloseFile()
{
    if (!m_bAttached)
        m_internalFile.Close();
    m_pWriteBuffer.Release();
    m_uBytesInWriteBuffer = 0;
    m_iCurrentVolume = -1;
    m_iSpanMode = noSpan;
    m_pFile = nullptr;
    m_bAttached = false;
    m_bNewSpan = false;
    m_bRenameAtClose = false;
    m_bAccounting = false;
}

// A set that ended on volume 2 keeps name.000 and name.001, while name.002 becomes name.zbm, or
// takes m_szLastVolumeExtension if that is set. The file is closed before it is renamed, and a
// file already under the new name is deleted.
void CZipStorage::RenameLastVolume()
{
    CString szFrom = m_internalFile.GetFilePath();
    CString szTo = GetVolumeName(true, m_szArchivePath);
    m_internalFile.Close();
    if (ZipPlatform::FileExists(szTo) == 1)
        ZipPlatform::RemoveFile(szTo, true);
    ZipPlatform::RenameFile(szFrom, szTo, true);
    m_szArchivePath = szTo;
}

// A split volume has a fixed size, so flushed bytes are subtracted: size 1000, 600 flushed and 100
// buffered leave 300. For a disk, Flush measures the free space anew, which already leaves out
// what was written. The result is 0 where the subtraction would wrap.
ULONGLONG CZipStorage::VolumeLeft() const
{
    ULONGLONG uUsed = m_uBytesInWriteBuffer + (m_iSpanMode == tdSpan ? m_uBytesWritten : 0);
    return m_uCurrentVolSize > uUsed ? m_uCurrentVolSize - uUsed : 0;
}

void CZipStorage::NextVolume(DWORD uNeeded)
{
    // Buffered bytes belong to the volume being left, and flushing them also updates
    // m_uBytesWritten, which decides below whether the number moves on.
    Flush();
    // A volume that took nothing is started again under the same number.
    if (m_uBytesWritten > 0) {
        // Numbers run from 0 to 998, which makes 999 volumes.
        if (m_iCurrentVolume + 1 >= maxVolumes)
            CZipException::ThrowError(CZipException::tooManyVolumes, m_szArchivePath);
        m_uBytesWritten = 0;
        ++m_iCurrentVolume;
    }
    if (!m_internalFile.IsClosed()) {
        m_internalFile.Flush();
        m_internalFile.Close();
    }
    if (m_iSpanMode == pkzipSpan) {
        AskForDisk(uNeeded, m_szArchivePath, true);
        return;
    }
    CString szName = GetVolumeName(false, m_szArchivePath, m_iCurrentVolume);
    if (m_iCallbackForSplit != 0 && m_iCurrentVolume > 0)
        CallCallback((int)uNeeded, szName);
    // Set afresh, since MakeRoom may have enlarged the volume before.
    m_uCurrentVolSize = m_uVolumeSize;
    m_internalFile.Open(szName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite, true);
}

// Asks again until a disk passes the checks, each failure giving the next call its code; a refusal
// by the functor ends the loop with an exception. The room found is stored but not compared with
// uNeeded, so MakeRoom and ReserveInVolume test it in a loop.
void CZipStorage::AskForDisk(ULONGLONG uNeeded, LPCSTR lpszPath, bool bCreateFile)
{
    CString szLabel;
    szLabel.Format("pkback# %.3d", m_iCurrentVolume + 1);
    // Capped so that a large need stays a positive int, as negative codes have other meanings.
    int iCode = uNeeded > 0x7FFFFFFF ? 0x7FFFFFFF : (int)uNeeded;
    for (;;) {
        CallCallback(iCode, lpszPath);
        if (bCreateFile && ZipPlatform::FileExists(lpszPath) != 0)
            iCode = -2;
        else if (!m_pDrive->LabelDrive(lpszPath, szLabel))
            iCode = -3;
        else if (bCreateFile &&
                 !m_internalFile.Open(lpszPath, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite, false))
            iCode = -4;
        else
            break;
    }
    m_uCurrentVolSize = m_pDrive->FreeSpaceOf(lpszPath);
}

void CZipStorage::OpenEx(LPCSTR lpszPathName, int iMode, ULONGLONG uVolumeSize)
{
    m_uPlacedBytes = 0;
    m_uBytesInWriteBuffer = 0;
    m_uPlacedEntries = 0;
    m_uBytesWritten = 0;
    m_bNewSpan = false;
    m_bAttached = false;
    m_bReadOnly = false;
    m_bRenameAtClose = false;
    m_bAccounting = true;
    m_pFile = nullptr;
    m_szArchivePath = lpszPathName;
    m_iCurrentVolume = 0;
    m_iSpanMode = noSpan;
    if (iMode != modeCreateSpan)
        return;
    if (uVolumeSize == 0) {
        if (m_pSpanChangeVolumeFunc == nullptr) {
            m_iCurrentVolume = -1;
            CZipException::ThrowError(CZipException::noCallback, lpszPathName);
        }
        m_iSpanMode = pkzipSpan;
    } else {
        m_iSpanMode = tdSpan;
        m_uVolumeSize = uVolumeSize;
    }
    m_bNewSpan = true;
    try {
        NextVolume64(4, lpszPathName);
    } catch (...) {
        ResetCounters();
        throw;
    }
}

void CZipStorage::NextVolume64(ULONGLONG uNeeded, LPCSTR lpszPath)
{
    m_uPlacedBytes = 0;
    m_uPlacedEntries = 0;
    // In a plan m_uBytesWritten mirrors the bytes placed, so here too a volume that took none
    // keeps its number.
    if (m_uBytesWritten > 0) {
        if (m_iCurrentVolume + 1 >= maxVolumes)
            CZipException::ThrowError(CZipException::tooManyVolumes, lpszPath);
        m_uBytesWritten = 0;
        ++m_iCurrentVolume;
    }
    // The disk asked for, labelled and measured is the one of the set, never that of the file
    // being placed (which lies on the user's own drive).
    if (m_iSpanMode == pkzipSpan) {
        AskForDisk(uNeeded, m_szArchivePath, false);
        return;
    }
    if (m_iCallbackForSplit != 0 && m_iCurrentVolume > 0)
        CallCallback(uNeeded > 0x7FFFFFFF ? 0x7FFFFFFF : (int)uNeeded, GetVolumeName(false, m_szArchivePath));
    m_uCurrentVolSize = m_uVolumeSize;
}

// With split volumes of 1000 bytes and 900 placed, an entry of 200 opens the next volume and
// leaves 800 there. An entry of 1500 on an empty split volume is accepted as it is, and
// GetFreeInCurrentVolume then answers 0.
void CZipStorage::ReserveInVolume(ULONGLONG uSize, LPCSTR lpszName)
{
    if (!m_bAccounting || (m_iSpanMode != tdSpan && m_iSpanMode != pkzipSpan))
        return;
    ULONGLONG uRoom = m_iSpanMode == tdSpan ? m_uVolumeSize : m_uCurrentVolSize;
    // What does not fit beside the entries of this volume goes onto the next one.
    if (m_uPlacedEntries > 0 && m_uPlacedBytes + uSize > uRoom)
        NextVolume64(uSize, lpszName);
    // A disk must hold the entry: until one that has the room is given, the functor is asked.
    while (m_iSpanMode == pkzipSpan && m_uCurrentVolSize < uSize)
        AskForDisk(uSize, m_szArchivePath, false);
    m_uPlacedBytes += uSize;
    m_uBytesWritten = m_uPlacedBytes;
    ++m_uPlacedEntries;
}

void CZipStorage::StartNextPlannedVolume(ULONGLONG uNeeded)
{
    if (m_bAccounting && (m_iSpanMode == tdSpan || m_iSpanMode == pkzipSpan))
        NextVolume64(uNeeded, m_szArchivePath);
}

ULONGLONG CZipStorage::GetFreeInCurrentVolume() const
{
    if (m_iSpanMode != tdSpan && m_iSpanMode != pkzipSpan)
        return 0;
    ULONGLONG uRoom = m_iSpanMode == tdSpan ? m_uVolumeSize : m_uCurrentVolSize;
    return uRoom > m_uPlacedBytes ? uRoom - m_uPlacedBytes : 0;
}

void CZipStorage::ResetCounters()
{
    m_iCurrentVolume = -1;
    m_uPlacedBytes = 0;
    m_uBytesWritten = 0;
    m_uBytesInWriteBuffer = 0;
    m_bNewSpan = false;
    m_uPlacedEntries = 0;
    m_bAccounting = false;
    m_iSpanMode = noSpan;
}

// m_bRenameAtClose is left alone, so Close still gives a split archive its final name. The current
// volume is not checked here: it must be the first.
void CZipStorage::EndSpanOnFirstVolume()
{
    m_iSpanMode = noSpan;
    m_bNewSpan = false;
}

// The order matters: the flush comes before the file is closed, and the mode is settled before
// IsSpanned chooses how to reopen. A set that ended on volume 2 records 2 as its last volume and
// is reopened read-only; one that ended on volume 0 becomes an ordinary read-write file.
void CZipStorage::FinalizeSpan()
{
    Flush();
    CString szPath;
    if (m_bRenameAtClose) {
        RenameLastVolume();
        // Without this, Close would rename the archive a second time.
        m_bRenameAtClose = false;
        szPath = m_szArchivePath;
    } else {
        szPath = m_internalFile.GetFilePath();
        m_internalFile.Flush();
        m_internalFile.Close();
    }
    m_bNewSpan = false;
    if (m_iCurrentVolume != 0)
        m_uSplitData = (ULONGLONG)m_iCurrentVolume;
    else
        m_iSpanMode = noSpan;
    m_bReadOnly = IsSpanned();
    m_internalFile.Open(szPath,
                        (m_bReadOnly ? CFile::modeRead : CFile::modeReadWrite) | CFile::modeNoTruncate |
                            CFile::shareDenyWrite,
                        true);
    m_pFile = &m_internalFile;
}

void CZipStorage::Write(const void* pBuf, DWORD iSize, bool bAtOnce)
{
    if (iSize == 0)
        return;
    // No ZIP64: no byte of a volume may lie past 4 GiB - 1, so offsets never wrap.
    if (GetPosition() + iSize > 0xFFFFFFFFu)
        CZipException::ThrowError(CZipException::fileTooLarge, m_szArchivePath);
    if (!m_pWriteBuffer.IsAllocated())
        m_pWriteBuffer.Allocate(m_iWriteBufferSize);
    const char* p = static_cast<const char*>(pBuf);
    while (iSize > 0) {
        DWORD uPiece = iSize;
        if (m_bNewSpan) {
            // A block that may be divided needs room for just one byte: with 300 left, 300 of 1000
            // bytes go here and 700 to the next volume. One kept whole asks for all 1000 and moves
            // on.
            MakeRoom(bAtOnce ? iSize : 1);
            if (!bAtOnce && VolumeLeft() < uPiece)
                uPiece = (DWORD)VolumeLeft();
        }
        iSize -= uPiece;
        while (uPiece > 0) {
            if (m_uBytesInWriteBuffer == m_pWriteBuffer.GetSize())
                Flush();
            DWORD uFree = m_pWriteBuffer.GetSize() - m_uBytesInWriteBuffer;
            DWORD uCopy = uPiece < uFree ? uPiece : uFree;
            memcpy(m_pWriteBuffer + m_uBytesInWriteBuffer, p, uCopy);
            m_uBytesInWriteBuffer += uCopy;
            p += uCopy;
            uPiece -= uCopy;
        }
    }
}

// Loops because a new disk can be too small as well. An empty split volume is enlarged instead of
// replaced, since the next one would have the same size: a block of 250 for volumes of 100 makes
// one volume of 250.
void CZipStorage::MakeRoom(DWORD uNeeded)
{
    while (m_bNewSpan && VolumeLeft() < uNeeded) {
        if (m_iSpanMode == tdSpan && m_uBytesWritten == 0 && m_uBytesInWriteBuffer == 0)
            m_uCurrentVolSize = uNeeded;   // a block larger than a volume makes its volume larger
        else
            NextVolume(uNeeded);
    }
}

void CZipStorage::Flush()
{
    if (m_uBytesInWriteBuffer == 0)
        return;
    DWORD uBytes = m_uBytesInWriteBuffer;
    // Bytes that could not be written are not written again by a later flush.
    m_uBytesInWriteBuffer = 0;
    m_pFile->Write(m_pWriteBuffer, uBytes);
    if (m_bNewSpan) {
        m_uBytesWritten += uBytes;
        if (m_iSpanMode == pkzipSpan)
            m_uCurrentVolSize = m_pDrive->FreeSpaceOf(m_szArchivePath);
    }
}

// Returns with all iSize bytes or throws. An empty first read means the volume is used up, so even
// a block read at once may start on the next volume; once part of it has been read, bAtOnce
// forbids going on.
DWORD CZipStorage::Read(void* pBuf, DWORD iSize, bool bAtOnce)
{
    if (iSize == 0)
        return 0;
    char* p = static_cast<char*>(pBuf);
    DWORD iRead = m_pFile->Read(p, iSize);
    while (iRead == 0) {
        if (!IsSpanned())
            CZipException::ThrowError(CZipException::badZipFile, m_szArchivePath);
        ChangeVolume(m_iCurrentVolume + 1);
        iRead = m_pFile->Read(p, iSize);
    }
    if (iRead < iSize && (bAtOnce || !IsSpanned()))
        CZipException::ThrowError(CZipException::badZipFile, m_szArchivePath);
    while (iRead < iSize) {
        ChangeVolume(m_iCurrentVolume + 1);
        DWORD n = m_pFile->Read(p + iRead, iSize - iRead);
        if (n == 0)
            CZipException::ThrowError(CZipException::badZipFile, m_szArchivePath);
        iRead += n;
    }
    return iRead;
}

void CZipStorage::ChangeVolume(int iNumber)
{
    if (iNumber == m_iCurrentVolume)
        return;
    // A single-file archive has no other volume, and none follows the last one of a split archive.
    if (!IsSpanned() || iNumber < 0 || (m_iSpanMode == tdSpan && (ULONGLONG)iNumber > m_uSplitData))
        CZipException::ThrowError(CZipException::badZipFile, m_szArchivePath);
    // Set first, because CallCallback works out the volume wanted from m_iCurrentVolume.
    m_iCurrentVolume = iNumber;
    if (m_iSpanMode == pkzipSpan) {
        m_internalFile.Close();
        CallCallback(-1, m_szArchivePath);
        OpenVolumeForReading(m_szArchivePath);
        return;
    }
    CString szName = GetVolumeName((ULONGLONG)iNumber == m_uSplitData, m_szArchivePath, iNumber);
    m_internalFile.Close();
    // After the functor's answer the file is not looked for again; opening it throws if it is
    // still missing.
    if (ZipPlatform::FileExists(szName) != 1 && m_pSpanChangeVolumeFunc != nullptr)
        CallCallback(-5, szName);
    OpenVolumeForReading(szName);
}

void CZipStorage::OpenVolumeForReading(LPCSTR lpszPath)
{
    m_internalFile.Open(lpszPath, CFile::modeRead | CFile::modeNoTruncate | CFile::shareDenyWrite, true);
}

// The file already open holds the end record, so it becomes the current volume and, in a split
// set, the last one. An archive that Open was told is split stays so; otherwise a removable drive
// decides for disks.
void CZipStorage::UpdateSpanMode(int iLastVolume)
{
    m_iCurrentVolume = iLastVolume;
    if (iLastVolume == 0) {
        m_iSpanMode = noSpan;
        return;
    }
    // Volumes are files found by name: an attached file object has none.
    if (m_bAttached)
        CZipException::ThrowError(CZipException::badZipFile, m_szArchivePath);
    if (m_iSpanMode == suggestedAuto)
        m_iSpanMode = ZipPlatform::IsDriveRemovable(m_szArchivePath) ? pkzipSpan : tdSpan;
    else
        m_iSpanMode = tdSpan;
    if (m_iSpanMode == pkzipSpan) {
        if (m_pSpanChangeVolumeFunc == nullptr)
            CZipException::ThrowError(CZipException::noCallback, m_szArchivePath);
    } else {
        m_uSplitData = (ULONGLONG)iLastVolume;
    }
}

// For name.zip, volume 7 is name.007 and the last is name.zbm by default. Without lpszPath the
// name comes from m_pFile, which must then be set.
CString CZipStorage::GetVolumeName(bool bLast, LPCSTR lpszPath, int iVolume) const
{
    CZipPathComponent zpc(lpszPath != nullptr ? CString(lpszPath) : m_pFile->GetFilePath());
    CString szExt;
    if (bLast) {
        szExt = m_szLastVolumeExtension;
        szExt.TrimLeft('.');
        if (szExt.IsEmpty())
            szExt = "zbm";
    } else {
        szExt.Format("%.3d", iVolume < 0 ? m_iCurrentVolume : iVolume);
    }
    CString szPath = zpc.GetFilePath();
    // Without a folder no backslash is added, as it would point to the root of the drive.
    if (!szPath.IsEmpty())
        szPath += '\\';
    return szPath + zpc.GetFileTitle() + "." + szExt;
}

void CZipStorage::CallCallback(int iCode, LPCSTR lpszPath)
{
    if (m_pSpanChangeVolumeFunc == nullptr)
        CZipException::ThrowError(CZipException::noCallback, lpszPath);
    m_pSpanChangeVolumeFunc->m_szExternalFile = lpszPath;
    m_pSpanChangeVolumeFunc->m_uDiskNeeded = m_iCurrentVolume + 1;
    if (!m_pSpanChangeVolumeFunc->Callback(iCode))
        CZipException::ThrowError(CZipException::aborted, lpszPath);
}
