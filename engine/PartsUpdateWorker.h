// CPartsUpdateWorker: brings an existing backup of several parts up to date, as CUpdateWorker
// does for a backup of one part (backup types 1 and 2, the same decision per file). The earlier
// parts are only read: a new backup is written beside them, its parts named as a new backup's
// with ".new" added: first the files to write (cut across parts as a new backup cuts them), then
// the entries of every stored file that stays, copied as they are stored (never compressed
// again; the pieces of a cut file renamed with this run's identity), and the catalog into the last
// part. Only when that is complete and closed are the
// earlier parts set aside, the new ones renamed into their places (the backup's own name last)
// and the earlier ones deleted. A file that fails keeps its stored version. After a failure or a
// stop every new file goes and the earlier parts are as they were; what a run ended from outside
// left is sorted out by CBackupAside before the next run.
// Refused, the backup untouched (report line, status 11): parts on discs or removable disks, a
// missing part, an unreadable catalog, another protection, and a drive without room for the new
// parts beside the earlier ones.
#pragma once

#include "engine/CDTOCItemManager.h"
#include "engine/OneArchiveWorker.h"
#include "zip/ZipArchive.h"

#include <vector>

class CPartsUpdateWorker : public COneArchiveWorker
{
public:
    CPartsUpdateWorker(CJobControl& job, BOOL bSynchronise);
    ~CPartsUpdateWorker() override;

protected:
    BOOL DoBackup() override;
    // The gathered files, then the stored entries that stay.
    INT_PTR ItemCount() const override;
    AddResult AddItem(INT_PTR nItem) override;

private:
    // A stored file: its first entry in the stored catalog and the number of its entries (a cut
    // file has one per piece).
    struct StoredFile
    {
        int nFirst;
        int nCount;
        CString strName;   // the file's stored name (without a piece's suffix)
    };

    // The parts, the catalog and the protection of the backup; FALSE (report line): not updatable.
    BOOL ReadBackup();
    BOOL LoadStoredCatalog();
    void GroupStoredFiles();
    void DecideFiles();
    BOOL HasRoom();
    AddResult UpdateFile(INT_PTR nFile);
    AddResult CopyStoredEntry(int nNumber);
    // The earlier part open for reading, with the job's protection; throws as the archive does.
    void OpenStoredPart(int nVolume);
    void KeepRecordsOfStoredFile(CAddInfo& dataFile, int nStoredFile);
    void KeepStoredFile(int nStoredFile);
    // The counts' report lines, once: after the files, or when the run ends before.
    void ReportCounts();

    BOOL m_bSynchronise;
    CCDTOCItemManager m_stored;              // the earlier backup's catalog
    CStringArray m_parts;                    // the earlier backup's files, its own name last
    std::vector<StoredFile> m_storedFiles;
    std::vector<int> m_fileOfEntry;          // stored entry -> its stored file
    std::vector<int> m_match;                // per gathered file: its stored file (-1: none)
    std::vector<int> m_index;                // per gathered file: the policy's entry (-1: a new one)
    std::vector<BYTE> m_write;               // per gathered file: whether it is written
    std::vector<BYTE> m_keep;                // per stored file: whether its entries are copied
    std::vector<int> m_kept;                 // the stored entries to copy, in order
    ULONGLONG m_uToWrite = 0;
    CZipArchive m_reader;
    int m_nReaderPart = -1;
    INT_PTR m_nCurrent = -1;                 // the gathered file being written
    int m_nAdded = 0;
    int m_nUpdated = 0;
    int m_nUnchanged = 0;
    int m_nStale = 0;
    BOOL m_bCounted = FALSE;                 // the counts are in the report
};
