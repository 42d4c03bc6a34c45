/*
 * Escapes values before they join a report's lines, while labels go in as loaded, and formats byte
 * counts for the caller to place.
 */
#include "engine/ReportLines.h"

#include "foundation/Formatting.h"
#include "foundation/LogText.h"

CString EscapeReportText(LPCSTR pszText)
{
    CString strText;
    // Null counts as empty text. The single pass never rereads its own output, so "<" gives "&lt;"
    // and not "&amp;lt;".
    for (LPCSTR p = pszText != nullptr ? pszText : ""; *p != '\0'; ++p) {
        switch (*p) {
        case '&':
            strText += "&amp;";
            break;
        case '<':
            strText += "&lt;";
            break;
        case '>':
            strText += "&gt;";
            break;
        default:
            strText += *p;
        }
    }
    return strText;
}

void AddLabelledLine(CLogText& report, UINT nLabelId, LPCSTR pszValue)
{
    report.AddLine(LoadText(nLabelId) + " " + EscapeReportText(pszValue));
}

void AddTextLine(CLogText& report, LPCSTR pszText)
{
    report.AddLine(EscapeReportText(pszText));
}

CString ByteCountText(ULONGLONG nBytes)
{
    CString strDigits;
    strDigits.Format("%I64d", (LONGLONG)nBytes);
    return FormatNumberLocale(strDigits, 0);
}
