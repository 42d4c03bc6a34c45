// CBackupArchive: the backup manager's archive. The same operations work on both kinds of backup:
// mode 0, one ZIP archive (possibly in several parts), and mode 1, a volume set whose files are
// plain (or .bf0) copies in a folder, found again through the catalog. The workers and the
// restore code call these and never branch on the kind themselves. Entry numbers are 32-bit: a
// volume set may hold more than 65,535 entries.
//
// Used by one thread at a time (the running worker, or the user-interface thread between jobs).
#pragma once

#include "engine/IndexArchiveSink.h"
#include "mfc/DWordArray.h"
#include "zip/ZipArchive.h"

class CCDTOCItemManager;

class CBackupArchive : public CZipArchive, public CIndexArchiveSink
{
public:
    enum Mode { modeOneArchive = 0, modeVolumeSet = 1 };

    // The catalog of mode 1 and the folder of the set below its drive root when it is written for
    // a disc (empty otherwise); both belong to the manager and outlive the archive.
    CBackupArchive(CCDTOCItemManager& catalog, const CString& strDiscFolder);

    void SetMode(int nMode) { m_nMode = nMode; }
    int GetMode() const { return m_nMode; }

    // Mode 0 adds an entry, mode 1 copies the file (or the piece of it) into the set; any other
    // mode adds nothing and answers TRUE. FALSE when the add cannot start; a failure during the
    // add throws as the archive engine does.
    BOOL AddFile(CZipAddNewFileInfo& info);
    // Mode 1 takes the header from the catalog (size, stored name, time, volume, and the copy's
    // CRC-32 when the catalog knows it).
    BOOL GetFileInfo(CZipFileHeader& header, int nNumber);
    // Mode 1 reads the copy in the set folder (the disc folder when the set was written for a
    // disc) and checks its length, and its CRC-32 when known. FALSE for an unknown entry; a
    // failed check throws (cause 102).
    BOOL TestFile(int nNumber, DWORD nBufSize = 65536);
    // Mode 1 fetches the copy (ExtractBackupFileToTemp of the job host, which asks for a missing
    // volume) and copies it into the folder, deciphering a .bf0 copy to the entry's size; a copy
    // whose length or CRC-32 is not the catalog's throws cause 102 (a damaged copy). Mode 0
    // cuts a .bf0 entry to nOwnSize when known (the catalog's or the record's size).
    BOOL ExtractFile(int nNumber, LPCSTR pszFolder, bool bFullPath = true, LPCSTR pszNewName = nullptr,
                     DWORD nBufSize = 65536, DWORD nOwnSize = 0);
    // Mode 1 deletes the copies from the last number to the first (so that the numbers still to
    // come keep their entries), their catalog entries with them, and a folder the deletion leaves
    // empty below the set folder. Call the catalog's RebuildNameMap afterwards.
    void DeleteFiles(const CDWordArray& numbers);

    // The catalog files of a split one-file backup: level -1, the safe smartness, 64 KiB reads.
    BOOL AddCatalogFile(LPCSTR pszFilePath, LPCSTR pszNameInZip) override;

    // The entry of a stored name in an archive of a one-file backup: under Blowfish the enciphered
    // one, else one stored plain beside them (the catalog files of several parts); -1: none.
    static int FindEntryOf(CZipArchive& archive, LPCSTR pszName);
    // Whether entry nIndex of the archive holds as many bytes as the catalog gives its piece (a
    // .bf0 entry holds them filled up to whole cipher blocks). Only the archive's directory is
    // asked: the check costs nothing per file.
    static BOOL HoldsCatalogSize(CZipArchive& archive, int nIndex, DWORD nCatalogSize);
    // Mode 0: the catalog that a backup of several parts carries in its last part, open here,
    // read through a temporary folder below pszTempBase. FALSE when it is missing or unreadable.
    BOOL ReadPartsCatalog(CCDTOCItemManager& catalog, LPCSTR pszTempBase);
    // Mode 0 while writing, between entries: the bytes the file would hold if it were closed now
    // (what is written, the central directory and its end record). The directory's records are
    // summed once each, as entries come.
    ULONGLONG GetClosedSize() const;
    // The folder the copies of a volume set lie in: the folder set for reading, else the one the
    // archive was opened on.
    CString GetSetFolder() const;
    // The folder of a set read without being opened (a validation); empty: none.
    void SetReadFolder(LPCSTR pszFolder) { m_strReadFolder = pszFolder; }

private:
    CCDTOCItemManager& m_catalog;
    const CString& m_strDiscFolder;
    int m_nMode = modeOneArchive;
    CString m_strReadFolder;
    // The central records summed so far by GetClosedSize, and the archive they belong to (its
    // first entry's header).
    mutable ULONGLONG m_uDirectoryBytes = 0;
    mutable int m_nDirectoryCounted = 0;
    mutable const CZipFileHeader* m_pDirectoryFirst = nullptr;
};
