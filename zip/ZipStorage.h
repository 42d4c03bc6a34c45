// CZipStorage: the byte stream under an archive: one file, split files in one folder (name.000,
// name.001, ..., the last keeping the archive's extension) or the same file on several removable
// disks. Reading moves from volume to volume and asks the disk-change functor for what is missing.
// Writing (a single-file archive) goes through a write buffer.
#pragma once

#include "zip/ZipAutoBuffer.h"
#include "zip/ZipDrive.h"
#include "zip/ZipFile.h"
#include "zip/ZipSpanCallback.h"

class CZipStorage
{
public:
    enum ZipSpanMode {
        noSpan = 0,
        pkzipSpan = 1,       // removable disks
        tdSpan = 2,          // split files
        suggestedAuto = 3,   // existing archive, kind to be found from the end record
        suggestedTd = 4,     // existing archive, split files
    };

    CZipStorage();
    ~CZipStorage();
    CZipStorage(const CZipStorage&) = delete;
    CZipStorage& operator=(const CZipStorage&) = delete;

    enum { modeOpen = 0, modeReadOnly = 1, modeCreate = 2, modeCreateSpan = 3 };
    // The span marker at the start of the first volume.
    enum { spanSignature = 0x08074B50, maxVolumes = 999 };

    // Opens an existing archive (mode 0 read-write, 1 read-only; a non-zero size says it is
    // split) or creates a new one (2), or a spanned one (3): split files of uVolumeSize bytes,
    // or with a size of 0 removable disks (cause 103 without a disk-change functor). Throws
    // CFileException when the file cannot be opened.
    void Open(LPCSTR lpszPathName, int iMode, ULONGLONG uVolumeSize);
    // The accounting mode of a volume set written as plain files: no file is opened; mode 3 plans
    // split volumes of uVolumeSize bytes, or with a size of 0 removable disks (cause 103 without
    // a disk-change functor); mode 2 plans nothing.
    void OpenEx(LPCSTR lpszPathName, int iMode, ULONGLONG uVolumeSize);
    // Accounting mode: places an entry of uSize bytes on the current volume, or on a new one when
    // it does not fit beside what the current one holds. An empty volume takes any entry (a split
    // volume grows for it; a disk must have the room, the functor is asked until one has).
    void ReserveInVolume(ULONGLONG uSize, LPCSTR lpszName);
    // Accounting mode: the room left on the current volume.
    ULONGLONG GetFreeInCurrentVolume() const;
    // Accounting mode with volumes: the plan goes on with the next volume (a disk is asked for),
    // which uNeeded bytes are to go to.
    void StartNextPlannedVolume(ULONGLONG uNeeded);
    // Accounting mode: forgets the plan (and closes the accounting storage).
    void ResetCounters();
    // Open in the accounting mode: there is no archive file.
    bool IsAccounting() const { return m_bAccounting; }
    // Works on the caller's file object (not owned, not closed here); mode 2 empties it.
    void Attach(CZipAbstractFile* pFile, int iMode);
    // Closes the volume in use, unless after an exception writing out the buffer first; returns
    // the path of the archive. The file is closed also when that write fails.
    CString Close(bool bAfterException);

    // Reads iSize bytes, moving on to the next volumes of a spanned archive; bAtOnce: the block
    // may not cross volumes. Cause 101 when the bytes are not there.
    DWORD Read(void* pBuf, DWORD iSize, bool bAtOnce);
    // Writes through the write buffer. Cause 27 when the archive would pass 4 GiB - 1. Spanned,
    // bAtOnce keeps the block on one volume (a new one when the current one has no room).
    void Write(const void* pBuf, DWORD iSize, bool bAtOnce = false);
    // Writes the buffer to the file.
    void Flush();
    // Bytes that still fit on the current volume of a spanned archive being created.
    ULONGLONG VolumeLeft() const;
    // Spanned, being created: moves on to new volumes until uNeeded bytes fit on the current one.
    void MakeRoom(DWORD uNeeded);
    // Where the next byte written lands in the file (the buffered bytes counted).
    ULONGLONG GetPosition() const { return (ULONGLONG)m_pFile->GetPosition() + m_uBytesInWriteBuffer; }
    // The bytes written since the last flush; the entry closing patches its header in them.
    char* GetWriteBuffer() { return m_pWriteBuffer; }
    DWORD GetBytesInWriteBuffer() const { return m_uBytesInWriteBuffer; }
    // Drops what the buffer holds without writing it.
    void EmptyWriteBuffer() { m_uBytesInWriteBuffer = 0; }
    // Keeps only the first uBytes of what the buffer holds (uBytes no more than it holds).
    void CutWriteBuffer(DWORD uBytes) { m_uBytesInWriteBuffer = uBytes; }
    DWORD GetFreeInWriteBuffer() const { return m_pWriteBuffer.GetSize() - m_uBytesInWriteBuffer; }

