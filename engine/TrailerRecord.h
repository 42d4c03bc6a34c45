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

// What a record says: the last part's number, and the password stored under Blowfish protection
// (empty when none is stored). FALSE when the bytes hold no record (no "ZM30" at offset 4); the
// part number is then 0.
BOOL ParseTrailerRecord(const BYTE (&record)[trailerSize], int& nLastPart, CString& strPassword);
// The last 80 bytes of the file (fewer bytes of a shorter file leave the record zeroed). FALSE
// when the file cannot be opened or read.
BOOL ReadTrailerOfFile(LPCSTR pszPath, BYTE (&record)[trailerSize]);
