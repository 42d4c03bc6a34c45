// Lines of a job's HTML report. What a line takes from the job or the machine (names, paths,
// descriptions) is written as text, not markup: "&", "<" and ">" are escaped, so that a name such
// as "<!--" shows as it is and cannot hide the lines after it.
#pragma once

#include "mfc/String.h"

class CLogText;

// The text with "&", "<" and ">" written as character references.
CString EscapeReportText(LPCSTR pszText);
// Adds "label value": the UI string with that id, a blank and the value escaped.
void AddLabelledLine(CLogText& report, UINT nLabelId, LPCSTR pszValue);
// A byte count as the user writes numbers: "%I64d" with the thousands separators.
CString ByteCountText(ULONGLONG nBytes);
// Adds the value alone, escaped.
void AddTextLine(CLogText& report, LPCSTR pszText);