    // Moves reading to volume iNumber (from 0), asking the functor for a disk or a missing file.
    void ChangeVolume(int iNumber);
    // Sets the kind of spanning from the number of the volume that holds the end record.
    void UpdateSpanMode(int iLastVolume);
    // The name of volume n of a split archive (the current one unless given), or of its last.
    CString GetVolumeName(bool bLast, LPCSTR lpszPath = nullptr, int iVolume = -1) const;

    void SetSpanCallback(CZipSpanCallback* pCallback) { m_pSpanChangeVolumeFunc = pCallback; }
    CZipSpanCallback* GetSpanCallback() const { return m_pSpanChangeVolumeFunc; }
    // The drive asked for free space and labels when spanning over removable disks.
    void SetDrive(CZipDrive* pDrive) { m_pDrive = pDrive != nullptr ? pDrive : &CZipDrive::Platform(); }
    // Non-zero: the disk-change functor is asked also before every new split volume.
    int SetCallbackForSplit(int iValue) { return m_iCallbackForSplit = iValue; }
    // The span is given up: the archive (its data rewritten in the file) fits on its first
    // volume and is an ordinary one now; no other volume may follow.
    void EndSpanOnFirstVolume();
    // Ends the creation of a spanned archive whose directory is written and opens it again for
    // reading (read-only while it spans volumes, read-write when it ended on its first one).
    void FinalizeSpan();

    bool IsSpanned() const { return m_iSpanMode == pkzipSpan || m_iSpanMode == tdSpan; }
    bool IsNewSpan() const { return m_bNewSpan; }
    bool IsReadOnly() const { return m_bReadOnly; }
    bool IsAttached() const { return m_bAttached; }
    int GetSpanMode() const { return m_iSpanMode; }
    int GetCurrentVolume() const { return m_iCurrentVolume; }
    ULONGLONG GetLastVolume() const { return m_uSplitData; }

    // The file in use: the storage's own file or the attached one.
    CZipAbstractFile* m_pFile = nullptr;
    // Size of the buffer that collects written bytes (set through CZipArchive::SetAdvanced).
    DWORD m_iWriteBufferSize = 65536;

private:
    // Sets the functor's path and wanted volume and calls it; cause 104 when it refuses.
    void CallCallback(int iCode, LPCSTR lpszPath);
    // Closes the full volume and starts the next one, on which uNeeded bytes must fit.
    void NextVolume(DWORD uNeeded);
    void OpenSpan(LPCSTR lpszPathName, ULONGLONG uVolumeSize);
    // Accounting mode: the next volume is planned (a disk asked for and labelled); no file.
    void NextVolume64(ULONGLONG uNeeded, LPCSTR lpszPath);
    // Asks the functor for a disk with room for uNeeded bytes and labels it.
    void AskForDisk(ULONGLONG uNeeded, LPCSTR lpszPath, bool bCreateFile);
    // The last split volume takes the archive's own name.
    void RenameLastVolume();
    void OpenVolumeForReading(LPCSTR lpszPath);
    void CloseFile();

    CZipFile m_internalFile;
    CZipAutoBuffer m_pWriteBuffer;
    DWORD m_uBytesInWriteBuffer = 0;
    int m_iSpanMode = noSpan;
    CZipSpanCallback* m_pSpanChangeVolumeFunc = nullptr;
    // Reading a split archive: the number of its last volume.
    ULONGLONG m_uSplitData = 0;
    // Creating a spanned archive: the size of a split volume, the room of the current volume
    // (free space of a disk, or the split size) and the bytes flushed to it.
    ULONGLONG m_uVolumeSize = 0;
    ULONGLONG m_uCurrentVolSize = 0;
    ULONGLONG m_uBytesWritten = 0;
    int m_iCallbackForSplit = 0;
    bool m_bRenameAtClose = false;
    bool m_bAccounting = false;
    ULONGLONG m_uPlacedBytes = 0;
    DWORD m_uPlacedEntries = 0;   // a split set being created: its last volume is renamed
    CZipDrive* m_pDrive = &CZipDrive::Platform();
    bool m_bNewSpan = false;
    int m_iCurrentVolume = -1;
    bool m_bAttached = false;
    bool m_bReadOnly = false;
    CString m_szLastVolumeExtension;   // empty: "zbm"
    CString m_szArchivePath;
};
