/*
 * Creates or deletes one shortcut from a stored record, and streams that record. GetLinkPath works
 * out the file name for both operations, so a deletion looks for the same file that creation
 * wrote, provided both get the same two roots. Path macros are expanded into copies at the moment
 * of use, and the record itself stays unchanged.
 */
#include "engine/DataApp_Links.h"

#include "classlib/ShellLink.h"
#include "classlib/UrlShellLink.h"
#include "engine/ItemJobHost.h"
#include "foundation/AppPaths.h"
#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CDataApp_Links, CObject, 0)

void CDataApp_Links::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_bUrl << m_strTarget << m_strArguments << m_strComment << m_wHotKey << m_strIconLocation << m_nShowCmd
           << m_nIconIndex << m_strWorkingDir << m_strSavePath;
    } else {
        ar >> m_bUrl >> m_strTarget >> m_strArguments >> m_strComment >> m_wHotKey >> m_strIconLocation >> m_nShowCmd >>
            m_nIconIndex >> m_strWorkingDir >> m_strSavePath;
    }
}

namespace {

CString Expanded(const CString& strText, LPCSTR pszAppPath, LPCSTR pszAppExePath)
{
    CString strResult = strText;
    GetItemJobHost().ExpandProgramPath(pszAppPath, pszAppExePath, strResult);
    return strResult;
}

}  // namespace

CString CDataApp_Links::GetLinkPath(LPCSTR pszAppPath, LPCSTR pszAppExePath) const
{
    CString strPath = Expanded(m_strSavePath, pszAppPath, pszAppExePath);
    LPCSTR pszExtension = m_bUrl ? ".url" : ".lnk";
    int nDot = strPath.ReverseFind('.');
    // A dot counts only after the last backslash: in "C:\v1.2\Tool" the dot is at 5 and the
    // backslash at 7, so nothing is cut and the result is "C:\v1.2\Tool.lnk". With neither present
    // both searches give -1, which also means no extension.
    BOOL bHasExtension = nDot > strPath.ReverseFind('\\');
    if (bHasExtension && strPath.Mid(nDot).CompareNoCase(pszExtension) == 0)
        return strPath;
    // The wrong extension is replaced, not added to: "Tool.url" becomes "Tool.lnk" for a shell
    // link.
    if (bHasExtension)
        strPath = strPath.Left(nDot);
    return strPath + pszExtension;
}

BOOL CDataApp_Links::CreateLink(LPCSTR pszAppPath, LPCSTR pszAppExePath) const
{
    CShellLinkInfo info;
    info.m_strTarget = Expanded(m_strTarget, pszAppPath, pszAppExePath);
    info.m_strIconPath = Expanded(m_strIconLocation, pszAppPath, pszAppExePath);
    info.m_strWorkingDir = Expanded(m_strWorkingDir, pszAppPath, pszAppExePath);
    info.m_strArguments = Expanded(m_strArguments, pszAppPath, pszAppExePath);
    info.m_nIconIndex = (int)m_nIconIndex;
    info.m_strDescription = m_strComment;
    info.m_nShowCmd = (int)m_nShowCmd;

    CString strPath = GetLinkPath(pszAppPath, pszAppExePath);
    int nSeparator = strPath.ReverseFind('\\');
    // The folder has to exist before the file can be saved in it; a bare file name has no folder
    // part to make.
    if (nSeparator > 0) {
        CString strFolder = strPath.Left(nSeparator);
        if (::GetFileAttributesA(strFolder) == INVALID_FILE_ATTRIBUTES)
            CreateFolderPath(strFolder);
    }
    // Both link classes take the same info; the flag that picks the class here also picks the
    // extension in GetLinkPath.
    if (m_bUrl) {
        CUrlShellLink link;
        return link.Create(info) && link.Save(strPath);
    }
    CShellLink link;
    return link.Create(info) && link.Save(strPath);
}

BOOL CDataApp_Links::DeleteLink(LPCSTR pszAppPath, LPCSTR pszAppExePath) const
{
    // The file CreateLink wrote: a save path ending in another extension names some other file.
    CString strPath = GetLinkPath(pszAppPath, pszAppExePath);
    // Nothing to delete counts as success, so a repeated call does not fail.
    if (::GetFileAttributesA(strPath) == INVALID_FILE_ATTRIBUTES)
        return TRUE;
    return ::DeleteFileA(strPath);
}
