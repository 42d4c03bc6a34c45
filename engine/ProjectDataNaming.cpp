// CProjectData: the defaults of a new job, the backup's name and path, and renaming.
#include "engine/ProjectData.h"

#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "engine/VolumeSetWorker.h"
#include "foundation/AppPaths.h"
#include "foundation/FileUtils.h"
#include "foundation/Globals.h"
#include "foundation/PathParts.h"
#include "foundation/RunLog.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

#include <shlobj.h>

namespace {

// A format's position is the index that m_nDateFormat holds and the combo box selects by, so
// reordering changes what a chosen index means. The texts end up in file names, hence no slash or
// colon in them.
const char* const kDateFormats[] = {
    "%A, %B %d, %Y",
    "%B %d, %Y",
    "%Y-%m-%d",
    "%B %y",
    "%m-%d-%Y@%I-%M %p",
    "%m-%d-%Y@%I-%M-%S %p",
    "%B %d, %Y@%I.%M.%S %p",
    "%I.%M.%S %p",
};
const int kDateFormatCount = (int)(sizeof(kDateFormats) / sizeof(kDateFormats[0]));

void ShowError(UINT nID)
{
    CPromptLayer::MessageBox(LoadText(nID), nullptr, MB_OK | MB_ICONERROR);
}

// Ends in the extension, whatever its case.
bool HasExtension(const CString& strName, const CString& strExtension)
{
    // An empty extension counts as absent, because every name would otherwise end in it.
    int nLength = strExtension.GetLength();
    return nLength > 0 && strName.GetLength() >= nLength && strName.Right(nLength).CompareNoCase(strExtension) == 0;
}

// The name of a new job and its backup, numbered on ("%s(%d)") past every job folder, every
// backup name a saved job writes and every backup of that name in the destination (one file, a
// volume set's folder or a self-extractor), so that the new job overwrites nobody's backup.
CString FreeDefaultName(const CString& strBase, const CString& strFolder, const CString& strExtension)
{
    CStringArray taken;
    ListJobNames(taken);
    CStringArray backups;
    ListSavedBackupNames(backups);
    taken.Append(backups);
    CString strPrefix = strFolder;
    AddSeparator(strPrefix);
    auto isTaken = [&](const CString& strName) {
        for (INT_PTR i = 0; i < taken.GetSize(); i++) {
            if (taken[i].CompareNoCase(strName) == 0)
                return true;
        }
        CString strPath = strPrefix + strName;
        return PathExists(strPath + strExtension) || PathExists(strPath) || PathExists(strPath + ".exe");
    };
    CString strName = strBase;
    // Each try starts again from strBase, so suffixes do not pile up: with "Docs" and "Docs(1)"
    // taken, the result is "Docs(2)".
    for (int n = 1; isTaken(strName); n++)
        strName.Format("%s(%d)", (LPCSTR)strBase, n);
    return strName;
}

}  // namespace

// The order matters: the extension and folder must be set before FreeDefaultName looks for
// existing backups there, and BuildBackupFileName comes last because it reads the name, folder,
// media kind and stamp state set above it.
BOOL CProjectData::LoadDefaults()
{
    StampDateTime();

    m_strExtension = ".zbm";
    m_strFolder = GetSpecialFolder(CSIDL_PERSONAL);
    AddSeparator(m_strFolder);
    m_strFolder += LoadText(IDS_PROJECT_DEFAULT_FOLDER);
    m_strName = FreeDefaultName(LoadText(IDS_PROJECT_DEFAULT_NAME), m_strFolder, m_strExtension);
    m_strBackupFileName = m_strName;
    AfxFormatString2(m_strDescription, IDS_PROJECT_DESCRIPTION, m_strDate, m_strTime);

    m_nOption1 = 1;
    m_nOption2 = 0;
    m_nArchiveOption = GetGlobals().m_settings.m_nComLevel;
    m_nMediaKind = mediaFolder;
    m_strMediaSize1 = "100 Mb";
    m_strMediaSize2 = "600 Mb";
    m_strPassword.Empty();
    m_nBackupType = 0;
    m_bCustomSplit = FALSE;
    m_strFolder1.Empty();
    m_strFolder2.Empty();
    m_nOption4 = 0;
    m_nDiscDrive = 0;
    m_listOld1.RemoveAll();
    m_listOld2.RemoveAll();
    m_nOption6 = m_nOption7 = 0;
    m_strOption8.Empty();
    m_strOption9.Empty();
    m_listStrings.RemoveAll();
    ResetFieldsNewerThan(0);
    // Makes BuildBackupFileName take the current time for a stamp instead of reusing one already
    // held in m_strDateStamp.
    m_bStampMade = FALSE;
    BuildBackupFileName();
    return TRUE;
}

