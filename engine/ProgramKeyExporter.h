// CProgramKeyExporter: writes a program's registry record into a .reg file. The .reg file engine
// lies above the backup engine; the Programs item hands its exporter to each program it backs up.
#pragma once

#include "mfc/Afx.h"

class CDataApp_Registry;

class CProgramKeyExporter
{
public:
    virtual ~CProgramKeyExporter() = default;
    // The whole key (its subkeys too when the record says so), or only the record's values, into
    // the file. FALSE when no file was written.
    virtual BOOL ExportKey(const CDataApp_Registry& record, LPCSTR pszFile) = 0;
};
