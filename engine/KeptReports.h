// CKeptReports: the reports of a job kept beside its backup.html when a run could not replace it
// (a reader held the one before longer than the move waits), so that the run's outcome is not lost
// behind the report before. Each is made new under a kept report's name with a mark of its own as
// its first line, and noted in the job's folder (CKeptReportNote): a person's file of such a name,
// or one put in its place, is never taken for the job's report, written into or removed. A kept
// report's note goes only once its file is gone.
#pragma once

#include "engine/KeptReportNote.h"

class CKeptReports
{
public:
    explicit CKeptReports(const CString& strFolder);

    // The run's report could not take backup.html's place: it goes into the newest kept report
    // while that is the program's and nobody holds it (one run keeps its report once, however
    // often it writes it), else into one made new; the kept reports before it go. FALSE when it
    // can be neither written nor kept and noted.
    BOOL Keep(const CString& strText);
    // backup.html took the newest report: the kept reports go, those that cannot yet (someone
    // holds them) staying noted until a later report removes them.
    void Settle();
    // Whether the newest kept report is one this process kept: its reader of backup.html held on
    // longer than a move waits, and is not waited for again.
    BOOL KeptByThisProcess() const;
    // The job's report: the newest (last written) of backup.html and the kept reports the program
    // confirms as its own. While the note cannot be read nothing can be confirmed: the newest of
    // backup.html and the files that bear a kept report's mark under a kept report's name stands.
    CString NewestReport() const;

private:
    typedef CKeptReportNote::Kept Kept;

    CString PathOf(const CString& strName) const { return m_strFolder + "\\" + strName; }
    BOOL WriteAgain(const Kept& kept, const CString& strText) const;
    BOOL KeepNew(CKeptReportNote& note, const CString& strText) const;
    BOOL Remove(const Kept& kept) const;
    void RemoveAllBut(CKeptReportNote& note, const CString& strKept) const;

    CString m_strFolder;
};
