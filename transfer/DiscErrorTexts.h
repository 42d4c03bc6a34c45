// CDiscErrorTexts: the texts of the disc writers' errors, as the burn dialog shows them.
#pragma once

#include "mfc/String.h"

class CDiscErrorTexts
{
public:
    // The device's words for a sense code from 1000 to 1055; empty for any other.
    static CString DeviceError(long nSense);
    // The writing error of the CD control; pszExtended is what the control adds to sense 1051.
    static CString CdWriteError(long nCode, long nSense, LPCSTR pszExtended);
    // The file errors of the DVD and the CD control for the file name.
    static CString DvdFileError(long nCode, LPCSTR pszName);
    static CString CdFileError(long nCode, LPCSTR pszName);
};
