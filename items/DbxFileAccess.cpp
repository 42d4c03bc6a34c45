/*
 * Reads exact byte ranges from a .dbx file and turns failures of the file into CDbx5Exception.
 */
#include "items/DbxFileAccess.h"

#include "items/Dbx5Exception.h"
#include "mfc/Exception.h"

ULONGLONG DbxFileLength(CFile& file)
{
    try {
        return file.GetLength();
    } catch (CException* e) {
        e->Delete();
        throw CDbx5Exception("Error reading from input stream !");
    }
}

void DbxReadAt(CFile& file, ULONGLONG uFileLength, ULONGLONG uOffset, void* pBuffer, UINT nCount, LPCSTR pszError)
{
    // Subtracting after the first test cannot wrap, as a sum might: length 100, offset 90 and
    // count 11 give 11 > 10 and throw.
    if (uOffset > uFileLength || nCount > uFileLength - uOffset)
        throw CDbx5Exception(pszError);
    UINT nRead = 0;
    try {
        file.Seek((LONGLONG)uOffset, CFile::begin);
        nRead = file.Read(pBuffer, nCount);
    } catch (CException* e) {
        e->Delete();
        throw CDbx5Exception(pszError);
    }
    if (nRead != nCount)
        throw CDbx5Exception(pszError);
}

DWORD DbxDword(const BYTE* pBytes)
{
    // Bytes 34 12 00 00 (hex) give 0x1234 whatever the host's byte order.
    return (DWORD)pBytes[0] | ((DWORD)pBytes[1] << 8) | ((DWORD)pBytes[2] << 16) | ((DWORD)pBytes[3] << 24);
}
