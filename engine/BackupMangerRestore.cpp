// CBackupManger: starting a restore of what the user chose of the backup opened for restore, and
// the rules for a file already in the place a stored file goes back to.
#include "engine/BackupManger.h"

#include "classlib/ItemsTreeWnd.h"
#include "engine/CategoryRecord.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "engine/RestoreWorker.h"
#include "engine/RunOptions.h"
#include "foundation/AppPaths.h"
#include "foundation/FileUtils.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"

#include <sys/stat.h>

namespace {

// Gathers what a restore has to do, hands it to the worker, and decides whether a stored file may
// be written where a file already stands. StartRestore drives it: it reopens a closed one-file
// backup, empties the lists of the earlier start, has PrepareTreeItems prepare the ticked items,
// adds My Files and the programs, then starts the worker. The steps share m_restoreCodes, whose
// order also says which identity or program a repeated code means. A preparation that gives
// anything but 0 ends the start, and its result goes to the caller.
enum { restoreNothing = 13, restoreOutlookRuns = 16 };

// The items the contents tree may name, by their codes, with their report lines.
struct RestoreItemText
{
    int nCode;
    CBackupManger::ItemSlot nSlot;
    UINT nPrepareLine;   // 0: none
    UINT nRestoreLine;
};

// Code 2 has no row: there may be several identities, so they are found by name in
// m_restoreIdentityMap. The rows for 4 and 22 serve the lookups of item and restore line;
// StartRestore writes the prepare lines of those two itself.
const RestoreItemText g_restoreItems[] = {
    {0, CBackupManger::slotOutlook, IDS_PREPARE_OUTLOOK, IDS_RESTORE_OUTLOOK},
    {4, CBackupManger::slotMyFiles, IDS_RESTORE_MY_FILES, IDS_RESTORE_MY_FILES},
    {13, CBackupManger::slotFavorites, IDS_PREPARE_FAVORITES, IDS_RESTORE_FAVORITES},
    {15, CBackupManger::slotWab, IDS_PREPARE_WAB, IDS_RESTORE_WAB},
    {22, CBackupManger::slotPrograms, IDS_PREPARE_PROGRAMS, IDS_RESTORE_PROGRAMS},
    {24, CBackupManger::slotFonts, IDS_PREPARE_FONTS, IDS_RESTORE_FONTS},
    {29, CBackupManger::slotEudora, IDS_PREPARE_EUDORA, IDS_RESTORE_EUDORA},
    {30, CBackupManger::slotDesktop, IDS_PREPARE_DESKTOP, IDS_RESTORE_DESKTOP},
    {51, CBackupManger::slotRegistry, IDS_PREPARE_REGISTRY, IDS_RESTORE_REGISTRY},
    {52, CBackupManger::slotIESettings, IDS_PREPARE_IE_SETTINGS, IDS_RESTORE_IE_SETTINGS},
    {55, CBackupManger::slotWinSettings, IDS_PREPARE_WIN_SETTINGS, IDS_RESTORE_WIN_SETTINGS},
    {72, CBackupManger::slotMsn, IDS_PREPARE_MSN, IDS_RESTORE_MSN},
};

// Compares the end of the path without regard to case, so the extension is given with its dot:
// "mail.pst" matches ".PST" by its last four characters.
BOOL HasExtension(const CString& strPath, LPCSTR pszExtension)
{
    int nLength = (int)strlen(pszExtension);
    return strPath.GetLength() >= nLength && strPath.Right(nLength).CompareNoCase(pszExtension) == 0;
}

const RestoreItemText* FindRestoreItemText(int nCode)
{
    for (const RestoreItemText& item : g_restoreItems) {
        if (item.nCode == nCode)
            return &item;
    }
    return nullptr;
}

}  // namespace

// Null means either a code without a row or a slot without an item; callers treat both as nothing
// to restore. Code 2 gives null too and has to go through GetRestoreIdentity.
CBackupItem* CBackupManger::GetRestoreItem(int nCode) const
{
    const RestoreItemText* pText = FindRestoreItemText(nCode);
    return pText != nullptr ? m_items[pText->nSlot] : nullptr;
}

// Gives 0 for a code that has no line, so 0 must be tested before a text is loaded.
UINT CBackupManger::GetRestoreLine(int nCode)
{
    if (nCode == 2)
        return IDS_RESTORE_IDENTITY;
    const RestoreItemText* pText = FindRestoreItemText(nCode);
    return pText != nullptr ? pText->nRestoreLine : 0;
}

