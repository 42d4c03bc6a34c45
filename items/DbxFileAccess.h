// Reading the blocks of a .dbx file: every read is checked against the file's length first and
// must yield all the bytes asked for, so that a cut or damaged file can never make the reader
// look outside its buffers. Failures of the file itself become CDbx5Exception too.
#pragma once

#include "mfc/File.h"

// The file's length; a file that cannot tell it throws "Error reading from input stream !".
ULONGLONG DbxFileLength(CFile& file);
// Reads nCount bytes at the offset into the buffer; anything short of that (the block reaches
// past the end of the file, or the file fails) throws CDbx5Exception with the text.
void DbxReadAt(CFile& file, ULONGLONG uFileLength, ULONGLONG uOffset, void* pBuffer, UINT nCount, LPCSTR pszError);
// The little-endian 32-bit number at the bytes.
DWORD DbxDword(const BYTE* pBytes);
