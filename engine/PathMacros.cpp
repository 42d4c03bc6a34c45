/*
 * Translates between this machine's folder paths and "$$P_...$$" macros, so that text collapsed on
 * one machine can be expanded to the matching folders of another. Build looks up the folders once
 * and keeps them in arrays paired by index, with a second pair for short path forms. SetRoots adds
 * the program's own two paths, which take part only when a caller asks for them. ReplaceMacros
 * expands and ReplaceMacrosNoCase collapses, both editing the caller's string in place.
 */
#include "engine/PathMacros.h"

#include "foundation/AppPaths.h"

#include <shlobj.h>

namespace {

struct MacroRow
{
    const char* pszMacro;
    int nFolder;   // CSIDL; -1 the Windows folder, -2 the temporary folder
    bool bAlways;  // kept even when the system gives no folder
};

// The order of the rows is the order of collapsing, and the first folder that matches takes the
// text. With Windows in C:\WINDOWS, "C:\WINDOWS\SYSTEM32" becomes "$$P_WIN$$\SYSTEM32" before the
// row of the system folder is tried.
const MacroRow kRows[] = {
    {"$$P_WIN$$", -1, true},
    {"$$P_WINTEMP$$", -2, true},
    {"$$P_PROGRAM_FILES$$", CSIDL_PROGRAM_FILES, true},
    {"$$P_DESKTOP$$", CSIDL_DESKTOPDIRECTORY, true},
    {"$$P_PROGRAMS$$", CSIDL_PROGRAMS, true},
    {"$$P_STARTMENU$$", CSIDL_STARTMENU, true},
    {"$$P_APPDATA$$", CSIDL_APPDATA, true},
    {"$$P_SENDTO$$", CSIDL_SENDTO, true},
    {"$$P_STARTUP$$", CSIDL_STARTUP, true},
    {"$$P_COOKIES$$", CSIDL_COOKIES, true},
    {"$$P_FAVORITES$$", CSIDL_FAVORITES, true},
    {"$$P_HISTORY$$", CSIDL_HISTORY, true},
    {"$$P_INTERNET_CACHE$$", CSIDL_INTERNET_CACHE, true},
    {"$$P_PERSONAL$$", CSIDL_PERSONAL, true},
    {"$$P_RECENT$$", CSIDL_RECENT, true},
    {"$$P_TEMPLATES$$", CSIDL_TEMPLATES, true},
    {"$$P_SYSTEM$$", CSIDL_SYSTEM, true},
    {"$$P_LOCAL_APPDATA$$", CSIDL_LOCAL_APPDATA, false},
    {"$$P_COMMON_PROGRAMS$$", CSIDL_COMMON_PROGRAMS, false},
    {"$$P_COMMON_STARTMENU$$", CSIDL_COMMON_STARTMENU, false},
    {"$$P_COMMON_APPDATA$$", CSIDL_COMMON_APPDATA, false},
    {"$$P_COMMON_STARTUP$$", CSIDL_COMMON_STARTUP, false},
    {"$$P_COMMON_TEMPLATES$$", CSIDL_COMMON_TEMPLATES, false},
};

// Neither macro is contained in the other, because the closing "$$" differs in place. They can
// therefore be expanded in any order.
const char kAppPathExe[] = "$$P_APPPATHEXE$$";
const char kAppPath[] = "$$P_APPPATH$$";

CString TempFolderLong()
{
    char szTemp[MAX_PATH] = "";
    DWORD nLength = ::GetTempPathA(MAX_PATH, szTemp);
    // For a buffer that is too small the call returns the size needed, so a length of MAX_PATH or
    // more is a failure too.
    if (nLength == 0 || nLength >= MAX_PATH)
        return CString();
    char szLong[MAX_PATH] = "";
    DWORD nLong = ResolveLongPath(szTemp, szLong, MAX_PATH);
    // Without a long form the path stays as the system gave it. The length test below keeps the
    // backslash of a bare root such as "C:\".
    CString strFolder = (nLong > 0 && nLong < MAX_PATH) ? szLong : szTemp;
    // Like the shell's folders, without the closing backslash, so that the folder itself matches.
    if (strFolder.GetLength() > 3 && strFolder.Right(1) == "\\")
        strFolder = strFolder.Left(strFolder.GetLength() - 1);
    return strFolder;
}

// The short form when the system gives one, else empty.
CString ShortForm(const CString& strPath)
{
    if (strPath.IsEmpty())
        return CString();
    char szShort[MAX_PATH] = "";
    // This fails for a path that does not exist, which then simply has no short form.
    DWORD nLength = ::GetShortPathNameA(strPath, szShort, MAX_PATH);
    if (nLength == 0 || nLength >= MAX_PATH)
        return CString();
    return szShort;
}

CString Doubled(const CString& strFolder, BOOL bDouble)
{
    CString strResult = strFolder;
    if (bDouble)
        strResult.Replace("\\", "\\\\");
    return strResult;
}

}  // namespace

