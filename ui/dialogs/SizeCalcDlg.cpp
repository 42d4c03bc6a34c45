#include "ui/dialogs/SizeCalcDlg.h"

#include "engine/BackupManger.h"
#include "engine/BackupParts.h"
#include "engine/CurrentJob.h"
#include "engine/DiskSpace.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "engine/RunOptions.h"
#include "engine/UnreachableDestination.h"
#include "foundation/AppPaths.h"
#include "foundation/BusyGuard.h"
#include "foundation/FileLists.h"
#include "foundation/Formatting.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "mfc/PromptLayer.h"
#include "mfc/SystemActions.h"
#include "mfc/WinApp.h"
#include "mfc/WinThread.h"
#include "resources/ResourceIds.h"

#include <shlwapi.h>

namespace {

const int kPrepareCancelled = 7;
const int kSetFileLimit = 65435;
// What a disc image leaves free on its drive.
const ULONGLONG kDiscMargin = 50000000;
// The longest disc name kept whole, and the part before the extension a longer one keeps.
const int kDiscNameLimit = 63;
const int kDiscBaseLimit = 60;
const int kDiscBaseKept = 59;
// A one-archive backup without a split size stops where the format does.
const ULONGLONG kOneArchiveLimit = 0xFFFFFFFFull;

CString SizeLine(UINT nID, const CString& strValue)
{
    CString strLine;
    strLine.Format("%s %s", (LPCSTR)LoadText(nID), (LPCSTR)strValue);
    return strLine;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSizeCalcDlg, CDialog)
    ON_WM_DESTROY()
    ON_WM_SETCURSOR()
    ON_BN_CLICKED(IDC_SIZECALC_SAVE, OnSaveSelection)
    ON_MESSAGE(WM_SIZECALC_LOGLINE, OnLogLine)
    ON_MESSAGE(WM_SIZECALC_TOTALS, OnTotals)
END_MESSAGE_MAP()

CSizeCalcDlg::CSizeCalcDlg(CWnd* pParentWnd)
    : CDialog(IDD_SIZE_CALC, pParentWnd), m_uTotalSize(0), m_nFileCount(0), m_nPrepareResult(0),
      m_bUnattended(GetRunOptions().bUnattended), m_bClosing(FALSE), m_bJobChanged(FALSE)
{
}

CSizeCalcDlg::~CSizeCalcDlg()
{
    // The worker holds this object: it must be gone first.
    m_evRunning.Wait();
}

BOOL CSizeCalcDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_buttons.Attach(this, {IDOK, IDC_SIZECALC_SAVE, IDCANCEL});
    CWnd* pMain = AfxGetMainWnd();
    CenterWindow(pMain);
    ShowWindow(SW_SHOW);
    UpdateWindow();

    CCurrentJob& job = GetCurrentJob();
    // A folder below a file has no free space: the drive's would look as if all were well.
    BOOL bFolderBlocked = job.m_nMediaKind == CProjectData::mediaFolder &&
                          !FileInFolderPath(job.GetDestinationFolder()).IsEmpty();
    CString strFree;
    if (!job.IsDestinationReachable())
        strFree = LoadText(IDS_SIZECALC_UNREACHABLE);
    else if (bFolderBlocked)
        strFree = LoadText(IDS_SIZECALC_FOLDER_NOT_MADE);
    else
        strFree = FormatFileSize(DestinationFreeSpace());
    SetDlgItemText(IDC_SIZECALC_FREE, strFree);
    SetDlgItemText(IDC_SIZECALC_TYPE, job.GetBackupModeText());
    CString strPath = job.GetOwnBackupPath();
    CWnd* pPath = GetDlgItem(IDC_SIZECALC_PATH);
    RECT rc;
    pPath->GetClientRect(&rc);
    char szPath[MAX_PATH * 2] = "";
    lstrcpynA(szPath, strPath, sizeof(szPath));
    HDC hDC = ::GetDC(pPath->m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, (HFONT)pPath->SendMessage(WM_GETFONT));
    ::PathCompactPathA(hDC, szPath, (UINT)rc.right);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(pPath->m_hWnd, hDC);
    SetDlgItemText(IDC_SIZECALC_PATH, szPath);

