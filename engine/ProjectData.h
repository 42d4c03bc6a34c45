// CProjectData: the settings of one backup job, stored as ProjectData.xdat in the job's folder.
// It also names the backup (date stamp, extension, uniqueness), renames the job, keeps the
// built-in exclusions and runs the purge of the job's older backups. Used on the user-interface
// thread; the workers read it only while a job runs.
#pragma once

#include "mfc/MapStringToOb.h"
#include "mfc/Object.h"
#include "mfc/String.h"
#include "mfc/StringArray.h"
#include "mfc/StringList.h"

#include <time.h>

class CProjectData : public CObject
{
    DECLARE_SERIAL(CProjectData)
public:
    // The schema written by Save; 1 and 2 and the unversioned form are still read.
    enum { currentSchema = 3 };
    enum MediaKind { mediaFolder = 0, mediaRemovable = 1, mediaDisc = 2, mediaVolumes = 3, mediaOther = 4 };
    enum Storage { storageVolumeSet = 0, storageOneFile = 1 };
    enum PurgeMode { purgeOff = 0, purgeKeepCount = 1, purgeByAge = 2 };
    // Places in m_nItemOptions of the items' choices: the Windows settings groups, then the
    // three parts of the Internet Explorer data.
    enum ItemOption {
        wsAdvanced, wsAppearance, wsConsole, wsDialup, wsInternational, wsKeyboard, wsMouseCursors,
        wsMousePrefs, wsMultimedia, wsPower, wsWallpaper, ieSettings, ieHistory, ieCookies,
        itemOptionCount
    };

    CProjectData();
    ~CProjectData() override;
    CProjectData(const CProjectData&) = delete;
    CProjectData& operator=(const CProjectData&) = delete;

    // Storing writes schema 3. Loading accepts every older form; the lists and the folder map are
    // emptied first. An unknown schema shows a message and changes nothing (LoadFrom: FALSE).
    // A short or damaged stream throws the archive's exception.
    void Serialize(CArchive& ar) override;
    BOOL LoadFrom(CArchive& ar);

    // The project file in the folder. Load reads into a fresh object and takes its settings only
    // when the whole file was read, then stamps the date and time with now. FALSE when the file
    // cannot be opened or its schema is unknown; a damaged file throws.
    BOOL Load(LPCSTR pszFolder);
    BOOL Save(LPCSTR pszFolder) const;
    // The stored settings of another project (not the file name or the run-time state).
    void CopySettings(const CProjectData& other);

    // Defaults of a new job; TRUE.
    BOOL LoadDefaults();
    // The backup file name and path from the name, stamp, extension and destination.
    void BuildBackupFileName();
    // The date stamp of format nIndex (0..7, any other like 0) for the time (0: now), local time.
    static CString FormatDate(int nIndex, time_t tWhen);
    // The eight formats as they read now, in a combo box; selects m_nDateFormat.
    void FillDateFormatCombo(HWND hCombo) const;
    // The name without extension and, with the stamp on, without the stamp.
    CString GetBackupBaseName() const;
    CString GetBackupNameNoExtension() const;
    CString GetDestinationFolder() const;
    CString GetSelfExtractorPath() const;
    // The path that names the job's backup as a whole: the self-extractor, or the backup file, or
    // for a volume set its folder.
    CString GetOwnBackupPath() const;
    void SetBackupFolder(LPCSTR pszFolder);
    // Checked names only (the user is told why not); both rebuild the backup path.
    BOOL SetBackupName(LPCSTR pszName);
    BOOL Rename(LPCSTR pszName);
    // Trims the name and tells the user why it cannot name a job (empty, or characters no file
    // name holds); FALSE then.
    static BOOL CheckNewName(CString& strName);
    CString GetBackupModeText() const;
    CString GetDestinationKindText() const;
    // m_tCreated now, m_strDate "%m/%d/%Y" and m_strTime "%I:%M %p" of it.
    void StampDateTime();

    // Where "now" comes from: time() unless a test sets a clock (NULL: time() again).
    typedef time_t (*PFNNOW)();
    static void SetClock(PFNNOW pfnNow);
    static time_t Now();

    // Built-in exclusions: the fourteen patterns with their labels, then their resolution on this
    // machine into excluded folders (whole, or files of a pattern) and excluded files.
    void BuildBuiltInExclusions();
    void ResolveExclusions();
    // Pattern nIndex as a path of this machine: macros expanded, "." and ".." folded, no trailing
    // backslash, a path from the root on the Windows folder's drive. A folder this machine lacks
    // keeps its macro. The process-wide macro table is only read.
    CString GetExclusionPath(int nIndex) const;
    void ClearExcludedFolders();