// Searches an upper-case copy and makes each replacement in both strings, so that positions found
// in the copy hold in the text. The rest of the text keeps its case.
int ReplaceNoCase(CString& strText, LPCSTR pszFind, LPCSTR pszReplacement)
{
    CString strFind = pszFind;
    // A program path that was not set arrives here as empty text and must replace nothing.
    if (strFind.IsEmpty())
        return 0;
    strFind.MakeUpper();
    CString strUpper = strText;
    strUpper.MakeUpper();
    int nReplacementLength = (int)strlen(pszReplacement);
    int nCount = 0;
    int nStart = 0;
    int nAt;
    while ((nAt = strUpper.Find(strFind, nStart)) >= 0) {
        strText = strText.Left(nAt) + pszReplacement + strText.Mid(nAt + strFind.GetLength());
        strUpper = strUpper.Left(nAt) + pszReplacement + strUpper.Mid(nAt + strFind.GetLength());
        // The search goes on behind the replacement, so inserted text is not searched. Replacing
        // "C:\TEMP" at 0 by "$$P_WINTEMP$$" continues at 13.
        nStart = nAt + nReplacementLength;
        nCount++;
    }
    return nCount;
}

CPathMacros::CPathMacros()
{
    Build();
}

// Adds to both arrays together, since they are paired by index. Folders are stored in upper case,
// so expanded paths come out in upper case.
void CPathMacros::Append(LPCSTR pszMacro, const CString& strFolder)
{
    CString strUpper = strFolder;
    strUpper.MakeUpper();
    m_macros.Add(pszMacro);
    m_folders.Add(strUpper);
}

void CPathMacros::Build()
{
    m_macros.RemoveAll();
    m_folders.RemoveAll();
    m_shortFolders.RemoveAll();
    m_shortMacros.RemoveAll();
    for (const MacroRow& row : kRows) {
        CString strFolder;
        if (row.nFolder == -1)
            strFolder = GetSpecialFolder(CSIDL_WINDOWS);
        else if (row.nFolder == -2)
            strFolder = TempFolderLong();
        else
            strFolder = GetSpecialFolder(row.nFolder);
        // A row that is always kept may have an empty folder. Both directions test for that and
        // skip it.
        if (row.bAlways || !strFolder.IsEmpty())
            Append(row.pszMacro, strFolder);
    }
    for (int i = 0; i < m_folders.GetSize(); i++) {
        CString strShort = ShortForm(m_folders[i]);
        // Only a short form that differs from the long one is worth a second search. These entries
        // carry their own macro because their indexes do not follow those of m_folders.
        if (!strShort.IsEmpty() && strShort.CompareNoCase(m_folders[i]) != 0) {
            strShort.MakeUpper();
            m_shortFolders.Add(strShort);
            m_shortMacros.Add(m_macros[i]);
        }
    }
}

