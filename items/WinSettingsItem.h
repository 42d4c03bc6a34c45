// CWinSettingsItem: backs up the user's Windows settings in eleven groups (wallpaper and desktop,
// appearance, regional settings, keyboard, mouse cursors, mouse preferences, dial-up networking,
// power, console, sound events, Explorer's advanced settings). Each group the job selects becomes
// one .reg file; four groups also carry plain files (the wallpaper picture, the cursor and sound
// files, the phone books). On restore it shows one row per group the backup holds and turns the
// checked rows into its restore list.
//
// The backup runs on the thread that prepares the job and blocks it while the registry editor
// exports; the page filler and the restore-list builder run on the thread of the restore page.
#pragma once

#include "engine/BackupItem.h"

class CCheckListRows;
struct WinSettingsGroup;

class CWinSettingsItem : public CBackupItem
{
public:
    CWinSettingsItem();

    // The selected groups in their order, then the list into the data file, whose name comes
    // back. 0 done, 7 stopped by the user's answer to a file error, 12 cancelled.
    int Backup(CString* pDataFile);
    // The same, as the job's gathering calls every item.
    int Backup(CString& strDataFile) override { return Backup(&strDataFile); }
    // 0 added, 7 stop, 8 file missing.
    int AddFile(LPCSTR pszPath, int nCode, LPCSTR pszSubFolder);

    // In a restore, one checked row per group with a file in the backup, in the order of the
    // files. 0, or the error code of the extraction.
    int FillPage(CCheckListRows* pList);
    // A row at the end with the caption and the image (-1: the default 44); its index.
    int AddPageRow(LPCSTR pszCaption, int nImage);
    // The files of the checked groups: .reg files into new temporary folders, the plain files
    // into their folders on this machine. 0.
    int BuildRestoreList();
    // The restore run's preparation: the list of what the page ticked.
    int PrepareRestore() override { return BuildRestoreList(); }

    // Where the phone books of the code (70 common, 71 the user's) live on this system: the
    // Pbk folders from Windows 2000 on, the Windows folder on Windows 9x, system32\ras on NT 4.
    static CString GetPhoneBookFolder(int nCode);

    // The restore page's list, set by FillPage; valid while the page exists.
    CCheckListRows* m_pList = nullptr;

private:
    int BackupGroup(const WinSettingsGroup& group);
    // The plain files of the folder that match the pattern, each with the code and sub-folder.
    int AddFolderFiles(LPCSTR pszFolder, LPCSTR pszPattern, int nCode, LPCSTR pszSubFolder, BOOL bCancelTest);
    // The folder a restored file of the code goes to; empty for the .reg files.
    static CString GetRestoreFolder(int nCode);
};
