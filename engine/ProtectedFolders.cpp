#include "engine/ProtectedFolders.h"

#include "foundation/AppPaths.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>

namespace {

// The path in its long form, upper case, without a trailing backslash.
CString Normalized(LPCSTR pszPath)
{
    char szLong[MAX_PATH];
    CString strPath = ResolveLongPath(pszPath, szLong, sizeof(szLong)) != 0 ? CString(szLong) : CString(pszPath);
    strPath.TrimRight('\\');
    strPath.MakeUpper();
    return strPath;
}

// The folder is the protected one or lies above it.
BOOL Covers(const CString& strFolder, const CString& strProtected)
{
    if (strProtected.IsEmpty())
        return FALSE;
    return strProtected == strFolder ||
           (strProtected.GetLength() > strFolder.GetLength() && strProtected.Left(strFolder.GetLength()) == strFolder &&
            strProtected[strFolder.GetLength()] == '\\');
}

}  // namespace

BOOL IsProtectedFolder(LPCSTR pszFolder)
{
    if (pszFolder == nullptr)
        return TRUE;
    CString strFolder = Normalized(pszFolder);
    // A folder below a drive ("C:\X") or below a share ("\\server\share\X"); roots and relative
    // paths are no program's folder.
    if (strFolder.Left(2) == "\\\\") {
        LPCSTR pszRest = (LPCSTR)strFolder + 2;
        if (std::count(pszRest, pszRest + strlen(pszRest), '\\') < 2)
            return TRUE;
    } else if (strFolder.GetLength() < 4 || strFolder[1] != ':' || strFolder[2] != '\\') {
        return TRUE;
    }
    char szPath[MAX_PATH];
    CString folders[16];
    int nCount = 0;
    if (::GetWindowsDirectoryA(szPath, sizeof(szPath)) != 0)
        folders[nCount++] = Normalized(szPath);
    if (::GetSystemDirectoryA(szPath, sizeof(szPath)) != 0)
        folders[nCount++] = Normalized(szPath);
    for (int nCsidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_PROGRAM_FILES_COMMON, CSIDL_PROFILE,
                       CSIDL_PERSONAL, CSIDL_APPDATA, CSIDL_LOCAL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_DESKTOPDIRECTORY,
                       CSIDL_COMMON_DOCUMENTS, CSIDL_STARTMENU, CSIDL_COMMON_STARTMENU}) {
        CString strSpecial = GetSpecialFolder(nCsidl);
        if (!strSpecial.IsEmpty())
            folders[nCount++] = Normalized(strSpecial);
    }
    for (int i = 0; i < nCount; ++i) {
        if (Covers(strFolder, folders[i]))
            return TRUE;
    }
    // The profiles' own folder ("C:\Users") above the current profile.
    CString strProfile = GetSpecialFolder(CSIDL_PROFILE);
    int nSlash = strProfile.ReverseFind('\\');
    return nSlash > 2 && Covers(strFolder, Normalized(strProfile.Left(nSlash)));
}
