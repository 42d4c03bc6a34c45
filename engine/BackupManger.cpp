/*
 * Sets up and tears down the backup engine object, keeps its registry of items and identity data,
 * and turns the command line into run options. The constructor installs the object as the item job
 * host, and the destructor ends the worker before it lets go of what the worker uses. Clearing has
 * levels: ClearData empties the manager's own gathered data, ClearJobState also closes the archive
 * and drops the catalog and restore state, and Reset passes on to the registered items.
 */
#include "engine/BackupManger.h"

#include "engine/OEIdentityList.h"
#include "foundation/AppCommandLine.h"
#include "foundation/RunLog.h"
#include "mfc/WinThread.h"

namespace {

// The switches that set or clear one flag, in the order they are compared.
struct FlagSwitch
{
    LPCSTR pszName;
    BOOL RunOptions::*pFlag;
    BOOL bValue;
};
// Names are compared whole, so "sc" never matches the entry "s". For example, -noexit stores FALSE
// in bExitAfterJob.
const FlagSwitch kFlagSwitches[] = {
    {"e", &RunOptions::bUnattended, TRUE},
    {"sc", &RunOptions::bSC, TRUE},
    {"s", &RunOptions::bS, TRUE},
    {"quick", &RunOptions::bQuick, TRUE},
    {"noexit", &RunOptions::bExitAfterJob, FALSE},
    {"showlogfile", &RunOptions::bShowReport, TRUE},
    {"novalidate", &RunOptions::bValidate, FALSE},
    {"nocd", &RunOptions::bDiscPrompts, FALSE},
};

void ApplySwitch(const CString& strName, const CString& strValue, RunOptions& options)
{
    // The one switch handled here that uses its value; for the flags in the table a value is
    // ignored.
    if (strName.CompareNoCase("job") == 0) {
        options.strJobName = strValue;
        return;
    }
    for (const FlagSwitch& flag : kFlagSwitches) {
        if (strName.CompareNoCase(flag.pszName) == 0) {
            options.*flag.pFlag = flag.bValue;
            return;
        }
    }
}

}  // namespace

// m_catalog and m_strDiscFolder are declared before m_archive in the class, so both are
// constructed when the archive receives them; keep that order.
CBackupManger::CBackupManger() : m_evCancel(FALSE), m_evSecond(FALSE), m_archive(m_catalog, m_strDiscFolder)
{
    m_identities.InitHashTable(17);
    m_pVolumeChange = &m_volumeChangeHandler;
    SetItemJobHost(this);
}

CBackupManger::~CBackupManger()
{
    if (m_pWorker != nullptr) {
        // A worker still running uses this object: it is asked to stop and waited for.
        m_jobControl.RequestStop();
        ::WaitForSingleObject(m_pWorker->m_hThread, INFINITE);
    }
    ReleaseWorker();
    CloseArchive();
    CBackupManger::ClearData();
    // A host installed later by someone else stays in place.
    if (&GetItemJobHost() == this)
        SetItemJobHost(nullptr);
}

void CBackupManger::SetItem(ItemSlot nSlot, CBackupItem* pItem)
{
    if (nSlot >= 0 && nSlot < slotCount)
        m_items[nSlot] = pItem;
}

CBackupItem* CBackupManger::GetItem(ItemSlot nSlot) const
{
    return nSlot >= 0 && nSlot < slotCount ? m_items[nSlot] : nullptr;
}

void CBackupManger::SetIdentityData(LPCSTR pszGuid, CBackupItem* pData)
{
    // A null pointer removes the GUID's entry, so a later lookup gives NULL.
    if (pData != nullptr)
        m_identities.SetAt(pszGuid, pData);
    else
        m_identities.RemoveKey(pszGuid);
}

CBackupItem* CBackupManger::GetIdentityData(LPCSTR pszGuid) const
{
    void* pData = nullptr;
    return m_identities.Lookup(pszGuid, pData) ? static_cast<CBackupItem*>(pData) : nullptr;
}

void CBackupManger::ClearData()
{
    CBackupItem::ClearData();
    m_nFilesLeftOut = 0;
    m_unreadRoots.RemoveAll();
}

void CBackupManger::ClearJobState()
{
    CloseArchive();
    ClearData();
    ClearGathering();
    m_catalog.Reset();
    m_restoreIdentities.RemoveAll();
    m_restoreCodes.RemoveAll();
    m_nRestoreTotal = 0;
    // -1 stands for no open volume, since 0 or above would name one.
    m_nRestoreVolume = -1;
    m_nRestoreFailures = 0;
    m_nRestoreFiles = 0;
    m_strValidatePath.Empty();
    m_strFailureCause.Empty();
    m_strBackupName.Empty();
}

int CBackupManger::Reset()
{
    ClearData();
    if (m_items[slotOutlook] != nullptr)
        m_items[slotOutlook]->Reset();
    if (m_pOEIdentities != nullptr)
        m_pOEIdentities->Reset();
    // Outlook was reset above, ahead of the identities. A slot added to ItemSlot must be listed
    // here too, or its item keeps its state.
    for (ItemSlot nSlot : {slotMyFiles, slotFavorites, slotWab, slotPrograms, slotFonts, slotEudora, slotDesktop,
                           slotRegistry, slotIESettings, slotWinSettings, slotMsn}) {
        if (m_items[nSlot] != nullptr)
            m_items[nSlot]->Reset();
    }
    m_volumeSize.Reset();
    return 0;
}

int CBackupManger::ParseCommandLine()
{
    CAppCommandLine commandLine;
    return ParseCommandLine(commandLine, GetRunOptions());
}

int CBackupManger::ParseCommandLine(CAppCommandLine& commandLine, RunOptions& options)
{
    LogPrintf("Enter CBackupManger::ParseCommandLine");
    LogPrintf("Command line : %s", (LPCSTR)commandLine.GetFullCommandLine());
    // -e, -s and the job name are only ever set: they keep what they hold.
    options.bQuick = FALSE;
    // With "/quick -noexit", bQuick ends TRUE and bExitAfterJob FALSE, while bValidate keeps the
    // TRUE set here.
    options.bExitAfterJob = TRUE;
    options.bShowReport = FALSE;
    options.bValidate = TRUE;
    options.bSC = FALSE;
    options.bDiscPrompts = TRUE;

    CString strName, strValue;
    for (BOOL bMore = commandLine.GetFirstSwitch(strName, strValue); bMore;
         bMore = commandLine.GetNextSwitch(strName, strValue)) {
        if (!strName.IsEmpty())
            ApplySwitch(strName, strValue, options);
    }
    return 1;
}

CBackupManger& GetBackupManager()
{
    // Constructed on the first call, which thereby also installs the job host, and destroyed at
    // process exit.
    static CBackupManger s_manager;
    return s_manager;
}
