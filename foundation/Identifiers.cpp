/*
 * Turns a new GUID into text and a drive bit mask into a letter.
 */
#include "foundation/Identifiers.h"

#include <objbase.h>

CString NewGuidString(BOOL bStrip)
{
    GUID guid;
    if (FAILED(::CoCreateGuid(&guid)))
        return CString();
    CString text;
    text.Format("%08lX%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2, guid.Data3,
                guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
    if (!bStrip) {
        // Inserted from the back, so that each position still counts plain digits: 8, 12, 16 and
        // 20 give groups of 8-4-4-4-12.
        text.Insert(20, '-');
        text.Insert(16, '-');
        text.Insert(12, '-');
        text.Insert(8, '-');
        text = "{" + text + "}";
    }
    return text;
}

char DriveLetterFromMask(DWORD dwMask)
{
    int nDrive = 0;
    while (nDrive < 26 && (dwMask & (1UL << nDrive)) == 0)
        ++nDrive;
    return (char)('A' + nDrive);
}