// An index outside the table falls back to the first format, and a time of 0 means now. Index 2 on
// 5 March 2024 gives "2024-03-05". A time that localtime cannot convert gives an empty text.
CString CProjectData::FormatDate(int nIndex, time_t tWhen)
{
    if (nIndex < 0 || nIndex >= kDateFormatCount)
        nIndex = 0;
    if (tWhen == 0)
        tWhen = Now();
    struct tm* pTm = ::localtime(&tWhen);
    char szText[128] = "";
    if (pTm != nullptr)
        ::strftime(szText, sizeof(szText), kDateFormats[nIndex], pTm);
    return szText;
}

void CProjectData::FillDateFormatCombo(HWND hCombo) const
{
    ::SendMessageA(hCombo, CB_RESETCONTENT, 0, 0);
    // One time for all entries keeps the samples consistent. Entries are added in table order, so
    // the combo box must not sort them, or the selection would no longer match m_nDateFormat.
    time_t tNow = Now();
    for (int i = 0; i < kDateFormatCount; i++)
        ::SendMessageA(hCombo, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)FormatDate(i, tNow));
    ::SendMessageA(hCombo, CB_SETCURSEL, (WPARAM)m_nDateFormat, 0);
}

// Takes the current name apart and rebuilds it, so it can run after any change of name, folder or
// stamp option. With the stamp "2024-03-05", "Docs 2024-03-05.zbm" is reduced to "Docs" and then
// put together again, without a second stamp.
void CProjectData::BuildBackupFileName()
{
    if (m_strBackupFileName.IsEmpty())
        m_strBackupFileName = m_strName;
    // Only the backup's own extension counts as one: several stamps hold dots ("10.20.30 AM").
    CString strBase = m_strBackupFileName;
    if (HasExtension(strBase, m_strExtension))
        strBase = strBase.Left(strBase.GetLength() - m_strExtension.GetLength());

    if (m_bDateStamp) {
        // The cut also drops what follows the old stamp, such as the number added by
        // MakeBackupPathUnique: "Docs 2024-03-05(1)" becomes "Docs " and is then trimmed.
        int nStamp = m_strDateStamp.IsEmpty() ? -1 : strBase.Find(m_strDateStamp);
        if (nStamp >= 0)
            strBase = strBase.Left(nStamp);
        strBase.Trim();
        CString strStamp = m_strDateStamp;
        // An existing stamp is reused until m_bStampMade is cleared or the format changes, so a
        // mere change of name or folder keeps the time already shown.
        if (!m_bStampMade || m_nStampFormat != m_nDateFormat || strStamp.IsEmpty())
            strStamp = FormatDate(m_nDateFormat, Now());
        strBase.Format("%s %s", (LPCSTR)strBase, (LPCSTR)strStamp);
        m_strDateStamp = strStamp;
        m_nStampFormat = m_nDateFormat;
        m_bStampMade = TRUE;
    } else if (!m_strDateStamp.IsEmpty()) {
        // The stamp goes with the blank that joined it to the name.
        CString strJoined = " " + m_strDateStamp;
        int nStamp = strBase.Find(strJoined);
        if (nStamp >= 0) {
            // Only the stamp goes here and text behind it stays: "Docs 2024-03-05 old" becomes
            // "Docs old".
            strBase.Delete(nStamp, strJoined.GetLength());
        } else if ((nStamp = strBase.Find(m_strDateStamp)) >= 0) {
            // Reached when no blank precedes the stamp, as in a name that consists of the stamp
            // alone.
            strBase.Delete(nStamp, m_strDateStamp.GetLength());
            strBase.Trim();
        }
    }
    m_strBackupFileName = strBase + m_strExtension;

    m_strBackupPath = GetDestinationFolder();
    AddSeparator(m_strBackupPath);
    m_strBackupPath += m_strBackupFileName;

    // With a day-only format, two runs on one day get the same name. Numbering keeps the earlier
    // backup, leaving its removal to the purge rules.
    if (m_bDateStamp && m_nPurgeMode != purgeOff && m_nMediaKind == mediaFolder && !m_bNoUniqueName)
        MakeBackupPathUnique();
}

// Expects m_strBackupPath to end in m_strExtension, as BuildBackupFileName leaves it.
void CProjectData::MakeBackupPathUnique()
{
    if (m_nStorage == storageOneFile) {
        m_strBackupPath = UniqueFileName(m_strBackupPath);
    } else {
        // The name is tested as a folder, without the extension: if "D:\B\Docs" exists, the path
        // becomes "D:\B\Docs(1).zbm".
        CString strFolder = m_strBackupPath.Left(m_strBackupPath.GetLength() - m_strExtension.GetLength());
        CString strFree = strFolder;
        for (int n = 1; PathExists(strFree); n++)
            strFree.Format("%s(%d)", (LPCSTR)strFolder, n);
        m_strBackupPath = strFree + m_strExtension;
    }
    m_strBackupFileName = GetFileNamePart(m_strBackupPath);
}

CString CProjectData::GetBackupNameNoExtension() const
{
    if (HasExtension(m_strBackupFileName, m_strExtension))
        return m_strBackupFileName.Left(m_strBackupFileName.GetLength() - m_strExtension.GetLength());
    return m_strBackupFileName;
}

