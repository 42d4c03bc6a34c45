#include "engine/ReportWriting.h"

#include "classlib/ArchiveFile.h"
#include "engine/PathChecks.h"
#include "foundation/Formatting.h"
#include "foundation/RunLog.h"

namespace {

// How many names beside a report are tried before its writing fails.
const int kWritingNames = 100;

}  // namespace

HANDLE CreateUnderFreeName(const std::function<CString(int)>& nameOf, DWORD dwAccess, CString& strName)
{
    for (int n = 0; n < kWritingNames; ++n) {
        strName = nameOf(n);
        HANDLE hFile = ::CreateFileA(strName, dwAccess, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile != INVALID_HANDLE_VALUE)
            return hFile;
        if (!PathExists(strName))
            break;
    }
    strName.Empty();
    return INVALID_HANDLE_VALUE;
}

BOOL WriteAll(HANDLE hFile, const CString& strBytes)
{
    const DWORD nLength = (DWORD)strBytes.GetLength();
    DWORD nWritten = 0;
    return nLength == 0 || (::WriteFile(hFile, (LPCSTR)strBytes, nLength, &nWritten, nullptr) && nWritten == nLength);
}

ReportReplacing ReplaceReportFile(const CString& strPath, const CString& strText, BOOL bWaitForReaders)
{
    // A report is written again at each step of a run: whoever reads it meanwhile (a browser, the
    // person) finds a whole one.
    CString strWriting;
    HANDLE hFile = CreateUnderFreeName(
        [&strPath](int n) {
            CString strName = strPath + ".writing";
            if (n > 0)
                strName.Format("%s.writing%d", (LPCSTR)strPath, n);
            return strName;
        },
        GENERIC_WRITE, strWriting);
    if (hFile == INVALID_HANDLE_VALUE)
        return reportNotWritten;
    const BOOL bWritten = WriteAll(hFile, strText);
    if (!::CloseHandle(hFile) || !bWritten) {
        ::DeleteFileA(strWriting);
        return reportNotWritten;
    }
    // A report someone reads (a browser showing the one before) is replaced once they let it go.
    if (bWaitForReaders ? MoveOverWhenFree(strWriting, strPath)
                        : ::MoveFileExA(strWriting, strPath, MOVEFILE_REPLACE_EXISTING))
        return reportReplaced;
    const CString strReason = SystemMessageText(::GetLastError());
    LogPrintf("%s was not replaced: %s", (LPCSTR)strPath, (LPCSTR)strReason);
    ::DeleteFileA(strWriting);
    return reportNotReplaced;
}
