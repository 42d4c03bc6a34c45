// CMailAddress: one mail address with its display name.
#pragma once

#include "mfc/String.h"

class CMailAddress
{
public:
    CMailAddress() = default;
    CMailAddress(LPCSTR pszEmailAddress, LPCSTR pszFriendlyName = "")
        : m_sFriendlyName(pszFriendlyName), m_sEmailAddress(pszEmailAddress)
    {
    }

    // "name <address>" when there is a name, else the address alone; the texts as they stand.
    CString Format() const;
    // The same for a header line: the name encoded in the character set where it needs to be.
    CString FormatForHeader(LPCSTR pszCharset) const;
    // A CR or LF in the address would end the command or header line that carries it.
    BOOL HasLineBreak() const;

    CString m_sFriendlyName;
    CString m_sEmailAddress;
};
