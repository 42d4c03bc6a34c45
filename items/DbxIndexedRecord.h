// CDbxIndexedRecord: one record of a .dbx file that the index tree points at: a 12-byte header,
// then a body holding a table of fields and their data. A field is direct (three bytes inside its
// table entry) or indirect (data in the body, running to the next indirect field or the body's
// end). The base of the folder and message records, which name the fields.
#pragma once

#include "mfc/File.h"
#include "mfc/String.h"

#include <vector>

class CDbxIndexedRecord
{
public:
    enum { fieldCount = 32 };

    // Reads the record at the offset in two reads (header, then the whole body). Throws
    // CDbx5Exception for a wrong marker, a body that reaches past the file, a field table longer
    // than the body, a field index of 32 or more, and indirect fields that start outside the body
    // or come in descending order.
    CDbxIndexedRecord(CFile& file, DWORD dwOffset);
    virtual ~CDbxIndexedRecord();
    CDbxIndexedRecord(const CDbxIndexedRecord&) = delete;
    CDbxIndexedRecord& operator=(const CDbxIndexedRecord&) = delete;

    // The field's name; the base knows none (NULL).
    virtual LPCSTR GetIndexText(int i) const;
    // The field's type code (1 number, 4 text); the base knows none (0).
    virtual int GetIndexDataType(int i) const;

    // Field i as a number: 0 when absent, the little-endian value of its first four bytes (or of
    // all its bytes when it has fewer). Throws "Index to big !" for i of 32 or more.
    DWORD GetValue(int i) const;
    // Field i's bytes and their count (NULL and 0 when absent). Throws "Index to big !" as above.
    const BYTE* GetString(int i, DWORD& nLength) const;
    // Field i as text, up to its NUL: empty when absent; a text without a NUL inside its field
    // throws "Text without end !". Throws "Index to big !" as above.
    CString GetText(int i) const;
    BOOL HasField(int i) const { return i >= 0 && i < fieldCount && (m_dwMask & (1u << i)) != 0; }

    DWORD m_dwOffset = 0;
    DWORD m_dwBodyLength = 0;
    WORD m_wHeaderWord = 0;
    BYTE m_nFieldEntries = 0;
    BYTE m_bHeaderByte = 0;
    DWORD m_dwMask = 0;

private:
    static void CheckIndex(int i);

    std::vector<BYTE> m_body;
    const BYTE* m_begin[fieldCount] = {};
    DWORD m_length[fieldCount] = {};
};
