/*
 * Turns names into text that survives the trip through the OEM code page, and back again. A table
 * built on the first escape tries each byte in both directions; escaping consults it for the upper
 * half of the code page. Unescaping needs no table, since the two digits carry the byte.
 */
#include "engine/EntryNames.h"

#include <ctype.h>
#include <stdlib.h>

namespace {

// For each byte of the ANSI code page: whether it comes back from the OEM code page unchanged.
struct CRoundTripTable
{
    bool survives[256];

    CRoundTripTable()
    {
        for (int c = 0; c < 256; ++c) {
            char szAnsi[2] = {(char)c, 0};
            char szOem[2] = {0, 0};
            char szBack[2] = {0, 0};
            ::CharToOemBuffA(szAnsi, szOem, 1);
            ::OemToCharBuffA(szOem, szBack, 1);
            survives[c] = c != '%' && szBack[0] == szAnsi[0];
        }
    }
};

}  // namespace

CString EscapeEntryName(LPCSTR pszName)
{
    static const CRoundTripTable s_table;
    CString strResult;
    for (const unsigned char* p = (const unsigned char*)pszName; p != nullptr && *p != 0; ++p) {
        // Below 0x80 only the percent sign is escaped: "50%" becomes "50%25". Otherwise a real
        // "%41" in a name would come back as "A".
        if (*p < 0x80 ? *p != '%' : s_table.survives[*p]) {
            strResult += (char)*p;
        } else {
            char szEscape[4];
            ::wsprintfA(szEscape, "%%%02X", *p);
            strResult += szEscape;
        }
    }
    return strResult;
}

CString UnescapeEntryName(LPCSTR pszName)
{
    CString strResult;
    for (const char* p = pszName; p != nullptr && *p != '\0'; ++p) {
        // The tests stop at the terminating null, so a lone percent sign at the end is copied
        // unchanged.
        if (p[0] == '%' && isxdigit((unsigned char)p[1]) && isxdigit((unsigned char)p[2])) {
            char szDigits[3] = {p[1], p[2], '\0'};
            strResult += (char)strtoul(szDigits, nullptr, 16);
            p += 2;
        } else {
            strResult += *p;
        }
    }
    return strResult;
}
