// CDataApp_Folders: one folder of a described program.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

class CDataApp_Folders : public CObject
{
    DECLARE_SERIAL(CDataApp_Folders)
public:
    CDataApp_Folders() = default;

    // Stream order: from, to, include subfolders, extension.
    void Serialize(CArchive& ar) override;

    CString m_strFrom;          // folder on the source machine
    CString m_strTo;            // folder to restore into
    DWORD m_bIncludeSub = 1;    // with all subfolders
    CString m_strExtension;     // when not empty, only files of this extension
};