    StartWorker();
    return TRUE;
}

void CSizeCalcDlg::StartWorker()
{
    GetBackupManager().m_evCancel.Reset();
    m_evRunning.Set();
    GetBackupManager().SetLogWindow(m_hWnd);
    if (AfxBeginThread(WorkerProc, this, GetGlobals().m_settings.m_nPriority) == nullptr) {
        m_evRunning.Reset();
        PostMessage(WM_SIZECALC_TOTALS, (WPARAM)-1);
    }
}

UINT CSizeCalcDlg::WorkerProc(LPVOID pParam)
{
    CSizeCalcDlg* pDlg = static_cast<CSizeCalcDlg*>(pParam);
    ULONGLONG uBytes = 0;
    int nFiles = 0;
    int nResult = -1;
    try {
        nResult = pDlg->PrepareTotals(uBytes, nFiles);
    } catch (...) {
        nResult = -1;
    }
    pDlg->m_uTotalSize = nResult == 0 ? uBytes : 0;
    pDlg->m_nFileCount = nResult == 0 ? nFiles : 0;
    // Every end is reported, a failed gathering too: an unattended run waits for nobody.
    pDlg->PostMessage(WM_SIZECALC_TOTALS, (WPARAM)nResult);
    GetBackupManager().m_evCancel.Reset();
    pDlg->m_evRunning.Reset();
    return 0;
}

int CSizeCalcDlg::PrepareTotals(ULONGLONG& uBytes, int& nFiles)
{
    CBackupManger& manager = GetBackupManager();
    int nResult = manager.PrepareJob();
    if (nResult == 0) {
        uBytes = (ULONGLONG)manager.GetTotalBytes();
        nFiles = manager.GetPreparedFileCount();
    }
    return nResult;
}

ULONGLONG CSizeCalcDlg::DestinationFreeSpace()
{
    // The disc in the drive now: an earlier run may have taken another one out (and left the
    // tray open).
    CCurrentJob& job = GetCurrentJob();
    if (job.m_nMediaKind == CProjectData::mediaDisc && !job.m_bDiscIsFolder)
        job.ForgetMeasuredDisc();
    return job.GetDestinationFreeSpace();
}

void CSizeCalcDlg::StopWorker()
{
    if (m_evRunning.IsSet()) {
        GetBackupManager().m_evCancel.Set();
        m_evRunning.Wait();
    }
}

void CSizeCalcDlg::OnCancel()
{
    m_bClosing = TRUE;
    GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    StopWorker();
    EndDialog(IDCANCEL);
}

void CSizeCalcDlg::OnOK()
{
    if (GetDlgItem(IDOK)->IsWindowEnabled())
        EndDialog(IDOK);
}

void CSizeCalcDlg::OnSaveSelection()
{
    m_bClosing = TRUE;
    GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    GetDlgItem(IDC_SIZECALC_SAVE)->EnableWindow(FALSE);
    StopWorker();
    GetBackupManager().SaveSelection();
    CPromptLayer::MessageBox(LoadText(IDS_SIZECALC_SAVED), nullptr, MB_OK | MB_ICONINFORMATION, m_hWnd);
    EndDialog(resultSaved);
}

void CSizeCalcDlg::OnDestroy()
{
    GetBackupManager().SetLogWindow(nullptr);
}

BOOL CSizeCalcDlg::OnSetCursor(CWnd*, UINT, UINT)
{
    if (IsAppBusy()) {
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        return TRUE;
    }
    return (BOOL)Default();
}

LRESULT CSizeCalcDlg::OnLogLine(WPARAM wParam, LPARAM lParam)
{
    HGLOBAL hText = reinterpret_cast<HGLOBAL>(lParam);
    if (hText == nullptr)
        return 0;
    CString strLine = static_cast<const char*>(::GlobalLock(hText));
    ::GlobalUnlock(hText);
    ::GlobalFree(hText);
    if (wParam != 0)
        strLine = LoadText(IDS_SIZECALC_LOG_PREFIX) + " " + strLine;
    SetDlgItemText(IDC_SIZECALC_STATUS, strLine);
    return 0;
}

