#include "engine/TrailerRecord.h"

#include "engine/VolumeSetHeader.h"
#include "zip/Blowfish.h"

#include <string.h>
#include <vector>

BOOL PasswordFitsTrailer(const CString& strPassword)
{
    return CBlowfish::PaddedLength((UINT)strPassword.GetLength()) <= trailerMaxCipher;
}

BOOL BuildTrailerRecord(int nLastPart, const CString& strPassword, BYTE (&record)[trailerSize])
{
    if (!PasswordFitsTrailer(strPassword))
        return FALSE;
    memset(record, 0, sizeof(record));
    record[0] = (BYTE)(nLastPart >> 8);
    record[1] = (BYTE)nLastPart;
    memcpy(record + 4, "ZM30", 4);
    if (strPassword.IsEmpty())
        return TRUE;
    UINT nLength = (UINT)strPassword.GetLength();
    UINT nCipher = CBlowfish::PaddedLength(nLength);
    std::vector<BYTE> cipher(nCipher);
    CBlowfish blowfish(GetTrailerKey());
    blowfish.Encrypt((const BYTE*)(LPCSTR)strPassword, nLength, cipher.data());
    record[2] = 1;
    record[3] = (BYTE)nCipher;
    memcpy(record + 8, cipher.data(), nCipher);
    for (UINT i = 8 + nCipher; i < trailerSize; ++i)
        record[i] = (BYTE)(i + 100);
    return TRUE;
}
