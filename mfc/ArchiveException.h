// The archive stream could not be read or written as its format requires.
#pragma once

#include "mfc/Exception.h"
#include "mfc/String.h"

class CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        genericException,   // also: a malformed value, such as a wide string
        readOnly,           // stored into an archive opened for loading
        endOfFile,          // the stream ended inside a value
        writeOnly,          // loaded from an archive opened for storing
        badIndex,           // an object or class reference that was never defined
        badClass,           // an unknown class, or not the class expected
        badSchema,          // a stored schema the class does not accept
    };

    explicit CArchiveException(int cause = none, LPCSTR lpszArchiveName = nullptr);

    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName = nullptr);
