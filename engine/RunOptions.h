// RunOptions: what the command line asks of this run (a job to run without a person and what to do
// after it). Set once at start-up by the backup manager's command-line parser, read by the job
// steps for the rest of the process.
#pragma once

#include "mfc/String.h"

struct RunOptions
{
    BOOL bUnattended = FALSE;    // -e: run the job at start-up and ask nothing
    BOOL bS = FALSE;             // -s: kept, read by nothing
    BOOL bSC = FALSE;            // -sc: kept, read by nothing
    BOOL bQuick = FALSE;         // -quick: no countdown before the job
    BOOL bExitAfterJob = FALSE;  // cleared by -noexit
    BOOL bShowReport = FALSE;    // -showlogfile: open the job's report page afterwards
    BOOL bValidate = FALSE;      // cleared by -novalidate
    BOOL bDiscPrompts = FALSE;   // cleared by -nocd: no prompt for the next medium
    CString strJobName;          // -job "name"
};

// The run options of this process.
RunOptions& GetRunOptions();
