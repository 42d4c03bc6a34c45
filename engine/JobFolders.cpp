/*
 * Maps job names to folders below the application data folder and loads, saves, renames and
 * deletes the jobs kept there. The functions that change a job's folder first check its name with
 * IsJobName, because the name is joined to the path as it stands. Switching and saving work on the
 * one shared current job, while listing and renaming load into temporary project objects and leave
 * it alone.
 */
#include "engine/JobFolders.h"

#include "classlib/ShellLink.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "mfc/Exception.h"
#include "resources/ResourceIds.h"

#include <shlobj.h>

namespace {

const int kNeverValidate = 2;

// Job names become one folder below the data folder: nothing that leaves it.
bool IsJobName(const CString& strName)
{
    // An empty name would give the data folder itself, as "." would, and ".." its parent;
    // RemoveProjectFolder would then delete far more than one job.
    return !strName.IsEmpty() && IsValidFileName(strName) && strName != "." && strName != "..";
}

CString GetProgramPath()
{
    char szPath[MAX_PATH] = "";
    DWORD nLength = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    // GetModuleFileNameA returns the buffer size when the path was cut off, so a length of
    // MAX_PATH gives an empty string instead of a truncated path.
    return CString(szPath, (int)(nLength < MAX_PATH ? nLength : 0));
}

}  // namespace

CString GetAppDataProductFolder(LPCSTR pszSubPath)
{
    CString strFolder = GetSpecialFolder(CSIDL_APPDATA);
    // Empty tells the caller that there is no data folder; going on would build a path from the
    // root of the current drive.
    if (strFolder.IsEmpty())
        return strFolder;
    // Avoids a doubled backslash when the system's folder already ends in one.
    if (strFolder.Right(1) == "\\")
        strFolder = strFolder.Left(strFolder.GetLength() - 1);
    strFolder += "\\Zelvo-Soft\\Zelvo";
    if (pszSubPath != nullptr && *pszSubPath != '\0') {
        strFolder += "\\";
        strFolder += pszSubPath;
    }
    return strFolder;
}

CString GetProjectFolderPath(const CProjectData& project, LPCSTR pszFileName)
{
    return GetAppDataProductFolder(project.m_strName) + "\\" + pszFileName;
}

CString GetProjectFolderPath(LPCSTR pszFileName)
{
    return GetProjectFolderPath(GetCurrentJob(), pszFileName);
}

void CreateDataFolder()
{
    CreateFolderPath(GetAppDataProductFolder(nullptr));
}

void ListJobNames(CStringArray& names)
{
    names.RemoveAll();
    ListFolderEntries(names, GetAppDataProductFolder(nullptr), "*", FALSE);
    // The easy backup keeps a job folder of its own that no list offers.
    CString strHidden = LoadText(IDS_JOBLIST_HIDDEN_ENTRY);
    // Walks from the end, so that RemoveAt shifts only entries already looked at.
    for (INT_PTR i = names.GetSize() - 1; i >= 0; i--) {
        if (names[i].CompareNoCase(strHidden) == 0)
            names.RemoveAt(i);
    }
}

BOOL JobFolderExists(LPCSTR pszName)
{
    return IsJobName(pszName) && IsExistingFolder(GetAppDataProductFolder(pszName));
}

void ListSavedBackupNames(CStringArray& names)
{
    names.RemoveAll();
    CStringArray jobs;
    // Reads the folders directly, not through ListJobNames, which would drop the easy backup's
    // job, and its backup name belongs in this list.
    ListFolderEntries(jobs, GetAppDataProductFolder(nullptr), "*", FALSE);
    for (INT_PTR i = 0; i < jobs.GetSize(); i++) {
        CString strFolder = GetAppDataProductFolder(jobs[i]);
        CProjectData project;
        // A job folder without its file yet is no job that writes anything.
        if (!IsExistingFile(JoinPath(strFolder, project.m_strFileName)))
            continue;
        try {
            // A job can fail to load by FALSE or by an exception; either way the loop goes on, and
            // the exception also leaves a line in the run log.
            if (project.Load(strFolder))
                names.Add(project.GetBackupBaseName());
        } catch (CException* e) {
            LogPrintf("The job %s is not read : %s", (LPCSTR)jobs[i], (LPCSTR)TakeExceptionMessage(e));
        }
    }
}

