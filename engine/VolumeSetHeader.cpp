/*
 * Builds and reads back the fixed-size header of a volume set. Byte 3 tells the two forms apart:
 * the character '0' for no password, the number 1 for an enciphered one, whose length is in byte 4
 * and whose bytes start at 5.
 */
#include "engine/VolumeSetHeader.h"

#include "zip/Blowfish.h"

#include <string.h>
#include <vector>

LPCSTR GetTrailerKey()
{
    static const char s_key[] = "\x6d\xf7\x10\xe6\x5b\x49\xa6\x5c\x94\x2f\xf7\x31\xfd\x0c\x26\xb4";
    return s_key;
}

BOOL BuildVolumeSetHeader(const CString& strPassword, BYTE (&header)[volumeSetHeaderSize])
{
    header[0] = 'V';
    header[1] = '3';
    header[2] = '0';
    UINT nFill = 4;
    if (strPassword.IsEmpty()) {
        header[3] = '0';
    } else {
        UINT nLength = (UINT)strPassword.GetLength();
        UINT nCipher = CBlowfish::PaddedLength(nLength);
        if (nCipher > volumeSetMaxCipher)
            return FALSE;
        std::vector<BYTE> cipher(nCipher);
        CBlowfish blowfish(GetTrailerKey());
        blowfish.Encrypt((const BYTE*)(LPCSTR)strPassword, nLength, cipher.data());
        header[3] = 1;
        header[4] = (BYTE)nCipher;
        for (UINT i = 0; i < nCipher; ++i)
            header[5 + i] = cipher[i];
        nFill = 5 + nCipher;
    }
    // A cipher of 8 bytes fills offsets 5 to 12, so the filler starts at 13 with the value 113.
    // The last value, 227 at offset 127, still fits a byte.
    for (UINT i = nFill; i < volumeSetHeaderSize; ++i)
        header[i] = (BYTE)(i + 100);
    return TRUE;
}

BOOL ParseVolumeSetHeader(const BYTE (&header)[volumeSetHeaderSize], CString& strPassword)
{
    strPassword.Empty();
    if (memcmp(header, "V30", 3) != 0)
        return FALSE;
    // Without a password this byte is filler (104), so it counts as a length only when the flag is
    // 1.
    UINT nCipher = header[4];
    if (header[3] == 1) {
        // A protected header whose password does not fit is damaged: it must not open as a set
        // without a password.
        if (nCipher == 0 || nCipher > volumeSetMaxCipher || nCipher % 8 != 0)
            return FALSE;
        // The spare byte keeps the text terminated even when the password fills all 120 bytes.
        BYTE plain[volumeSetMaxCipher + 1] = {};
        CBlowfish(GetTrailerKey()).Decrypt(header + 5, nCipher, plain);
        // The cipher's zero fill ends the text.
        strPassword = CString((LPCSTR)plain, (int)strnlen((const char*)plain, nCipher));
        memset(plain, 0, sizeof(plain));
    }
    return TRUE;
}
