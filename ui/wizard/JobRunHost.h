// CJobRunHost: what the pages that run a job tell the window they live in. The main dialog
// implements it (the tests' page host too); a page finds it as the application's main window.
//
// A page calls JobRunStarted when its backup, validation or restore starts, and JobRunEnded once
// the run and every step after it are over (a run that never started ends the same way). While a
// run is under way the window ignores the commands that change the road or start another job.
// A run the command line asked for (-e) ends the program at JobRunEnded, with the exit code the
// page gives, unless the command line said -noexit. User-interface thread.
#pragma once

#include "mfc/Afx.h"

class CJobRunHost
{
public:
    // Exit codes of a run: 0 when it and its steps succeeded; any other value is a failure.
    enum { runSucceeded = 0, runFailed = 1 };

    virtual ~CJobRunHost() = default;

    virtual void JobRunStarted() = 0;
    // pszFailure (NULL or empty on success) says why the run failed; the window writes it to the
    // run log. The page writes its own lines into the job's report.
    virtual void JobRunEnded(int nExitCode, LPCSTR pszFailure) = 0;
    virtual BOOL IsJobRunning() const = 0;
};

// The application's main window as a job run host; NULL when it is none.
CJobRunHost* GetJobRunHost();
