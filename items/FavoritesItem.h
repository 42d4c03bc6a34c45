// CFavoritesItem: every Internet favourite of the current user, restored into the Favorites
// folder of the restoring user with its sub-folders. The favourites manager lists them; the item
// names each in the backup ("Fav\" and its path below the Favorites folder, or a GUID name for a
// path the archive cannot hold) and puts each back under its own name.
//
// Load and the restore run on the user-interface thread; Backup runs on the thread that prepares
// the job, on the list the page loaded.
#pragma once

#include "engine/BackupItem.h"
#include "platform/FavoritesManager.h"

class CFavoritesItem : public CBackupItem
{
public:
    CFavoritesItem();

    // Forgets the loaded list and reads the Favorites folder of the restore. 0.
    int Reset() override;
    // Loads the manager's list once per reset: 1 when loaded before, else the manager's result.
    int Load();
    int GetFavoritesCount() const { return m_favorites.GetFavoritesCount(); }
    // The bytes of the listed favourites (the manager's own total stops at 4 GiB).
    ULONGLONG GetFavoritesSize();

    // Every readable favourite of the loaded list into the backup list and the data file, whose
    // name comes back. 0, or 7 when the user stops at a file error (nothing is saved then).
    int Backup(CString* pDataFile);
    // The job's gathering asks every item through the base class.
    int Backup(CString& strDataFile) override { return Backup(&strDataFile); }
    // Restore mode: the stored list out of the backup. 0, or the error code of the extraction.
    int LoadRestoreData();
    // Every stored favourite into the Favorites folder, under its own name in its own
    // sub-folder. 0.
    int BuildRestoreList();
    int PrepareRestore() override { return BuildRestoreList(); }
    // The user's Favorites folder as the shell folders of the registry name it (the system's
    // Favorites folder when the value is missing): 1, or 0 when the key cannot be opened.
    int GetFavoritesFolder();

    CFavoritesManager m_favorites;
    BOOL m_bLoaded = FALSE;
    CString m_strFavoritesFolder;
};
