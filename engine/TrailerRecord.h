// The 80-byte trailer record at the very end of a finished one-file backup: the number of its last
// part, whether a Blowfish password is stored, the enciphered password, the magic "ZM30" and a
// filler whose byte at offset i holds i + 100.
#pragma once

#include "mfc/String.h"

enum { trailerSize = 80, trailerMaxCipher = 72 };

// Fills the record; without a password (no Blowfish protection) bytes 2, 3 and 8 to 79 are 0.
// FALSE when the enciphered password would not fit (more than 72 bytes: a password of more than
// 72 characters).
BOOL BuildTrailerRecord(int nLastPart, const CString& strPassword, BYTE (&record)[trailerSize]);
// Whether the password fits the trailer.
BOOL PasswordFitsTrailer(const CString& strPassword);
