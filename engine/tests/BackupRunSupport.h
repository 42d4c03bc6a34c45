// Running a backup as the progress page does, with a hidden window that records the job's
// messages, and reading the archives it wrote back with the zip engine.
#pragma once

#include "engine/BackupManger.h"
#include "mfc/testkit/MessageRecorder.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace EngineTest
{

struct JobRun
{
    int nStart = 0;                                   // StartBackup's result
    std::vector<CMessageRecorder::Record> records;    // every progress and status message, in order
    UINT nFinalStatus = 0;                            // 10 or 11
    LPARAM nFinalValue = 0;
    ULONGLONG uDone = 0;
    ULONGLONG uTotal = 0;

    // The values of the status messages of one code, in order.
    std::vector<LPARAM> Values(UINT nCode) const;
    // The texts of the status messages of one code (12: the paths announced).
    std::vector<std::string> Texts(UINT nCode) const;
};

// Starts the backup of the current job on the manager, handling its messages until the worker's
// thread has ended. The hook runs while each message is handled (a sent one still waits for it).
JobRun RunBackup(CBackupManger& manager, const std::function<void(CMessageRecorder::Record&)>& hook = nullptr);

// Handles messages until the manager's worker has ended and its thread is gone, then the messages
// still queued: FALSE when the worker did not end in time.
BOOL WaitForWorkerEnd(CBackupManger& manager);

// Starts the restore of the opened backup on the manager, handling its messages as the progress
// page does until the worker's thread has ended: the final status (6 or 9; 0 when none came), and
// in pnFailed when given the value of status 6 (the files not restored).
UINT RunRestoreToEnd(CBackupManger& manager, LPARAM* pnFailed = nullptr);

// The manager's report starts from the backup report template (its lines go to its end marker).
void StartReport(CBackupManger& manager);

// Every entry of the archive: name -> bytes, read with the zip engine (with the password, or
// Blowfish entries deciphered under the key, their names without ".bf0", their zero fill kept).
std::map<std::string, std::string> ReadZip(const std::string& path, const char* pszPassword = nullptr,
                                           const char* pszBlowfishKey = nullptr);
// The stored files of a backup's entries (name -> bytes): the pieces of each cut file joined in
// order under the file's name, as the catalog names them; the catalog files left out. The first
// form takes the catalog from the entries (index.zdx of a backup in parts; none: no piece).
std::map<std::string, std::string> JoinStoredFiles(const std::map<std::string, std::string>& entries);
std::map<std::string, std::string> JoinStoredFiles(const std::map<std::string, std::string>& entries,
                                                   const CCDTOCItemManager& catalog);

// The removable drive "R:" when the build mounted a small tmpfs on it (full-disk.sh); empty when
// it did not (mounting needs root).
std::string FullDiskDrive();

// Fills the drive's free space to the last byte with one file of its own, as another program
// would; the file goes with the object.
class DiskFiller
{
public:
    explicit DiskFiller(const std::string& drive) : m_path(drive + "\\filler.bin") {}
    ~DiskFiller();
    DiskFiller(const DiskFiller&) = delete;
    DiskFiller& operator=(const DiskFiller&) = delete;
    // TRUE when the drive was left with no byte free.
    bool Fill();
    void Remove();

private:
    std::string m_path;
};

// A fault made while a run works through its files, for the fault tables of the runs: at the
// announcement (status 13) of file nFile (from 1) the disk is filled or the user asks to stop.
// Made before the run starts: a disk already full, or the leftover of a run killed after it set
// the earlier one-file backup aside (that run is then stopped at nFile too). Or the user asks to
// stop when a synchronising update begins to delete the entries no selected file matched. Or the
// earlier backup's file is held open all the run long, read-only, as a window's restore page or
// another program holds it (by the table that runs it).
struct RunFault
{
    enum Kind { diskFull, stop, diskFullBefore, killedLeftover, stopAtDelete, heldOpen };
    Kind nKind;
    int nFile;
};
// The part of the fault made before the run (the one-file backup's path given).
void MakeFaultBeforeRun(const RunFault& fault, const std::string& backup, DiskFiller& filler);
// The hook for RunBackup that makes the fault when its file (or the deletion) is announced.
std::function<void(CMessageRecorder::Record&)> FaultHook(CBackupManger& manager, const RunFault& fault,
                                                         DiskFiller& filler);
// What a run killed after it set the one-file backup aside leaves: each file of the backup (the
// backup and its parts) renamed with ".old" added, and a cut first part of the new backup, each
// step noted in the run's record as the run notes it.
void LeaveKilledRun(const std::string& backup);
// What a set update killed in its commit leaves, each step noted in its record first as the run
// notes it: its folder beside the set, made new ("<set>.zbnew", or "<set>.zbnew1", ... past the
// person's), its new header in it, and the named files of the set moved into its "zbaside". The
// folder's path.
std::string LeaveKilledSetUpdate(const std::string& set, const std::vector<std::string>& moved);

// Every file below the folder: relative path -> bytes.
std::map<std::string, std::string> ReadFolderFiles(const std::string& folder);

// Validates the one-file backup (nOneArchive 0: the volume set of the folder) with the manager as
// the validation page does: its final status (17 passed, 16 failed).
UINT ValidateBackup(CBackupManger& manager, const std::string& backup, int nOneArchive = 1);

// The last bytes of a file.
std::string Tail(const std::string& path, size_t nBytes);

// Deterministic bytes: text-like when bText, else incompressible.
std::string MakeBytes(size_t nSize, unsigned nSeed, bool bText);

}  // namespace EngineTest
