// CWildCardFolder: a folder of the user's own files with the file patterns that choose what of it
// is backed up. The project keeps one per folder, keyed by the folder path.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

class CWildCardFolder : public CObject
{
    DECLARE_SERIAL(CWildCardFolder)
public:
    CWildCardFolder();
    CWildCardFolder(const CWildCardFolder& other);
    CWildCardFolder& operator=(const CWildCardFolder& other);

    // 32 reserved, strings path, filter, second filter, 32 filter mode, 32 checked.
    void Serialize(CArchive& ar) override;

    DWORD m_nReserved;
    CString m_strPath;
    CString m_strFilter;    // include patterns, ";"-separated
    CString m_strFilter2;   // exclude patterns, ";"-separated
    int m_nFilterMode;      // 0 only the matching files, 1 all but the matching files
    BOOL m_bChecked;        // the patterns apply to the sub-folders too
};
