// CSetUpdateWorker: brings an existing volume set in a folder up to date with the job's selection:
// a file whose copy is missing or older than the source is copied again (its pieces, when it was
// stored cut, go with its old copy), new files are copied whole into the set's last volume, and
// the synchronising form (backup type 2) deletes the copies, pieces included, that no selected
// file matched. New copies and the catalog are written beside the set and replace its own only
// after success, when the copies given up are deleted (CSetStaging): after a failure or a stop the
// set is as it was. A set on a removable disk is updated when it lies whole on
// that disk. Refused, with the set untouched: a set on discs or spread over several removable
// disks, an unreadable catalog (string 358), a protection or password other than the set's, and
// too little free space beside the set for the copies it writes and the catalog.
#pragma once

#include "engine/BackupWorker.h"
#include "engine/SetStaging.h"
#include "mfc/DWordArray.h"

#include <set>
#include <string>
#include <vector>

class CSetUpdateWorker : public CBackupWorker
{
public:
    CSetUpdateWorker(CJobControl& job, BOOL bSynchronise);

protected:
    BOOL DoBackup() override;
    void UndoFailedBackup() override;

private:
    BOOL OpenSetForUpdate();
    // Which files are new or newer than their copies, and whether their copies and the catalog
    // fit beside the set: FALSE (a report line of bytes needed and free) when they do not.
    BOOL DecideFiles();
    // The path of the copy of a stored name in the set.
    CString CopyPath(const CString& strName) const;
    // Writes one file when it is new or newer than its copy; FALSE when the job fails or stops.
    BOOL UpdateFile(CAddInfo& file, int nNumber);
    // Type 1 keeps every copy: the data file that replaces the stored copy strCopy keeps its records.
    void KeepRecordsOfStoredCopies(CAddInfo& dataFile, const CString& strCopy);
    // The catalog numbers of the file's pieces stored under names of pieces: the later ones, and
    // the first too when the run that cut the file named it with its identity.
    void LaterPieces(const CString& strName, CDWordArray& pieces) const;
    // The path of the copy of the file stored under the name (its first piece's when it is cut);
    // FALSE when the catalog does not know the file.
    BOOL FindStoredCopy(const CString& strName, CString& strCopy) const;
    // FALSE when the job fails or stops; bCopied tells whether the file is in the set now.
    BOOL CopyWhole(const CAddInfo& file, const CString& strName, BOOL& bCopied);
    void DeleteStaleCopies();
    // The copies of the catalog numbers leave the catalog now and the set after success.
    void DropCopies(const CDWordArray& numbers);
    BOOL WriteCatalog();
    // The upper-case stored name, as the set of seen names keeps it.
    static std::string Key(const CString& strName);

    BOOL m_bSynchronise;
    CString m_strSetFolder;
    CSetStaging m_staging;
    std::set<std::string> m_storedAtStart;
    std::set<std::string> m_seen;
    std::vector<BYTE> m_write;   // per file of the list: to be copied
    int m_nAdded = 0;
    int m_nUpdated = 0;
    int m_nUnchanged = 0;
    BOOL m_bOpen = FALSE;
};
