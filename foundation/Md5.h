// The MD5 message digest (RFC 1321), for the HMAC-MD5 answer of mail authentication.
#pragma once

#include "mfc/Afx.h"

struct MD5_CTX
{
    UINT32 state[4];
    UINT32 count[2];  // message length in bits, low word first
    BYTE buffer[64];  // the bytes of a block not yet complete
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const BYTE* input, UINT inputLen);
// Pads the message, writes the 16-byte digest and wipes the context, which held the message's tail.
void MD5Final(BYTE digest[16], MD5_CTX* context);
