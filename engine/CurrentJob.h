// CCurrentJob: the job the program works on, one per process: a project with the state that only
// the current job has: its temporary working folder, the restore state of the backup opened for
// restore, the selection summary and the measured room of the destination.
//
// The temporary folder and the destination's room are asked on the user-interface thread and by
// the job's worker (never both at once); the summary may be filled from any thread.
#pragma once

#include "engine/ProjectData.h"
#include "engine/SelectionSummary.h"
#include "foundation/FolderLock.h"
#include "foundation/WorkFolderList.h"
#include "mfc/ImageList.h"

class CDriveRoots;

class CCurrentJob : public CProjectData
{
public:
    CCurrentJob();
    ~CCurrentJob() override;

    // The defaults of a fresh job, marked new, with its backup name built. Nothing of the job
    // before stays: its temporary folder is removed, the manager's state of it cleared and the
    // selection reset (unless a job still runs, which keeps what it uses).
    void ResetToDefaults();
    // Set by the defaults, cleared when a stored job is loaded.
    BOOL IsNewJob() const { return m_bNewJob; }
    void SetNewJob(BOOL bNew) { m_bNewJob = bNew; }

    // ---- Temporary and restore folders ----
    // The fixed drives the automatic temporary folder is chosen among (NULL: none known, the
    // system's temporary folder is used). Not owned.
    void SetDriveRoots(const CDriveRoots* pDrives) { m_pDriveRoots = pDrives; }
    // The job's temporary working folder: a folder of its own in a "ZBackupTempDir" base (the
    // preferences' own folder, or on the fixed drive with the most room), made when needed.
    // Empty when no folder can be made.
    CString GetBackupTempDir();
    // The temporary folder, a backslash and the name.
    CString GetTempSubPath(LPCSTR pszName);
    // Removes the job's temporary folder with everything in it, and the folders killed runs
    // left (RemoveAbandonedTempFolders), then the base and a drive root's "Temp" folder when they
    // are left empty. FALSE when no folder could be named.
    BOOL CleanupBackupTempDir();
    // The registry key (of the current user) under which every temporary folder made is listed
    // until it goes (CWorkFolderList); empty, as by default: none is listed. The main program
    // lists them; a program whose folders lie inside a folder of its own run needs no list.
    void SetWorkFolderKey(LPCSTR pszKey);
    // The folders that killed runs left, wherever they were made: only listed folders whose lock
    // carries its mark and that nobody holds go; those of running copies of the program, and
    // anything that was never listed, stay.
    void RemoveAbandonedTempFolders();
    // A copy, in a new folder of the temporary folder, of a source that another program holds
    // open, when the temporary drive has room for it; with bAnnounce the copy is named in the
    // job's log window first. FALSE (strCopy unchanged) in every other case.
    BOOL CopyFileToTempForBackup(LPCSTR pszSource, CString& strCopy, BOOL bAnnounce);
    // "restored.dat" in the program data's restore folder (made when missing).
    CString GetRestoreInfoFile();
    // The program data's restore folder, which also keeps the records of running restores (not
    // made here).
    static CString GetRestoreInfoFolder();
    // The folder holding the volumes of a volume set opened for restore.
    CString GetRestoreSource() const { return m_strRestoreSource; }
    void SetRestoreSource(LPCSTR pszFolder) { m_strRestoreSource = pszFolder; }

    // The user asked for a desktop shortcut that runs the job: it is made when the backup starts
    // (the shortcut itself is what lasts; the wish is not stored with the job).
    BOOL m_bDesktopShortcut = FALSE;

    // A one-archive backup for a disc in a writer is written as an image into the temporary
    // folder first, then burned: known from the job before its run starts.
    BOOL WritesThroughTempImage() const
    {
        return m_nMediaKind == mediaDisc && !m_bDiscIsFolder && m_nStorage == storageOneFile;
    }
    // The size check found a one-archive backup larger than the disc in the drive: it goes over
    // several discs, the first one asked for. The job's own volume size stays as the person chose.
    BOOL m_bSpanDiscs = FALSE;
    CString m_strTempBackupPath;

    // The restore state of the backup opened for restore: its kind (0 one archive, 1 a volume
    // set), whether its files are Blowfish copies, and the key the user confirmed.
    int m_nRestoreMode = 0;
    BOOL m_bRestoreBlowfish = FALSE;
    CString m_strRestoreKey;
    // The backup file opened for restore (a one-file backup), or the volume set's header path; the
    // number of the last part of a one-file backup of several parts (0: one part); the backup lies
    // on a disc in a writer drive (the volume prompts ask for a disc, not a disk).
    CString m_strRestoreArchivePath;
    int m_nRestoreLastPart = 0;
    BOOL m_bRestoreOnDisc = FALSE;
    // Forgets the restore state of the backup opened before (mode 0, no parts, no key, no disc).
    void ClearRestoreState();