    // Records the new backup in purge.dat and deletes older backups as the purge rule says.
    // FALSE when the purge is off, the media is not a folder, or purge.dat cannot be opened;
    // a damaged purge.dat throws.
    BOOL WritePurgeList();
    // Deletes an old backup: a one-file backup (bIsFile) with its numbered parts, or a volume set
    // (its folder, or the "main.zbm" in it). FALSE, deleting nothing, for this job's own backup.
    BOOL DeleteOldBackup(LPCSTR pszPath, BOOL bIsFile) const;

    // Accessors.
    const CString& GetName() const { return m_strName; }
    CString GetDescription() const { return m_strDescription; }
    void SetDescription(LPCSTR psz) { m_strDescription = psz; }
    CString GetBackupFileName() const { return m_strBackupFileName; }
    CString GetBackupFilePath() const { return m_strBackupPath; }
    CString GetProjectDate() const { return m_strDate; }
    CString GetProjectTime() const { return m_strTime; }
    CString GetPassword() const { return m_strPassword; }
    void SetPassword(LPCSTR psz) { m_strPassword = psz; }
    CString GetDiscName() const { return m_strDiscName; }
    void SetDiscName(LPCSTR psz) { m_strDiscName = psz; }

    // The option words, each with the one meaning the pages and the engine share.
    BOOL GetValidateAfterBackup() const { return m_nOption1; }
    void SetValidateAfterBackup(BOOL b) { m_nOption1 = b; }
    BOOL GetMailAfterJob() const { return m_nOption2; }
    void SetMailAfterJob(BOOL b) { m_nOption2 = b; }
    int GetCompressionLevel() const { return m_nArchiveOption; }
    void SetCompressionLevel(int n) { m_nArchiveOption = n; }
    // 0 a mail after every job, 1 only after an error.
    int GetMailChoice() const { return m_nOption3; }
    void SetMailChoice(int n) { m_nOption3 = n; }
    // 0 a folder, 1 an FTP server.
    int GetDestinationChoice() const { return m_nOption4; }
    void SetDestinationChoice(int n) { m_nOption4 = n; }
    BOOL GetShutdownAfterJob() const { return m_nOption6; }
    void SetShutdownAfterJob(BOOL b) { m_nOption6 = b; }
    // The FTP settings' four words: passive mode, ask before replacing a file on the server (the
    // further option the upload hands on), the system's Internet settings, and keep the local
    // file after the upload (box 1146 of the FTP settings).
    BOOL GetFtpPassive() const { return m_nFtpOption1; }
    void SetFtpPassive(BOOL b) { m_nFtpOption1 = b; }
    BOOL GetFtpAskBeforeReplacing() const { return m_nFtpOption2; }
    void SetFtpAskBeforeReplacing(BOOL b) { m_nFtpOption2 = b; }
    BOOL GetFtpUseSystemSettings() const { return m_nFtpOption3; }
    void SetFtpUseSystemSettings(BOOL b) { m_nFtpOption3 = b; }
    BOOL GetKeepLocalAfterUpload() const { return m_nFtpOption4; }
    void SetKeepLocalAfterUpload(BOOL b) { m_nFtpOption4 = b; }
    CString GetPasswordConfirmation() const { return m_strOption8; }
    void SetPasswordConfirmation(LPCSTR psz) { m_strOption8 = psz; }
    // The removable drive of media kind 1 ("E:\") and its index in the drive list.
    CString GetRemovableDrive() const { return m_strOption9; }
    void SetRemovableDrive(LPCSTR psz) { m_strOption9 = psz; }
    int GetRemovableDriveIndex() const { return m_nOption14; }
    void SetRemovableDriveIndex(int n) { m_nOption14 = n; }
    // The easy settings page asks for a password on the settings page.
    BOOL GetPasswordRequest() const { return m_nOption10; }
    void SetPasswordRequest(BOOL b) { m_nOption10 = b; }
    // Disc: copy the backup's files onto the disc as they are; erase the disc before writing.
    BOOL GetDiscFileCopy() const { return m_nOption11; }
    void SetDiscFileCopy(BOOL b) { m_nOption11 = b; }
    BOOL GetEraseDisc() const { return m_nOption12; }
    void SetEraseDisc(BOOL b) { m_nOption12 = b; }
    // The job has a backup size of its own (m_nVolumeSize), and its 32-bit form for the CD writer.
    BOOL GetHasOwnSize() const { return m_nOption13; }
    void SetHasOwnSize(BOOL b) { m_nOption13 = b; }
    DWORD GetOwnSize32() const { return (DWORD)m_nOption15; }
    void SetOwnSize32(DWORD n) { m_nOption15 = (int)n; }
    // The self-extractor's second output: keep the plain backup beside it.
    BOOL GetKeepPlainBackup() const { return m_nOption16; }
    void SetKeepPlainBackup(BOOL b) { m_nOption16 = b; }
    // Registry item: 0 the whole registry, 1 one file per key of GetRegistryKeys.
    int GetRegistryMode() const { return m_nItemOption0; }
    void SetRegistryMode(int n) { m_nItemOption0 = n; }
    CStringList& GetRegistryKeys() { return m_listStrings; }
    BOOL GetItemOption(ItemOption n) const { return m_nItemOptions[n]; }
    void SetItemOption(ItemOption n, BOOL b) { m_nItemOptions[n] = b; }

