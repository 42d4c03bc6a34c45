/*
 * Decides which files are a backup job's own output, so that they stay out of the backup. The
 * constructor brings the job's folders and names and the recorded restore copies into the form
 * Lower gives. The tests compare plain strings, so a path has to go through Lower before it
 * reaches them. Holds and LeaveOut see to that, and both ask IsRestoreCopy before HoldsByName,
 * which tries the set folders, the destination and then the staging folders.
 */
#include "engine/OwnOutput.h"

#include "engine/AddInfo.h"
#include "engine/BackupAside.h"
#include "engine/BackupLock.h"
#include "engine/PathChecks.h"
#include "engine/ProjectData.h"
#include "engine/SetStaging.h"
#include "engine/VolumeSetWorker.h"
#include "foundation/OwnedObArray.h"

#include <string.h>

namespace {

CString Lower(const CString& strText)
{
    CString strLower = strText;
    strLower.MakeLower();
    // IsBelow expects the separator right after the folder's length, so even a root loses its
    // backslash: "D:\" becomes "d:".
    while (!strLower.IsEmpty() && strLower[strLower.GetLength() - 1] == '\\')
        strLower = strLower.Left(strLower.GetLength() - 1);
    return strLower;
}

// Whether the path lies below the folder (both lower case).
BOOL IsBelow(const CString& strPath, const CString& strFolder)
{
    // Without the test for an empty folder, every path that starts with a backslash, such as a UNC
    // path, would count as below it. The folder itself does not count: at least one character must
    // follow the separator.
    return !strFolder.IsEmpty() && strPath.GetLength() > strFolder.GetLength() + 1 &&
           strPath[strFolder.GetLength()] == '\\' && strPath.Left(strFolder.GetLength()) == strFolder;
}

// The program's staging folders, in whatever place they were made.
const char* const kStagingNames[] = {"zbackuptempdir", "zbmexetempdir"};

}  // namespace

COwnOutput::COwnOutput(const CProjectData& project, const CString& strRunTempDir, LPCSTR pszRestoreRecords)
    : m_strDestination(Lower(project.GetDestinationFolder())), m_strBackupName(Lower(GetFileNamePart(project.GetBackupFilePath()))),
      m_strBaseName(Lower(project.GetBackupBaseName())), m_strSetFolder(Lower(GetVolumeSetFolder(project))),
      m_strRunTempDir(Lower(strRunTempDir)), m_strTempParent(Lower(GetFolderPart(strRunTempDir)))
{
    CRestoreJournal::ListCopies(pszRestoreRecords, m_restoreCopies);
    for (CRestoreJournal::RecordedCopy& copy : m_restoreCopies)
        copy.strPath = Lower(copy.strPath);
}

BOOL COwnOutput::IsBackupName(const CString& strName) const
{
    if (strName == m_strBackupName)
        return TRUE;
    // An empty base name would be a prefix of every name, so it matches nothing.
    if (m_strBaseName.IsEmpty() || strName.Left(m_strBaseName.GetLength()) != m_strBaseName)
        return FALSE;
    // The backup, its self-extractor and its parts (".000" on), under any date stamp.
    int nDot = strName.ReverseFind('.');
    // The last dot must come after the base name, not inside it: for base "my.docs" the name
    // "my.docs" has its dot at 2, below 7, and is refused. A name without a dot gives -1 and fails
    // too.
    if (nDot < m_strBaseName.GetLength())
        return FALSE;
    CString strExtension = strName.Mid(nDot + 1);
    if (strExtension == "zbm" || strExtension == "exe")
        return TRUE;
    return strExtension.GetLength() == 3 && strExtension.SpanIncluding("0123456789").GetLength() == 3;
}

BOOL COwnOutput::IsUnfinishedName(const CString& strName) const
{
    for (LPCSTR pszSuffix : {CBackupAside::s_szNewSuffix, CBackupAside::s_szAsideSuffix}) {
        const int nSuffix = (int)strlen(pszSuffix);
        // The rest must itself pass as a backup name: "docs.zbm.new" is tested as "docs.zbm",
        // while "notes.txt.new" stays in the backup.
        if (strName.GetLength() > nSuffix && strName.Right(nSuffix) == pszSuffix &&
            IsBackupName(strName.Left(strName.GetLength() - nSuffix)))
            return TRUE;
    }
    // The self-extractor is built beside the backup under a name the system makes unique:
    // "ZBM", up to four hexadecimal digits, ".tmp".
    if (strName.GetLength() < 8 || strName.GetLength() > 11 || strName.Left(3) != "zbm" || strName.Right(4) != ".tmp")
        return FALSE;
    // The 7 is "zbm" plus ".tmp", so lengths 8 to 11 leave one to four digits: "zbm1a2f.tmp" gives
    // "1a2f".
    CString strNumber = strName.Mid(3, strName.GetLength() - 7);
    return strNumber.SpanIncluding("0123456789abcdef").GetLength() == strNumber.GetLength();
}

