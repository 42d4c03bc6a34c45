// CDataApplicationObject: putting a backed-up program back (its restore list from AppObj.xdat,
// then the INI values, shortcuts and components after the files are written) and removing a
// program's data. Every target comes from the definition and from entry names checked to stay
// below the program's own folders; places no program owns are refused.
#include "engine/DataApplicationObject.h"

#include "classlib/Registry.h"
#include "engine/CatalogFiles.h"
#include "engine/DataApp_Files.h"
#include "engine/DataApp_IniFiles.h"
#include "engine/DataApp_Links.h"
#include "engine/DataApp_Registry.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "engine/PathChecks.h"
#include "engine/PathMacros.h"
#include "engine/ProtectedFolders.h"
#include "engine/RegRootKeyName.h"
#include "engine/ReportLines.h"
#include "foundation/FileLists.h"
#include "mfc/SystemActions.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"

#include <shlwapi.h>

namespace {

const char g_szAppObjName[] = "AppObj.xdat";
const int kListNotReadable = 20;

void AddRestoreReportLine(UINT nLabelId, LPCSTR pszValue)
{
    // With no report log open the line is dropped; callers need not check first.
    if (CLogText* pReport = GetItemJobHost().GetReportLog())
        AddLabelledLine(*pReport, nLabelId, pszValue);
}

// A path below a folder: no drive, no root, no "." or ".." part, no empty part.
BOOL IsPlainRelativePath(const CString& strPath)
{
    // A colon anywhere is refused, which covers "C:\x" and "C:x" as well as a stream name such as
    // "a.txt:s".
    if (strPath.IsEmpty() || strPath.Find(':') >= 0)
        return FALSE;
    CString strRest = strPath;
    strRest.Replace('/', '\\');
    // Takes one part off the front on each pass. "a\b" yields "a" and "b" and passes; "\a" and
    // "a\\b" fail on an empty part; "a\" fails because a separator was found with nothing after
    // it.
    while (!strRest.IsEmpty()) {
        int nSlash = strRest.Find('\\');
        CString strPart = nSlash >= 0 ? strRest.Left(nSlash) : strRest;
        strRest = nSlash >= 0 ? strRest.Mid(nSlash + 1) : CString();
        if (strPart.IsEmpty() || strPart == "." || strPart == ".." || (nSlash >= 0 && strRest.IsEmpty()))
            return FALSE;
    }
    return TRUE;
}

CString FileNameOf(const CString& strPath)
{
    // With no backslash ReverseFind gives -1, so Mid starts at 0 and the whole text is the name.
    return strPath.Mid(strPath.ReverseFind('\\') + 1);
}

// A key at least two levels below its root ("HKEY_CURRENT_USER\Software\Vendor"): the root and
// the path below it. FALSE for anything shallower.
BOOL SplitProgramKey(LPCSTR pszKey, HKEY& hRoot, CString& strSubKey)
{
    if (!RegRootKeyName(pszKey, &hRoot, &strSubKey))
        return FALSE;
    // Outer backslashes go first, so that "Software\" does not count as two levels.
    // "Software\Vendor" has its separator at 8 and passes; "Software" alone gives -1 and fails.
    strSubKey.Trim('\\');
    int nSlash = strSubKey.Find('\\');
    return nSlash > 0 && nSlash + 1 < strSubKey.GetLength();
}

}  // namespace

CString CDataApplicationObject::Expanded(const CString& strPath) const
{
    CString strExpanded = strPath;
    // The roots are set before each expansion, so the result rests on this program's folder and
    // main file and not on roots set for another.
    GetPathMacros().SetRoots(m_strInstallFolder, m_strMainFilePath);
    GetPathMacros().ReplaceMacros(strExpanded, TRUE, FALSE);
    return strExpanded;
}

CString CDataApplicationObject::GetRestoreFolder() const
{
    if (m_bOtherRestoreFolder)
        return m_strOtherRestoreFolder;
    if (!m_strRestorePath.IsEmpty())
        return Expanded(m_strRestorePath);
    return m_strInstallFolder;
}