    // Stored fields, in declaration order (see Serialize for their order in the file).
    CString m_strFileName;   // "ProjectData.xdat", never stored
    CString m_strName;
    CString m_strDescription;
    CString m_strBackupFileName;
    CString m_strBackupPath;
    CString m_strExtension;
    CString m_strDate;
    CString m_strTime;
    LONG m_tCreated;
    CString m_strFolder;
    int m_nOption1;
    int m_nOption2;
    int m_nArchiveOption;
    int m_nMediaKind;
    CString m_strMediaSize1;
    int m_nVolumeSize3;
    int m_nOption3;
    CString m_strMediaSize2;
    CString m_strPassword;
    int m_nBackupType;
    BOOL m_bCustomSplit;
    CString m_strFolder1;
    CString m_strFolder2;
    int m_nOption4;
    int m_nDiscDrive;
    CStringList m_listOld1;   // older forms only; read, never written
    CStringList m_listOld2;
    int m_nOption6;
    int m_nOption7;
    CString m_strOption8;
    CString m_strOption9;
    BOOL m_bSelfExtracting;
    BOOL m_bNoUniqueName;
    CString m_strFtpHost;
    CString m_strFtpUser;
    CString m_strFtpPassword;
    CString m_strFtpFolder;
    CString m_strProxyHost;
    int m_nFtpPort;
    int m_nProxyPort;
    int m_nFtpOption1;
    BOOL m_bUseProxy;
    int m_nFtpOption2;
    int m_nFtpOption3;
    int m_nFtpOption4;
    BOOL m_bProxyLogin;
    CString m_strProxyPassword;
    CString m_strProxyUser;
    BOOL m_bDateStamp;
    CString m_strDateStamp;
    int m_nDateFormat;
    CString m_strMediaSize3;
    int m_nVolumeSize0;
    CString m_strDiscName;
    int m_nStorage;
    int m_nOption10;
    int m_nProtection;
    int m_nOption11;
    int m_nOption12;
    int m_nOption13;
    CStringList m_listStrings;
    int m_nItemOption0;
    int m_nItemOptions[itemOptionCount];
    CMapStringToOb m_mapWildCardFolders;   // folder path -> owned CWildCardFolder
    BOOL m_bDiscIsFolder;
    int m_nOption14;
    int m_nOption15;
    ULONGLONG m_nVolumeSize;
    int m_nOption16;
    int m_nPurgeMode;
    int m_nPurgeDays;
    int m_nPurgeKeep;

    // Built-in exclusions (run-time, never stored).
    CStringArray m_arrExcludePatterns;
    CStringArray m_arrExcludeLabels;
    CStringList m_listExcludedFiles;       // upper-case full paths
    CMapStringToOb m_mapExcludedFolders;   // upper-case folder -> owned CExcludedFolder

protected:
    // The naming rule's memory of the stamp it made (run-time): cleared by the defaults.
    BOOL m_bStampMade;
    int m_nStampFormat;

private:
    void ClearWildCardFolders();
    // The values the per-item choices and the purge rule take when a job is new or its file
    // predates them.
    void ResetItemOptions();
    // The values of the fields that the stored form of the schema lacks (0: the unversioned form),
    // the per-item reset included.
    void ResetFieldsNewerThan(int nSchema);
    void StoreTo(CArchive& ar) const;
    void ReadSchema1Tail(CArchive& ar);
    void ReadSchema2Tail(CArchive& ar);
    void ReadSchema3Tail(CArchive& ar);
    void ReadStorageFields(CArchive& ar);
    void ReadOldLists(CArchive& ar);
    void MakeBackupPathUnique();

    static PFNNOW s_pfnNow;
};
