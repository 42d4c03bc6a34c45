// CHtmlLog: a report kept as an HTML page; each line goes in just before a marker of the page.
#pragma once

#include "foundation/LogText.h"

class CHtmlLog : public CLogText
{
public:
    // Inserts the line and "<br>" before the first occurrence of the marker. Without a marker in
    // the text, or for a null line, nothing is added.
    void AddLine(LPCSTR pszLine) override;
    // The text becomes the HTML resource of that name of the library, followed by "\r\n".
    void LoadTemplate(LPCSTR pszLibraryPath, LPCSTR pszResourceName);
    void SetMarker(LPCSTR pszMarker) { m_strMarker = pszMarker; }

private:
    CString m_strMarker;
};