CDataApplicationObject::EntryTarget CDataApplicationObject::TargetOfEntry(const CAddInfo& record,
                                                                         const CStringArray& filtered,
                                                                         CString& strTarget) const
{
    static const char* const s_kindFolders[] = {"Files\\", "Reg\\", "AFile\\", "AFolder\\"};
    // Kinds 44 to 47 index the folder table directly, 44 giving "Files\" and 47 "AFolder\". Kind
    // 49 shares "AFile\" with 46, and 48 has no folder here, so it is refused with the kinds out
    // of range.
    int nKind = (int)record.m_nEntryKind;
    if (nKind < 44 || nKind > 49 || nKind == 48)
        return entryRefused;
    CString strStart = GetEntryPrefix() + s_kindFolders[nKind == 49 ? 2 : nKind - 44];
    // The name must be longer than the prefix, so the rest taken below is not empty. The prefix is
    // compared without regard to case.
    if (record.m_strEntryName.GetLength() <= strStart.GetLength() ||
        record.m_strEntryName.Left(strStart.GetLength()).CompareNoCase(strStart) != 0)
        return entryRefused;
    CString strRest = record.m_strEntryName.Mid(strStart.GetLength());
    switch (nKind) {
    case 44: {
        CString strFolder = GetRestoreFolder();
        // Both halves of the target are checked: the entry name may not climb out of the folder,
        // and the folder itself may not be a protected one.
        if (!IsPlainRelativePath(strRest) || IsProtectedFolder(strFolder))
            return entryRefused;
        strTarget = strFolder + "\\" + strRest;
        // The filtered paths are where the records' files came from. They match only when the
        // restore folder leads back to that same place; restored elsewhere, the file is written
        // here as well.
        for (INT_PTR i = 0; i < filtered.GetSize(); ++i) {
            // The file comes back through its own file record.
            if (filtered[i].CompareNoCase(strTarget) == 0)
                return entryPassOver;
        }
        return entryRestore;
    }
    case 45:
        // Registry files go straight into the program's work folder, so a name with a subfolder is
        // refused.
        if (!IsPlainRelativePath(strRest) || strRest.Find('\\') >= 0)
            return entryRefused;
        strTarget = GetWorkFolder() + "\\" + strRest;
        return entryRestore;
    case 47: {
        CString strFolder = Expanded(record.m_strTreePath);
        strFolder.TrimRight('\\');
        // The folder must be on a drive and below its root. "C:\" is trimmed to "C:", length 2,
        // and refused; "C:\A" has length 4 and passes; "\\server\share" fails on its second
        // character. The length test also has to come before the index.
        if (!IsPlainRelativePath(strRest) || strFolder.GetLength() < 4 || strFolder[1] != ':')
            return entryRefused;
        strTarget = strFolder + "\\" + strRest;
        return entryRestore;
    }
    default: {
        // 46 and 49: the entry names the file record by its index.
        if (strRest.GetLength() > 6)
            return entryRefused;
        for (int n = 0; n < strRest.GetLength(); ++n) {
            if (strRest[n] < '0' || strRest[n] > '9')
                return entryRefused;
        }
        // The rest is one to six digits here, so the index lies between 0 and 999999: atoi cannot
        // overflow, and only the upper bound is left to check.
        int nIndex = atoi(strRest);
        if (nIndex >= m_files.GetSize())
            return entryRefused;
        const CDataApp_Files& file = *static_cast<const CDataApp_Files*>(m_files[nIndex]);
        // The target joins the record's destination folder with the file name of its source path.
        // RegisterServers and RemoveProgramData build the path the same way, so a change here must
        // be made there too.
        CString strFolder = Expanded(file.m_strTo);
        strFolder.TrimRight('\\');
        CString strName = FileNameOf(Expanded(file.m_strFrom));
        if (strFolder.IsEmpty() || !IsPlainRelativePath(strName))
            return entryRefused;
        strTarget = strFolder + "\\" + strName;
        CFileStatus status;
        // A file already on disk whose time is equal to or later than the recorded one is kept.
        // When there is no such file GetStatus fails and the entry is restored.
        if (file.m_bCompareTimeStamp && CFile::GetStatus(strTarget, status) &&
            (DWORD)status.m_mtime.GetTime() >= file.m_nTimeStamp)
            return entryPassOver;
        return entryRestore;
    }
    }
}

