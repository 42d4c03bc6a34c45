// CBackupManger: gathering the items' file lists for a worker, and the manager as the items' job
// host.
#include "engine/BackupManger.h"

#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/OwnOutput.h"
#include "engine/PathChecks.h"
#include "engine/PathMacros.h"
#include "engine/TrailerCheck.h"
#include "foundation/AppPaths.h"
#include "foundation/RunLog.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"
#include "zip/ZipException.h"

#include <string.h>

// Appends the lists in a fixed order: mail data, identities, file items, programs, settings and
// last the manager's own list. The gather helper skips a null slot or an item with a count of 0,
// so an item that is not part of the job adds nothing. The result is TRUE in every case, even when
// the target stays empty.
BOOL CBackupManger::GatherItemFileLists(COwnedObArray& target)
{
    auto gather = [&target](CBackupItem* pItem) {
        if (pItem != nullptr && pItem->GetCount() > 0)
            pItem->CopyBackupList(target);
    };
    gather(m_items[slotOutlook]);
    // Identities are looked up by the selected entry and not by slot; one without data is passed
    // over.
    for (INT_PTR i = 0; i < m_selectedIdentities.GetSize(); ++i) {
        if (CBackupItem* pIdentity = GetIdentityData(m_selectedIdentities[i]))
            pIdentity->CopyBackupList(target);
    }
    for (ItemSlot nSlot : {slotMyFiles, slotFavorites, slotWab, slotFonts, slotEudora, slotDesktop})
        gather(m_items[nSlot]);
    if (m_pPrograms != nullptr && m_pPrograms->GetProgramCount() > 0)
        m_pPrograms->CollectFiles(target);
    for (ItemSlot nSlot : {slotRegistry, slotIESettings, slotWinSettings, slotMsn})
        gather(m_items[nSlot]);
    // Whatever folders the items walked, the backup never takes in its own output (the items'
    // data files left it out already; the programs' files are checked here). The manager's list,
    // the job's own data files, comes after.
    LeaveOutOwnOutput(target);
    // The total also holds what earlier LeaveOutOwnOutput calls added since the last gathering, so
    // this one line covers them too. Setting it to 0 afterwards keeps the next run from counting
    // them again.
    if (m_nOwnLeftOut > 0)
        LogPrintf("Left out %d files of the backup's own output (the backup, its parts, earlier backups of the job, "
                  "the program's temporary folders)", m_nOwnLeftOut);
    m_nOwnLeftOut = 0;
    // The manager is itself passed as an item here. Moved above LeaveOutOwnOutput, its entries
    // would go through that filter as well.
    gather(this);
    return TRUE;
}

// Removes the backup's own output from the list and returns the number for this call alone, while
// m_nOwnLeftOut keeps the running total for GatherItemFileLists to log and reset.
int CBackupManger::LeaveOutOwnOutput(COwnedObArray& files)
{
    CCurrentJob& project = GetCurrentJob();
    CStringArray byName;
    int nOwn = COwnOutput(project, project.GetBackupTempDir(), CCurrentJob::GetRestoreInfoFolder()).LeaveOut(files, byName);
    m_nOwnLeftOut += nOwn;
    // Known by a name alone, the file might be the person's: the report names it.
    for (INT_PTR i = 0; i < byName.GetSize(); ++i) {
        LogPrintf("Left out as the backup's own output, by its name : %s", (LPCSTR)byName[i]);
        if (CLogText* pReport = GetReportLog())
            pReport->Printf("Left out as the backup's own output, by its name : %s", (LPCSTR)byName[i]);
    }
    return nOwn;
}

CString CBackupManger::GetBackupTempDir()
{
    return GetCurrentJob().GetBackupTempDir();
}

void CBackupManger::PostLogLine(LPCSTR pszText, int nTag)
{
    if (m_hLogWindow == nullptr || pszText == nullptr)
        return;
    // The extra byte is for the terminating zero: "abc" takes 4 bytes.
    size_t nBytes = strlen(pszText) + 1;
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, nBytes);
    if (hBlock == nullptr)
        return;
    memcpy(static_cast<char*>(hBlock), pszText, nBytes);
    // The block must outlive this call, since the message is handled later. Once posted, it
    // belongs to the receiving window, which has to free it; if posting fails nobody else knows of
    // it, so it is freed here. GMEM_FIXED makes the handle usable as the pointer itself.
    if (!::PostMessageA(m_hLogWindow, WM_USER + 0x67, (WPARAM)nTag, (LPARAM)hBlock))
        ::GlobalFree(hBlock);
}

