// CBackupManger: restored registry files go to the handler the items install.
#include "engine/BackupManger.h"

#include "engine/RegFileRestoreHandler.h"
#include "foundation/RunLog.h"

// Returns the previous handler so that the caller can put it back when done.
CRegFileRestoreHandler* CBackupManger::SetRegFileRestoreHandler(CRegFileRestoreHandler* pHandler)
{
    CRegFileRestoreHandler* pOld = m_pRegFileRestore;
    m_pRegFileRestore = pHandler;
    return pOld;
}

void CBackupManger::BeginRegFileRestore()
{
    // Cleared even without a handler, so each restore starts with the flag unset.
    m_bCursorRestored = FALSE;
    if (m_pRegFileRestore != nullptr)
        m_pRegFileRestore->BeginRestore();
}

BOOL CBackupManger::RestoreRegFile(LPCSTR pszPath, int nCode, LPCSTR pszSource, LPCSTR pszTarget)
{
    // Without a handler the file is logged and passed over as a success, so the restore goes on.
    if (m_pRegFileRestore == nullptr) {
        LogPrintf("No restore of registry files for code %d : %s", nCode, pszPath);
        return TRUE;
    }
    // The handler gets empty strings in place of null for source and target.
    return m_pRegFileRestore->RestoreRegFile(pszPath, nCode, pszSource != nullptr ? pszSource : "",
                                             pszTarget != nullptr ? pszTarget : "");
}
