#include "engine/PartIdentity.h"

#include "foundation/Identifiers.h"
#include "zip/ZipArchive.h"

CString NewRunId()
{
    // The random digits of a new GUID: its version and variant digits (12 and 16) are fixed.
    CString strGuid = NewGuidString(TRUE);
    if (strGuid.GetLength() == 32)
        return strGuid.Left(8) + strGuid.Right(8);
    // No GUID to be had: the time and the process, which no other run shares.
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    CString strId;
    strId.Format("%08lX%08lX", (unsigned long)(counter.LowPart ^ ::GetCurrentProcessId()),
                 (unsigned long)(counter.HighPart ^ ::GetTickCount()));
    return strId;
}

CString PartComment(LPCSTR pszRunId, int nPart)
{
    CString strComment;
    strComment.Format("Zelvo backup run %s part %d", pszRunId, nPart);
    return strComment;
}

BOOL IsFileOfRun(LPCSTR pszPath, LPCSTR pszRunId)
{
    if (pszRunId == nullptr || *pszRunId == '\0')
        return FALSE;
    CZipArchive archive;
    try {
        archive.Open(pszPath, CZipArchive::zipOpenReadOnly, 0);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    CString strComment = archive.GetGlobalComment();
    archive.Close();
    CString strPrefix = PartComment(pszRunId, 0);
    strPrefix = strPrefix.Left(strPrefix.GetLength() - 1);
    return strComment.GetLength() > strPrefix.GetLength() && strComment.Left(strPrefix.GetLength()) == strPrefix;
}

BOOL IsPartOfRun(const CZipArchive& archive, LPCSTR pszRunId, int nPart)
{
    return archive.GetGlobalComment() == PartComment(pszRunId, nPart);
}
