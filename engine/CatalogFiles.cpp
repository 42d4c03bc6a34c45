/*
 * Opens and saves data files for the catalog code, turning each failure into a run-log line and
 * FALSE. Saving takes the text of a caught exception through the same helper that callers can use,
 * which also frees the exception.
 */
#include "engine/CatalogFiles.h"

#include "classlib/ArchiveFile.h"

#include "foundation/PathParts.h"
#include "foundation/RunLog.h"
#include "mfc/Exception.h"
#include "mfc/FileException.h"

const char g_szPlaylistOpenFailed[] = "Fail to create or open current playlist file";
const char g_szTreeObjOpenFailed[] = "Fail to create or open treeobj.zdat file";

BOOL OpenDataFile(CFile& file, LPCSTR pszPath, BOOL bCreate, LPCSTR pszFailureLine)
{
    // Creating empties an existing file and shuts out other openers; reading still admits other
    // readers but no writer.
    UINT nFlags = bCreate ? CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive
                          : CFile::modeRead | CFile::shareDenyWrite;
    CFileException error;
    if (file.Open(pszPath, nFlags, &error))
        return TRUE;
    LogPrintf("%s", pszFailureLine);
    return FALSE;
}

BOOL SaveDataFile(LPCSTR pszPath, LPCSTR pszCreateFailedLine, const std::function<void(CArchive&)>& write)
{
    CException* pError = nullptr;
    switch (SaveArchiveFile(pszPath, write, &pError)) {
    case archiveFileSaved:
        return TRUE;
    case archiveFileNotCreated:
        LogPrintf("%s", pszCreateFailedLine);
        return FALSE;
    case archiveFileNotWritten:
        break;
    }
    // A null pError means no exception was raised, so the fixed text is logged. The cast gives
    // LogPrintf's variable arguments a plain pointer, valid until the call ends.
    LogPrintf("Failed to write %s : %s", pszPath,
              pError != nullptr ? (LPCSTR)TakeExceptionMessage(pError) : "it could not replace the file there");
    return FALSE;
}

CString TakeExceptionMessage(CException* pException)
{
    char szMessage[512] = "";
    if (pException == nullptr || !pException->GetErrorMessage(szMessage, sizeof(szMessage)))
        lstrcpynA(szMessage, "unknown error", sizeof(szMessage));
    // Deleted only after its text is copied; the caller's pointer is dead from here.
    if (pException != nullptr)
        pException->Delete();
    return szMessage;
}

CString JoinPath(LPCSTR pszFolder, LPCSTR pszName)
{
    CString strPath = pszFolder;
    AddSeparator(strPath);
    return strPath + pszName;
}
