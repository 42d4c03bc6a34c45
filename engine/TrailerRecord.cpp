/*
 * Writes and reads the fixed 80-byte record that ends a one-file backup. BuildTrailerRecord lays
 * it out and ParseTrailerRecord takes it apart, so the two must agree on the offsets;
 * ReadTrailerOfFile fetches the bytes for parsing. The password is enciphered and deciphered under
 * the same GetTrailerKey: another key would make the passwords in existing backups unreadable.
 */
#include "engine/TrailerRecord.h"

#include "engine/VolumeSetHeader.h"
#include "mfc/File.h"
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
    // High byte first: part 258 is stored as 1 and 2, and read back as 1 * 256 + 2.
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
    // A password of 5 characters takes 8 cipher bytes, so the filler starts at offset 16 with 116
    // and ends at offset 79 with 179.
    for (UINT i = 8 + nCipher; i < trailerSize; ++i)
        record[i] = (BYTE)(i + 100);
    return TRUE;
}

BOOL ParseTrailerRecord(const BYTE (&record)[trailerSize], int& nLastPart, CString& strPassword)
{
    nLastPart = 0;
    strPassword.Empty();
    if (memcmp(record + 4, "ZM30", 4) != 0)
        return FALSE;
    nLastPart = record[0] * 256 + record[1];
    UINT nCipher = record[3];
    if (record[2] == 1 && nCipher > 0 && nCipher <= trailerMaxCipher && nCipher % 8 == 0) {
        BYTE plain[trailerMaxCipher + 1] = {};
        CBlowfish(GetTrailerKey()).Decrypt(record + 8, nCipher, plain);
        // The cipher's zero fill ends the text.
        strPassword = CString((LPCSTR)plain, (int)strnlen((const char*)plain, nCipher));
        memset(plain, 0, sizeof(plain));
    }
    return TRUE;
}

BOOL ReadTrailerOfFile(LPCSTR pszPath, BYTE (&record)[trailerSize])
{
    memset(record, 0, sizeof(record));
    CFile file;
    if (!file.Open(pszPath, CFile::modeRead | CFile::shareDenyWrite) &&
        !file.Open(pszPath, CFile::modeRead | CFile::shareDenyNone))
        return FALSE;
    try {
        ULONGLONG uLength = file.GetLength();
        UINT nRead = uLength < trailerSize ? (UINT)uLength : (UINT)trailerSize;
        file.Seek((LONGLONG)(uLength - nRead), CFile::begin);
        // The bytes are set against the record's end: those of a 30-byte file land at offsets 50
        // to 79, after zeros.
        file.Read(record + (trailerSize - nRead), nRead);
        file.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}
