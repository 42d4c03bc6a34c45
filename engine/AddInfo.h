// CAddInfo: one file or folder of an item's list, as the items' .zdat data files store it.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

class CAddInfo : public CObject
{
    DECLARE_SERIAL(CAddInfo)
public:
    CAddInfo() = default;

    // Stream order: path, entry name, directory flag, size, tree path, entry kind. The index and
    // the two run-time texts are not stored: a loaded record has index -1 and empty texts.
    void Serialize(CArchive& ar) override;
    // A new record with the same fields (the run-time ones too).
    CAddInfo* Clone() const;

    CString m_strPath;        // full path on the machine
    CString m_strEntryName;   // name in the backup; empty: the file's own name
    CString m_strTreePath;    // path as the selection tree shows it; empty: not shown
    DWORD m_bDirectory = 0;   // 1 for a folder
    // Bytes of the file (0 for a folder). Stored in 32 bits and read as unsigned: the backup
    // format has no sizes of 4 GiB and more.
    DWORD m_nSize = 0;
    DWORD m_nEntryKind = 0;   // where the entry came from and goes back to on restore
    int m_nIndex = -1;        // run-time only
    CString m_strTargetPath;  // run-time only: restore destination
    CString m_strTargetName;  // run-time only
    // Run-time only: the folder the restore chose for this file (the target must stay below it);
    // empty when the file goes back to where it came from.
    CString m_strTargetRoot;
    // Run-time only: what the folder walk saw of the file (time 0: not known), so that the
    // backup need not ask the file system again.
    DWORD m_dwAttributes = 0;
    LONGLONG m_tModified = 0;
};
