// CCDObject: one stored file (or one piece of a cut file) of a volume set or split backup, as
// the catalog index.zdx stores it.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

class CCDObject : public CObject
{
    DECLARE_SERIAL(CCDObject)
public:
    CCDObject() = default;
    // Copies the four stored strings and the three numbers, not the caller's text.
    CCDObject(const CCDObject& other);
    CCDObject& operator=(const CCDObject& other);

    // Stream order: a schema word 0, source path, stored name, disc path, disc path 2, size,
    // time, volume. The text is not stored.
    void Serialize(CArchive& ar) override;

    CString m_strSourcePath;
    CString m_strStoredName;   // ".%.3d" of the piece number appended after a cut file's first piece
    CString m_strDiscPath;     // the source path made fit for a disc; empty when not made
    CString m_strDiscPath2;    // the file-name part of the disc path; empty when not made
    DWORD m_nSize = 0;         // bytes of this entry; unsigned, as every stored 32-bit size
    DWORD m_nTime = 0;         // last modification, seconds since 1970; 0 when unknown
    int m_nVolume = 0;         // volume holding the entry, from 0
    CString m_strText;         // run-time only
};
