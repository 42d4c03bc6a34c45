// CDbxFileHeader: the first 9404 bytes of a .dbx file, read as one block and kept whole. No
// signature is checked; the reader takes from it the counts and the index roots of message and
// folder files.
#pragma once

#include "mfc/File.h"

class CDbxFileHeader
{
public:
    enum { headerSize = 0x24BC };

    // Reads the block from offset 0; a file too short for it throws
    // "Error reading object from input stream !".
    void Read(CFile& file);

    // The 32-bit number at the offset of the header (0 outside it).
    DWORD GetDword(UINT nOffset) const;
    DWORD GetMessageCount() const { return GetDword(0xC4); }
    DWORD GetFolderCount() const { return GetDword(0xCC); }
    DWORD GetMessageRoot() const { return GetDword(0xE4); }
    DWORD GetFolderRoot() const { return GetDword(0xEC); }

    BYTE m_data[headerSize] = {};
};
