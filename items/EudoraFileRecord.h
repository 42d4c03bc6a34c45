// CEudoraFileRecord: one file (or mailbox folder) that the Eudora item found: its name, full path
// and size when found. Owned by the item's arrays; its tree entries point at it.
#pragma once

#include "mfc/String.h"

class CEudoraFileRecord
{
public:
    // Takes the name from the path and measures the file (0 when it cannot be opened).
    explicit CEudoraFileRecord(LPCSTR pszPath);

    CString m_strFileName;
    CString m_strPath;
    ULONGLONG m_nSize;   // 0 when the file cannot be opened
};
