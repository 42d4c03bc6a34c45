// CRegistryItem: backs up the whole registry, or the keys the job lists one after another, as
// .reg files written by the registry editor, and offers those files on its restore page so that
// the user picks which to put back (their import is the restore of registry files). Every file
// carries item code 51.
//
// The backup runs on the thread that prepares the job and blocks it while the registry editor
// exports; the page filler and the restore-list builder run on the thread of the restore page.
#pragma once

#include "engine/BackupItem.h"

class CCheckListRows;

class CRegistryItem : public CBackupItem
{
public:
    enum { itemCode = 51 };

    CRegistryItem();

    // Mode 0 of the job: the whole registry into "allreg.reg"; mode 1: each listed key, with its
    // subkeys, into "regfile<n>.reg". A key that cannot be exported is left out. Then the list
    // goes into the data file, whose name comes back. 0 done, 7 stopped by the user's answer to
    // a file error, 12 cancelled.
    int Backup(CString* pDataFile);
    // The same, as the job's gathering calls every item.
    int Backup(CString& strDataFile) override { return Backup(&strDataFile); }
    // 0 added, 7 stop, 8 file missing.
    int AddFile(LPCSTR pszPath, int nCode, LPCSTR pszText);

    // In a restore, one checked row per file of the backup, each carrying its record. 0, or the
    // error code of the extraction.
    int FillPage(CCheckListRows* pList);
    // The checked rows' files into one new temporary folder, from which they are imported. 0.
    int BuildRestoreList();
    // The restore run's preparation: the list of what the page ticked.
    int PrepareRestore() override { return BuildRestoreList(); }

    // The restore page's list, set by FillPage; valid while the page exists.
    CCheckListRows* m_pList = nullptr;
};
