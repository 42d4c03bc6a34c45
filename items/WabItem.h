// CWabItem: the one address book file (.wab) of the Windows Address Book of the current user. It
// finds the file through the registry, stores it under "Wab", and on restore writes the stored
// book over the address book the restoring user has registered, whatever name the stored one had.
//
// Detection, the restore page's calls and the restore list run on the user-interface thread;
// Backup runs on the thread that prepares the job.
#pragma once

#include "engine/BackupItem.h"

class CWabItem : public CBackupItem
{
public:
    CWabItem();

    // Detects the address book anew. 0.
    int Reset() override;
    // The registered book: the WAB5 key's, else the WAB4 key's, else none. 0.
    int Detect();
    // The book into the backup list and the data file, whose name comes back. 0, also when there
    // is no book or the user skips it (nothing is saved then); 7 when the user stops.
    int Backup(CString* pDataFile);
    // The job's gathering asks every item through the base class.
    int Backup(CString& strDataFile) override { return Backup(&strDataFile); }
    CString GetWabPath() const { return m_strWabPath; }

    // Restore mode: the stored list out of the backup, and the stored book's name. 0, or the
    // error code of the extraction.
    int FillRestorePage();
    // The stored book over this user's registered book; without one, under its own name into
    // Microsoft\Address Book of the application data (logged). 0.
    int BuildRestoreList();
    int PrepareRestore() override { return BuildRestoreList(); }
    // The stored book taken out of the backup, for the viewer: the path of the file really there,
    // else empty. Returns *pPath.
    CString GetRestoredFilePath(CString* pPath);

    CString m_strRestoredName;
    CString m_strWabPath;
    CString m_strWabName;
};
