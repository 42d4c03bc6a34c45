// CCDTOCItemManager: the backup's catalog: the volumes with the files each holds, a map from every
// stored name to its global entry number, and the CRC-32 of each copy a volume set holds. The global number of an entry is its position
// when the volumes' files are counted one after the other from the first volume. Written as
// index.zdx (the volumes) and indexq.zdx (the name map), into a split one-file backup or beside
// the volumes of a volume set with indexcrc.zdx (the copies' CRC-32s: the count, then each stored
// name and its CRC as the name map stores its numbers) and the set's header main.zbm.
// A backup written since runs have an identity carries it at the end of index.zdx (a tag and the
// identity's text, which earlier readers do not read): the names of its cut files' pieces hold it,
// and so does each part of a backup in parts. Without it (an earlier backup) pieces are named as
// they always were, the file's name for the first and ".001", ".002", ... after it.
//
// Used by one thread at a time: the running worker, or the user-interface thread between jobs.
// No operation throws: failures are a run-log line and FALSE.
#pragma once

#include "engine/CDTOCItem.h"
#include "foundation/OwnedObArray.h"
#include "mfc/Map.h"
#include "mfc/StringArray.h"

class CZipFileHeader;

class CCDTOCItemManager : public CObject
{
    DECLARE_SERIAL(CCDTOCItemManager)
public:
    typedef CMap<CString, LPCSTR, int, int> CNameMap;

    CCDTOCItemManager();

    // The body of index.zdx: a schema word 0, the volume count, the current volume, the Blowfish
    // folder flag, the number of volumes, then each volume's own body. Loading appends the
    // volumes read. Throws the archive's exceptions.
    void Serialize(CArchive& ar) override;

    void Reset();
    void NewVolume();
    // Enters a file: size 0 reads it from the source file; volume -1 is the current volume.
    // A stored name already in the catalog updates that entry in place (source path, size, time,
    // volume and disc paths) and keeps its number. FALSE for a volume not in the catalog or a
    // file of 4 GiB or more, which the backup format cannot hold.
    // nTime: the source's modification time when known (CCDTOCItem::timeUnknown: read).
    BOOL AddEntry(LPCSTR pszSourcePath, LPCSTR pszStoredName, DWORD nSize, int nVolume, LPCSTR pszText,
                  DWORD nTime = CCDTOCItem::timeUnknown);
    void SetBlowfishFolder(int bFlag, LPCSTR pszFolder);
    void SetDiscNames(int bFlag) { m_bDiscNames = bFlag; }

    // The catalog files of a split one-file backup (index.zdx and indexq.zdx), written into the
    // folder: their paths and their names in the archive. FALSE (run-log line, nothing left)
    // when one cannot be written.
    BOOL StoreIndexFiles(LPCSTR pszFolder, CStringArray& files, CStringArray& names);
    // index.zdx, indexq.zdx, indexcrc.zdx and main.zbm into the folder (or a temporary folder),
    // their paths listed in the written files, optionally entered into the catalog themselves.
    BOOL WriteVolumeSetCatalog(LPCSTR pszFolder, BOOL bUseTemp, BOOL bAddToCatalog);
    // Burns the current volume's copies with the catalog files written last onto the disc in the
    // job's writer, into the folder below its root (the burn dialog of the disc services). A
    // refused burn writes the dialog's message into the report, tells the user and gives FALSE.
    // The Blowfish copies' folder goes afterwards when it lies in the temporary folder.
    BOOL BurnCurrentVolume(LPCSTR pszDiscPath, int nFlag);
    BOOL LoadNameIndex(LPCSTR pszFolder);
    // indexcrc.zdx of the folder; FALSE when there is none (then no copy's CRC is known).
    BOOL LoadCrcIndex(LPCSTR pszFolder);
    // The CRC-32 of the copy stored under the name.
    void SetEntryCrc(LPCSTR pszStoredName, DWORD nCrc);
    BOOL GetEntryCrc(LPCSTR pszStoredName, DWORD& nCrc) const;
    // Current volume := last volume.
    BOOL LoadIndex(LPCSTR pszFolder);
    // The identity of the run that wrote the catalog's backup; empty for an earlier backup.
    void SetRunId(LPCSTR pszRunId) { m_strRunId = pszRunId; }
    const CString& GetRunId() const { return m_strRunId; }