    // ---- Free space and selection summary ----
    // Bytes free at the job's destination: the destination folder's drive, or for a disc the
    // free room of the medium in the job's writer (measured once per drive, the disc loaded
    // first as a writer's software does: tray closed, the disc awaited; a disc in a drive that
    // is no CD-ROM drive of the system and shows itself as a folder is used as one). 0 when it
    // cannot be told.
    ULONGLONG GetDestinationFreeSpace();
    // Whether the drive of the destination folder answers (a disk in it, its folder there); a
    // disc is measured in its writer instead, and counts as reached.
    BOOL IsDestinationReachable() const;
    // A new destination or medium: the next query measures again.
    void ForgetMeasuredDisc();
    // The room of the disc in the job's drive when it was last looked at (0: not known); the
    // summary strip shows it, as painting must not load a disc.
    ULONGLONG m_uDiscRoom = 0;
    // A set of volumes goes onto one disc with its catalog: split into volumes of a chosen size
    // it is refused (IDS_DISC_SET_SPLIT) before anything is written.
    BOOL IsSplitVolumeSetOnDisc(int nStorage) const
    {
        return m_nMediaKind == mediaDisc && nStorage == storageVolumeSet && m_bCustomSplit;
    }
    // What the last measure of the writer's drive found there: a disc with room, no disc (or
    // the tray open), a disc without room, or no writer to ask (its message shown).
    enum DiscState { discReady, discMissing, discFull, discNoWriter };
    DiscState GetMeasuredDiscState() const { return m_nDiscState; }
    // Opens the tray of the job's writer drive, so that the disc in it can be taken out.
    void EjectDisc();
    // Zeroes the selection words of the pages, then clears the summary.
    void ResetSelection();
    CSelectionSummary& GetSummary() { return m_summary; }

    // What the selection words hold: the marks of the pages that build their trees and lists once
    // per job (a reset of the selection makes them build again), whether the media page was
    // shown, and whether the easy road gave the job its defaults.
    enum SelectionWord {
        wordDataLoaded, wordFoldersLoaded, wordAppsLoaded, wordMediaPageSeen, wordDefaultsApplied,
        wordRestoreContentsBuilt, wordRestoreFoldersBuilt, wordRestoreAppsBuilt,
        // The project settings page made the job fresh and listed the saved jobs.
        wordSettingsSeen
    };
    BOOL GetSelectionWord(SelectionWord nWord) const { return m_nSelectionWords[nWord] != 0; }
    void SetSelectionWord(SelectionWord nWord, BOOL bSet) { m_nSelectionWords[nWord] = bSet ? 1 : 0; }

    int m_nSelectionWords[10] = {};

    // The images of the backup items that the trees of the pages share (bitmap 139 of the UI
    // resource library, 16 pixels wide, magenta transparent); made at start-up, gone with the job.
    BOOL CreateImageList();
    CImageList& GetItemImages() { return m_itemImages; }

private:
    // The base of the automatic choice: "Temp\ZBackupTempDir" at the root of the fixed drive with
    // the most room, or in the system's temporary folder when that is on it or no drive is known.
    CString ChooseAutomaticBase();
    // Removes a folder the program made, and its listing; one that cannot go (something in it is
    // open) stays listed and marked for a later start.
    void RemoveWorkFolder(const CString& strFolder);
    // Disc destinations: the measured room of the medium in the job's writer.
    ULONGLONG MeasureDisc();
    // The DVD control's look at the job's drive, the disc loaded first.
    DiscState MeasureWriterDrive();
    // The free room the CD control gives for the measured drive.
    ULONGLONG MeasureCd();

    BOOL m_bNewJob;
    const CDriveRoots* m_pDriveRoots = nullptr;
    CString m_strTempDir;
    CFolderLock m_tempLock;   // held while m_strTempDir is in use
    CWorkFolderList m_workFolders;
    BOOL m_bMadeRootTemp = FALSE;   // the automatic base's drive-root "Temp" was made by this job
    CString m_strRestoreSource;
    CSelectionSummary m_summary;
    int m_nMeasuredDrive = -1;
    ULONGLONG m_uMeasuredCapacity = 0;
    BOOL m_bDvdMedium = FALSE;
    CString m_strMeasuredDriveName;
    DiscState m_nDiscState = discReady;
    CImageList m_itemImages;
};

// The process's current job.
CCurrentJob& GetCurrentJob();
