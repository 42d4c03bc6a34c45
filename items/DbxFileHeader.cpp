/*
 * Loads the fixed-size file header and picks 32-bit numbers out of it.
 */
#include "items/DbxFileHeader.h"

#include "items/DbxFileAccess.h"

void CDbxFileHeader::Read(CFile& file)
{
    DbxReadAt(file, DbxFileLength(file), 0, m_data, headerSize, "Error reading object from input stream !");
}

DWORD CDbxFileHeader::GetDword(UINT nOffset) const
{
    // The last offset with four bytes left is 0x24B8.
    return nOffset <= headerSize - 4 ? DbxDword(m_data + nOffset) : 0;
}
