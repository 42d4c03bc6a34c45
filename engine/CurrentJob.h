// CCurrentJob: the job the program works on, one per process: a project with the state that only
// the current job has. User-interface thread.
#pragma once

#include "engine/ProjectData.h"

class CCurrentJob : public CProjectData
{
public:
    CCurrentJob();

    // The defaults of a fresh job, marked new, with its backup name built.
    void ResetToDefaults();
    // Set by the defaults, cleared when a stored job is loaded.
    BOOL IsNewJob() const { return m_bNewJob; }
    void SetNewJob(BOOL bNew) { m_bNewJob = bNew; }

private:
    BOOL m_bNewJob;
};

// The process's current job.
CCurrentJob& GetCurrentJob();
