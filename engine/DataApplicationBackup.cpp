// CDataApplicationObject: gathering an installed program into its backup list: the installation
// folder (kind 44), the registry records as .reg files (45), the single files (46, or 49 for a
// copy with path macros), the extra folders (47), and its own list AppObj.xdat first.
#include "engine/DataApplicationObject.h"

#include "foundation/FolderFinder.h"
#include "engine/BackupManger.h"
#include "engine/CatalogFiles.h"
#include "engine/DataApp_Files.h"
#include "engine/DataApp_Folders.h"
#include "engine/DataApp_Registry.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "engine/PathChecks.h"
#include "engine/PathMacros.h"
#include "engine/ProgramKeyExporter.h"
#include "engine/ProtectedFolders.h"
#include "engine/ReportLines.h"
#include "foundation/AppPaths.h"
#include "resources/ResourceIds.h"

namespace {

// Used twice: for the list file in the work folder and for the last part of its entry name.
const char g_szAppObjFile[] = "AppObj.xdat";

// Polled before each record and each folder entry, so a cancel takes effect between files, not
// within one.
BOOL IsJobCancelled()
{
    return GetBackupManager().m_evCancel.IsSet();
}

// Without a report log the line is dropped and the backup goes on.
void AddProgramReportLine(UINT nLabelId, LPCSTR pszValue)
{
    if (CLogText* pReport = GetItemJobHost().GetReportLog())
        AddLabelledLine(*pReport, nLabelId, pszValue);
}

}  // namespace

CString CDataApplicationObject::GetEntryFolderName() const
{
    // The name becomes a folder of the backup and of the temporary folder: characters no file
    // name holds become "_", and so does a name of dots alone.
    CString strName = m_strName;
    for (int i = 0; i < strName.GetLength(); ++i) {
        char ch = strName[i];
        // The cast matters: where char is signed, a character above 127 is negative and would pass
        // for a control character.
        if ((unsigned char)ch < 32 || strchr("\\/:*?\"<>|", ch) != nullptr)
            strName.SetAt(i, '_');
    }
    CString strDots = strName;
    // Only the copy is trimmed, as a test: "..." and an empty name leave nothing and become "_",
    // while ".Tool" keeps its dot.
    strDots.Trim(". ");
    if (strDots.IsEmpty())
        strName = "_";
    return strName;
}

// Ends in a backslash, so callers append the rest directly. The work folder uses the same
// "APP\name" part below the temporary folder.
CString CDataApplicationObject::GetEntryPrefix() const
{
    return "APP\\" + GetEntryFolderName() + "\\";
}

// An empty result means that there is no temporary folder or that the subfolder could not be made;
// BackupProgram then gives up with itemCancel. The folder is looked up after its creation, so one
// that existed before serves as well.
CString CDataApplicationObject::GetWorkFolder() const
{
    CString strTemp = GetItemJobHost().GetBackupTempDir();
    if (strTemp.IsEmpty())
        return CString();
    CString strFolder = JoinPath(strTemp, "APP\\" + GetEntryFolderName());
    CreateFolderPath(strFolder);
    return IsExistingFolder(strFolder) ? strFolder : CString();
}

// The file is checked before anything is appended. After itemOk the new record is the last one in
// m_backupList, which AddFolderTree relies on; after another result the list is unchanged.
int CDataApplicationObject::AddProgramFile(LPCSTR pszPath, LPCSTR pszEntryPart, int nKind)
{
    CFileStatus status;
    int nResult = CheckReadable(pszPath, status, TRUE);
    if (nResult != itemOk)
        return nResult;
    static const char* const s_kindFolders[] = {"Files\\", "Reg\\", "AFile\\", "AFolder\\"};
    CAddInfo* pRecord = AppendFileRecord(pszPath, status);
    pRecord->m_nEntryKind = (DWORD)nKind;
    // The kind must be 44 to 47, or 49, as it picks the subfolder: 45 gives index 1, "Reg\", so
    // "3.reg" is stored as "APP\name\Reg\3.reg". Kind 49 shares "AFile\" with 46, since both come
    // from the same list of single files and differ only in the macros.
    pRecord->m_strEntryName = GetEntryPrefix() + s_kindFolders[nKind == 49 ? 2 : nKind - 44] + pszEntryPart;
    return itemOk;
}

