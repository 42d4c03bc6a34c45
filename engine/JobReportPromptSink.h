// CJobReportPromptSink: each question that an unattended run answered without asking goes into the
// run log and, while the command line's job runs (-e), into that job's report as well, in the same
// plain words, so that whoever reads either later sees what was answered for them. Called on
// whichever thread asked; the report is the backup manager's, which the job's threads share.
#pragma once

#include "mfc/PromptLogSink.h"
#include "mfc/String.h"

class CJobReportPromptSink : public CPromptLogSink
{
public:
    void Log(const CPromptQuestion& q) override;

private:
    // The line of the question, on one line: a notice with OK alone is its own text; a question
    // says what the run answered.
    static CString ReportLine(const CPromptQuestion& q);
};
