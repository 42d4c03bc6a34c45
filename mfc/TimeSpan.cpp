/*
 * Builds a span from its parts and writes it out by percent codes.
 */
#include "mfc/TimeSpan.h"

// The 64-bit 24 makes the whole product 64-bit, so large day counts do not overflow.
CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_span(nSecs + 60 * (nMins + 60 * (nHours + (__time64_t)24 * lDays)))
{
}

CString CTimeSpan::Format(LPCSTR pszFormat) const
{
    CString out;
    for (const char* p = pszFormat; p != nullptr && *p != '\0'; ++p) {
        // A percent sign ending the format is copied as it is.
        if (*p != '%' || p[1] == '\0') {
            out += *p;
            continue;
        }
        CString part;
        switch (*++p) {
        case 'D': part.Format("%I64d", (long long)GetDays()); break;
        case 'H': part.Format("%02ld", GetHours()); break;
        case 'M': part.Format("%02ld", GetMinutes()); break;
        case 'S': part.Format("%02ld", GetSeconds()); break;
        case '%': part = "%"; break;
        // Unknown codes stay visible: %x gives %x.
        default: part = CString('%') + *p; break;
        }
        out += part;
    }
    return out;
}
