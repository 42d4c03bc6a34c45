// CDiscPathNames: makes paths fit for a disc. Every path part that is not plain (its OEM form
// differs) or is longer than 60 characters is replaced by a generated name of 32 hexadecimal
// digits; the same long part gets the same generated name for the whole job, until Reset.
// One instance serves the process (GetDiscPathNames); it is guarded, though only the running
// backup worker and the catalog's reset use it.
#pragma once

#include "mfc/CriticalSection.h"
#include "mfc/MapStringToString.h"
#include "mfc/String.h"

class CDiscPathNames
{
public:
    enum { maxPlainLength = 60 };

    CDiscPathNames() = default;
    CDiscPathNames(const CDiscPathNames&) = delete;
    CDiscPathNames& operator=(const CDiscPathNames&) = delete;

    // strDiscPath: the whole rebuilt path; strDiscPath2: its last part. Always TRUE.
    BOOL MakeDiscPath(LPCSTR pszPath, CString& strDiscPath, CString& strDiscPath2);
    void Reset();

    static BOOL IsPlainPart(const CString& strPart);

private:
    CString GeneratedName(const CString& strPart);

    CCriticalSection m_lock;
    CMapStringToString m_names;   // long part -> generated name
};

CDiscPathNames& GetDiscPathNames();

// MakeDiscPath of the process's names.
BOOL MakeDiscPath(LPCSTR pszPath, CString& strDiscPath, CString& strDiscPath2);
