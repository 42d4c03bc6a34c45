/*
 * Decides whether a file belongs in the backup, from the project's excluded files, excluded
 * folders and wildcard filters. The nearest rule wins: the search climbs from the file's folder
 * towards the drive root, then tries the root and last the filter for all folders. The rule that
 * decided for a folder is remembered, so files asked for folder by folder skip the climb. Clear
 * has to be called when the project's rules change, or the remembered one may still answer.
 */
#include "items/MyFilesFilter.h"

#include "foundation/Wildcard.h"
#include "engine/DiskSpace.h"
#include "engine/ExcludedFolder.h"
#include "engine/ProjectData.h"
#include "engine/WildCardFolder.h"
#include "foundation/Globals.h"
#include "resources/ResourceIds.h"

namespace {

CString WithoutTrailingBackslash(CString strPath)
{
    // Makes "C:\Data\" and "C:\Data" compare as equal, and turns "C:\" into "C:".
    while (strPath.GetLength() > 0 && strPath[strPath.GetLength() - 1] == '\\')
        strPath = strPath.Left(strPath.GetLength() - 1);
    return strPath;
}

BOOL AutoExclude()
{
    // Read afresh on each call, so a changed setting counts from the next file on.
    return GetGlobals().m_settings.m_nAutoExclude != 0;
}

CString Upper(CString strText)
{
    strText.MakeUpper();
    return strText;
}

}  // namespace

CMyFilesFilter::CMyFilesFilter(const CProjectData& project) : m_project(project)
{
    // This text is also the map key of the filter for all folders, so the filter must be stored
    // under the same text.
    m_strAllFolders.LoadString(IDS_ALL_FOLDERS_FILTER);
}

void CMyFilesFilter::Clear()
{
    m_strCachedKey.Empty();
    // An empty folder means that nothing is remembered.
    m_strCachedFolder.Empty();
    m_bCachedExcluded = FALSE;
    m_strCachedPatterns.Empty();
}

const CWildCardFolder* CMyFilesFilter::FindFilter(const CString& strFolder, CString& strKey) const
{
    CString strWanted = WithoutTrailingBackslash(strFolder);
    // The map is walked because its keys may differ in case or in a closing backslash. The key is
    // handed back as stored, so that a plain Lookup can find it later.
    for (POSITION pos = m_project.m_mapWildCardFolders.GetStartPosition(); pos != nullptr;) {
        CString strName;
        CObject* pObject = nullptr;
        m_project.m_mapWildCardFolders.GetNextAssoc(pos, strName, pObject);
        if (WithoutTrailingBackslash(strName).CompareNoCase(strWanted) == 0 && pObject != nullptr) {
            strKey = strName;
            return static_cast<const CWildCardFolder*>(pObject);
        }
    }
    return nullptr;
}

BOOL CMyFilesFilter::FindExcludedFolder(const CString& strFolder, CString& strPatterns) const
{
    CObject* pObject = nullptr;
    // The lookup uses upper case, so the project's keys have to be in upper case to be found.
    if (!m_project.m_mapExcludedFolders.Lookup(Upper(strFolder), pObject) || pObject == nullptr)
        return FALSE;
    strPatterns = static_cast<CExcludedFolder*>(pObject)->m_strPatterns;
    return TRUE;
}

BOOL CMyFilesFilter::IsExcludedFile(const CString& strPath) const
{
    return m_project.m_listExcludedFiles.Find(Upper(strPath)) != nullptr;
}

int CMyFilesFilter::ApplyFilter(const CWildCardFolder& filter, const CString& strPath)
{
    // Mode 0 lets in only what matches, mode 1 leaves out what matches. Any other mode gives -1,
    // which sends the caller on to the next rule.
    if (filter.m_nFilterMode == 0)
        return MatchWildcardList(strPath, filter.m_strFilter) ? 1 : 0;
    if (filter.m_nFilterMode == 1)
        return MatchWildcardList(strPath, filter.m_strFilter2) ? 0 : 1;
    return -1;
}

int CMyFilesFilter::ApplyExclusion(const CString& strPatterns, const CString& strPath)
{
    // An exclusion without patterns leaves out the whole folder.
    if (strPatterns.IsEmpty())
        return 0;
    return MatchWildcardList(strPath, strPatterns) ? 0 : 1;
}