// Recurses with pszFolder fixed and pszRelative growing from "", so each entry name keeps its path
// below the starting folder: "sub" and "a.txt" give "sub\a.txt". Only itemCancel and itemAbortScan
// stop the walk; a file that fails in another way is left out and the rest goes on.
int CDataApplicationObject::AddFolderTree(LPCSTR pszFolder, LPCSTR pszPattern, BOOL bRecurse, int nKind,
                                          LPCSTR pszSourceFolder, LPCSTR pszRelative)
{
    CFolderFinder finder;
    finder.SetRoot(JoinPath(pszFolder, pszRelative));
    finder.SetPattern(FolderPattern(pszPattern));
    BOOL bMore = finder.StartFind();
    while (bMore) {
        // The result tells whether to go round again, not whether there is an entry now: the last
        // entry is still handled after FALSE. HasEntry covers the case where there is none.
        bMore = finder.FindNext();
        if (!finder.HasEntry())
            break;
        if (IsJobCancelled())
            return itemAbortScan;
        if (finder.IsDots())
            continue;
        CString strRelative = *pszRelative != '\0' ? CString(pszRelative) + "\\" + finder.GetFileName()
                                                   : finder.GetFileName();
        int nResult = itemOk;
        if (finder.IsDirectory()) {
            if (bRecurse)
                nResult = AddFolderTree(pszFolder, pszPattern, bRecurse, nKind, pszSourceFolder, strRelative);
        } else {
            nResult = AddProgramFile(finder.GetFilePath(), strRelative, nKind);
            // Extra folders pass their path as the definition gives it, before macros are
            // expanded, and it is kept with each file. The installation folder passes null and
            // leaves the field alone.
            if (nResult == itemOk && pszSourceFolder != nullptr)
                static_cast<CAddInfo*>(m_backupList[m_backupList.GetSize() - 1])->m_strTreePath = pszSourceFolder;
        }
        if (nResult == itemCancel || nResult == itemAbortScan)
            return nResult;
    }
    return itemOk;
}

// For example "cfg; .ini;a?.txt;;" becomes "*.cfg;*.ini;a?.txt": blanks are trimmed, empty parts
// dropped, and a part with a wildcard or an inner dot is kept as written. An empty list gives an
// empty pattern.
CString CDataApplicationObject::FolderPattern(LPCSTR pszExtensions)
{
    // A ";"-separated list of wildcard patterns. Definitions written for one extension name it
    // bare ("cfg" or ".cfg"): such a pattern, without wildcards or any other dot, stands for the
    // files of that extension.
    CString strPatterns;
    CString strList = pszExtensions;
    int nStart = 0;
    while (nStart < strList.GetLength()) {
        int nEnd = strList.Find(';', nStart);
        if (nEnd < 0)
            nEnd = strList.GetLength();
        CString strPattern = strList.Mid(nStart, nEnd - nStart);
        strPattern.Trim();
        // Moved on before the test for an empty part, or the "continue" would find the same part
        // forever.
        nStart = nEnd + 1;
        if (strPattern.IsEmpty())
            continue;
        CString strBare = strPattern[0] == '.' ? strPattern.Mid(1) : strPattern;
        if (!strBare.IsEmpty() && strBare.FindOneOf("*?.") < 0)
            strPattern = "*." + strBare;
        if (!strPatterns.IsEmpty())
            strPatterns += ';';
        strPatterns += strPattern;
    }
    return strPatterns;
}

// Each file is stored under its index in m_files, not under its own name. A skipped record leaves
// a gap, so the number still leads to the right record: m_files[3] is always entry "3".
int CDataApplicationObject::BackupFileRecords(const CString& strWork)
{
    CPathMacros& macros = GetPathMacros();
    for (INT_PTR i = 0; i < m_files.GetSize(); ++i) {
        if (IsJobCancelled())
            return itemAbortScan;
        CDataApp_Files& record = *static_cast<CDataApp_Files*>(m_files[i]);
        CString strFrom = record.m_strFrom;
        // The macro object is also used by the other record lists, so the roots are set for this
        // program before each use.
        macros.SetRoots(m_strInstallFolder, m_strMainFilePath);
        macros.ReplaceMacros(strFrom, TRUE, FALSE);
        // A file this machine does not have is passed over; the program's backup does not fail for
        // it.
        if (!IsExistingFile(strFrom))
            continue;
        CString strIndex;
        strIndex.Format("%d", (int)i);
        CString strPath = strFrom;
        int nKind = 46;
        if (record.m_bFilter) {
            // The copy, not the file, carries the path macros.
            strPath = JoinPath(strWork, "AFile" + strIndex);
            if (!::CopyFileA(strFrom, strPath, FALSE) || !macros.RewriteRegFilePaths(strPath, TRUE, FALSE))
                continue;
            nKind = 49;
        }
        if (record.m_bCompareTimeStamp) {
            // Taken from the original, as a filtered copy may have another time, and put into the
            // record before BackupProgram saves the list.
            CFileStatus status;
            if (CFile::GetStatus(strFrom, status))
                record.m_nTimeStamp = (DWORD)status.m_mtime.GetTime();
        }
        // Only itemCancel ends the loop; after another failure just this file is missing from the
        // list.
        if (AddProgramFile(strPath, strIndex, nKind) == itemCancel)
            return itemCancel;
    }
    return itemOk;
}

