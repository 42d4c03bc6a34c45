// CGException: the one exception of the program-definition reader: a message code (0-34, whose
// texts are strings 103 + code of the compiler's resource library) and, for the codes that quote
// it (16, 18 and 24), the offending element's source. Thrown as a pointer (throw new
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

    explicit CGException(int nCode, LPCSTR pszElementText = nullptr);

    // The message alone, or "<message>\r\nIn Line:\r\n<element source>" when there is a source.
    CString Format() const;

    // The text of a code from the resource library; "Error n" when the library lacks it.
    static CString MessageText(int nCode);

    int m_nCode;
    CString m_strElementText;
};
