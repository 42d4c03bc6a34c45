/*
 * Carries a run from the end of its backup to its final report. Each step either starts work that
 * ends in a later status message, in which case the method returns without finishing, or completes
 * at once and leads on to Finish. AfterBackup, AfterValidation and AfterSelfExtractor are the
 * points where the chain is taken up again. A failed upload or extractor build is kept in
 * m_bStepFailed, which AfterBackup clears at the start. Finish comes last and ends the run on the
 * page.
 */
#include "ui/wizard/PostBackupSteps.h"

#include "engine/BackupManger.h"
#include "engine/BackupParts.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/JobControl.h"
#include "engine/PathChecks.h"
#include "engine/ReportFiles.h"
#include "engine/RunOptions.h"
#include "engine/VolumeSetWorker.h"
#include "foundation/AppPaths.h"
#include "foundation/FileUtils.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "foundation/ShellUtils.h"
#include "mfc/Exception.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/VerifyAskDlg.h"
#include "ui/wizard/JobRunHost.h"
#include "ui/wizard/MainMenuState.h"
#include "ui/wizard/Page_BackupProgress.h"

namespace {

const char g_szStepsMarker[] = "<!--$BackupSt$-->";
const UINT kValidateCommand = IDC_BPROG_VALIDATE;

BOOL IsUnattended()
{
    return GetRunOptions().bUnattended;
}

// Whether the job's backup is validated after it was made: the job must ask for it; then the
// preference decides when someone is there, and the command line when nobody is.
enum { verifyAlways = 0, verifyAsk = 1 };

}  // namespace

// The line goes only into the report in memory, so WriteReport must follow for it to reach the
// disk. The mail step passes FALSE to keep its lines off the status line.
void CPostBackupSteps::StepLine(const CString& strLine, BOOL bStatus)
{
    CHtmlLog& report = GetBackupManager().m_report;
    report.SetMarker(g_szStepsMarker);
    report.AddLine(strLine);
    if (bStatus)
        m_page.ShowStatus(strLine);
}

void CPostBackupSteps::WriteReport()
{
    WriteBackupSkinFile(GetCurrentJob(), GetBackupManager().m_report.GetText());
}

void CPostBackupSteps::AfterBackup()
{
    m_bStepFailed = FALSE;
    const CCurrentJob& project = GetCurrentJob();
    const CSettings& settings = GetGlobals().m_settings;
    BOOL bValidate = FALSE;
    if (project.GetValidateAfterBackup()) {
        if (IsUnattended()) {
            bValidate = GetRunOptions().bValidate;
        } else if (settings.m_nVerifyT == verifyAlways) {
            bValidate = TRUE;
        } else if (settings.m_nVerifyT == verifyAsk) {
            // Nobody will be there to answer when the computer shuts down after the job.
            bValidate = project.GetShutdownAfterJob() || CVerifyAskDlg(&m_page).DoModal() == IDOK;
        }
    }
    if (bValidate) {
        // An unattended run validates directly. Otherwise a click of the Validate button is
        // posted, so it is handled only after this handler has returned.
        if (IsUnattended())
            Validate();
        else
            m_page.PostMessage(WM_COMMAND, MAKEWPARAM(kValidateCommand, BN_CLICKED), 0);
        return;
    }
    // FALSE means that no build is pending and that the upload, if one was due, is over, so
    // m_bStepFailed already holds its outcome.
    if (!StartSelfExtractor())
        Finish(m_bStepFailed);
}

void CPostBackupSteps::AfterBackupFailed()
{
    m_bStepFailed = FALSE;
    Finish(TRUE);
}

void CPostBackupSteps::AfterValidation(BOOL bPassed)
{
    if (!bPassed) {
        Finish(TRUE);
        return;
    }
    if (!StartSelfExtractor())
        Finish(m_bStepFailed);
}

void CPostBackupSteps::AfterSelfExtractor(BOOL bBuilt)
{
    if (bBuilt) {
        BOOL bUploaded = Upload();
        // Upload switches these buttons back on only when it really uploads. Without this call, a
        // job with no upload would keep them greyed from StartSelfExtractor.
        m_page.EnableAfterRunButtons(TRUE);
        m_page.GetDlgItem(IDC_BPROG_VALIDATE)->EnableWindow(FALSE);
        Finish(!bUploaded);
        return;
    }
    // The backup itself is kept, but the job did not make what it promised (the page and the
    // report say so already).
    m_bStepFailed = TRUE;
    Finish(TRUE);
}

