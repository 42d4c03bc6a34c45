// CIndexArchiveSink: where the catalog files of a split one-file backup are added as entries.
// The backup's archive implements it by adding the file as an entry of that name (level -1,
// option 7, a 65,536-byte buffer).
#pragma once

#include "mfc/Afx.h"

class CIndexArchiveSink
{
public:
    virtual ~CIndexArchiveSink() = default;

    // FALSE when the file could not be added.
    virtual BOOL AddCatalogFile(LPCSTR pszFilePath, LPCSTR pszNameInZip) = 0;
};