int CDataApplicationObject::RestoreProgram()
{
    // The restore list is only appended to below, so targets left from an earlier run would be
    // restored again if it were not emptied.
    m_backupList.RemoveAll();
    m_restoreList.RemoveAll();
    CString strListName = GetEntryPrefix() + g_szAppObjName;
    CStringArray names;
    names.Add(strListName);
    CItemJobHost& host = GetItemJobHost();
    // The list has to be extracted before it can be read. A code other than itemOk goes back to
    // the caller unchanged.
    int nResult = host.ExtractItemForRestore(names, "");
    if (nResult != itemOk)
        return nResult;
    CString strList = host.ExtractBackupFileToTemp(strListName, nullptr, TRUE);
    if (strList.IsEmpty() || !LoadList(strList))
        return kListNotReadable;
    CStringArray filtered;
    // The paths are expanded once here, because TargetOfEntry compares them with its finished
    // target for every entry of kind 44.
    for (INT_PTR i = 0; i < m_files.GetSize(); ++i) {
        const CDataApp_Files& file = *static_cast<const CDataApp_Files*>(m_files[i]);
        if (file.m_bFilter)
            filtered.Add(Expanded(file.m_strFrom));
    }
    for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<const CAddInfo*>(m_backupList[i]);
        CString strTarget;
        EntryTarget nTarget = TargetOfEntry(record, filtered, strTarget);
        if (nTarget == entryPassOver)
            continue;
        // One refused entry is reported and left out; the others still go ahead, and the result
        // stays itemOk.
        if (nTarget == entryRefused) {
            AddRestoreReportLine(IDS_PROGRAM_UNSAFE_ENTRY, record.m_strEntryName);
            continue;
        }
        CAddInfo* pTarget = new CAddInfo;
        pTarget->m_strEntryName = record.m_strEntryName;
        pTarget->m_strTargetPath = strTarget;
        pTarget->m_bDirectory = record.m_bDirectory;
        pTarget->m_nSize = record.m_nSize;
        pTarget->m_nEntryKind = record.m_nEntryKind;
        // Until Add succeeds nothing else owns the new record, so it is deleted here before the
        // exception goes on.
        try {
            m_restoreList.Add(pTarget);
        } catch (...) {
            delete pTarget;
            throw;
        }
    }
    return itemOk;
}

BOOL CDataApplicationObject::SetIniValues()
{
    CWaitCursor wait;
    // No record's outcome is looked at, so one that has no effect does not hold back those after
    // it.
    for (INT_PTR i = 0; i < m_iniValues.GetSize(); ++i)
        static_cast<const CDataApp_IniFiles*>(m_iniValues[i])->SetIniValue(m_strInstallFolder, m_strMainFilePath);
    return TRUE;
}

BOOL CDataApplicationObject::CreateLinks()
{
    CWaitCursor wait;
    for (INT_PTR i = 0; i < m_links.GetSize(); ++i)
        static_cast<const CDataApp_Links*>(m_links[i])->CreateLink(m_strInstallFolder, m_strMainFilePath);
    return TRUE;
}

