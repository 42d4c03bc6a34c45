/*
 * Answers questions about a path, partly by asking the system for its attributes and partly from
 * its text alone. The text functions work without the path existing, and take only the backslash
 * as separator. FolderNotMadeCause joins both kinds to explain a failed folder creation, and
 * MoveReplacing alone changes the disk.
 */
#include "engine/PathChecks.h"

#include "foundation/Formatting.h"

BOOL IsExistingFolder(LPCSTR pszPath)
{
    DWORD nAttributes = ::GetFileAttributesA(pszPath);
    return nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

BOOL IsExistingFile(LPCSTR pszPath)
{
    DWORD nAttributes = ::GetFileAttributesA(pszPath);
    return nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

BOOL PathExists(LPCSTR pszPath)
{
    return ::GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES;
}

CString RemoveExtension(LPCSTR pszPath)
{
    CString strPath = pszPath;
    int nDot = strPath.ReverseFind('.');
    // In "C:\a.b\file" the last dot is at 4 and the last backslash at 6, so the path comes back
    // whole.
    if (nDot < 0 || nDot < strPath.ReverseFind('\\'))
        return strPath;
    return strPath.Left(nDot);
}

CString GetFileNamePart(LPCSTR pszPath)
{
    CString strPath = pszPath;
    // Without a backslash ReverseFind gives -1, so Mid(0) returns the whole text.
    return strPath.Mid(strPath.ReverseFind('\\') + 1);
}

CString GetFolderPart(LPCSTR pszPath)
{
    CString strPath = pszPath;
    int nSlash = strPath.ReverseFind('\\');
    return nSlash < 0 ? CString() : strPath.Left(nSlash);
}

BOOL MoveReplacing(LPCSTR pszFrom, LPCSTR pszTo)
{
    return ::MoveFileExA(pszFrom, pszTo, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
}

CString FileInFolderPath(LPCSTR pszFolder)
{
    CString strPath = pszFolder;
    // Climbs from the path itself towards its root until something exists. If that is a folder, no
    // file stands in the way.
    while (!strPath.IsEmpty()) {
        DWORD nAttributes = ::GetFileAttributesA(strPath);
        if (nAttributes != INVALID_FILE_ATTRIBUTES)
            return (nAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? CString() : strPath;
        int nSlash = strPath.ReverseFind('\\');
        if (nSlash <= 0)
            break;
        strPath = strPath.Left(nSlash);
    }
    return CString();
}

CString FolderNotMadeCause(LPCSTR pszFolder, DWORD dwError)
{
    // The caller passes dwError because the attribute queries made here can replace the thread's
    // last error.
    if (IsExistingFolder(pszFolder))
        return CString();
    CString strFile = FileInFolderPath(pszFolder);
    if (!strFile.IsEmpty())
        return strFile + " is a file";
    return SystemErrorText(dwError, false);
}