BOOL CSizeCalcDlg::Ask(UINT nID, UINT nIcon)
{
    return CPromptLayer::MessageBox(LoadText(nID), nullptr, MB_OKCANCEL | nIcon, m_hWnd) == IDOK;
}

BOOL CSizeCalcDlg::AskToChangeJob(UINT nID, UINT nIcon)
{
    if (!Ask(nID, nIcon))
        return FALSE;
    m_bJobChanged = TRUE;
    return TRUE;
}

BOOL CSizeCalcDlg::UpdatesBackupOfOneFile() const
{
    const CCurrentJob& job = GetCurrentJob();
    if (job.m_nBackupType == 0 || !IsExistingFile(job.GetBackupFilePath()))
        return FALSE;
    // The update worker reads the trailer the same way: a backup in parts is updated in parts.
    int nLastPart = 0;
    return !ReadLastPartNumber(job.GetBackupFilePath(), nLastPart) || nLastPart == 0;
}

void CSizeCalcDlg::EndWithError(const CString& strText, int nResult)
{
    m_strEndReason = strText;
    SetDlgItemText(IDC_SIZECALC_STATUS, strText);
    // Nobody is there to read a box: the reason ends the job, and its report says it.
    if (!m_bUnattended)
        CPromptLayer::MessageBox(strText, nullptr, MB_OK | MB_ICONERROR, m_hWnd);
    GetBackupManager().GetVolumeSizeRecord().Reset();
    EndDialog(nResult);
}

void CSizeCalcDlg::PlayEndSound()
{
    const CSettings& settings = GetGlobals().m_settings;
    if (settings.m_nEnableSound && !m_bUnattended && settings.m_nESound2 && IsExistingFile(settings.m_strSound2))
        CSystemActions::Current().PlaySound(settings.m_strSound2, nullptr, SND_ASYNC | SND_FILENAME);
}

ULONGLONG CSizeCalcDlg::ExistingBackupSize() const
{
    const CCurrentJob& job = GetCurrentJob();
    if (job.m_nBackupType == 0)
        return 0;
    if (job.m_nStorage == CProjectData::storageOneFile) {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        if (!::GetFileAttributesExA(job.GetBackupFilePath(), GetFileExInfoStandard, &data))
            return 0;
        return ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    }
    CString strFolder = job.GetDestinationFolder();
    if (!strFolder.IsEmpty() && strFolder[strFolder.GetLength() - 1] != '\\')
        strFolder += "\\";
    strFolder += job.m_strName;
    return IsExistingFolder(strFolder) ? GetFolderSize(strFolder) : 0;
}

