#include "engine/BackupAside.h"

#include "engine/BackupLock.h"
#include "engine/BackupParts.h"
#include "engine/CatalogFiles.h"
#include "engine/PathChecks.h"
#include "foundation/RunLog.h"
#include "foundation/StepHold.h"

#include <string.h>

namespace {

// The largest number of parts a backup has.
const int g_nMaxBackupParts = 1000;

void RemoveAsideFile(const CString& strPath)
{
    ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(strPath);
}

BOOL IsWholeBackup(const CString& strBackup)
{
    CStringArray parts;
    BOOL bComplete = ListBackupParts(strBackup, parts);
    for (INT_PTR i = 0; i < parts.GetSize() && bComplete; ++i)
        bComplete = IsExistingFile(parts[i]);
    return bComplete;
}

}  // namespace

void CBackupAside::ListSuffixed(const CString& strBackup, LPCSTR pszSuffix, CStringArray& names)
{
    // One listing finds them all: the parts left need not follow each other.
    names.RemoveAll();
    CString strStem = RemoveExtension(strBackup);
    CString strFolder = GetFolderPart(strBackup);
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(strStem + ".*" + pszSuffix, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    int nStem = GetFileNamePart(strStem).GetLength();
    int nSuffix = (int)strlen(pszSuffix);
    do {
        CString strName = data.cFileName;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || strName.GetLength() <= nSuffix)
            continue;
        CString strBase = JoinPath(strFolder, strName.Left(strName.GetLength() - nSuffix));
        BOOL bPart = strName.GetLength() == nStem + 4 + nSuffix &&
                     strName.Mid(nStem + 1, 3).SpanIncluding("0123456789").GetLength() == 3;
        if (bPart || strBase.CompareNoCase(strBackup) == 0)
            names.Add(strBase);
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
}

const char CBackupAside::s_szAsideSuffix[] = ".old";
const char CBackupAside::s_szNewSuffix[] = ".new";

CString CBackupAside::PartPath(const CString& strBackup, int nPart)
{
    CString strPath;
    strPath.Format("%s.%.3d", (LPCSTR)RemoveExtension(strBackup), nPart);
    return strPath;
}

void CBackupAside::Recover(const CString& strBackup)
{
    // Aside first: the unfinished backup's own ".new" file tells which parts in place are its.
    SortOutAside(strBackup);
    CStringArray made;
    ListSuffixed(strBackup, s_szNewSuffix, made);
    for (INT_PTR i = 0; i < made.GetSize(); ++i)
        RemoveAsideFile(made[i] + s_szNewSuffix);
}

void CBackupAside::RecoverAside(const CString& strBackup)
{
    // A backup's own file goes aside before its parts: without it aside, the backup answers to
    // its name, and parts aside may be another backup's of the same stem (a self-extractor's
    // .zbm beside it). A live run's files aside are left to that run.
    if (!IsExistingFile(strBackup + s_szAsideSuffix))
        return;
    if (CBackupLock::IsTaken(strBackup)) {
        LogPrintf("The backup %s is being written by a run: left as it lies", (LPCSTR)strBackup);
        return;
    }
    SortOutAside(strBackup);
}

void CBackupAside::SortOutAside(const CString& strBackup)
{
    CStringArray aside;
    ListSuffixed(strBackup, s_szAsideSuffix, aside);
    if (aside.GetSize() == 0)
        return;
    if (IsWholeBackup(strBackup)) {
        // That run had put its backup in place: what it set aside is older.
        for (INT_PTR i = 0; i < aside.GetSize(); ++i)
            RemoveAsideFile(aside[i] + s_szAsideSuffix);
        return;
    }
    // The files aside are the backup. Its parts that were not yet set aside are its own; parts
    // beyond its last one were the unfinished run's: those its last part (still under ".new")
    // lists, or, for a run that wrote in place, those that follow without a gap.
    int nLastPart = 0;
    CString strOldLast = IsExistingFile(strBackup + s_szAsideSuffix) ? strBackup + s_szAsideSuffix : strBackup;
    ReadLastPartNumber(strOldLast, nLastPart);
    int nNewLast = g_nMaxBackupParts;
    if (IsExistingFile(strBackup + s_szNewSuffix) && !ReadLastPartNumber(strBackup + s_szNewSuffix, nNewLast))
        nNewLast = 0;
    for (int nPart = nLastPart; nPart < nNewLast; ++nPart) {
        CString strPart = PartPath(strBackup, nPart);
        BOOL bAside = IsExistingFile(strPart + s_szAsideSuffix);
        if (!IsExistingFile(strPart) && !bAside)
            break;
        if (!bAside) {
            LogPrintf("Removing the unfinished backup file %s", (LPCSTR)strPart);
            RemoveAsideFile(strPart);
        }
    }
    for (INT_PTR i = 0; i < aside.GetSize(); ++i) {
        LogPrintf("Putting back the backup file %s", (LPCSTR)aside[i]);
        RemoveAsideFile(aside[i]);
        if (!::MoveFileA(aside[i] + s_szAsideSuffix, aside[i]))
            LogPrintf("Failed to put the old backup file back : %s", (LPCSTR)aside[i]);
    }
}

BOOL CBackupAside::SetAside()
{
    // Only the parts the backup's trailer lists are its own: files of the same names that no
    // backup wrote are left alone. A file without a trailer is set aside alone.
    CStringArray old;
    if (IsExistingFile(m_strBackup) && !ListBackupParts(m_strBackup, old))
        old.Add(m_strBackup);
    // The backup's own file first: a run ended while parts go aside leaves no backup under its
    // name that lacks them.
    if (old.GetSize() > 1) {
        CString strLast = old[old.GetSize() - 1];
        old.RemoveAt(old.GetSize() - 1);
        old.InsertAt(0, strLast);
    }
    for (INT_PTR i = 0; i < old.GetSize(); ++i) {
        // A part a damaged backup lacks is not waited for.
        if (!IsExistingFile(old[i]))
            continue;
        CStepHold::Reach("backup-rename");
        if (!::MoveFileA(old[i], old[i] + s_szAsideSuffix)) {
            LogPrintf("Failed to set the old backup file aside : %s", (LPCSTR)old[i]);
            PutBack();
            return FALSE;
        }
        m_aside.Add(old[i] + s_szAsideSuffix);
    }
    return TRUE;
}

void CBackupAside::PutBack()
{
    int nSuffix = (int)strlen(s_szAsideSuffix);
    for (INT_PTR i = 0; i < m_aside.GetSize(); ++i) {
        const CString& strAside = m_aside.GetPath(i);
        CString strName = strAside.Left(strAside.GetLength() - nSuffix);
        if (!m_aside.IsOwn(strAside) || !::MoveFileA(strAside, strName))
            LogPrintf("Failed to put the old backup file back : %s", (LPCSTR)strName);
    }
    m_aside.RemoveAll();
}

void CBackupAside::Discard()
{
    m_aside.DeleteAll();
}
