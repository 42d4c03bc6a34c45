#include "engine/CurrentJob.h"

CCurrentJob::CCurrentJob() : m_bNewJob(TRUE)
{
}

CCurrentJob::~CCurrentJob()
{
    // The restore state goes with the process: nothing of a password stays in memory.
    m_strRestoreSource.Empty();
    m_strPassword.Empty();
    m_strRestoreKey.Empty();
    m_summary.Clear();
    ClearExcludedFolders();
}

void CCurrentJob::ResetToDefaults()
{
    LoadDefaults();
    m_bNewJob = TRUE;
    BuildBackupFileName();
}

void CCurrentJob::ResetSelection()
{
    for (int& nWord : m_nSelectionWords)
        nWord = 0;
    m_summary.Clear();
}

CCurrentJob& GetCurrentJob()
{
    static CCurrentJob job;
    return job;
}
