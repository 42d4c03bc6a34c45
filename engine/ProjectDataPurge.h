// CProjectDataPurge: one backup of a job as its purge list (purge.dat) remembers it.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

class CProjectDataPurge : public CObject
{
    DECLARE_SERIAL(CProjectDataPurge)
public:
    CProjectDataPurge();

    // 32 zero, string path, 32 time, 32 kind; loading skips the first word whatever it holds.
    void Serialize(CArchive& ar) override;

    CString m_strPath;   // the backup file, or a volume set's "main.zbm" in its folder
    LONG m_tModified;    // modification time of that file when it was recorded; -1 unknown
    BOOL m_bIsFile;      // 1 one archive file, 0 a volume set
};
