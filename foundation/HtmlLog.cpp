/*
 * Fills an HTML page line by line: the marker stays behind each inserted line, so the next one
 * lands after it.
 */
#include "foundation/HtmlLog.h"

#include "foundation/ShellUtils.h"

void CHtmlLog::AddLine(LPCSTR pszLine)
{
    if (pszLine == nullptr || m_strMarker.IsEmpty())
        return;
    int nMarker = m_strText.Find(m_strMarker);
    if (nMarker >= 0)
        m_strText.Insert(nMarker, CString(pszLine) + "<br>");
}

void CHtmlLog::LoadTemplate(LPCSTR pszLibraryPath, LPCSTR pszResourceName)
{
    m_strText = LoadHtmlResource(pszLibraryPath, pszResourceName, "RT_HTML") + "\r\n";
}
