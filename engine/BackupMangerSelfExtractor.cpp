// CBackupManger: the self-extractor step after a backup: a restore program that carries the
// finished backup, built on a worker thread that reports to the progress page.
#include "engine/BackupManger.h"

#include "engine/BackupParts.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "engine/PostJobServices.h"
#include "engine/ReportFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "mfc/File.h"
#include "mfc/PromptLayer.h"
#include "mfc/WinThread.h"
#include "resources/ResourceIds.h"

#include <string.h>

namespace {

const char g_szSfxMarker[] = "!ZEXE_SFX_V2!";
const int kSfxMarkerLength = 13;
// The restore program the UI resource library carries as its "SFX_EXE" resource.
const UINT kSfxStubId = 283;

// Hands the window a text of its own (status 20 takes a new string, which the window deletes).
void PostText(HWND hOwner, UINT nCode, const CString& strText)
{
    if (hOwner == nullptr)
        return;
    CString* pText = new CString(strText);
    if (!::PostMessageA(hOwner, WM_JOB_STATUS, nCode, (LPARAM)pText))
        delete pText;
}

void PostFailure(HWND hOwner, const CString& strText)
{
    PostText(hOwner, 20, strText);
    if (hOwner != nullptr)
        ::PostMessageA(hOwner, WM_JOB_STATUS, 22, 0);
}

void PostBuildProgress(ULONGLONG nBytes, void* pContext)
{
    static_cast<CJobControl*>(pContext)->PostStatus(19, (LPARAM)(DWORD)nBytes);
}

UINT SelfExtractorProc(LPVOID pParam)
{
    CJobControl* pJob = static_cast<CJobControl*>(pParam);
    return pJob->GetEngine()->RunSelfExtractorJob();
}

}  // namespace

BOOL CBackupManger::CreateSelfExtractor(HWND hOwner)
{
    if (IsWorkerRunning()) {
        // The running job keeps the job control: the page learns of the refusal directly.
        LogPrintf("CreateSelfExtractor refused: a job is running");
        PostFailure(hOwner, LoadText(IDS_SFX_NOT_STARTED));
        return FALSE;
    }
    ReleaseWorker();
    m_jobControl.Bind(this, hOwner);
    m_jobControl.ClearStop();
    m_jobControl.SetRunning();
    CWinThread* pThread =
        AfxBeginThread(SelfExtractorProc, &m_jobControl, GetGlobals().m_settings.m_nPriority, 0, CREATE_SUSPENDED);
    if (pThread == nullptr) {
        LogPrintf("Failed to start the self-extractor worker");
        FailSelfExtractor(LoadText(IDS_SFX_NOT_STARTED));
        return FALSE;
    }
    pThread->m_bAutoDelete = FALSE;
    m_pWorker = pThread;
    pThread->ResumeThread();
    return TRUE;
}

void CBackupManger::FailSelfExtractor(const CString& strText)
{
    LogPrintf("Self-extractor: %s", (LPCSTR)strText);
    m_report.AddLine(strText);
    m_report.AddLine(LoadText(IDS_SFX_UNCHECKED));
    // Nobody is there to answer in an unattended run: the report and the page say it.
    if (!GetRunOptions().bUnattended)
        CPromptLayer::MessageBox(strText, nullptr, MB_OK | MB_ICONSTOP);
    m_jobControl.JobFinished(1);
    PostFailure(m_jobControl.GetOwner(), strText);
}

UINT CBackupManger::RunSelfExtractorJob()
{
    const CCurrentJob& project = GetCurrentJob();
    CString strBackup = project.GetBackupFilePath();
    CString strTarget = project.GetSelfExtractorPath();
    int nLastPart = 0;
    // The program carries one file: a backup of several parts, or a volume set, would lose the
    // rest of itself when the carried file replaced it.
    if (project.m_nStorage != CProjectData::storageOneFile) {
        FailSelfExtractor(LoadText(IDS_SFX_VOLUME_SET));
        return 1;
    }
    if (ReadLastPartNumber(strBackup, nLastPart) && nLastPart > 0) {
        FailSelfExtractor(LoadText(IDS_SFX_SPLIT_BACKUP));
        return 1;
    }
    CStringArray files;
    CString strShellFolder = GetAppFilePath("shfolder.dll");
    if (IsExistingFile(strShellFolder))
        files.Add(strShellFolder);
    int nResult = CPostJobServices::sfxNoFiles;
    if (IsExistingFile(strBackup)) {
        files.Add(strBackup);
        nResult = GetPostJobServices().BuildSelfExtractor(kSfxStubId, files, strTarget, PostBuildProgress, &m_jobControl);
    }
    if (nResult != CPostJobServices::sfxSuccess) {
        FailSelfExtractor(nResult == CPostJobServices::sfxNoFiles ? CString("You must add some files to the extractor")
                                                                   : CString("Unknown Error"));
        return 1;
    }
    CString strBuilt = LoadText(IDS_SFX_BUILT);
    m_report.AddLine(strBuilt);
    ULONGLONG nHeld = 0;
    CFileStatus status;
    BOOL bHeld = IsSelfExtractorFile(strTarget) &&
                 GetPostJobServices().FindSelfExtractorFile(strTarget, GetFileNamePart(strBackup), nHeld) &&
                 CFile::GetStatus(strBackup, status) && status.m_size == nHeld;
    if (!bHeld) {
        CString strUnchecked = LoadText(IDS_SFX_UNCHECKED);
        m_report.AddLine(strUnchecked);
        m_jobControl.JobFinished(1);
        PostText(m_jobControl.GetOwner(), 20, strBuilt);
        PostFailure(m_jobControl.GetOwner(), strUnchecked);
        return 1;
    }
    CString strChecked = LoadText(IDS_SFX_CHECKED);
    m_report.AddLine(strChecked);
    // The program holds the backup and takes its place: the person keeps the program.
    CFileStatus built;
    if (CFile::GetStatus(strTarget, built))
        ReportWrittenSize((ULONGLONG)built.m_size);
    if (::DeleteFileA(strBackup))
        m_report.AddLine(LoadText(IDS_SFX_BACKUP_DELETED));
    else
        LogPrintf("Failed to delete the backup carried by the self-extractor : %s", (LPCSTR)strBackup);
    WriteBackupSkinFile(project, m_report.GetText());
    m_jobControl.JobFinished(0);
    PostText(m_jobControl.GetOwner(), 20, strBuilt);
    PostText(m_jobControl.GetOwner(), 20, strChecked);
    m_jobControl.PostStatus(21, 0);
    return 0;
}

BOOL CBackupManger::IsSelfExtractorFile(LPCSTR pszPath)
{
    CFile file;
    if (!file.Open(pszPath, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    char szTail[kSfxMarkerLength];
    try {
        if (file.GetLength() < (ULONGLONG)kSfxMarkerLength)
            return FALSE;
        file.Seek(-kSfxMarkerLength, CFile::end);
        if (file.Read(szTail, kSfxMarkerLength) != (UINT)kSfxMarkerLength)
            return FALSE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return memcmp(szTail, g_szSfxMarker, kSfxMarkerLength) == 0;
}
