// CItemJobHost: what the item base, the catalog and the program definitions need of the job
// around them: the current job's temporary folder and password, the backup manager's own list,
// report and log window, and the path macros. The backup manager installs its host at start-up
// (SetItemJobHost); until then a host with no job answers: no temporary folder, no report, no log
// window, no password, paths left as they are, and no backup to restore from.
#pragma once

#include "mfc/String.h"
#include "mfc/StringArray.h"

class CBackupItem;
class CLogText;
class COwnedObArray;

class CItemJobHost
{
public:
    virtual ~CItemJobHost() = default;

    // The current job's temporary working folder, created when needed; empty when there is none.
    virtual CString GetBackupTempDir() = 0;
    // The backup manager as an item: the list the catalog's own data-file records go to.
    virtual CBackupItem* GetManagerItem() = 0;
    // The job's report (the manager's HTML report log); NULL when no job writes one.
    virtual CLogText* GetReportLog() = 0;
    // Posts a copy of the text to the job's log window, when one is set.
    virtual void PostLogLine(LPCSTR pszText, int nTag) = 0;
    // A chosen file that will not be backed up (its name or path cannot be written in the ANSI
    // calls, it is too large, or it cannot be read): the job's report names it, the run log gets
    // the reason, and it counts among the files left out of the job. This base writes the two
    // lines (the report's when it has one); the backup manager counts.
    virtual void FileLeftOut(LPCSTR pszPath, LPCSTR pszReason);
    // A ticked root (a folder or file the user chose) that could not be read (an unplugged disk,
    // a folder gone, a file skipped), by the name its entries begin with in the backup: the run
    // must not take its absence for a deletion. The item leaves it out (FileLeftOut) itself.
    // This base keeps nothing.
    virtual void KeepUnreadRoot(LPCSTR pszStoredName);
    // Removes from a list of file records (CAddInfo) the job's own output (COwnOutput) before an
    // item saves it as its data file, so that the data file names only what the backup holds;
    // how many were removed. This base has no job and removes nothing.
    virtual int LeaveOutOwnOutput(COwnedObArray& files);
    // The password the volume-set header stores: the job's password under Blowfish protection,
    // else empty.
    virtual CString GetHeaderPassword() = 0;
    // Sets the program's two roots of the path macros, then expands the macros of the path
    // (program paths included, backslashes not doubled). TRUE when anything was replaced.
    virtual BOOL ExpandProgramPath(LPCSTR pszAppPath, LPCSTR pszAppExePath, CString& strPath) = 0;

    // Restore side, for the items' restore pages: extracts the named stored files of the backup
    // opened for restore into the folder (empty: the temporary folder); 0, or an item error code
    // (9 when no backup is open for restore, which is all this base answers).
    virtual int ExtractItemForRestore(const CStringArray& names, LPCSTR pszTarget);
    // The path of a usable copy of one stored file of the opened backup (for a volume set, the
    // copy in its volume, asked for when missing; deciphered into the temporary folder when
    // asked); empty when there is none, which is all this base answers.
    virtual CString ExtractBackupFileToTemp(LPCSTR pszName, LPCSTR pszAltName, BOOL bDecipher);
};

// The installed host, or the host with no job. Callers use it on the thread of the job.
CItemJobHost& GetItemJobHost();
// NULL goes back to the host with no job. The host must outlive its installation. Returns the host
// installed before (NULL: none), for a stand-in host to put back.
CItemJobHost* SetItemJobHost(CItemJobHost* pHost);
