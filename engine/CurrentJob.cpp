#include "engine/CurrentJob.h"

#include "engine/BackupManger.h"
#include "resources/ResourceIds.h"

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
    m_itemImages.DeleteImageList();
}

void CCurrentJob::ResetToDefaults()
{
    LoadDefaults();
    m_bNewJob = TRUE;
    m_bDesktopShortcut = FALSE;
    m_bSpanDiscs = FALSE;
    CBackupManger& manager = GetBackupManager();
    if (!manager.IsWorkerRunning()) {
        // The backup opened for restore is closed first: its files in the temporary folder are
        // open until then.
        manager.ClearJobState();
        ClearRestoreState();
        m_strRestoreSource.Empty();
        CleanupBackupTempDir();
    }
    ResetSelection();
    BuildBackupFileName();
}

void CCurrentJob::ClearRestoreState()
{
    m_nRestoreMode = 0;
    m_nRestoreLastPart = 0;
    m_bRestoreBlowfish = FALSE;
    m_strRestoreKey.Empty();
    m_bRestoreOnDisc = FALSE;
}

void CCurrentJob::ResetSelection()
{
    for (int& nWord : m_nSelectionWords)
        nWord = 0;
    m_summary.Clear();
}

BOOL CCurrentJob::CreateImageList()
{
    m_itemImages.DeleteImageList();
    return m_itemImages.Create(IDB_ITEM_IMAGES, 16, 1, RGB(255, 0, 255));
}

CCurrentJob& GetCurrentJob()
{
    static CCurrentJob job;
    return job;
}
