#include "foundation/AppCommandLine.h"

namespace {

const char kBlanks[] = " \t";

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

}  // namespace

CAppCommandLine::CAppCommandLine(LPCSTR pszCommandLine)
    : m_strCommandLine(pszCommandLine != nullptr ? pszCommandLine : ::GetCommandLineA())
{
    m_strCommandLine.Trim(kBlanks);
}

BOOL CAppCommandLine::GetFirstSwitch(CString& strName, CString& strValue)
{
    strName.Empty();
    strValue.Empty();
    m_strTokens = m_strCommandLine;
    MoveToTokenAt(0);
    // The program path comes first, except where the arguments come alone (the Task Scheduler
    // starts its work items so): a switch is never taken for the path.
    if (m_nToken >= 0 && !TokenIsSwitch())
        ReadValue(m_nToken);
    return GetNextSwitch(strName, strValue);
}

BOOL CAppCommandLine::GetNextSwitch(CString& strName, CString& strValue)
{
    strName.Empty();
    strValue.Empty();
    if (m_nToken < 0)
        return FALSE;
    if (TokenIsSwitch())
        strName = ReadValue(m_nToken + 1);
    if (m_nToken >= 0 && !TokenIsSwitch())
        strValue = ReadValue(m_nToken);
    return TRUE;
}

BOOL CAppCommandLine::TokenIsSwitch() const
{
    return m_strTokens[m_nToken] == '/' || m_strTokens[m_nToken] == '-';
}

void CAppCommandLine::MoveToTokenAt(int nFrom)
{
    int nLength = m_strTokens.GetLength();
    while (nFrom < nLength && IsBlank(m_strTokens[nFrom]))
        ++nFrom;
    m_nToken = nFrom < nLength ? nFrom : -1;
}

int CAppCommandLine::TokenEnd(int nStart) const
{
    int nLength = m_strTokens.GetLength();
    while (nStart < nLength && !IsBlank(m_strTokens[nStart]))
        ++nStart;
    return nStart;
}

CString CAppCommandLine::ReadValue(int nFrom)
{
    int nEnd = TokenEnd(m_nToken);
    if (nFrom >= nEnd || m_strTokens[nFrom] != '"') {
        MoveToTokenAt(nEnd);
        return m_strTokens.Mid(nFrom, nEnd - nFrom);
    }
    // The closing quote ends a token: this one when more than the opening quote is in it.
    int nTokenStart = nFrom + 1;
    for (;;) {
        if (nEnd > nTokenStart && m_strTokens[nEnd - 1] == '"') {
            MoveToTokenAt(nEnd);
            return m_strTokens.Mid(nFrom + 1, nEnd - 1 - (nFrom + 1));
        }
        MoveToTokenAt(nEnd);
        if (m_nToken < 0)
            return m_strTokens.Mid(nFrom + 1, nEnd - (nFrom + 1));
        nTokenStart = m_nToken;
        nEnd = TokenEnd(m_nToken);
    }
}