int CMyFilesFilter::ByExclusions(int nResult)
{
    // Lets a caller tell a file left out by an exclusion from one left out by a filter.
    m_bLeftOutByExclusions = nResult == 0;
    return nResult;
}

int CMyFilesFilter::IsIncluded(LPCSTR pszPath)
{
    m_bLeftOutByExclusions = FALSE;
    CString strPath = pszPath;
    if (AutoExclude() && IsExcludedFile(strPath))
        return ByExclusions(0);
    // "C:\Data\a.txt" has its last backslash at 7, which gives the folder "C:\Data".
    int nSlash = strPath.ReverseFind('\\');
    CString strFolder = nSlash >= 0 ? strPath.Left(nSlash) : CString();
    if (!m_strCachedFolder.IsEmpty() && strFolder.CompareNoCase(m_strCachedFolder) == 0) {
        // With exclusions switched off since, a remembered one is passed over and the search
        // starts again.
        if (m_bCachedExcluded && AutoExclude())
            return ByExclusions(ApplyExclusion(m_strCachedPatterns, strPath));
        CObject* pObject = nullptr;
        if (!m_strCachedKey.IsEmpty() && m_project.m_mapWildCardFolders.Lookup(m_strCachedKey, pObject) &&
            pObject != nullptr) {
            int nResult = ApplyFilter(*static_cast<CWildCardFolder*>(pObject), strPath);
            if (nResult >= 0)
                return nResult;
        }
    }
    Clear();
    // From the file's own folder up to the top folder below the drive root.
    CString strRoot = GetPathRoot(strPath);
    int nRootLength = WithoutTrailingBackslash(strRoot).GetLength();
    // For the root "C:\" the limit is 2: "C:\Data\Sub" is tried, then "C:\Data", and "C:" ends the
    // loop.
    for (CString strAt = strFolder; strAt.GetLength() > nRootLength; strAt = strAt.Left(strAt.ReverseFind('\\'))) {
        CString strPatterns, strKey;
        // Tested before the filter of the same folder, so an exclusion outranks it.
        if (AutoExclude() && FindExcludedFolder(strAt, strPatterns)) {
            m_strCachedFolder = strFolder;
            m_bCachedExcluded = TRUE;
            m_strCachedPatterns = strPatterns;
            return ByExclusions(ApplyExclusion(strPatterns, strPath));
        }
        const CWildCardFolder* pFilter = FindFilter(strAt, strKey);
        // A filter on a folder above counts only when m_bChecked is set; the file's own folder
        // needs no such mark. Comparing lengths is enough because strAt is always a leading part
        // of strFolder.
        if (pFilter != nullptr && (strAt.GetLength() == strFolder.GetLength() || pFilter->m_bChecked)) {
            int nResult = ApplyFilter(*pFilter, strPath);
            if (nResult >= 0) {
                m_strCachedFolder = strFolder;
                m_strCachedKey = strKey;
                return nResult;
            }
        }
    }
    CString strKey;
    // An excluded drive root ("\*.crmlog") names the files that lie at the root itself, as
    // "\pagefile.sys" does, not those of every folder of the drive.
    CString strRootPatterns;
    if (AutoExclude() && strFolder.GetLength() == nRootLength && !strRoot.IsEmpty() &&
        FindExcludedFolder(strRoot, strRootPatterns)) {
        m_strCachedFolder = strFolder;
        m_bCachedExcluded = TRUE;
        m_strCachedPatterns = strRootPatterns;
        return ByExclusions(ApplyExclusion(strRootPatterns, strPath));
    }
    if (!strRoot.IsEmpty()) {
        if (const CWildCardFolder* pFilter = FindFilter(strRoot, strKey)) {
            BOOL bOwnFolder = WithoutTrailingBackslash(strFolder).CompareNoCase(WithoutTrailingBackslash(strRoot)) == 0;
            // Unlike the results above, this one and the next are not remembered, so the climb is
            // repeated for each such file.
            int nResult = bOwnFolder || pFilter->m_bChecked ? ApplyFilter(*pFilter, strPath) : -1;
            if (nResult >= 0)
                return nResult;
        }
    }
    CObject* pObject = nullptr;
    if (m_project.m_mapWildCardFolders.Lookup(m_strAllFolders, pObject) && pObject != nullptr) {
        int nResult = ApplyFilter(*static_cast<CWildCardFolder*>(pObject), strPath);
        if (nResult >= 0)
            return nResult;
    }
    // No rule had a say, so the file is included.
    return 1;
}