void CPathMacros::SetRoots(LPCSTR pszAppPath, LPCSTR pszAppExePath)
{
    // Unchanged roots return before the file system is asked for short forms again.
    if (m_appPath == pszAppPath && m_appExePath == pszAppExePath)
        return;
    m_appPath = pszAppPath;
    m_appExePath = pszAppExePath;
    CString strShort = ShortForm(m_appPath);
    if (!strShort.IsEmpty())
        m_appPathShort = strShort;
    strShort = ShortForm(m_appExePath);
    if (!strShort.IsEmpty())
        m_appExePathShort = strShort;
}

// Expands macros, which must match in exact case. Returns TRUE only when something was replaced.
BOOL CPathMacros::ReplaceMacros(CString& strPath, BOOL bWithAppPaths, BOOL bDoubleBackslashes) const
{
    BOOL bReplaced = FALSE;
    for (int i = 0; i < m_macros.GetSize(); i++) {
        // A folder this machine lacks leaves its macro in place rather than an empty path.
        if (m_folders[i].IsEmpty())
            continue;
        if (strPath.Replace(m_macros[i], Doubled(m_folders[i], bDoubleBackslashes)) > 0)
            bReplaced = TRUE;
    }
    // The program paths too stand in .reg text with doubled backslashes: a single one would read
    // as an escape ("\new" as a line break).
    if (bWithAppPaths) {
        if (!m_appExePath.IsEmpty() && strPath.Replace(kAppPathExe, Doubled(m_appExePath, bDoubleBackslashes)) > 0)
            bReplaced = TRUE;
        if (!m_appPath.IsEmpty() && strPath.Replace(kAppPath, Doubled(m_appPath, bDoubleBackslashes)) > 0)
            bReplaced = TRUE;
    }
    return bReplaced;
}

// Despite its name this collapses: folder paths, matched without regard to case, become macros.
BOOL CPathMacros::ReplaceMacrosNoCase(CString& strPath, BOOL bWithAppPaths, BOOL bDoubleBackslashes) const
{
    // Empty text returns TRUE; for other text TRUE means at least one replacement.
    if (strPath.IsEmpty())
        return TRUE;
    int nReplaced = 0;
    // The program's own paths first: a program lies mostly inside a folder of the table (program
    // files, a profile), and its paths must follow it to the folder it is restored into.
    if (bWithAppPaths) {
        // The m_appExePath search comes before m_appPath in case it lies inside it. With C:\APP
        // and C:\APP\BIN, the other order would turn "C:\APP\BIN\x" into "$$P_APPPATH$$\BIN\x".
        nReplaced += ReplaceNoCase(strPath, Doubled(m_appExePath, bDoubleBackslashes), kAppPathExe);
        nReplaced += ReplaceNoCase(strPath, Doubled(m_appPath, bDoubleBackslashes), kAppPath);
        nReplaced += ReplaceNoCase(strPath, Doubled(m_appExePathShort, bDoubleBackslashes), kAppPathExe);
        nReplaced += ReplaceNoCase(strPath, Doubled(m_appPathShort, bDoubleBackslashes), kAppPath);
    }
    for (int i = 0; i < m_macros.GetSize(); i++) {
        if (!m_folders[i].IsEmpty())
            nReplaced += ReplaceNoCase(strPath, Doubled(m_folders[i], bDoubleBackslashes), m_macros[i]);
    }
    // Paths written in short form, such as "C:\PROGRA~1\x", are caught here and get the same macro
    // as the long form.
    for (int i = 0; i < m_shortFolders.GetSize(); i++)
        nReplaced += ReplaceNoCase(strPath, Doubled(m_shortFolders[i], bDoubleBackslashes), m_shortMacros[i]);
    return nReplaced > 0;
}

CPathMacros& GetPathMacros()
{
    // Built on the first call and shared by all callers, so roots set through one reference hold
    // for the others.
    static CPathMacros macros;
    return macros;
}
