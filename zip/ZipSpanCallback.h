// CZipSpanCallback: the disk-change functor. Before each call the engine sets the path and the
// number of the volume it wants; Callback(code) returns true once that volume is available.
// Codes: n > 0 a new volume for writing needing n bytes; -1 insert the disk holding the volume;
// -2 the archive already exists on the inserted disk; -3 the label could not be set; -4 the
// file could not be created; -5 a split volume file is missing; -6 a folder-form file is missing.
#pragma once

#include "mfc/String.h"

class CZipSpanCallback
{
public:
    CZipSpanCallback() = default;
    virtual ~CZipSpanCallback() = default;

    virtual bool Callback(int iProgress) = 0;

    CString m_szExternalFile;
    // The volume wanted, counted from 1; with code -6 the entry's volume as its header stores
    // it, counted from 0.
    int m_uDiskNeeded = 0;
};
