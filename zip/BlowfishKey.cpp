#include "zip/BlowfishKey.h"

#include <string.h>

CBlowfishKey::CBlowfishKey(LPCSTR lpszKey)
{
    memset(m_szKey, 0, sizeof(m_szKey));
    if (lpszKey != nullptr)
        strncpy(m_szKey, lpszKey, maxKeyLength);
}

CBlowfishKey::~CBlowfishKey()
{
    // Through a volatile pointer, so the compiler cannot drop the wipe of a dying object.
    volatile char* p = m_szKey;
    for (size_t i = 0; i < sizeof(m_szKey); ++i)
        p[i] = 0;
}

UINT CBlowfishKey::GetKeyLength() const
{
    return (UINT)strlen(m_szKey);
}
