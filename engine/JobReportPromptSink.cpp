/*
 * Flattens a prompt to a single line and hands that same string to the run log and, in an
 * unattended run, to the backup manager's report.
 */
#include "engine/JobReportPromptSink.h"

#include "engine/BackupManger.h"
#include "engine/RunOptions.h"
#include "foundation/RunLog.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

void CJobReportPromptSink::Log(const CPromptQuestion& q)
{
    const CString strLine = ReportLine(q);
    LogPrintf("%s", (LPCSTR)strLine);
    if (GetRunOptions().bUnattended)
        GetBackupManager().m_report.AddLine(strLine);
}

CString CJobReportPromptSink::ReportLine(const CPromptQuestion& q)
{
    CString strText = q.strText;
    strText.Replace('\r', ' ');
    strText.Replace('\n', ' ');
    // The blank line between a reason and its question becomes one space.
    for (int nReplaced = 1; nReplaced > 0;)
        nReplaced = strText.Replace("  ", " ");
    strText.Trim();
    // The mask drops the icon and default-button bits, so an OK notice with a warning icon still
    // counts as a plain notice.
    if (q.kind == promptMessageBox && (q.nType & MB_TYPEMASK) == MB_OK)
        return strText;
    CString strLine;
    AfxFormatString2(strLine, IDS_REPORT_ANSWERED, strText, CPromptLayer::AnswerText(q.nAnswer));
    return strLine;
}
