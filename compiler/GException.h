// CGException: the one exception of the program-definition reader: a message code (0-34, whose
// texts are strings 103 + code of the compiler's resource library), the line of the offending
// element and, for a few codes, that element's source. Thrown as a pointer (throw new
// CGException(...)); whoever catches it deletes it.
#pragma once

#include "mfc/Exception.h"
#include "mfc/String.h"

class CGException : public CException
{
    DECLARE_DYNAMIC(CGException)
public:
    // The outcomes and schema violations that have a code of their own.
    enum Code
    {
        success = 0,
        outputNotCreated = 1,
        fileUnreadable = 2,
        noBackupTag = 3,
        noProgramTag = 4,
        noMainTag = 5,
        noMainName = 6,
        noVersionTag = 7,
        noPathTag = 8,
        noPathFileName = 9,
        noPathType = 10,
        noPathKeyName = 11,
        noRegistryKey = 13,
        badKeyIncludeSub = 14,
        fileToWithoutFrom = 16,
        badIconIndex = 18,
        noRestoreTag = 19,
        noRestorePath = 20,
        badPathIncludeSub = 21,
        badFileFilter = 22,
        folderToWithoutFrom = 24,
        badFolderIncludeSub = 25,
        badFileNeverUninstall = 27,
        badFileCompareTimeStamp = 28,
        badFileRegServer = 29,
        badLinkUrl = 31,
        badPathEnable = 32,
        badRestorePathMustExist = 33,
        badRestoreUninstall = 34,
        lastCode = 34,
    };

    // nLine 0: no line to name. pszMessage replaces the code's own text (the parser's reason for
    // a document that does not parse).
    explicit CGException(int nCode, int nLine = 0, LPCSTR pszElementText = nullptr, LPCSTR pszMessage = nullptr);

    // The message, then "\r\nIn Line: " and the line when there is one, then "\r\n" and the
    // element's source when there is one.
    CString Format() const;

    // The text of a code from the resource library; "Error n" when the library lacks it.
    static CString MessageText(int nCode);

    int m_nCode;
    int m_nLine;
    CString m_strElementText;
    CString m_strMessage;
};
