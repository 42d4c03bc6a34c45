// CLogText: a job's report collected in memory as text, one line after the other.
#pragma once

#include "mfc/String.h"

class CException;

class CLogText
{
public:
    CLogText();

    CLogText(const CLogText&) = delete;
    CLogText& operator=(const CLogText&) = delete;

    // Appends the line (when not null) and "\r\n".
    virtual void AddLine(LPCSTR pszLine);
    virtual ~CLogText() = default;
    // Adds at most 2000 formatted characters as a line.
    void Printf(LPCSTR pszFormat, ...) AFX_MS_PRINTF(2, 3);
    // Adds the UI string with that id, from the resource module.
    void AddLineRes(UINT nStringId);
    // Adds the exception's message (at most 512 characters); FALSE for no exception.
    BOOL AddException(CException* pException);

    const CString& GetText() const { return m_strText; }
    // Replaces every occurrence of the old text by the new one; how many there were.
    int Replace(LPCSTR pszOld, LPCSTR pszNew) { return m_strText.Replace(pszOld, pszNew); }

    const CString m_strSeparator;     // 61 "-"
    const CString m_strErrorBanner;   // "-----...Error-----..."

protected:
    CString m_strText;
};