void CBackupManger::FileLeftOut(LPCSTR pszPath, LPCSTR pszReason)
{
    CItemJobHost::FileLeftOut(pszPath, pszReason);
    ++m_nFilesLeftOut;
}

void CBackupManger::KeepUnreadRoot(LPCSTR pszStoredName)
{
    m_unreadRoots.Add(pszStoredName);
}

// Hands the roots over once: whatever the caller's array held is replaced, and the manager's list
// is emptied so that a second call yields none.
void CBackupManger::TakeUnreadRoots(CStringArray& roots)
{
    roots.RemoveAll();
    roots.Append(m_unreadRoots);
    m_unreadRoots.RemoveAll();
}

// Reading the count also resets it, so a caller that needs the number twice must keep it.
int CBackupManger::TakeFilesLeftOut()
{
    int nLeftOut = m_nFilesLeftOut;
    m_nFilesLeftOut = 0;
    return nLeftOut;
}

// Only protection 2, the one reported as Blowfish, yields the password; with the zip password (1)
// or no protection the result is empty.
CString CBackupManger::GetHeaderPassword()
{
    const CCurrentJob& project = GetCurrentJob();
    return project.m_nProtection == 2 ? project.GetPassword() : CString();
}

BOOL CBackupManger::ExpandProgramPath(LPCSTR pszAppPath, LPCSTR pszAppExePath, CString& strPath)
{
    GetPathMacros().SetRoots(pszAppPath, pszAppExePath);
    return GetPathMacros().ReplaceMacros(strPath, TRUE, FALSE);
}

// Returns a path where the named backup file can be read, or an empty string when it is not in the
// catalog, the user ignores its absence or deciphering fails. pszName is the catalog key and names
// the temporary copy; pszAltName, if given, replaces it only in the restore source.
CString CBackupManger::ExtractBackupFileToTemp(LPCSTR pszName, LPCSTR pszAltName, BOOL bDecipher)
{
    CCurrentJob& job = GetCurrentJob();
    // In this mode the temporary path is returned without a catalog lookup or a check that the
    // file exists, so callers must cope with a failed open.
    if (job.m_nRestoreMode == CBackupArchive::modeOneArchive)
        return job.GetTempSubPath(pszName);
    CWaitCursor wait;
    for (;;) {
        int nNumber = -1, nVolume = -1;
        if (!m_catalog.FindByName(pszName, nNumber, nVolume))
            return CString();
        CString strPath = JoinPath(job.GetRestoreSource(), pszAltName != nullptr && *pszAltName != '\0' ? pszAltName : pszName);
        // With "maindata.ini" the source file is "maindata.ini.bf0", while the deciphered copy
        // keeps the plain name.
        if (job.m_bRestoreBlowfish)
            strPath += ".bf0";
        if (IsExistingFile(strPath)) {
            // With bDecipher FALSE the caller gets the path of the file as it lies in the source,
            // still enciphered.
            if (!job.m_bRestoreBlowfish || !bDecipher)
                return strPath;
            CString strCopy = job.GetTempSubPath(pszName);
            return DecipherFileCopy(strPath, strCopy, m_catalog.GetEntrySize(nNumber)) ? strCopy : CString();
        }
        CString strVolume, strText;
        // Volumes count from 0 in the catalog and from 1 for the user: nVolume 0 is shown as "1".
        strVolume.Format("%d", nVolume + 1);
        AfxFormatString2(strText, IDS_MISSING_VOLUME, strVolume, pszName);
        int nAnswer = CPromptLayer::MessageBox(strText, nullptr, MB_ABORTRETRYIGNORE | MB_ICONINFORMATION | MB_DEFBUTTON2);
        if (nAnswer == IDRETRY)
            continue;
        if (nAnswer == IDIGNORE)
            return CString();
        // Only Abort gets here: the status is posted first, because the exception ends the call.
        m_jobControl.PostStatus(26, 0);
        CZipException::ThrowError(CZipException::volumeNotFound, pszName);
    }
}
