#include "engine/CurrentJob.h"

CCurrentJob::CCurrentJob() : m_bNewJob(TRUE)
{
}

void CCurrentJob::ResetToDefaults()
{
    LoadDefaults();
    m_bNewJob = TRUE;
    BuildBackupFileName();
}

CCurrentJob& GetCurrentJob()
{
    static CCurrentJob job;
    return job;
}
