// CExcludedFolder: a folder that no backup takes, wholly or only the files of its patterns.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

class CExcludedFolder : public CObject
{
public:
    CExcludedFolder(LPCSTR pszFolder, LPCSTR pszPatterns) : m_strFolder(pszFolder), m_strPatterns(pszPatterns) {}

    // The upper-case folder path.
    CString m_strFolder;
    // ";"-separated wildcard patterns of the excluded files; empty: the whole folder.
    CString m_strPatterns;
};
