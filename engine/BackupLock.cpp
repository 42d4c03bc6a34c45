#include "engine/BackupLock.h"

#include "engine/PartIdentity.h"
#include "engine/PathChecks.h"
#include "foundation/FileHandle.h"
#include "foundation/Formatting.h"
#include "foundation/PathParts.h"
#include "foundation/RunLog.h"

const char CBackupLock::s_szSuffix[] = ".zblock";
const int CBackupLock::s_nNames;

namespace {

// What a lock file holds: these words and 16 hexadecimal digits drawn for the lock.
const char kTextLead[] = "Zelvo backup lock ";
const int kTextLength = (int)sizeof(kTextLead) - 1 + 16;

// Whether the file holds the text of a lock (its digits whichever they are): a lock that a run
// could not take away. Said so in the run log; only the run's record acts on it.
BOOL HoldsLockText(const CString& strPath)
{
    CFileHandle file(::CreateFileA(strPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    char szText[kTextLength + 1] = "";
    DWORD dwRead = 0;
    if (!file.IsOpen() || !::ReadFile(file.Get(), szText, sizeof(szText), &dwRead, nullptr) || dwRead != kTextLength)
        return FALSE;
    return CString(szText, kTextLength).Left((int)sizeof(kTextLead) - 1) == kTextLead;
}

// The folder a backup file or set folder lies in; a drive's root itself, not the drive's current
// folder.
CString FolderOf(const CString& strTarget)
{
    CString strFolder = GetFolderPart(strTarget);
    if (strFolder.GetLength() == 2 && strFolder[1] == ':')
        strFolder += '\\';
    return strFolder;
}

CString PathIn(const CString& strFolder, const CString& strName)
{
    CString strPath = strFolder;
    AddSeparator(strPath);
    return strPath + strName;
}

}  // namespace

CString CBackupLock::LockName(LPCSTR pszTargetName, int nName)
{
    CString strName;
    if (nName == 0)
        strName.Format("%s%s", pszTargetName, s_szSuffix);
    else
        strName.Format("%s.%d%s", pszTargetName, nName, s_szSuffix);
    return strName;
}

CBackupLock::State CBackupLock::Take(const CString& strTarget)
{
    if (IsHeld() && m_strTarget.CompareNoCase(strTarget) == 0)
        return lockTaken;
    Release();
    m_strCause.Empty();
    const CString strFolder = FolderOf(strTarget);
    if (strFolder.IsEmpty() || !IsExistingFolder(strFolder))
        return lockNoFolder;
    const CString strName = GetFileNamePart(strTarget);
    const CString strText = kTextLead + NewRunId();
    DWORD dwError = ERROR_FILE_EXISTS;
    for (int nName = 0; nName < s_nNames; ++nName) {
        const CString strLock = LockName(strName, nName);
        if (m_lock.Take(strFolder, strLock, TRUE, strText)) {
            // A run that took a later name while the person's file lay under this one holds the
            // backup all the same.
            for (int nOther = 0; nOther < s_nNames; ++nOther) {
                if (nOther != nName && CFolderLock::Look(strFolder, LockName(strName, nOther)) == CFolderLock::foundHeld) {
                    m_lock.Release();
                    LogOnce("The backup %s is being written by another run", (LPCSTR)strTarget);
                    return lockBusy;
                }
            }
            m_strTarget = strTarget;
            m_strPath = PathIn(strFolder, strLock);
            // A full disk keeps the text out: such a lock is no run's to know later.
            if (m_lock.HoldsText())
                m_strText = strText;
            return lockTaken;
        }
        dwError = ::GetLastError();
        if (dwError == ERROR_SHARING_VIOLATION) {
            LogOnce("The backup %s is being written by another run", (LPCSTR)strTarget);
            return lockBusy;
        }
        if (dwError != ERROR_FILE_EXISTS) {
            m_strCause = PathIn(strFolder, strLock) + ": " + SystemErrorText(dwError, false);
            break;
        }
        // The person's file or folder under the name stays as it is; so does a lock a run left,
        // until that run's record is sorted out.
        const CString strPath = PathIn(strFolder, strLock);
        if (HoldsLockText(strPath))
            LogOnce("%s is a lock that an ended run left: it goes with that run's record, the next name is tried",
                      (LPCSTR)strPath);
        else
            LogOnce("%s is not a lock of this program: the next name is tried", (LPCSTR)strPath);
    }
    if (m_strCause.IsEmpty())
        m_strCause = PathIn(strFolder, LockName(strName, s_nNames - 1)) + ": " + SystemErrorText(dwError, false);
    LogOnce("The lock of the backup %s cannot be made: %s", (LPCSTR)strTarget, (LPCSTR)m_strCause);
    return lockUnavailable;
}

void CBackupLock::Release()
{
    m_lock.Release();
    m_strTarget.Empty();
    m_strPath.Empty();
    m_strText.Empty();
}

BOOL CBackupLock::IsTaken(const CString& strTarget)
{
    const CString strFolder = FolderOf(strTarget);
    if (strFolder.IsEmpty())
        return FALSE;
    const CString strName = GetFileNamePart(strTarget);
    for (int nName = 0; nName < s_nNames; ++nName) {
        if (CFolderLock::IsTaken(strFolder, LockName(strName, nName)))
            return TRUE;
    }
    return FALSE;
}

BOOL CBackupLock::IsLockFile(const CString& strPath, ULONGLONG uSize)
{
    int nSuffix = (int)sizeof(s_szSuffix) - 1;
    return (uSize == 0 || uSize == (ULONGLONG)kTextLength) && strPath.GetLength() > nSuffix &&
           strPath.Right(nSuffix).CompareNoCase(s_szSuffix) == 0;
}
