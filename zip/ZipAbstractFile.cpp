/*
 * Default bodies: Open does nothing and succeeds; both seeks use Seek.
 */
#include "zip/ZipAbstractFile.h"

bool CZipAbstractFile::Open(LPCSTR, UINT, bool)
{
    return true;
}

DWORD CZipAbstractFile::SeekToBegin()
{
    return Seek(0, begin);
}

DWORD CZipAbstractFile::SeekToEnd()
{
    return Seek(0, end);
}
