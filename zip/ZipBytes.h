// ZipBytes: the little-endian numbers of the archive records.
#pragma once

#include "mfc/Afx.h"

namespace ZipBytes
{
// Works byte by byte, so p needs no alignment: bytes 34 12 (hex) give 0x1234.
inline WORD ReadWord(const void* p)
{
    const BYTE* b = static_cast<const BYTE*>(p);
    return (WORD)(b[0] | (b[1] << 8));
}

inline DWORD ReadDword(const void* p)
{
    const BYTE* b = static_cast<const BYTE*>(p);
    // Each byte is widened first: as an int, a top byte of 0x80 or more would be shifted into the
    // sign bit.
    return (DWORD)b[0] | ((DWORD)b[1] << 8) | ((DWORD)b[2] << 16) | ((DWORD)b[3] << 24);
}

inline void WriteWord(void* p, WORD v)
{
    BYTE* b = static_cast<BYTE*>(p);
    b[0] = (BYTE)v;
    b[1] = (BYTE)(v >> 8);
}

inline void WriteDword(void* p, DWORD v)
{
    BYTE* b = static_cast<BYTE*>(p);
    b[0] = (BYTE)v;
    b[1] = (BYTE)(v >> 8);
    b[2] = (BYTE)(v >> 16);
    b[3] = (BYTE)(v >> 24);
}
}  // namespace ZipBytes