LRESULT CSizeCalcDlg::OnTotals(WPARAM wParam, LPARAM)
{
    // The worker's end arrives while Cancel or button 3 waits for it: they end the dialog.
    if (m_bClosing)
        return 0;
    m_nPrepareResult = (int)wParam;
    if (m_nPrepareResult != 0) {
        // Unattended, a gathering that failed ends the job; a person may cancel or save.
        if (m_bUnattended) {
            EndDialog(IDCANCEL);
            return 0;
        }
        UINT nID = m_nPrepareResult == kPrepareCancelled ? IDS_SIZECALC_CLOSE_OUTLOOK : IDS_SIZECALC_PREPARE_FAILED;
        SetDlgItemText(IDC_SIZECALC_STATUS, LoadText(nID));
        CPromptLayer::MessageBox(LoadText(nID), nullptr, MB_OK | MB_ICONERROR, m_hWnd);
        return 0;
    }
    CString strSize = FormatFileSize(m_uTotalSize);
    CString strCount;
    strCount.Format("%d %s", m_nFileCount, (LPCSTR)LoadText(IDS_SIZECALC_FILES));
    SetDlgItemText(IDC_SIZECALC_SIZE, strSize);
    SetDlgItemText(IDC_SIZECALC_COUNT, strCount);
    GetCurrentJob().GetSummary().SetCheckedTotals(m_uTotalSize, (DWORD)m_nFileCount);
    CHtmlLog& report = GetBackupManager().m_report;
    report.AddLine("");
    report.AddLine(SizeLine(IDS_SIZECALC_REPORT_FILES, strCount));
    report.AddLine(SizeLine(IDS_SIZECALC_REPORT_SIZE, strSize));
    PlayEndSound();

    if (m_uTotalSize == 0) {
        EndWithError(LoadText(IDS_SIZECALC_NOTHING), IDCANCEL);
        return 0;
    }
    if (GetCurrentJob().IsSplitVolumeSetOnDisc(GetCurrentJob().m_nStorage)) {
        EndWithError(LoadText(IDS_DISC_SET_SPLIT), IDCANCEL);
        return 0;
    }
    CCurrentJob& job = GetCurrentJob();
    if (job.m_nMediaKind == CProjectData::mediaFolder && !job.IsDestinationReachable()) {
        EndWithError(UnreachableDestinationText(job.GetDestinationFolder()), resultNoSpace);
        return 0;
    }
    ULONGLONG uAvailable = DestinationFreeSpace() + ExistingBackupSize();
    BOOL bGoOn = TRUE;
    if (job.m_nMediaKind == CProjectData::mediaFolder)
        bGoOn = CheckFolderJob(m_uTotalSize, uAvailable);
    else if (job.m_nMediaKind == CProjectData::mediaDisc)
        bGoOn = CheckDiscJob(m_uTotalSize, uAvailable);
    else if (job.m_nMediaKind == CProjectData::mediaRemovable)
        bGoOn = CheckRemovableJob(m_uTotalSize, uAvailable);
    if (!bGoOn || !CheckVolumeSetJob())
        return 0;
    // Asked once: the next run, in the window or unattended, finds the answer in the job.
    if (m_bJobChanged && !SaveCurrentJob())
        LogPrintf("Failed to save the job %s", (LPCSTR)job.m_strName);
    SetDlgItemText(IDC_SIZECALC_STATUS, LoadText(IDS_SIZECALC_READY));
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    if (m_bUnattended)
        EndDialog(IDOK);
    return 0;
}

BOOL CSizeCalcDlg::CheckFolderJob(ULONGLONG uTotal, ULONGLONG uAvailable)
{
    CCurrentJob& job = GetCurrentJob();
    CVolumeSizeRecord& record = GetBackupManager().GetVolumeSizeRecord();
    record.m_bInputFlag = 1;
    if (uTotal > uAvailable) {
        EndWithError(LoadText(IDS_SIZECALC_NO_SPACE), resultNoSpace);
        return FALSE;
    }
    BOOL bOneFile = job.m_nStorage == CProjectData::storageOneFile;
    ULONGLONG uLimit = job.m_nVolumeSize0 > 0 ? (ULONGLONG)job.m_nVolumeSize0 : kOneArchiveLimit;
    if (bOneFile && uTotal > uLimit) {
        record.m_bInputFlag = 1;
        // A plain backup larger than its split size goes into parts, as the person chose with
        // the split size: there is nothing to ask. A self-extractor is one file and cannot.
        if (job.m_bSelfExtracting) {
            if (!AskToChangeJob(IDS_SIZECALC_TOO_BIG, MB_ICONWARNING)) {
                EndDialog(IDCANCEL);
                return FALSE;
            }
            job.m_bSelfExtracting = FALSE;
            job.SetKeepPlainBackup(FALSE);
        }
        // With no backup there the run writes a new one in parts, and a backup in parts is
        // updated in parts; only a backup of one file cannot grow into parts.
        if (UpdatesBackupOfOneFile()) {
            if (!AskToChangeJob(IDS_SIZECALC_FULL_NEEDED, MB_ICONWARNING)) {
                EndDialog(IDCANCEL);
                return FALSE;
            }
            job.m_nBackupType = 0;
        }
    }
    if (m_nFileCount >= kSetFileLimit && bOneFile && job.m_nBackupType != 0) {
        if (!AskToChangeJob(IDS_SIZECALC_TOO_MANY, MB_ICONWARNING)) {
            EndDialog(IDCANCEL);
            return FALSE;
        }
        job.m_nBackupType = 0;
    }
    CString strFolder = job.GetDestinationFolder();
    if (!job.GetKeepPlainBackup() && !strFolder.IsEmpty() && !::PathIsUNCA(strFolder) && !IsExistingFolder(strFolder))
        CreateFolderPath(strFolder);
    return TRUE;
}

