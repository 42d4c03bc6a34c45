// CMyFilesFilter: decides, for the My Files item, whether a file is backed up: the job's excluded
// files and folders (when the preference AutoExclude is on), then the folder filters of the job
// (include or exclude patterns of a folder, for its sub-folders too when the filter says so),
// of the drive root and the filter of all folders. The decision of a folder is remembered for
// its next file. One filter serves one walk on one thread.
#pragma once

#include "mfc/String.h"

class CProjectData;
class CWildCardFolder;

class CMyFilesFilter
{
public:
    explicit CMyFilesFilter(const CProjectData& project);

    // Forgets what was remembered.
    void Clear();
    // 1 back the file up, 0 leave it out.
    int IsIncluded(LPCSTR pszPath);
    // The last file IsIncluded left out was left out by the job's excluded files and folders.
    BOOL IsLeftOutByExclusions() const { return m_bLeftOutByExclusions; }

private:
    // The job's filter of the folder (compared without regard to case or a trailing backslash).
    const CWildCardFolder* FindFilter(const CString& strFolder, CString& strKey) const;
    // An excluded folder's patterns; FALSE when the folder is not excluded.
    BOOL FindExcludedFolder(const CString& strFolder, CString& strPatterns) const;
    BOOL IsExcludedFile(const CString& strPath) const;
    // 1 or 0 by the filter; -1 for a filter of neither mode.
    static int ApplyFilter(const CWildCardFolder& filter, const CString& strPath);
    static int ApplyExclusion(const CString& strPatterns, const CString& strPath);
    // The result, remembered as a decision of the excluded files and folders.
    int ByExclusions(int nResult);

    const CProjectData& m_project;
    CString m_strAllFolders;   // the key of the filter of all folders
    CString m_strCachedKey;
    CString m_strCachedFolder;
    BOOL m_bCachedExcluded = FALSE;
    CString m_strCachedPatterns;
    BOOL m_bLeftOutByExclusions = FALSE;
};
