// CVolumeSetWorker: writes a new backup whose storage kind is a volume set: every file is copied
// (enciphered into a .bf0 file under Blowfish protection) into the set's folder, the volumes of
// the set only planned; a file that does not fit into the room left in a volume is copied in
// pieces, one per volume. Every copy and piece goes into the catalog, with the copy's CRC-32, and
// the catalog is written beside the copies (index.zdx, indexq.zdx, indexcrc.zdx and the header
// main.zbm, in that order), or for a disc burned with the last volume.
//
// The set already there stays as it was until the new one is whole: the copies and the catalog are
// written into a folder beside it, which takes its place only after success (CSetStaging); a run
// whose copies do not fit beside the old set fails before it writes anything.
#pragma once

#include "engine/BackupWorker.h"
#include "engine/SetStaging.h"

class CProjectData;

// The folder of the project's volume set: the destination folder and the job's name.
CString GetVolumeSetFolder(const CProjectData& project);

class CVolumeSetWorker : public CBackupWorker
{
public:
    explicit CVolumeSetWorker(CJobControl& job) : CBackupWorker(job) {}

    // The worker thread; the parameter is the manager's job control.
    static UINT ThreadProc(LPVOID pParam);
    // The room kept free in every volume per file of the job.
    static DWORD ReservePerFile(INT_PTR nFiles);

protected:
    BOOL DoBackup() override;
    // The copies this run made go; the set already there stays.
    void UndoFailedBackup() override;

private:
    BOOL OpenSet();
    // The file of the list whole or in pieces; FALSE when the job is to end (stop, or the archive
    // failed).
    BOOL CopyFile(INT_PTR nIndex);
    // One copy (the whole file, or a piece of uLength bytes from uOffset); FALSE when the file
    // failed (then bJobFailed tells whether the job must end).
    BOOL CopyOne(const CAddInfo& file, const CString& strName, ULONGLONG uOffset, ULONGLONG uLength, BOOL bPiece,
                 BOOL& bJobFailed);
    // New volumes of the plan become volumes of the catalog.
    void FollowPlannedVolumes();
    BOOL FinishSet();

    CString m_strSetFolder;
    CSetStaging m_staging;
    ULONGLONG m_uReserve = 0;
    BOOL m_bDiscMode = FALSE;
    BOOL m_bPlanOnly = FALSE;
};
