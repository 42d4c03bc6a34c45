// CBlowfishKey: holds the text key of a cipher (at most 99 bytes and a NUL) and wipes it when
// destroyed, so no key stays behind in freed memory.
#pragma once

#include "mfc/Afx.h"

class CBlowfishKey
{
public:
    enum { maxKeyLength = 99 };

    explicit CBlowfishKey(LPCSTR lpszKey);
    virtual ~CBlowfishKey();

    CBlowfishKey(const CBlowfishKey&) = delete;
    CBlowfishKey& operator=(const CBlowfishKey&) = delete;

    LPCSTR GetKey() const { return m_szKey; }
    UINT GetKeyLength() const;

private:
    char m_szKey[maxKeyLength + 1];
};
