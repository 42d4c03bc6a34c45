/*
 * Loads one record into memory and turns its field table into a start pointer and a length per
 * field index, which the getters then read without going back to the file. The pointers aim into
 * m_body, so it must not be resized once the table is parsed. A field missing from the table keeps
 * a null pointer and length 0, and the getters test for that.
 */
#include "items/DbxIndexedRecord.h"

#include "items/Dbx5Exception.h"
#include "items/DbxFileAccess.h"

#include <string.h>

#include <new>

CDbxIndexedRecord::CDbxIndexedRecord(CFile& file, DWORD dwOffset) : m_dwOffset(dwOffset)
{
    static const char kReadError[] = "Error reading from input stream !";
    ULONGLONG uLength = DbxFileLength(file);
    BYTE header[12];
    DbxReadAt(file, uLength, dwOffset, header, sizeof(header), kReadError);
    if (DbxDword(header) != dwOffset)
        throw CDbx5Exception("Wrong object marker !");
    m_dwBodyLength = DbxDword(header + 4);
    m_wHeaderWord = (WORD)(header[8] | (header[9] << 8));
    m_nFieldEntries = header[10];
    m_bHeaderByte = header[11];
    // The body is checked against the file before it is allocated.
    if ((ULONGLONG)dwOffset + sizeof(header) + m_dwBodyLength > uLength)
        throw CDbx5Exception(kReadError);
    try {
        m_body.resize(m_dwBodyLength);
    } catch (const std::bad_alloc&) {
        throw CDbx5Exception("Error allocating memory !");
    }
    if (m_dwBodyLength != 0)
        DbxReadAt(file, uLength, (ULONGLONG)dwOffset + sizeof(header), m_body.data(), m_dwBodyLength, kReadError);

    // An entry takes 4 bytes: 5 entries need 20, so a 19-byte body throws before the loop could
    // read past it.
    DWORD dwTableBytes = 4u * m_nFieldEntries;
    if (dwTableBytes > m_dwBodyLength)
        throw CDbx5Exception("Field table past the end of the record !");
    const BYTE* pBody = m_body.data();
    const DWORD dwDataStart = dwTableBytes;
    int nLastIndirect = -1;
    DWORD dwLastStart = 0;
    for (int n = 0; n < m_nFieldEntries; ++n) {
        const BYTE* pEntry = pBody + 4 * n;
        int nIndex = pEntry[0] & 0x7F;
        if (nIndex >= fieldCount)
            throw CDbx5Exception("Index to big !");
        // The high bit marks a direct field: entry 81 05 00 00 (hex) puts the value 5 into field
        // 1.
        if ((pEntry[0] & 0x80) != 0) {
            m_begin[nIndex] = pEntry + 1;
            m_length[nIndex] = 3;
        } else {
            // The upper 24 bits are an offset behind the table: entry 02 10 00 00 (hex) after a
            // 20-byte table starts field 2 at 20 + 16 = 36.
            ULONGLONG uStart = (ULONGLONG)dwDataStart + (DbxDword(pEntry) >> 8);
            if (uStart >= m_dwBodyLength)
                throw CDbx5Exception("Field offset past the end of the record !");
            // A length is known only when the next indirect field starts: starts 20 and 36 give 16
            // bytes. Equal starts pass and leave length 0.
            if (nLastIndirect >= 0) {
                if (uStart < dwLastStart)
                    throw CDbx5Exception("Fields in wrong order !");
                m_length[nLastIndirect] = (DWORD)uStart - dwLastStart;
            }
            m_begin[nIndex] = pBody + uStart;
            m_length[nIndex] = 0;
            nLastIndirect = nIndex;
            dwLastStart = (DWORD)uStart;
        }
        m_dwMask |= 1u << nIndex;
    }
    // No field follows the last indirect one, so it runs to the end of the body.
    if (nLastIndirect >= 0)
        m_length[nLastIndirect] = m_dwBodyLength - dwLastStart;
}

CDbxIndexedRecord::~CDbxIndexedRecord() = default;

LPCSTR CDbxIndexedRecord::GetIndexText(int) const
{
    return nullptr;
}

int CDbxIndexedRecord::GetIndexDataType(int) const
{
    return 0;
}

void CDbxIndexedRecord::CheckIndex(int i)
{
    if (i < 0 || i >= fieldCount)
        throw CDbx5Exception("Index to big !");
}

DWORD CDbxIndexedRecord::GetValue(int i) const
{
    CheckIndex(i);
    if (m_begin[i] == nullptr)
        return 0;
    DWORD dwValue = 0;
    DWORD nBytes = m_length[i] < 4 ? m_length[i] : 4;
    for (DWORD n = 0; n < nBytes; ++n)
        dwValue |= (DWORD)m_begin[i][n] << (8 * n);
    return dwValue;
}

const BYTE* CDbxIndexedRecord::GetString(int i, DWORD& nLength) const
{
    CheckIndex(i);
    nLength = m_length[i];
    return m_begin[i];
}

CString CDbxIndexedRecord::GetText(int i) const
{
    DWORD nLength = 0;
    const BYTE* pText = GetString(i, nLength);
    if (pText == nullptr)
        return CString();
    // The search stops at the field's length, so a present field of length 0 throws too.
    const void* pEnd = memchr(pText, 0, nLength);
    if (pEnd == nullptr)
        throw CDbx5Exception("Text without end !");
    return CString(reinterpret_cast<LPCSTR>(pText), (int)(static_cast<const BYTE*>(pEnd) - pText));
}
