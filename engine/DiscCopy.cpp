/*
 * Hands finished backup files to the disc services' copy dialog and turns its result into TRUE or
 * FALSE. A single file first passes a free-space check that can ask for another disc; a list goes
 * to the dialog without it. Sources are deleted only after the dialog returns IDOK, and on
 * IDCANCEL its message is split into lines for the job's report.
 */
#include "engine/DiscCopy.h"

#include "engine/CurrentJob.h"
#include "engine/DiscServices.h"
#include "engine/ItemJobHost.h"
#include "engine/ReportLines.h"
#include "foundation/FileUtils.h"
#include "foundation/Globals.h"
#include "foundation/LogText.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

namespace {

void ReportLine(LPCSTR pszLine)
{
    if (CLogText* pReport = GetItemJobHost().GetReportLog())
        pReport->AddLine(pszLine);
}

// Until the disc has room for the file, or the user gives up.
BOOL DiscHasRoomFor(LPCSTR pszSource)
{
    CCurrentJob& job = GetCurrentJob();
    for (;;) {
        ULONGLONG uFree = job.GetDestinationFreeSpace();
        ULONGLONG uSize = GetFileSize64(pszSource);
        // More than 4294967295 bytes free counts as room without a comparison. Below that the file
        // must be smaller than the free space: an exact fit still asks.
        if (uFree > 0xFFFFFFFFull || uSize < uFree || GetGlobals().m_settings.m_nNoCDCheck != 0)
            return TRUE;
        CString strQuestion = LoadText(IDS_DISC_TOO_SMALL);
        ReportLine(strQuestion);
        if (CPromptLayer::MessageBox(strQuestion, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
        // The job's measurement belongs to the disc just refused. It is dropped so that the next
        // pass measures the one now inserted.
        job.ForgetMeasuredDisc();
    }
}

}  // namespace

BOOL CopyFileToDisc(LPCSTR pszSource, LPCSTR pszTargetName, BOOL bDelete, LPCSTR pszDestination, int nOption)
{
    if (!DiscHasRoomFor(pszSource))
        return FALSE;
    CStringArray sources, targets;
    sources.Add(pszSource);
    targets.Add(pszTargetName);
    CString strMessage;
    int nResult = GetDiscServices().CopyToDisc(0, sources, targets, pszDestination, GetCurrentJob().m_nDiscDrive,
                                               nOption, strMessage);
    if (nResult == IDCANCEL) {
        ReportDiscMessage(strMessage);
        return FALSE;
    }
    // A result that is neither IDOK nor IDCANCEL leaves the source where it is.
    if (nResult == IDOK && bDelete)
        ::DeleteFileA(pszSource);
    return TRUE;
}

BOOL CopyFilesToDisc(const CStringArray& sources, const CStringArray& targetNames, BOOL bDelete,
                     LPCSTR pszDestination, int nOption)
{
    if (sources.GetSize() == 0)
        return FALSE;
    CString strMessage;
    int nResult = GetDiscServices().CopyToDisc(1, sources, targetNames, pszDestination, GetCurrentJob().m_nDiscDrive,
                                               nOption, strMessage);
    if (nResult == IDCANCEL) {
        ReportDiscMessage(strMessage);
        CPromptLayer::MessageBox(LoadText(IDS_BURN_FAILED), nullptr, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    if (nResult == IDOK && bDelete) {
        // Sources are deleted together after the one call for the whole list, so a cancelled copy
        // keeps every one of them.
        for (INT_PTR i = 0; i < sources.GetSize(); ++i)
            ::DeleteFileA(sources[i]);
    }
    return TRUE;
}

void ReportDiscMessage(const CString& strMessage)
{
    CLogText* pReport = GetItemJobHost().GetReportLog();
    if (pReport == nullptr)
        return;
    // The writer's texts may name files: written as text.
    CString strLine;
    // Splits at line feeds; trimming also removes a carriage return before one. "a\r\n\nb" has
    // length 5: the first pass writes "a", the second finds an empty line and skips it, the third
    // finds no line feed, takes the end as 5 and writes "b". The start then becomes 6 and the loop
    // ends.
    for (int nStart = 0; nStart <= strMessage.GetLength();) {
        int nEnd = strMessage.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = strMessage.GetLength();
        strLine = strMessage.Mid(nStart, nEnd - nStart);
        strLine.Trim();
        if (!strLine.IsEmpty())
            AddTextLine(*pReport, strLine);
        nStart = nEnd + 1;
    }
}

void CopyBackupFileFromTemp2CD()
{
    CPromptLayer::MessageBox("CopyBackupFileFromTemp2CD:: Disabled");
}