// A null item takes the name out of the map, so a name that is found has an item behind it. The
// map holds bare pointers, and an item replaced or removed here is not deleted.
void CBackupManger::SetRestoreIdentity(LPCSTR pszName, CBackupItem* pData)
{
    if (pData != nullptr)
        m_restoreIdentityMap.SetAt(pszName, pData);
    else
        m_restoreIdentityMap.RemoveKey(pszName);
}

// The key is the identity's name as the contents tree shows it, since PrepareTreeItems looks it up
// by the text of the ticked node.
CBackupItem* CBackupManger::GetRestoreIdentity(LPCSTR pszName) const
{
    void* pData = nullptr;
    return m_restoreIdentityMap.Lookup(pszName, pData) ? static_cast<CBackupItem*>(pData) : nullptr;
}

void CBackupManger::WriteRestoreReport(LPCSTR pszTargetFolder, LPCSTR pszReportLibrary)
{
    // Without a library from the caller, the template comes from the program's own one.
    CString strLibrary = pszReportLibrary != nullptr ? CString(pszReportLibrary) : GetAppFilePath("Pagrel.dll");
    m_report.LoadTemplate(strLibrary, "report_reg_r.html");
    m_report.SetMarker("<!--$RestoreInfo$-->");
    CString strLine;
    strLine.Format("%s %s", (LPCSTR)LoadText(IDS_RESTORE_TARGET), pszTargetFolder);
    m_report.AddLine(strLine);
}

// The code and the size are added only once PrepareRestore has given 0, so a failed item leaves
// neither behind. The heading goes in first, and so stands in the report even when the preparation
// fails.
int CBackupManger::PrepareChosenItem(int nCode, CBackupItem& item)
{
    const RestoreItemText* pText = FindRestoreItemText(nCode);
    if (pText != nullptr && pText->nPrepareLine != 0) {
        m_report.AddLine("");
        m_report.AddLine(LoadText(pText->nPrepareLine));
    }
    int nResult = item.PrepareRestore();
    if (nResult != 0)
        return nResult;
    m_restoreCodes.Add((WORD)nCode);
    m_nRestoreTotal += item.GetRestoreSize();
    return 0;
}

int CBackupManger::PrepareTreeItems()
{
    // No tree is no error: StartRestore still goes on to My Files and the programs.
    if (m_pRestoreTree == nullptr || m_pRestoreTree->GetSafeHwnd() == nullptr)
        return 0;
    for (HTREEITEM hItem = m_pRestoreTree->GetFirstCheckedItem(); hItem != nullptr;
         hItem = m_pRestoreTree->GetNextCheckedItem(hItem)) {
        // The item data is the address of the record InsertCategory made; a node without one is
        // passed over.
        auto pRecord = reinterpret_cast<const CategoryRecord*>(m_pRestoreTree->GetItemData(hItem));
        if (pRecord == nullptr)
            continue;
        int nCode = (int)pRecord->code, nResult = 0;
        if (nCode == 0) {
            // Outlook has to be closed before its item is prepared; otherwise the whole start ends
            // with restoreOutlookRuns.
            if (CloseOutlookIfRunning() != 0)
                return restoreOutlookRuns;
            if (m_items[slotOutlook] != nullptr)
                nResult = PrepareChosenItem(0, *m_items[slotOutlook]);
        } else if (nCode == 2) {
            if (AskCloseOutlookExpress(TRUE) != 0)
                return restoreOutlookRuns;
            CString strName = m_pRestoreTree->GetItemText(hItem);
            CBackupItem* pIdentity = GetRestoreIdentity(strName);
            if (pIdentity != nullptr) {
                nResult = pIdentity->PrepareRestore();
                if (nResult == 0) {
                    // Name and code are added together: the nth code 2 in m_restoreCodes belongs
                    // to the nth name here, and CountRestoreFiles pairs them that way.
                    m_restoreIdentities.Add(strName);
                    m_restoreCodes.Add(2);
                    m_nRestoreTotal += pIdentity->GetRestoreSize();
                }
            }
        } else if (nCode != 4 && nCode != 22 && GetRestoreItem(nCode) != nullptr) {
            // Codes 4 and 22 are left to StartRestore, which prepares them ticked or not; taking
            // them here as well would count their sizes twice. A code without an item falls
            // through with result 0.
            nResult = PrepareChosenItem(nCode, *GetRestoreItem(nCode));
        }
        if (nResult != 0)
            return nResult;
    }
    return 0;
}

