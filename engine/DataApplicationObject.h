// CDataApplicationObject: one program definition: what identifies an installed program, how to
// find it, where to restore it, and the five record lists that make up its data. Definitions come
// from compiled .zpc files; a definition is also a backup item, through which the Programs item
// backs up and restores the program.
#pragma once

#include "engine/BackupItem.h"
#include "foundation/OwnedObArray.h"
#include "mfc/StringArray.h"
#include "mfc/Object.h"

class CProgramKeyExporter;

class CDataApplicationObject : public CBackupItem, public CObject
{
    DECLARE_SERIAL(CDataApplicationObject)
public:
    CDataApplicationObject();

    // The definition's body in a .zpc file: fields 1 to 30 in their fixed order, the five lists
    // as object arrays of their record classes.
    void Serialize(CArchive& ar) override;

    // Finds the program on this machine by the detection kind (-1: installed without a look):
    // the installation folder and main file, then the version status against the bounds ("ALL"
    // for both: every version) and the small icon. FALSE, not installed, when the folder is not
    // there.
    BOOL DetectInstallation();
    // A version text ("5.2.3", or "5,2,3") as its first three numbers and as one value that
    // orders versions: first x 2^48 + second x 2^32 + third x 2^16.
    static ULONGLONG VersionValue(const CString& strVersion, int nNumbers[3]);

    // Gathers the program into its backup list (names inside the backup under "APP\<name>\"):
    // the installation folder unless it is a place no program owns (a report line), the file,
    // folder and registry records (the exporter writes the .reg files; NULL: none is written),
    // then its own list AppObj.xdat first. 0, 7 cancelled at a file, 12 stopped by the job.
    int BackupProgram(CProgramKeyExporter* pExporter);
    // The list into the file of that name in the job's temporary folder; its own record, first,
    // is named "APP\<name>\AppObj.xdat" inside the backup.
    BOOL SaveList(LPCSTR pszFileName, BOOL bToManager) override;
    // One file into the backup list under the kind's name ("Files\", "Reg\", "AFile\" or
    // "AFolder\" and the part given): 0, 8 skipped, 7 cancelled.
    int AddProgramFile(LPCSTR pszPath, LPCSTR pszEntryPart, int nKind);
    // The files of the folder (and of its subfolders when bRecurse) that match the pattern (a
    // ";"-separated wildcard list; a bare extension stands for its files), walked with the folder
    // finder and named by their path below the folder; each record keeps the source folder (NULL:
    // none) as its tree path. 0, 7 or 12.
    int AddFolderTree(LPCSTR pszFolder, LPCSTR pszPattern, BOOL bRecurse, int nKind, LPCSTR pszSourceFolder,
                      LPCSTR pszRelative);
    // "APP\<name>\": where the program's entries lie in the backup. The name's characters that no
    // file name holds are "_" there, alike at backup and restore.
    CString GetEntryPrefix() const;
    CString GetEntryFolderName() const;

    // Restore, with the backup open: the program's list AppObj.xdat taken out and read, and each
    // of its entries into the restore list with its target (entries whose names leave the
    // program's folders are refused with a report line). 0, the extraction's code, or 20 when the
    // list cannot be read.
    int RestoreProgram();
    // The folder the user chose, else the restore path with its macros expanded, else the
    // installation folder.
    CString GetRestoreFolder() const;
    // After the restore worker wrote the files: the INI values, the shortcuts, and regsvr32 for
    // each file record that asks for it (through the system actions, not waited for). TRUE.
    BOOL SetIniValues();
    BOOL CreateLinks();
    BOOL RegisterServers();
    // Removes the program's folder, files, keys, shortcuts and INI values; a folder no program
    // owns and a key less than two levels below its root are left with a report line. TRUE.
    BOOL RemoveProgramData();

    // Stored fields, in stream order.
    CString m_strName;
    CString m_strHomePageText;
    CString m_strHomePageUrl;
    CString m_strMaxVersion;
    CString m_strMinVersion;
    CString m_strRestoreNote;
    CString m_strRestorePath;
    CString m_strCategory;
    CString m_strSubCategory;
    CString m_strNote;
    DWORD m_bPathMustExist = 0;
    DWORD m_bUninstall = 1;
    CString m_strAuthor;
    CString m_strCompany;
    CString m_strDate;
    CString m_strHomePage;
    CString m_strEmail;
    CString m_strMainFileName;
    int m_nDetectionKind = 0;      // -1: installed without any check
    CString m_strDetectionKey;
    DWORD m_bDetectionIncludeSub = 0;
    DWORD m_bEnabled = 1;
    CString m_strDetectionValue;
    CString m_strInstallFolder;    // root $$P_APPPATH$$; found by install detection
    CString m_strMainFilePath;     // root $$P_APPPATHEXE$$; found by install detection
    COwnedObArray m_registryKeys;  // of CDataApp_Registry
    COwnedObArray m_files;         // of CDataApp_Files
    COwnedObArray m_iniValues;     // of CDataApp_IniFiles
    COwnedObArray m_links;         // of CDataApp_Links
    COwnedObArray m_folders;       // of CDataApp_Folders

    // Run-time fields, not stored.
    CString m_strFormat;           // "3.0.0"
    CString m_strInstalledVersion; // the main file's product version, or "All Versions"
    int m_nInstalledVersion[3] = {0, 0, 0};
    ULONGLONG m_uInstalledVersion = 0;
    ULONGLONG m_uMaxVersion = 0;
    ULONGLONG m_uMinVersion = 0;
    int m_nVersionStatus = 0;      // 0 supported, 1 older than the lowest, 2 newer than the highest
    CString m_strVersionStatus;
    int m_nIconIndex = 0;
    int m_bOtherRestoreFolder = 0;
    CString m_strOtherRestoreFolder;
    int m_bInstalled = 0;
    int m_nReserved1 = 30;
    int m_nReserved2 = 0;

private:
    // The installation folder and main file by the detection kind, in their long forms.
    void LookUpInstallation();
    void CheckVersion();
    // The program's own folder in the job's temporary folder, made when missing; empty when none.
    CString GetWorkFolder() const;
    // The folder finder's pattern list for a folder record's extension text (empty: every file).
    static CString FolderPattern(LPCSTR pszExtensions);
    int BackupFileRecords(const CString& strWork);
    int BackupFolderRecords();
    int BackupRegistryRecords(CProgramKeyExporter* pExporter, const CString& strWork);
    // The path with the macros expanded, the program's folder and main file as its roots.
    CString Expanded(const CString& strPath) const;
    enum EntryTarget { entryRestore, entryPassOver, entryRefused };
    EntryTarget TargetOfEntry(const CAddInfo& record, const CStringArray& filtered, CString& strTarget) const;
};
