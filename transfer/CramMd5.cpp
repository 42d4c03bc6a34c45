/*
 * Computes a keyed MD5 in two passes and formats it as a login answer. The first pass hashes the
 * inner pad and the text, the second the outer pad and the first digest.
 */
#include "transfer/CramMd5.h"

#include "foundation/Md5.h"

#include <string.h>

namespace {

const UINT kHmacBlock = 64;

}  // namespace

void HmacMd5(const BYTE* pKey, UINT nKeyLength, const BYTE* pText, UINT nTextLength, BYTE digest[16])
{
    // Starts as zeros, so a shorter key is already padded to 64 bytes; a hashed key fills 16 and
    // leaves 48 zero.
    BYTE key[kHmacBlock] = {};
    MD5_CTX context;
    if (nKeyLength > kHmacBlock) {
        MD5Init(&context);
        MD5Update(&context, pKey, nKeyLength);
        MD5Final(key, &context);
    } else if (nKeyLength > 0) {
        memcpy(key, pKey, nKeyLength);
    }
    BYTE pad[kHmacBlock];
    for (UINT i = 0; i < kHmacBlock; ++i)
        pad[i] = key[i] ^ 0x36;
    BYTE inner[16];
    MD5Init(&context);
    MD5Update(&context, pad, kHmacBlock);
    MD5Update(&context, pText, nTextLength);
    MD5Final(inner, &context);
    // The outer pad is built from key again, as pad now holds the inner one.
    for (UINT i = 0; i < kHmacBlock; ++i)
        pad[i] = key[i] ^ 0x5C;
    MD5Init(&context);
    MD5Update(&context, pad, kHmacBlock);
    MD5Update(&context, inner, sizeof(inner));
    MD5Final(digest, &context);
    // The key and its pads are as secret as the password.
    SecureZeroMemory(key, sizeof(key));
    // Unlike memset, SecureZeroMemory is not optimised away for buffers that are never read again.
    SecureZeroMemory(pad, sizeof(pad));
}

CString CramMd5Response(LPCSTR pszUserName, LPCSTR pszPassword, const BYTE* pChallenge, UINT nChallengeLength)
{
    BYTE digest[16];
    HmacMd5((const BYTE*)pszPassword, (UINT)strlen(pszPassword), pChallenge, nChallengeLength, digest);
    CString strResponse = CString(pszUserName) + " ";
    for (BYTE b : digest) {
        CString strDigit;
        // The leading zero matters: byte 10 gives "0a", so 16 bytes make exactly 32 digits.
        strDigit.Format("%02x", b);
        strResponse += strDigit;
    }
    return strResponse;
}