int CDataApplicationObject::BackupFolderRecords()
{
    for (INT_PTR i = 0; i < m_folders.GetSize(); ++i) {
        if (IsJobCancelled())
            return itemAbortScan;
        const CDataApp_Folders& record = *static_cast<const CDataApp_Folders*>(m_folders[i]);
        CString strFolder = record.m_strFrom;
        GetPathMacros().SetRoots(m_strInstallFolder, m_strMainFilePath);
        GetPathMacros().ReplaceMacros(strFolder, TRUE, FALSE);
        strFolder.TrimRight('\\');
        if (!IsExistingFolder(strFolder))
            continue;
        // The expanded path is searched, while the unexpanded one goes along to be stored with the
        // files. Unlike a single file, a folder hands on every result other than itemOk.
        int nResult = AddFolderTree(strFolder, record.m_strExtension, record.m_bIncludeSub, 47, record.m_strFrom, "");
        if (nResult != itemOk)
            return nResult;
    }
    return itemOk;
}

int CDataApplicationObject::BackupRegistryRecords(CProgramKeyExporter* pExporter, const CString& strWork)
{
    for (INT_PTR i = 0; i < m_registryKeys.GetSize(); ++i) {
        if (IsJobCancelled())
            return itemAbortScan;
        const CDataApp_Registry& record = *static_cast<const CDataApp_Registry*>(m_registryKeys[i]);
        CString strName;
        // The index names the file: record 2 is exported to "2.reg" and stored as
        // "APP\name\Reg\2.reg".
        strName.Format("%d.reg", (int)i);
        CString strFile = JoinPath(strWork, strName);
        ::DeleteFileA(strFile);
        // Any older file was deleted just before, so one found now comes from this export. A key
        // that cannot be exported is named in the report and the next one is tried.
        if (pExporter == nullptr || !pExporter->ExportKey(record, strFile) || !IsExistingFile(strFile)) {
            AddProgramReportLine(IDS_PROGRAM_KEY_NOT_EXPORTED, record.m_strKey);
            continue;
        }
        // The paths are rewritten before the file is added, because AddProgramFile takes the
        // file's status for its record.
        GetPathMacros().SetRoots(m_strInstallFolder, m_strMainFilePath);
        GetPathMacros().RewriteRegFilePaths(strFile, TRUE, TRUE);
        if (AddProgramFile(strFile, strName, 45) == itemCancel)
            return itemCancel;
    }
    return itemOk;
}

// Gathers into m_backupList in a fixed order: installation folder, single files, extra folders,
// registry keys. The list itself is saved last, when the records hold their time stamps. A step
// that does not return itemOk ends the run and no list is saved.
int CDataApplicationObject::BackupProgram(CProgramKeyExporter* pExporter)
{
    // A second run starts afresh instead of doubling the records.
    m_backupList.RemoveAll();
    AddProgramReportLine(IDS_PROGRAM_BACKUP, m_strName);
    // Everything of this program that is written here (its .reg files, filtered copies, its
    // list) lies in a folder of its own, so that no program overwrites another's before they are
    // stored.
    CString strWork = GetWorkFolder();
    if (strWork.IsEmpty())
        return itemCancel;
    // These conditions concern the installation folder alone: the file, folder and registry
    // records are gathered even when it is skipped or refused.
    if (m_bEnabled && !m_strInstallFolder.IsEmpty() && IsExistingFolder(m_strInstallFolder)) {
        if (IsProtectedFolder(m_strInstallFolder)) {
            AddProgramReportLine(IDS_PROGRAM_FOLDER_REFUSED, m_strInstallFolder);
        } else {
            int nResult = AddFolderTree(m_strInstallFolder, "*.*", m_bDetectionIncludeSub, 44, nullptr, "");
            if (nResult != itemOk)
                return nResult;
        }
    }
    int nResult = BackupFileRecords(strWork);
    if (nResult == itemOk)
        nResult = BackupFolderRecords();
    if (nResult == itemOk)
        nResult = BackupRegistryRecords(pExporter, strWork);
    if (nResult != itemOk)
        return nResult;
    if (IsJobCancelled())
        return itemAbortScan;
    return SaveList("APP\\" + GetEntryFolderName() + "\\" + g_szAppObjFile, FALSE) ? itemOk : itemCancel;
}

BOOL CDataApplicationObject::SaveList(LPCSTR pszFileName, BOOL bToManager)
{
    if (!CBackupItem::SaveList(pszFileName, bToManager))
        return FALSE;
    // The base class saves first, since the record renamed here is the list file's own. This
    // relies on that record standing at index 0 of the list it was added to, the manager's or this
    // item's.
    CBackupItem* pTarget = bToManager ? GetItemJobHost().GetManagerItem() : this;
    if (pTarget != nullptr && pTarget->m_backupList.GetSize() > 0)
        static_cast<CAddInfo*>(pTarget->m_backupList[0])->m_strEntryName = GetEntryPrefix() + g_szAppObjFile;
    return TRUE;
}
