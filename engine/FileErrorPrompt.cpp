/*
 * Asks what to do about an unreadable file and keeps the exchange in the job's report, if there is
 * one. The error code gives a short and a long text, which are reported with the path, put to the
 * user through CEngineDialogs, and followed by a line for the answer. The answer goes back
 * unchanged.
 */
#include "engine/FileErrorPrompt.h"

#include "engine/EngineDialogs.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "foundation/LogText.h"
#include "resources/ResourceIds.h"

namespace {

void AddReportLine(CLogText* pReport, UINT nLabelId, LPCSTR pszValue)
{
    if (pReport != nullptr)
        pReport->Printf("%s %s", (LPCSTR)LoadText(nLabelId), pszValue);
}

}  // namespace

int ShowFileError(LPCSTR pszPath, int nCode)
{
    CString strShort = GetItemErrorText(nCode);
    CString strLong = GetItemErrorLongText(nCode);

    CLogText* pReport = GetItemJobHost().GetReportLog();
    if (pReport != nullptr)
        pReport->AddLine("");
    // Written before the question is put, so the report already names the file while the answer is
    // awaited.
    AddReportLine(pReport, IDS_FILE_ERROR_SHORT, strShort);
    AddReportLine(pReport, IDS_FILE_ERROR_LONG, strLong);
    AddReportLine(pReport, IDS_FILE_ERROR_PATH, pszPath);

    int nResult = CEngineDialogs::AskFileError(strShort, strLong, pszPath);

    if (pReport != nullptr) {
        if (nResult == fileRetry) {
            AddReportLine(pReport, IDS_FILE_ERROR_RETRY, pszPath);
        } else if (nResult == fileSkip) {
            CString strLine = LoadText(IDS_FILE_ERROR_SKIP);
            strLine.Replace("%s", pszPath);
            pReport->AddLine(strLine);
        } else {
            // Only IDCANCEL can arrive here, since AskFileError turns other results into it.
            pReport->AddLineRes(IDS_FILE_ERROR_CANCEL);
        }
    }
    return nResult;
}
