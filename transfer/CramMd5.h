// HMAC-MD5 (RFC 2104) and the CRAM-MD5 answer of SMTP authentication (RFC 2195).
#pragma once

#include "mfc/String.h"

// A key longer than the 64-byte block is replaced by its MD5 first.
void HmacMd5(const BYTE* pKey, UINT nKeyLength, const BYTE* pText, UINT nTextLength, BYTE digest[16]);
// The answer before base64: the user name, a blank and the HMAC-MD5 of the challenge keyed with
// the password, as 32 lower-case hexadecimal digits.
CString CramMd5Response(LPCSTR pszUserName, LPCSTR pszPassword, const BYTE* pChallenge, UINT nChallengeLength);
