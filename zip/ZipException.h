// CZipException: every failure inside the archive engine, with a cause code and the file concerned.
// Thrown as a pointer (ThrowError); the catcher calls Delete().
#pragma once

#include "mfc/Exception.h"
#include "mfc/String.h"

class CZipException : public CException
{
    DECLARE_DYNAMIC(CZipException)
public:
    enum ZipErrors {
        // The C library's "File too large": a file or an archive offset past 4 GiB - 1, which
        // the format of these archives (no ZIP64) cannot hold.
        fileTooLarge = 27,
        genericError = 100,
        badZipFile = 101,
        badCrc = 102,
        noCallback = 103,
        aborted = 104,          // the disk-change functor refused
        abortedAction = 105,    // cancelled, an incomplete result is left
        abortedSafely = 106,    // cancelled, nothing half-done
        nonRemovable = 107,
        tooManyVolumes = 108,
        tooLongFileName = 109,
        badPassword = 110,
        dirWithSize = 111,
        internalError = 112,
        notRemoved = 113,
        notRenamed = 114,
        platfNotSupp = 115,
        cdirNotFound = 116,
        volumeNotFound = 117,   // raised by the backup engine; no text of its own
        streamEnd = 500,
        needDict = 501,
        errNo = 502,
        streamError = 503,
        dataError = 504,
        memError = 505,
        bufError = 506,
        versionError = 507,
    };

    CZipException(int iCause = genericError, LPCSTR lpszZipName = nullptr);

    [[noreturn]] static void ThrowError(int iCause, LPCSTR lpszZipName = nullptr);
    // The cause that stands for a zlib result.
    static int ZlibErrToZip(int iZlibError);
    // bNoLoop: a generic cause gives "Unknown error" instead of asking the system.
    static CString GetErrorDescription(int iCause, bool bNoLoop = false);
    // The system's text for GetLastError(), or else the description of errno.
    static CString GetSystemErrorMessage();

    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;

    CString m_szFileName;
    int m_iCause;
};