BOOL SaveCurrentJob()
{
    CCurrentJob& job = GetCurrentJob();
    CString strFolder = GetAppDataProductFolder(job.m_strName);
    // Both checks come before CreateFolderPath, so a refused name or an absent data folder creates
    // nothing on disk.
    if (!IsJobName(job.m_strName) || strFolder.IsEmpty())
        return FALSE;
    CreateFolderPath(strFolder);
    return job.Save(strFolder);
}

BOOL SelectJob(LPCSTR pszName)
{
    CCurrentJob& job = GetCurrentJob();
    // The early return keeps unsaved changes of the current job, which a reload from its folder
    // would overwrite.
    if (job.m_strName == pszName)
        return TRUE;
    if (JobFolderExists(pszName)) {
        // A damaged project file: the job stays as it was, and the caller says the job failed.
        try {
            if (!job.Load(GetAppDataProductFolder(pszName)))
                return FALSE;
        } catch (CException* e) {
            LogPrintf("The job %s is not loaded : %s", pszName, (LPCSTR)TakeExceptionMessage(e));
            return FALSE;
        }
        job.SetNewJob(FALSE);
    } else {
        job.ResetToDefaults();
    }
    // Runs for a loaded job and a default one alike, after their fields are in place.
    job.BuildBackupFileName();
    return TRUE;
}

BOOL RenameProjectFiles(LPCSTR pszOldName, LPCSTR pszNewName)
{
    CString strOld = pszOldName;
    CString strNew = pszNewName;
    if (!IsJobName(strOld) || !IsJobName(strNew))
        return FALSE;
    CString strOldFolder = GetAppDataProductFolder(strOld);
    CString strNewFolder = GetAppDataProductFolder(strNew);
    // A change of case only names the same folder.
    if (strOld.CompareNoCase(strNew) != 0 && PathExists(strNewFolder))
        return FALSE;
    // A job that was never saved has no folder to move, which counts as success.
    if (!IsExistingFolder(strOldFolder))
        return TRUE;
    try {
        CProjectData project;
        if (project.Load(strOldFolder)) {
            // Replace changes every occurrence of the old name: renaming "Docs" to "Work" turns
            // "Docs-Docs" into "Work-Work". The file is saved in the old folder before the move,
            // so a failed save leaves the folder where it was.
            project.m_strName.Replace(strOld, strNew);
            project.m_strBackupFileName.Replace(strOld, strNew);
            if (!project.Save(strOldFolder))
                return FALSE;
        }
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return ::MoveFileA(strOldFolder, strNewFolder);
}

BOOL RemoveProjectFolder(LPCSTR pszName)
{
    if (!IsJobName(pszName))
        return FALSE;
    CString strFolder = GetAppDataProductFolder(pszName);
    if (IsExistingFolder(strFolder)) {
        DeleteTree(strFolder, TRUE, TRUE);
        ::RemoveDirectoryA(strFolder);
    }
    return TRUE;
}

BOOL CreateJobShortcut(LPCSTR pszJobName, LPCSTR pszFolder)
{
    // The name goes into the arguments between double quotes.
    if (!IsJobName(pszJobName))
        return FALSE;
    CString strPath = pszFolder;
    if (strPath.Right(1) != "\\")
        strPath += "\\";
    strPath += pszJobName;
    strPath += ".lnk";
    const DWORD nAttributes = ::GetFileAttributesA(strPath);
    if (nAttributes != INVALID_FILE_ATTRIBUTES) {
        // A folder of that name is no shortcut, and none can be saved in its place.
        if ((nAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            LogPrintf("The shortcut %s cannot be made: a folder of that name is in its place", (LPCSTR)strPath);
            return FALSE;
        }
        return TRUE;
    }

    CString strProgram = GetProgramPath();
    CShellLinkInfo info;
    // The target is quoted because the program's path may contain spaces; the icon path below is
    // given without quotes.
    info.m_strTarget = "\"" + strProgram + "\"";
    info.m_strArguments.Format("-e -job \"%s\"", pszJobName);
    if (GetGlobals().m_settings.m_nVerifyT == kNeverValidate)
        info.m_strArguments += " -novalidate";
    info.m_strIconPath = strProgram;
    info.m_nIconIndex = 0;
    // Everything before the last backslash: "C:\Apps\Tool.exe" has it at index 7, which gives
    // "C:\Apps".
    info.m_strWorkingDir = strProgram.Left(strProgram.ReverseFind('\\'));
    CShellLink link;
    return link.Create(info) && link.Save(strPath);
}