    // The name map from the volumes; of two entries of one name the later wins. Always TRUE.
    BOOL RebuildNameMap();
    // TRUE when the name map is the one the volumes give (as RebuildNameMap makes it): every name
    // of the volumes, each mapped to its last entry, and nothing else.
    BOOL NameMapFitsVolumes() const;

    // The number of entries over all volumes: everything sized by the catalog's entries uses it.
    int GetCount() const;
    BOOL GetEntry(int nNumber, CCDObject& entry) const;
    // Unsigned, as every stored size; 0 when there is no such entry.
    DWORD GetEntrySize(int nNumber) const;
    BOOL GetFileInfo(CZipFileHeader& header, int nNumber) const;
    // The entry's number and the volume that holds its data; both -1 and FALSE when not found.
    BOOL FindByName(LPCSTR pszName, int& nNumber, int& nVolume) const;
    // Removes the entry and its name. The entries after it move down by one number: call
    // RebuildNameMap when done removing.
    BOOL RemoveEntry(int nNumber);
    // The stored name of piece nPiece of a cut file. With a run identity: the file's name, a
    // point, the identity, a point and the piece's number (".000" for the first piece), a name no
    // file of the user's has: the writer draws an identity that no name of its run holds.
    // Without one: the file's own name for the first piece, then ".001", ".002", ... after it.
    CString PieceName(LPCSTR pszName, int nPiece) const;
    // The entry of piece nPiece of the file stored under the name (piece 0: the file whole or
    // its first piece). Without a run identity a later piece counts only when it comes from the
    // same source as the first: a file of the user's named like a piece is no piece.
    BOOL FindPiece(LPCSTR pszName, int nPiece, int& nNumber, int& nVolume) const;
    // The file a stored entry belongs to: its name without the piece's suffix for a piece of a
    // cut file, else the entry's own.
    CString FileNameOf(const CCDObject& entry) const;
    // basePath with ".zbm" for the last volume, ".%.3d" of the volume for the others.
    CString GetPartName(CString& strOut, LPCSTR pszBasePath, int nVolume) const;

    int GetVolumeCount() const { return m_nVolumeCount; }
    int GetCurrentVolume() const { return m_nCurrentVolume; }
    CCDTOCItem* GetVolume(int nVolume) const { return static_cast<CCDTOCItem*>(m_volumes.GetAt(nVolume)); }
    int GetBlowfishFlag() const { return m_bBlowfishFolder; }
    const CString& GetBlowfishFolder() const { return m_strBlowfishFolder; }
    const CNameMap& GetNameMap() const { return m_nameMap; }
    const CNameMap& GetCrcMap() const { return m_crcMap; }
    const CStringArray& GetWrittenFiles() const { return m_writtenFiles; }

private:
    // Volume and index within it of a global number.
    BOOL Locate(int nNumber, int& nVolume, int& nIndex) const;
    int FirstNumberOf(int nVolume) const;
    CCDObject* EntryAt(int nNumber) const;
    BOOL WriteHeaderFile(const CString& strPath);
    void Written(const CString& strPath, BOOL bAddToCatalog, LPCSTR pszName);
    // Loading must not leave one entry in two volumes: the second place is dropped and refused.
    void CheckDistinctEntries();

    COwnedObArray m_volumes;   // of CCDTOCItem
    int m_nVolumeCount = 0;
    int m_nCurrentVolume = 0;
    // Both maps keep a hash index: a backup holds tens of thousands of names, and their 17
    // buckets (which fix the order of indexq.zdx and indexcrc.zdx) are long chains.
    CNameMap m_nameMap;
    CNameMap m_crcMap;   // stored name -> CRC-32 of its copy, as a 32-bit pattern
    int m_bBlowfishFolder = 0;
    CString m_strBlowfishFolder;
    int m_bDiscNames = 0;
    CStringArray m_writtenFiles;
    CString m_strRunId;
};
