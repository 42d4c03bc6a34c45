// COutlookFileEntry: one file the Outlook item lists: a file of one of the Outlook folders, or a
// store (PST file) of the selected profile. Owned by the item's arrays.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

class COutlookFileEntry : public CObject
{
public:
    COutlookFileEntry(LPCSTR pszName, LPCSTR pszPath, ULONGLONG nSize) : m_strName(pszName), m_strPath(pszPath), m_nSize(nSize) {}

    CString m_strName;   // the last component of the path
    CString m_strPath;
    ULONGLONG m_nSize;   // 0 when the file cannot be opened
};