// Gives startRefused while a worker runs, the first failing result of opening or preparing,
// restoreNothing when no code was gathered, or else what StartWorker gives. The running test
// stands first because the steps after it change the archive and the lists.
int CBackupManger::StartRestore(HWND hWindow)
{
    if (IsWorkerRunning()) {
        LogPrintf("StartRestore refused: a job is running");
        return startRefused;
    }
    // A restore closes its backup when it ends: another restore of the same opened backup (the
    // restore program's second one) opens it again, with the password given at the first opening.
    const CCurrentJob& job = GetCurrentJob();
    if (job.m_nRestoreMode == CBackupArchive::modeOneArchive && m_archive.IsClosed() &&
        !job.m_strRestoreArchivePath.IsEmpty()) {
        int nOpened = OpenArchiveForRestore(job.m_strRestoreArchivePath);
        if (nOpened != 0)
            return nOpened;
        // The path names the last part of a backup of several parts.
        m_nRestoreVolume = job.m_nRestoreLastPart > 0 ? job.m_nRestoreLastPart : -1;
    }
    // SwitchRestoreVolume does not ask again for a part noted here, so the notes are dropped to
    // give each start a new chance at a missing part.
    m_unavailableParts.clear();
    m_bCursorRestored = FALSE;
    // A start that ended early leaves its codes, names and total behind; they are emptied here so
    // that they are not restored or counted with the new choice.
    m_restoreCodes.RemoveAll();
    m_restoreIdentities.RemoveAll();
    m_nRestoreTotal = 0;
    m_nRestoreFiles = 0;
    int nResult = PrepareTreeItems();
    if (nResult != 0)
        return nResult;
    if (CBackupItem* pMyFiles = m_items[slotMyFiles]) {
        nResult = pMyFiles->PrepareRestore();
        if (nResult != 0)
            return nResult;
        // The list is tested beside the size because empty files have to come back too: three
        // files of 0 bytes give size 0 but a list of 3, and code 4 is added.
        if (pMyFiles->GetRestoreSize() != 0 || pMyFiles->m_restoreList.GetSize() != 0) {
            m_report.AddLine("");
            m_report.AddLine(LoadText(IDS_RESTORE_MY_FILES));
            m_restoreCodes.Add(4);
            m_nRestoreTotal += pMyFiles->GetRestoreSize();
        }
    }
    if (CBackupItem* pPrograms = m_items[slotPrograms]) {
        nResult = pPrograms->PrepareRestore();
        if (nResult != 0)
            return nResult;
        // Each program gets its own code 22, and its place among them is its number: three
        // programs give 22, 22, 22 for the lists 0, 1 and 2. The size test below governs only the
        // report lines and the total.
        int nPrograms = m_pPrograms != nullptr ? m_pPrograms->GetRestoreProgramCount() : 0;
        for (int i = 0; i < nPrograms; ++i)
            m_restoreCodes.Add(22);
        if (pPrograms->GetRestoreSize() != 0) {
            m_report.AddLine("");
            m_report.AddLine(LoadText(IDS_PREPARE_PROGRAMS));
            m_nRestoreTotal += pPrograms->GetRestoreSize();
        }
    }
    if (m_restoreCodes.GetSize() == 0)
        return restoreNothing;
    // Counted only now, because the count walks the finished list of codes.
    m_nRestoreFiles = CountRestoreFiles();
    m_report.SetMarker("<!--$RestoreSt$-->");
    BeginRegFileRestore();
    m_nRestoreFailures = 0;
    m_archive.SetMode(job.m_nRestoreMode != 0 ? CBackupArchive::modeVolumeSet : CBackupArchive::modeOneArchive);
    return StartWorker(workerRestore, hWindow);
}

int CBackupManger::CountRestoreFiles() const
{
    // The lists the worker will take, code by code, in the same order.
    INT_PTR nFiles = 0;
    // These count the codes 2 and 22 met so far. With the codes 0, 2, 2, 22, the two 2s take names
    // 0 and 1, and the 22 takes program list 0. An identity no longer in the map adds no files but
    // still uses up its name, which keeps the later ones in step.
    int nIdentity = 0, nProgram = 0;
    for (INT_PTR c = 0; c < m_restoreCodes.GetSize(); ++c) {
        int nCode = m_restoreCodes[c];
        const CObArray* pList = nullptr;
        if (nCode == 2) {
            CBackupItem* pIdentity = nIdentity < m_restoreIdentities.GetSize()
                                         ? GetRestoreIdentity(m_restoreIdentities[nIdentity++]) : nullptr;
            pList = pIdentity != nullptr ? &pIdentity->m_restoreList : nullptr;
        } else if (nCode == 22) {
            pList = m_pPrograms != nullptr ? m_pPrograms->GetRestoreProgramList(nProgram++) : nullptr;
        } else if (CBackupItem* pItem = GetRestoreItem(nCode)) {
            pList = &pItem->m_restoreList;
        }
        if (pList != nullptr)
            nFiles += pList->GetSize();
    }
    return (int)nFiles;
}