BOOL COwnOutput::IsInSetRunFolder(const CString& strPath) const
{
    if (m_strSetFolder.IsEmpty())
        return FALSE;
    for (LPCSTR pszSuffix : {CSetStaging::s_szStagingSuffix, CSetStaging::s_szAsideSuffix}) {
        const CString strStem = m_strSetFolder + pszSuffix;
        if (strPath.Left(strStem.GetLength()) != strStem)
            continue;
        // The folder itself, or an old set aside under a number: "<set>.zbold1".
        const int nSlash = strPath.Find('\\', strStem.GetLength());
        // No further backslash means the path is a file bearing such a name, not something inside
        // the folder.
        if (nSlash < 0)
            continue;
        // For set "d:\set" and path "d:\set.zbold1\a.zip" the stem ends at 12 and the slash is at
        // 13, leaving "1". An unnumbered folder leaves an empty string, which passes as well.
        const CString strNumber = strPath.Mid(strStem.GetLength(), nSlash - strStem.GetLength());
        if (strNumber.SpanIncluding("0123456789").GetLength() == strNumber.GetLength())
            return TRUE;
    }
    return FALSE;
}

BOOL COwnOutput::IsStagingFolder(const CString& strPath) const
{
    // The current run's folder is left to the items: its files are this run's own.
    if (IsBelow(strPath, m_strRunTempDir))
        return FALSE;
    // Another run's folder beside the current one: "ZBM...Temp".
    if (IsBelow(strPath, m_strTempParent)) {
        CString strRest = strPath.Mid(m_strTempParent.GetLength() + 1);
        int nSlash = strRest.Find('\\');
        // A file lying directly in the parent folder has no slash left and gives an empty name,
        // which matches nothing.
        CString strFolder = nSlash >= 0 ? strRest.Left(nSlash) : CString();
        if (strFolder.Left(3) == "zbm" && strFolder.Right(4) == "temp")
            return TRUE;
    }
    for (const char* pszName : kStagingNames) {
        CString strComponent = CString("\\") + pszName;
        int nFound = strPath.Find(strComponent);
        // A backslash is required on both sides, so "zbmexetempdir2" is not taken for a staging
        // folder.
        int nEnd = nFound + strComponent.GetLength();
        if (nFound >= 0 && nEnd < strPath.GetLength() && strPath[nEnd] == '\\')
            return TRUE;
    }
    return FALSE;
}

BOOL COwnOutput::HoldsByName(const CString& strLower) const
{
    if (IsBelow(strLower, m_strSetFolder) || IsInSetRunFolder(strLower))
        return TRUE;
    const CString strName = GetFileNamePart(strLower);
    // The folder must equal the destination: files with such names in its subfolders are not
    // matched here.
    if (!m_strDestination.IsEmpty() && GetFolderPart(strLower) == m_strDestination &&
        (IsBackupName(strName) || IsUnfinishedName(strName)))
        return TRUE;
    return IsStagingFolder(strLower);
}

BOOL COwnOutput::IsRestoreCopy(const CString& strLower) const
{
    for (const CRestoreJournal::RecordedCopy& copy : m_restoreCopies) {
        FileIdentity identity;
        // The path is compared first, so the disk is asked only on a match. The identity then
        // tells the copy from another file that has since taken its name; if it cannot be read,
        // the record does not count.
        if (copy.strPath == strLower && GetFileIdentity(strLower, identity) && identity == copy.identity)
            return TRUE;
    }
    return FALSE;
}

BOOL COwnOutput::Holds(const CString& strPath) const
{
    const CString strLower = Lower(strPath);
    return IsRestoreCopy(strLower) || HoldsByName(strLower);
}

int COwnOutput::LeaveOut(COwnedObArray& files, CStringArray& leftOutByName) const
{
    int nLeftOut = 0;
    CStringArray byName;
    // Runs from the end so that a removal does not shift the elements still to be visited.
    for (INT_PTR i = files.GetSize() - 1; i >= 0; --i) {
        const CAddInfo& file = *static_cast<CAddInfo*>(files[i]);
        const CString strLower = Lower(file.m_strPath);
        // Asked first, so that a restore copy whose name would also match is still left out
        // silently.
        if (IsRestoreCopy(strLower)) {
            files.RemoveAt(i);
            ++nLeftOut;
        } else if (HoldsByName(strLower) || CBackupLock::IsLockFile(file.m_strPath, file.m_nSize)) {
            // Any run's lock beside the backup it writes is left out by its name too.
            byName.Add(file.m_strPath);
            // This deletes the element that file refers to, so its path has to be in byName
            // before.
            files.RemoveAt(i);
            ++nLeftOut;
        }
    }
    // In the list's order.
    for (INT_PTR i = byName.GetSize() - 1; i >= 0; --i)
        leftOutByName.Add(byName[i]);
    return nLeftOut;
}
