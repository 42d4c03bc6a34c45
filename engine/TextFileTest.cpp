/*
 * Compares a path's extension, in any letter case, with a fixed list and never opens the file.
 */
#include "engine/TextFileTest.h"

#include "engine/PathChecks.h"

BOOL IsTextFile(LPCSTR pszPath)
{
    static const char* const kExtensions[] = {
        ".reg", ".txt", ".log", ".c", ".cpp", ".h", ".bat", ".ini", ".html", ".xml",
        ".java", ".jav", ".htm", ".asp", ".cgi", ".js", ".vbs", ".css", ".rc", ".csv",
    };
    CString strName = GetFileNamePart(pszPath);
    int nDot = strName.ReverseFind('.');
    if (nDot < 0)
        return FALSE;
    // The dot is kept to match the list: "notes.old.TXT" gives ".TXT", and a bare ".ini" matches
    // as well.
    CString strExtension = strName.Mid(nDot);
    for (const char* pszExtension : kExtensions) {
        if (strExtension.CompareNoCase(pszExtension) == 0)
            return TRUE;
    }
    return FALSE;
}
