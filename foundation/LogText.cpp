/*
 * Collects a report in one string; formatted text, resource strings and exception messages all
 * pass through the virtual AddLine, so an override changes how each is stored.
 */
#include "foundation/LogText.h"

#include "mfc/Exception.h"

#include <stdio.h>

namespace {

const int kPrintfLimit = 2000;
const int kExceptionLimit = 512;

}

CLogText::CLogText() : m_strSeparator('-', 61), m_strErrorBanner(CString('-', 25) + "Error" + CString('-', 30)) {}

void CLogText::AddLine(LPCSTR pszLine)
{
    if (pszLine != nullptr)
        m_strText += pszLine;
    m_strText += "\r\n";
}

void CLogText::Printf(LPCSTR pszFormat, ...)
{
    char szLine[kPrintfLimit + 1];
    va_list args;
    va_start(args, pszFormat);
    _vsnprintf(szLine, kPrintfLimit, pszFormat, args);
    va_end(args);
    // _vsnprintf writes no terminator when the text reaches the limit; the extra byte holds one,
    // and longer text is cut.
    szLine[kPrintfLimit] = '\0';
    AddLine(szLine);
}

void CLogText::AddLineRes(UINT nStringId)
{
    CString strLine;
    strLine.LoadString(nStringId);
    AddLine(strLine);
}

BOOL CLogText::AddException(CException* pException)
{
    if (pException == nullptr)
        return FALSE;
    char szMessage[kExceptionLimit + 1] = "";
    pException->GetErrorMessage(szMessage, kExceptionLimit + 1);
    AddLine(szMessage);
    return TRUE;
}