BOOL CSizeCalcDlg::CheckDiscJob(ULONGLONG uTotal, ULONGLONG uAvailable)
{
    CCurrentJob& job = GetCurrentJob();
    // More than the disc in the drive holds (or no disc there that can be written): one archive
    // goes over several discs, each asked for, with the parts its room takes; an update of a
    // backup spread over discs cannot be made, so it is written whole. The volume size the
    // person chose for the discs stays as it is. A volume set burns each volume as a disc of its
    // own kind, with its catalog, and is not planned over discs.
    job.m_bSpanDiscs = uTotal > uAvailable && job.m_nStorage == CProjectData::storageOneFile;
    if (job.m_bSpanDiscs) {
        job.m_nBackupType = 0;
    } else if (uAvailable == 0 || uTotal > uAvailable) {
        EndWithError(LoadText(IDS_SIZECALC_NO_SPACE), resultNoSpace);
        return FALSE;
    }
    // The image is written in the temporary folder first: it needs the room the disc offers.
    // Whether it is, the job says before its run (also the first one after the start).
    ULONGLONG uNeeded = uAvailable > kDiscMargin ? uAvailable - kDiscMargin : 0;
    if (job.m_nBackupType != 0)
        uNeeded += GetFolderSize(job.GetDestinationFolder());
    if (job.WritesThroughTempImage() && GetGlobals().m_settings.m_nCDWXP_CheckTempSize) {
        CString strTemp = GetBackupManager().GetBackupTempDir();
        ULARGE_INTEGER free = {};
        if (::GetDiskFreeSpaceExA(strTemp, &free, nullptr, nullptr) && free.QuadPart <= uNeeded &&
            !Ask(IDS_SIZECALC_TEMP_SPACE, MB_ICONQUESTION)) {
            EndDialog(resultNoSpace);
            return FALSE;
        }
    }
    // Disc names are short: a long name keeps the start of its base and its extension.
    CString strName = job.GetBackupFileName();
    int nDot = strName.ReverseFind('.');
    CString strBase = nDot >= 0 ? strName.Left(nDot) : strName;
    CString strExtension = nDot >= 0 ? strName.Mid(nDot) : CString();
    if (strName.GetLength() > kDiscNameLimit && strBase.GetLength() > kDiscBaseLimit)
        job.SetBackupName(strBase.Left(kDiscBaseKept) + strExtension);
    return TRUE;
}

BOOL CSizeCalcDlg::CheckRemovableJob(ULONGLONG uTotal, ULONGLONG uAvailable)
{
    CCurrentJob& job = GetCurrentJob();
    CVolumeSizeRecord& record = GetBackupManager().GetVolumeSizeRecord();
    record.m_bInputFlag = 1;
    // With no disk in the drive nothing is full: the run asks for the disk.
    if (uTotal > uAvailable && job.m_nBackupType != 0 && job.IsDestinationReachable()) {
        if (!AskToChangeJob(IDS_SIZECALC_MEDIA_FULL, MB_ICONWARNING)) {
            EndDialog(IDCANCEL);
            return FALSE;
        }
        job.m_nBackupType = 0;
    }
    if (uTotal <= uAvailable && job.m_nStorage == CProjectData::storageVolumeSet)
        record.m_bInputFlag = 0;
    return TRUE;
}

BOOL CSizeCalcDlg::CheckVolumeSetJob()
{
    CCurrentJob& job = GetCurrentJob();
    if (job.m_nStorage != CProjectData::storageVolumeSet || (!job.m_bSelfExtracting && job.GetKeepPlainBackup() != 1))
        return TRUE;
    if (!AskToChangeJob(IDS_SIZECALC_VOLUMES_ONLY, MB_ICONWARNING)) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    job.m_bSelfExtracting = FALSE;
    job.SetKeepPlainBackup(FALSE);
    return TRUE;
}
