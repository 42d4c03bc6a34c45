#include "controls/SelectionStream.h"

#include "mfc/ArchiveException.h"
#include "mfc/File.h"

ULONGLONG BytesLeftToLoad(CArchive& ar)
{
    // Flushing a loading archive puts the file back at the first byte not yet handed out.
    ar.Flush();
    CFile* pFile = ar.GetFile();
    ULONGLONG nLength = pFile->GetLength();
    ULONGLONG nPosition = pFile->GetPosition();
    return nLength > nPosition ? nLength - nPosition : 0;
}

DWORD ReadCountWithin(CArchive& ar, UINT nMinBytes, bool bPlain)
{
    DWORD nCount = 0;
    if (bPlain)
        ar >> nCount;
    else
        nCount = ar.ReadCount();
    if ((ULONGLONG)nCount * nMinBytes > BytesLeftToLoad(ar))
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    return nCount;
}