BOOL CDataApplicationObject::RegisterServers()
{
    CWaitCursor wait;
    char szSystem[MAX_PATH] = "";
    ::GetSystemDirectoryA(szSystem, sizeof(szSystem));
    // The full path keeps the shell from picking up another regsvr32.exe through its search order.
    CString strRegsvr = CString(szSystem) + "\\regsvr32.exe";
    for (INT_PTR i = 0; i < m_files.GetSize(); ++i) {
        const CDataApp_Files& file = *static_cast<const CDataApp_Files*>(m_files[i]);
        if (!file.m_bRegServer)
            continue;
        CString strFolder = Expanded(file.m_strTo);
        strFolder.TrimRight('\\');
        CString strPath = strFolder + "\\" + FileNameOf(Expanded(file.m_strFrom));
        // The quotes keep a path with spaces as one argument, and -s suppresses the message boxes
        // of regsvr32.
        if (IsExistingFile(strPath))
            CSystemActions::Current().ShellExecute(nullptr, "open", strRegsvr, "-s \"" + strPath + "\"", nullptr,
                                                   SW_SHOWNORMAL);
    }
    return TRUE;
}

BOOL CDataApplicationObject::RemoveProgramData()
{
    if (!m_strInstallFolder.IsEmpty() && IsExistingFolder(m_strInstallFolder)) {
        // The protected check must come before any deletion. RemoveDirectoryA takes only an empty
        // folder, so whatever DeleteTree leaves inside keeps the folder in place.
        if (IsProtectedFolder(m_strInstallFolder))
            AddRestoreReportLine(IDS_PROGRAM_UNSAFE_REMOVAL, m_strInstallFolder);
        else if (DeleteTree(m_strInstallFolder, TRUE, m_bDetectionIncludeSub))
            ::RemoveDirectoryA(m_strInstallFolder);
    }
    for (INT_PTR i = 0; i < m_files.GetSize(); ++i) {
        const CDataApp_Files& file = *static_cast<const CDataApp_Files*>(m_files[i]);
        if (file.m_bNeverUninstall)
            continue;
        CString strFolder = Expanded(file.m_strTo);
        strFolder.TrimRight('\\');
        CString strPath = strFolder + "\\" + FileNameOf(Expanded(file.m_strFrom));
        if (IsExistingFile(strPath))
            ::DeleteFileA(strPath);
    }
    for (INT_PTR i = 0; i < m_registryKeys.GetSize(); ++i) {
        const CDataApp_Registry& record = *static_cast<const CDataApp_Registry*>(m_registryKeys[i]);
        HKEY hRoot = nullptr;
        CString strSubKey;
        // The depth check covers both deletions below, of whole keys and of single values, so a
        // record for "HKEY_CURRENT_USER\Software" is reported and nothing under it is touched.
        if (!SplitProgramKey(record.m_strKey, hRoot, strSubKey)) {
            AddRestoreReportLine(IDS_PROGRAM_UNSAFE_REMOVAL, record.m_strKey);
            continue;
        }
        // A record without value names stands for the whole key. SHDeleteKeyA removes all subkeys
        // too, so it runs only when the record includes them; otherwise the key stays.
        if (record.m_valueNames.GetSize() == 0) {
            if (record.m_bIncludeSub)
                ::SHDeleteKeyA(hRoot, strSubKey);
            continue;
        }
        CRegistry key(hRoot);
        // Deleting values needs no more than KEY_SET_VALUE. A key that cannot be opened, for
        // instance because it is already gone, is passed over.
        if (!key.Open(hRoot, strSubKey, KEY_SET_VALUE))
            continue;
        for (INT_PTR n = 0; n < record.m_valueNames.GetSize(); ++n)
            key.DeleteValue(record.m_valueNames[n]);
    }
    // Links and INI values get the same two roots as when they were created, so both directions
    // resolve a record against the same places.
    for (INT_PTR i = 0; i < m_links.GetSize(); ++i)
        static_cast<const CDataApp_Links*>(m_links[i])->DeleteLink(m_strInstallFolder, m_strMainFilePath);
    for (INT_PTR i = 0; i < m_iniValues.GetSize(); ++i)
        static_cast<const CDataApp_IniFiles*>(m_iniValues[i])->DeleteIniValue(m_strInstallFolder, m_strMainFilePath);
    return TRUE;
}
