// What CFile::GetStatus reports about a file.
#pragma once

#include "mfc/Time.h"

struct CFileStatus
{
    CTime m_ctime;            // creation
    CTime m_mtime;            // last write
    CTime m_atime;            // last access
    ULONGLONG m_size = 0;     // bytes
    BYTE m_attribute = 0;     // the FILE_ATTRIBUTE_* bits that fit a byte
    BYTE m_padding = 0;
    char m_szFullName[MAX_PATH] = {};
};
