// CProjectData: the system files and folders that no backup takes.
#include "engine/ProjectData.h"

#include "engine/DiskSpace.h"
#include "engine/ExcludedFolder.h"
#include "engine/PathChecks.h"
#include "engine/PathMacros.h"
#include "foundation/AppPaths.h"

#include <shlobj.h>
#include <string.h>

namespace {

const char* const kBuiltIn[][2] = {
    {"\\*.crmlog", "ComPlus"},
    {"\\hiberfil.sys", "Power Management"},
    {"\\pagefile.sys", "Memory Page File"},
    {"$$P_APPDATA$$\\..\\index.dat", "Internet Explorer"},
    {"$$P_WINTEMP$$", "Windows Temporary Location"},
    {"$$P_INTERNET_CACHE$$", "Internet Temporary Location"},
    {"$$P_COMMON_APPDATA$$\\..\\DRM\\*.*", "DRM"},
    {"$$P_WIN$$\\CSC", "Client Side Cache"},
    {"$$P_WIN$$\\Debug", "Winlogon debug"},
    {"$$P_WIN$$\\netlogon.chg", "Netlogon"},
    {"$$P_WIN$$\\Registration\\*.clb", "ComPlus"},
    {"$$P_WIN$$\\schedlgu.txt", "Schedule Task"},
    {"$$P_SYSTEM$$\\DTCLog\\MSDTC.LOG", "Schedule Task"},
    {"$$P_APPDATA$$\\..\\NTUSER.DAT", ""},
};

// The rows name places as Windows laid them out before Vista: the application data right below
// the user's profile ("$$P_APPDATA$$\.." is the profile), the common application data below the
// profile of all users. Since Vista the application data lies deeper (<profile>\AppData\Roaming)
// and the common one is itself the folder of all users at the drive's top (C:\ProgramData), with
// the DRM store, the scheduler's log and the transaction coordinator's log moved: there the rows
// would name other folders (a user's C:\DRM among them). Each row is read as the place it means.
const char kProfileRow[] = "$$P_APPDATA$$\\..\\";
const char* const kProgramDataLayout[][2] = {
    {"$$P_COMMON_APPDATA$$\\..\\DRM\\*.*", "$$P_COMMON_APPDATA$$\\Microsoft\\Windows\\DRM\\*.*"},
    {"$$P_WIN$$\\schedlgu.txt", "$$P_WIN$$\\Tasks\\schedlgu.txt"},
    {"$$P_SYSTEM$$\\DTCLog\\MSDTC.LOG", "$$P_SYSTEM$$\\MSDtc\\MSDTC.LOG"},
};

// Windows since Vista keep the common application data right below a drive's root.
bool HasProgramDataLayout()
{
    CString strCommon = GetSpecialFolder(CSIDL_COMMON_APPDATA);
    strCommon.TrimRight('\\');
    int nSlash = strCommon.ReverseFind('\\');
    return nSlash > 0 && strCommon.Left(nSlash + 1).CompareNoCase(GetPathRoot(strCommon)) == 0;
}

// The pattern as this machine lays out the place it names, macros not yet expanded (the profile
// excepted, which no macro names).
CString PatternOnThisMachine(const CString& strPattern)
{
    if (strPattern.Left((int)strlen(kProfileRow)).CompareNoCase(kProfileRow) == 0) {
        // Where the system names no profile (Windows 9x), the folder above the application data.
        CString strProfile = GetSpecialFolder(CSIDL_PROFILE);
        if (!strProfile.IsEmpty())
            return strProfile + "\\" + strPattern.Mid((int)strlen(kProfileRow));
    }
    if (HasProgramDataLayout()) {
        for (const auto& row : kProgramDataLayout) {
            if (strPattern.CompareNoCase(row[0]) == 0)
                return row[1];
        }
    }
    return strPattern;
}

// Folds "." and ".." steps; a ".." at the top stays at the top.
CString FoldDots(const CString& strPath)
{
    CStringArray parts;
    int nStart = 0;
    while (nStart <= strPath.GetLength()) {
        int nSlash = strPath.Find('\\', nStart);
        if (nSlash < 0)
            nSlash = strPath.GetLength();
        CString strPart = strPath.Mid(nStart, nSlash - nStart);
        if (strPart == "..") {
            if (parts.GetSize() > 1)
                parts.RemoveAt(parts.GetSize() - 1);
        } else if (strPart != "." && !(strPart.IsEmpty() && parts.GetSize() > 0)) {
            parts.Add(strPart);
        }
        nStart = nSlash + 1;
    }
    CString strResult;
    for (int i = 0; i < parts.GetSize(); i++) {
        if (i > 0)
            strResult += "\\";
        strResult += parts[i];
    }
    // A path that began at a root keeps its leading backslash.
    if (strPath.Left(1) == "\\" && strResult.Left(1) != "\\")
        strResult = "\\" + strResult;
    return strResult;
}

}  // namespace

void CProjectData::BuildBuiltInExclusions()
{
    ClearExcludedFolders();
    m_listExcludedFiles.RemoveAll();
    m_arrExcludePatterns.RemoveAll();
    m_arrExcludeLabels.RemoveAll();
    for (const auto& row : kBuiltIn) {
        m_arrExcludePatterns.Add(row[0]);
        m_arrExcludeLabels.Add(row[1]);
    }
}

CString CProjectData::GetExclusionPath(int nIndex) const
{
    CString strPath = PatternOnThisMachine(m_arrExcludePatterns[nIndex]);
    GetPathMacros().ReplaceMacros(strPath, FALSE, FALSE);
    strPath = FoldDots(strPath);
    if (strPath.GetLength() > 1 && strPath.Right(1) == "\\")
        strPath = strPath.Left(strPath.GetLength() - 1);
    if (strPath.Left(1) == "\\")
        strPath = GetSpecialFolder(CSIDL_WINDOWS).Left(3) + strPath.Mid(1);
    return strPath;
}

void CProjectData::ResolveExclusions()
{
    for (int i = 0; i < m_arrExcludePatterns.GetSize(); i++) {
        CString strPath = GetExclusionPath(i);
        // A folder this machine does not have leaves its macro: nothing to exclude.
        if (strPath.Find("$$P_") >= 0)
            continue;
        strPath.MakeUpper();

        if (IsExistingFolder(strPath)) {
            CObject* pOld = nullptr;
            if (m_mapExcludedFolders.Lookup(strPath, pOld))
                delete pOld;
            m_mapExcludedFolders.SetAt(strPath, new CExcludedFolder(strPath, ""));
            continue;
        }
        CString strName = GetFileNamePart(strPath);
        if (strName.FindOneOf("*?") >= 0) {
            CString strFolder = strPath.Left(strPath.GetLength() - strName.GetLength());
            if (strFolder.GetLength() > 3 && strFolder.Right(1) == "\\")
                strFolder = strFolder.Left(strFolder.GetLength() - 1);
            CObject* pOld = nullptr;
            if (m_mapExcludedFolders.Lookup(strFolder, pOld))
                delete pOld;
            m_mapExcludedFolders.SetAt(strFolder, new CExcludedFolder(strFolder, strName));
            continue;
        }
        m_listExcludedFiles.AddTail(strPath);
    }
}
