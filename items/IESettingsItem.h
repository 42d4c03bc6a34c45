// CIESettingsItem: the Internet Explorer part of a user's profile: thirty keys of the current user
// gathered into one .reg file, the .dat files of the History folder and the files of the Cookies
// folder, each part as the job's options choose. On restore its page offers a row per part the
// backup holds; the settings file goes to a temporary folder for the registry editor, the files
// back into this user's History (each into its own sub-folder) and Cookies folders.
//
// The page rows and the restore list are used on the user-interface thread; Backup runs on the
// thread that prepares the job.
#pragma once

#include "engine/BackupItem.h"

class CCheckListRows;

class CIESettingsItem : public CBackupItem
{
public:
    enum Kind { kindSettings = 52, kindCookie = 53, kindHistory = 54 };
    enum { rowImage = 44 };

    CIESettingsItem();

    // The parts the job's options select into the backup list and the data file (also when
    // empty), whose name comes back. 0; 7 when the user stops at a file error and 12 when the
    // run's cancel event is set (nothing is saved then).
    int Backup(CString* pDataFile);
    // The job's gathering asks every item through the base class.
    int Backup(CString& strDataFile) override { return Backup(&strDataFile); }
    // One record of the file: 0 added, 8 skipped, 7 stop. History files are named by their
    // position and keep their path below the History folder as the display text.
    int AddFile(LPCSTR pszPath, LPCSTR pszText, int nKind);

    // Restore mode: a ticked row per part the backup holds (the settings, the cookies, the
    // history). 0, or the error code of the extraction.
    int FillRestoreList(CCheckListRows* pList);
    // The stored files of the ticked rows into the restore list, each with its target. 0.
    int BuildRestoreList(CCheckListRows* pList);
    // The restore list of the rows of the list the page filled last.
    int PrepareRestore() override { return BuildRestoreList(m_pList); }
    // The page's list is going: the item no longer reads it.
    void ReleaseList(CCheckListRows* pList)
    {
        if (m_pList == pList)
            m_pList = nullptr;
    }
    // One row appended to the page list: its index, or -1.
    int AddRow(CCheckListRows* pList, LPCSTR pszText);

private:
    int BackupSettings();
    CCheckListRows* m_pList = nullptr;   // the page's list, set by FillRestoreList
    int BackupHistory();
    int BackupCookies();
};
