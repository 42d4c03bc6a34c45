// CZipStorage: the byte stream under an archive: one file, split files in one folder (name.000,
// name.001, ..., the last keeping the archive's extension) or the same file on several removable
// disks. Reading moves from volume to volume and asks the disk-change functor for what is missing.
#pragma once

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

    // Opens an existing archive: mode 0 read-write, 1 read-only; a non-zero size says it is split.
    // Throws CFileException when the file cannot be opened.
    void Open(LPCSTR lpszPathName, int iMode, ULONGLONG uVolumeSize);
    // Reads through the caller's file object (not owned, not closed here).
    void Attach(CZipAbstractFile* pFile, int iMode);
    // Closes the volume in use; returns the path of the archive.
    CString Close(bool bAfterException);

    // Reads iSize bytes, moving on to the next volumes of a spanned archive; bAtOnce: the block
    // may not cross volumes. Cause 101 when the bytes are not there.
    DWORD Read(void* pBuf, DWORD iSize, bool bAtOnce);
    // Moves reading to volume iNumber (from 0), asking the functor for a disk or a missing file.
    void ChangeVolume(int iNumber);
    // Sets the kind of spanning from the number of the volume that holds the end record.
    void UpdateSpanMode(int iLastVolume);
    // The name of volume n of a split archive (the current one unless given), or of its last.
    CString GetVolumeName(bool bLast, LPCSTR lpszPath = nullptr, int iVolume = -1) const;

    void SetSpanCallback(CZipSpanCallback* pCallback) { m_pSpanChangeVolumeFunc = pCallback; }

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
    void OpenVolumeForReading(LPCSTR lpszPath);

    CZipFile m_internalFile;
    int m_iSpanMode = noSpan;
    CZipSpanCallback* m_pSpanChangeVolumeFunc = nullptr;
    // Reading a split archive: the number of its last volume.
    ULONGLONG m_uSplitData = 0;
    bool m_bNewSpan = false;
    int m_iCurrentVolume = -1;
    bool m_bAttached = false;
    bool m_bReadOnly = false;
    CString m_szLastVolumeExtension;   // empty: "zbm"
    CString m_szArchivePath;
};
