// CValidateWorker: the validation of a finished backup on its own thread: every entry of a
// one-file backup (the last part first, then the others from the highest number down) or every
// copy of a volume set is read back and checked, without restoring anything; in a one-file backup
// of several parts every part must be one of the run that wrote the catalog, every piece its
// catalog lists must be in its part with the catalog's size, and a file that is not whole is named
// as failed (status 24 with its name). Messages: status 23
// before the checks, 15 with each entry's file name before its check and 25 after a check that passed
// or 24 after one that failed (all three sent: the name lives only during the call), and at the
// end 17 with 0 after a clean run or 16 with the number of failed entries. The report page (the
// test log, or the backup's report for a validation inside a backup job) is written before the
// job ends. Run never throws.
//
// It reads through an archive, a set's catalog and a password of its own: the engine's archive and
// catalog, and the job's password, stay as a backup opened for restore meanwhile has them.
#pragma once

#include "engine/BackupArchive.h"
#include "engine/CDTOCItemManager.h"
#include "mfc/StringArray.h"
#include "mfc/String.h"

#include <set>
#include <string>

class CBackupManger;
class CJobControl;

class CValidateWorker
{
public:
    explicit CValidateWorker(CJobControl& job);
    CValidateWorker(const CValidateWorker&) = delete;
    CValidateWorker& operator=(const CValidateWorker&) = delete;

    static UINT ThreadProc(LPVOID pParam);
    // 0 after a clean run, 1 after failures or a stop, 17 when a set's catalog could not be read.
    UINT Run();

private:
    // Opens one file of a one-file backup, or the set; FALSE ends the run (m_nResult says how).
    BOOL OpenPart(const CString& strPath, BOOL bOneArchive);
    // Both passes over the entries of what is open.
    void TestEntries(BOOL bOneArchive);
    // The catalog of a one-file backup of several parts, from its last part (open), deciphered
    // under the key when there is one; a catalog that is missing, unreadable or of another number
    // of parts is a failed entry.
    void ReadCatalog(int nLastPart, const CString& strStoredKey);
    // The part (open) must be the catalog's run's part of that number, and every entry the catalog
    // puts into it must be there with the catalog's size: a file with a piece missing or of
    // another size is named as failed. FALSE for a part of another run (report line): every file
    // it holds is named as failed, and its entries are not tested.
    BOOL CheckPart(int nPart, const CString& strPath);
    // The file of the entry named as failed, once.
    void NameFailedFile(const CCDObject& entry);
    // The name the status line shows for a stored entry: the file's own for a piece of a file cut
    // across parts, as the catalog knows it.
    CString ShownName(const CString& strStored) const;
    // Tests one entry, asking again for the password while it is refused. FALSE when it failed.
    BOOL TestEntry(int nEntry);
    void ReportFormatted(UINT nStringId, LPCSTR pszValue);
    void WritePage();
    // The end of a run that could not check the backup: line 193, the page, status 16.
    UINT Abandon();
    UINT Finish();
    void CloseArchive();

    CJobControl& m_job;
    CBackupManger& m_engine;
    CCDTOCItemManager m_setCatalog;   // the catalog of a volume set
    CBackupArchive m_archive;
    CString m_strPassword;
    CStringArray m_names;
    CCDTOCItemManager m_catalog;   // the catalog a backup of several parts carries
    BOOL m_bCatalog = FALSE;
    std::set<std::string> m_failedFiles;   // the files named as not whole, in upper case
    int m_nFailures = 0;
    int m_nPasswordTries = 0;
    BOOL m_bStopped = FALSE;
    BOOL m_bCounting = FALSE;   // a part's bytes were counted: the next add to them
    UINT m_nResult = 0;
};