// Whatever stands at strTo is deleted, since MoveFileA does not replace a file; its attributes are
// reset first because a read-only file cannot be deleted. A caller that wants to keep that file
// must move it away beforehand. When the move fails, strFrom stays where it is and the report says
// so.
BOOL CBackupManger::RenameAside(const CString& strFrom, const CString& strTo)
{
    ::SetFileAttributesA(strTo, FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(strTo);
    CString strLine;
    if (!::MoveFileA(strFrom, strTo)) {
        strLine.Format(LoadText(IDS_RESTORE_RENAME_FAILED), (LPCSTR)strFrom, (LPCSTR)strTo);
        m_report.AddLine(strLine);
        return FALSE;
    }
    AfxFormatString2(strLine, IDS_RESTORE_RENAMED, strFrom, strTo);
    m_report.AddLine(strLine);
    return TRUE;
}

// TRUE lets the stored file be written to the target. A target that does not exist gives TRUE for
// any code; the rules by code matter only when something is in the way.
BOOL CBackupManger::PrepareRestoreTarget(LPCSTR pszTarget, int nCode, int nEntryNumber, int nKind)
{
    CString strTarget = pszTarget;
    if (!PathExists(strTarget))
        return TRUE;
    const CSettings& settings = GetGlobals().m_settings;
    switch (nCode) {
    case 0:
        // The user's shortcut file is kept under a free name beside the restored one.
        if (HasExtension(strTarget, ".FAV"))
            return RenameAside(strTarget, UniqueFileName(strTarget));
        if (HasExtension(strTarget, ".PST")) {
            // The store in the way becomes the ".xbak" the profile repair looks for; one kept by
            // an earlier restore keeps its data under a free name.
            CString strKept = strTarget + ".xbak";
            // The order protects the older store: RenameAside deletes what has the new name, so
            // "a.pst.xbak" must be gone before "a.pst" takes that name. If it cannot be moved,
            // nothing is renamed and the file is not restored.
            if (PathExists(strKept) && !RenameAside(strKept, UniqueFileName(strKept)))
                return FALSE;
            return RenameAside(strTarget, strKept);
        }
        return TRUE;
    case 2:
        if (settings.m_nP_OERENAME != 0) {
            m_report.AddLine(LoadText(IDS_RESTORE_RENAMING));
            RenameAside(strTarget, NextPartName(strTarget));
        }
        return TRUE;
    case 4:
    case 22:
        // Program entries of this kind are written without asking the overwrite setting.
        if (nCode == 22 && nKind == 49)
            return TRUE;
        return MayOverwrite(strTarget, nEntryNumber, settings.m_nResFileType);
    case 15:
        // With the setting at 0 the address book is written over; otherwise it is restored only if
        // the present one could be renamed.
        return settings.m_nR_Wab_Save == 0 || RenameAside(strTarget, UniqueFileName(strTarget));
    case 13:
    case 29:
    case 30:
    case 52:
    case 53:
    case 54:
    case 55:
    case 72:
    case 73:
    case 74:
    case 75:
    case 76:
        return TRUE;
    default:
        // A code without a case, 24 and 51 among them, leaves a file already there as it is.
        return FALSE;
    }
}

// The setting 0 keeps every existing file, 1 replaces it unless it is newer than the stored one,
// and any other value replaces it. Under 1, a time that cannot be read on either side keeps the
// existing file.
BOOL CBackupManger::MayOverwrite(const CString& strTarget, int nEntryNumber, int nResFileType)
{
    if (nResFileType == 0)
        return FALSE;
    if (nResFileType != 1)
        return TRUE;
    struct _stat64 status;
    if (_stat64(strTarget, &status) != 0)
        return FALSE;
    CZipFileHeader header;
    if (nEntryNumber < 0 || !m_archive.GetFileInfo(header, nEntryNumber))
        return FALSE;
    // A target changed at second 11 may be stored as 10: 10 + 1 >= 11 lets it be replaced, while a
    // target of second 12 is newer and stays.
    time_t tStored = header.GetTime();
    // The ZIP format keeps times to two seconds: a target written at the stored time compares equal.
    return tStored + 1 >= status.st_mtime;
}
