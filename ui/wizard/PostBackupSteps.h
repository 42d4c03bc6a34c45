// CPostBackupSteps: what follows a backup on the progress page, in order: validation of the new
// backup, the self-extractor, the FTP upload, the report, the purge of older backups, the
// notification mail and the shutdown. The engine does each step's work; this decides whether and
// when, shows each step on the page and writes it into the job's report.
//
// Older backups are purged only after a backup that succeeded, left no file out and passed its
// validation when it was validated. A self-extractor that was not made, or an upload that failed,
// fails the run: the page and the report say so, and an unattended run ends with a failing code. The report ("backup.html") is written at the end of every road, before it is
// opened or the program exits. An unattended run ends by itself with the job's result.
// User-interface thread, inside the page's message handlers.
#pragma once

#include "mfc/String.h"

class CPage_BackupProgress;

class CPostBackupSteps
{
public:
    explicit CPostBackupSteps(CPage_BackupProgress& page) : m_page(page) {}
    CPostBackupSteps(const CPostBackupSteps&) = delete;
    CPostBackupSteps& operator=(const CPostBackupSteps&) = delete;

    // Status 10: the backup succeeded; validate it now, or go on without.
    void AfterBackup();
    // Status 11: the backup failed or was stopped.
    void AfterBackupFailed();
    // Status 16 and 17.
    void AfterValidation(BOOL bPassed);
    // Status 21 and 22.
    void AfterSelfExtractor(BOOL bBuilt);
    // Command 1012: validates the job's backup; its end arrives as status 16 or 17.
    void Validate();

    // The mail's text: the template with every placeholder replaced by the job's values.
    static CString FillMailTemplate(const CString& strTemplate, int nBackupResult, int nValidationResult);

private:
    // The self-extractor, when the job asks for one: TRUE when its build started (its end
    // arrives as status 21 or 22). Otherwise the upload runs at once.
    BOOL StartSelfExtractor();
    // FALSE when the upload failed (nothing to upload is no failure).
    BOOL Upload();
    // Purge, mail and shutdown.
    void MailStep(BOOL bFailure);
    // The mail, purge and shutdown steps, the report written, and what the run does at its end:
    // a person may see the report; an unattended run opens it when asked and exits.
    void Finish(BOOL bFailure);
    // The report line (and status line) of a step, at the report's marker of the steps.
    void StepLine(const CString& strLine, BOOL bStatus = TRUE);
    static void WriteReport();

    CPage_BackupProgress& m_page;
    BOOL m_bStepFailed = FALSE;   // a step after the backup failed: the run did not succeed
};