void CPostBackupSteps::Validate()
{
    const CCurrentJob& project = GetCurrentJob();
    BOOL bOneFile = project.m_nStorage == CProjectData::storageOneFile;
    // A set is validated where it was written.
    CString strPath = bOneFile ? project.GetBackupFilePath() : GetVolumeSetFolder(project);
    m_page.BeginRun();
    EnableMainMenu(FALSE);
    m_page.GetBar().ClearLongProgress();
    m_page.StartElapsedTimer();
    m_page.EnableAfterRunButtons(FALSE);
    m_page.EnableStop(TRUE);
    if (GetBackupManager().StartValidate(m_page.m_hWnd, strPath, bOneFile ? 1 : 0, 0) != CBackupManger::startOk) {
        // No worker will report: the validation failed here.
        LogPrintf("The validation of %s could not start", (LPCSTR)strPath);
        // Posting the failure status sends this case down the same road as a validation that ran
        // and failed: through AfterValidation(FALSE) to Finish.
        m_page.PostMessage(WM_JOB_STATUS, 16, 0);
    }
}

BOOL CPostBackupSteps::StartSelfExtractor()
{
    const CCurrentJob& project = GetCurrentJob();
    if (!project.m_bSelfExtracting || project.m_nMediaKind != CProjectData::mediaFolder) {
        Upload();
        return FALSE;
    }
    EnableMainMenu(FALSE);
    m_page.EnableAfterRunButtons(FALSE);
    m_page.EnableStop(FALSE);
    StepLine(LoadText(IDS_SFX_BUILDING));
    CProgressCtrlXEX& bar = m_page.GetBar();
    bar.ClearLongProgress();
    // The range is the sum of both file sizes: 100,000 and 4,900,000 bytes give 0 to 5,000,000. A
    // sum of zero becomes 1, so the bar does not get an empty range.
    ULONGLONG nTotal = (ULONGLONG)GetFileSize64(GetAppFilePath("shfolder.dll")) +
                       (ULONGLONG)GetFileSize64(project.GetBackupFilePath());
    bar.SetRange(0ULL, nTotal > 0 ? nTotal : 1ULL);
    bar.SetPos(0ULL);
    GetBackupManager().CreateSelfExtractor(m_page.m_hWnd);
    return TRUE;
}

BOOL CPostBackupSteps::Upload()
{
    const CCurrentJob& project = GetCurrentJob();
    if (project.m_nMediaKind != CProjectData::mediaFolder || project.GetDestinationChoice() != 1)
        return TRUE;
    BOOL bUploaded = FALSE;
    StepLine(LoadText(IDS_UPLOAD_RUNNING));
    if (GetBackupManager().UploadBackupByFtp()) {
        bUploaded = TRUE;
        StepLine(LoadText(IDS_UPLOAD_DONE));
        // With a self-extractor just that file is deleted; otherwise the listed parts are, or the
        // backup path itself when ListBackupParts returns FALSE. A file that cannot be deleted is
        // logged and does not fail the run.
        if (!project.GetKeepLocalAfterUpload()) {
            CStringArray files;
            if (project.m_bSelfExtracting)
                files.Add(project.GetSelfExtractorPath());
            else if (!ListBackupParts(project.GetBackupFilePath(), files))
                files.Add(project.GetBackupFilePath());
            for (INT_PTR i = 0; i < files.GetSize(); ++i) {
                if (!::DeleteFileA(files[i]))
                    LogPrintf("Failed to delete the uploaded file %s", (LPCSTR)files[i]);
            }
        }
    } else {
        // The local file is all the user has now: it stays.
        StepLine(LoadText(IDS_UPLOAD_FAILED));
        // StartSelfExtractor drops Upload's return value, so on that road the failure reaches
        // Finish through this flag.
        m_bStepFailed = TRUE;
    }
    WriteReport();
    m_page.EnableAfterRunButtons(TRUE);
    m_page.GetDlgItem(IDC_BPROG_VALIDATE)->EnableWindow(FALSE);
    return bUploaded;
}

