// CDataApp_Files: one file, or file pattern, of a described program.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

class CDataApp_Files : public CObject
{
    DECLARE_SERIAL(CDataApp_Files)
public:
    CDataApp_Files() = default;

    // Stream order: from, to, filter, reserved, never uninstall, compare time stamp, register
    // server, time stamp.
    void Serialize(CArchive& ar) override;

    CString m_strFrom;             // the file (or pattern) on the source machine
    CString m_strTo;               // folder to restore into
    DWORD m_bFilter = 0;           // the contents hold paths: stored with path macros
    DWORD m_nReserved = 0;         // always written as 0 by the compiler; kept as read
    DWORD m_bNeverUninstall = 0;   // removing the program's data leaves this file
    DWORD m_bCompareTimeStamp = 0; // the time stamp is stored at backup and checked at restore
    DWORD m_bRegServer = 0;        // registered with regsvr32 after restore
    DWORD m_nTimeStamp = 0;        // the file's modification time; 0 in compiled files
};