// Gives the name without stamp, number or extension: "Docs 2024-03-05(1).zbm" yields "Docs". With
// stamping off, only the extension and outer blanks go.
CString CProjectData::GetBackupBaseName() const
{
    CString strBase = GetBackupNameNoExtension();
    if (m_bDateStamp && !m_strDateStamp.IsEmpty()) {
        int nStamp = strBase.Find(m_strDateStamp);
        if (nStamp >= 0)
            strBase = strBase.Left(nStamp);
    }
    strBase.Trim();
    return strBase;
}

CString CProjectData::GetDestinationFolder() const
{
    const CString* pFolder = &m_strFolder;
    if (m_nMediaKind == mediaRemovable)
        pFolder = &m_strFolder1;
    else if (m_nMediaKind == mediaDisc)
        pFolder = &m_strFolder2;
    // A removable or disc job without a folder of its own falls back to the general one.
    return pFolder->IsEmpty() ? m_strFolder : *pFolder;
}

CString CProjectData::GetSelfExtractorPath() const
{
    return RemoveExtension(m_strBackupPath) + ".exe";
}

// DeleteOldBackup refuses to delete the path returned here, so it must name what the job currently
// writes. Self-extraction is tested before the storage kind.
CString CProjectData::GetOwnBackupPath() const
{
    if (m_bSelfExtracting)
        return GetSelfExtractorPath();
    if (m_nStorage == storageVolumeSet)
        return GetVolumeSetFolder(*this);
    return m_strBackupPath;
}

void CProjectData::SetBackupFolder(LPCSTR pszFolder)
{
    if (pszFolder == nullptr || *pszFolder == '\0' || m_strFolder == pszFolder)
        return;
    m_strFolder = pszFolder;
    BuildBackupFileName();
}

// Trims the caller's string in place and shows the error itself, so callers just return FALSE and
// otherwise use the trimmed name.
BOOL CProjectData::CheckNewName(CString& strName)
{
    strName.Trim();
    if (strName.IsEmpty()) {
        ShowError(IDS_NAME_EMPTY);
        return FALSE;
    }
    // Names become folder and file names, and job names end up quoted on command lines.
    if (!IsValidFileName(strName) || strName == "." || strName == "..") {
        ShowError(IDS_NAME_BAD_CHARACTERS);
        return FALSE;
    }
    return TRUE;
}

BOOL CProjectData::SetBackupName(LPCSTR pszName)
{
    CString strName = pszName;
    if (!CheckNewName(strName))
        return FALSE;
    // A typed extension does no harm: it is stripped and added again, and the stamp follows if
    // enabled.
    m_strBackupFileName = strName;
    BuildBackupFileName();
    return TRUE;
}

BOOL CProjectData::Rename(LPCSTR pszName)
{
    if (m_strName == pszName)
        return TRUE;
    CString strName = pszName;
    if (!CheckNewName(strName))
        return FALSE;
    if (m_strName == strName)
        return TRUE;

    CString strOldFolder = GetAppDataProductFolder(m_strName);
    CString strNewFolder = GetAppDataProductFolder(strName);
    // A change of case only, "docs" to "Docs", finds its own folder under the new name, which must
    // not count as taken.
    bool bSameFolder = m_strName.CompareNoCase(strName) == 0;
    if (!bSameFolder && PathExists(strNewFolder)) {
        ShowError(IDS_JOB_NAME_TAKEN);
        return FALSE;
    }
    // A job without a folder on disk has nothing to move or save, so only the name in memory
    // changes.
    if (!IsExistingFolder(strOldFolder)) {
        m_strName = strName;
        BuildBackupFileName();
        return TRUE;
    }
    // The folder moves before m_strName changes, so a failed move leaves the job under its old
    // name.
    if (!::MoveFileA(strOldFolder, strNewFolder)) {
        LogPrintf("Failed to rename File :\n %s\nto\n%s", (LPCSTR)strOldFolder, (LPCSTR)strNewFolder);
        ShowError(IDS_JOB_RENAME_FAILED);
        return FALSE;
    }
    m_strName = strName;
    // A backup file name already set survives the renaming, since the job's name is used only when
    // that one is empty.
    BuildBackupFileName();
    return Save(strNewFolder);
}

CString CProjectData::GetBackupModeText() const
{
    switch (m_nBackupType) {
    case 0:
        return LoadText(IDS_BACKUP_TYPE_FULL);
    case 1:
        return LoadText(IDS_BACKUP_TYPE_UPDATE);
    case 2:
        return LoadText(IDS_BACKUP_TYPE_MIRROR);
    default:
        // An unknown type gives an empty text, whereas an unknown media kind below gets a text of
        // its own.
        return CString();
    }
}

CString CProjectData::GetDestinationKindText() const
{
    switch (m_nMediaKind) {
    case mediaFolder:
        return LoadText(IDS_MEDIA_FOLDER);
    case mediaRemovable:
        return LoadText(IDS_MEDIA_REMOVABLE);
    case mediaDisc:
        return LoadText(IDS_MEDIA_DISC);
    default:
        return LoadText(IDS_MEDIA_OTHER);
    }
}