// A backup result that is neither passed nor failed leaves [$bstatus$] empty, while resultNone for
// the validation has a text of its own. For a job named Docs, "[$jobname$]: [$vstatus$]" then
// becomes "Docs: " followed by the IDS_NOT_VERIFIED text.
CString CPostBackupSteps::FillMailTemplate(const CString& strTemplate, int nBackupResult, int nValidationResult)
{
    const CCurrentJob& project = GetCurrentJob();
    CString strBackup;
    if (nBackupResult == CPage_BackupProgress::resultPassed)
        strBackup = LoadText(IDS_REPORT_BACKUP_DONE);
    else if (nBackupResult == CPage_BackupProgress::resultFailed)
        strBackup = LoadText(IDS_REPORT_BACKUP_FAILED);
    CString strValidation;
    if (nValidationResult == CPage_BackupProgress::resultNone)
        strValidation = LoadText(IDS_NOT_VERIFIED);
    else if (nValidationResult == CPage_BackupProgress::resultPassed)
        strValidation = LoadText(IDS_VERIFY_PASSED);
    else if (nValidationResult == CPage_BackupProgress::resultFailed)
        strValidation = LoadText(IDS_VERIFY_FAILED);
    CString strText = strTemplate;
    strText.Replace("[$jobname$]", project.m_strName);
    strText.Replace("[$date$]", project.GetProjectDate());
    strText.Replace("[$time$]", project.GetProjectTime());
    strText.Replace("[$output$]", project.GetOwnBackupPath());
    strText.Replace("[$bstatus$]", strBackup);
    strText.Replace("[$vstatus$]", strValidation);
    return strText;
}

void CPostBackupSteps::MailStep(BOOL bFailure)
{
    CCurrentJob& project = GetCurrentJob();
    const CSettings& settings = GetGlobals().m_settings;
    // Older backups go only when the new one is good and whole: a failed or stopped run, or one
    // that left files out (a disk unplugged), keeps them all.
    if (!bFailure && m_page.GetBackupResult() == CPage_BackupProgress::resultPassed &&
        m_page.GetFilesLeftOut() == 0 && m_page.GetValidationResult() != CPage_BackupProgress::resultFailed) {
        // A validation result of resultNone passes the test above, so a backup that was not
        // validated still purges. An exception is only logged, so that the mail and the shutdown
        // still get their turn.
        try {
            project.WritePurgeList();
        } catch (CException* e) {
            LogPrintf("The purge list could not be read : %s", (LPCSTR)TakeExceptionMessage(e));
        }
    }
    // Mail choice 1 means failures only: a successful run sends nothing, a failed one does. With
    // another choice both are mailed.
    if (project.GetMailAfterJob() && !(project.GetMailChoice() == 1 && !bFailure)) {
        CString strBody = FillMailTemplate(LoadHtmlResource(GetGlobals().m_strResourceDllPath, "Email", "Text"),
                                           m_page.GetBackupResult(), m_page.GetValidationResult());
        CString strAttachment;
        if (settings.m_nSMTPAttach) {
            // The file is written now so that the attachment holds the steps so far. The line
            // about the mail itself comes later and reaches the file with the second WriteReport
            // below.
            WriteReport();
            strAttachment = GetBackupSkinPath(project);
        }
        CString strError;
        if (GetBackupManager().SendNotificationMail(settings.m_strSMTPServer, settings.m_nSMTPPort,
                                                    settings.m_strSMTPFrom, settings.m_strSMTPTo,
                                                    settings.m_strSMTPSubject, strBody, strAttachment, strError)) {
            StepLine(LoadText(IDS_MAIL_TEST_SENT), FALSE);
        } else {
            // bFailure is not changed here, so a mail that could not be sent leaves the run's
            // result as it was. The message box is kept from unattended runs, where it would wait
            // for an answer.
            LogPrintf("The notification mail was not sent : %s", (LPCSTR)strError);
            StepLine(strError, FALSE);
            if (!IsUnattended())
                CPromptLayer::MessageBox(strError, nullptr, MB_OK | MB_ICONSTOP);
        }
        WriteReport();
    }
    if (project.GetShutdownAfterJob() && m_page.IsShutdownChecked()) {
        GetBackupManager().ExitWindowsAll();
        // An unattended run with bExitAfterJob is not ended here: Finish still has to hand its
        // result to EndRun.
        if (!IsUnattended() || !GetRunOptions().bExitAfterJob)
            m_page.ExitProgram();
    }
}

void CPostBackupSteps::Finish(BOOL bFailure)
{
    // The mail step comes first because it can add lines to the report, which is then written
    // whole before it may be opened.
    MailStep(bFailure);
    WriteReport();
    const CCurrentJob& project = GetCurrentJob();
    if (IsUnattended() ? GetRunOptions().bShowReport : GetGlobals().m_settings.m_nP_ShowBackupLog)
        OpenBackupSkinIfExists(project);
    // The window ends a run the command line asked for (unless -noexit), with the run's result.
    m_page.EndRun(bFailure ? CJobRunHost::runFailed : CJobRunHost::runSucceeded,
                  bFailure ? (LPCSTR)m_page.FailureText() : nullptr);
}
