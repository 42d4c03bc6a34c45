/*
 * Tests names against the Windows devices. HasDeviceName cuts a path into components and
 * IsDeviceName takes its text as a single one; both leave the decision to IsDeviceBase.
 */
#include "zip/DeviceName.h"

#include <string.h>

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool SameNoCase(const char* pszText, size_t nLength, const char* pszDevice)
{
    // The text does not end at nLength, so the lengths must agree first; otherwise "CO" would
    // match "CON".
    return strlen(pszDevice) == nLength && _strnicmp(pszText, pszDevice, nLength) == 0;
}

// The base of a component (up to its first dot) with its trailing spaces dropped, as Windows
// reads it: "CON .txt" opens CON.
bool IsDeviceBase(const char* pszText, size_t nLength)
{
    size_t nBase = 0;
    while (nBase < nLength && pszText[nBase] != '.')
        ++nBase;
    while (nBase > 0 && pszText[nBase - 1] == ' ')
        --nBase;
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* pszDevice : kDevices) {
        if (SameNoCase(pszText, nBase, pszDevice))
            return true;
    }
    // "COM1" matches; "COM0" fails on the digit and "COM10" on the length.
    return nBase == 4 && (_strnicmp(pszText, "COM", 3) == 0 || _strnicmp(pszText, "LPT", 3) == 0) &&
           pszText[3] >= '1' && pszText[3] <= '9';
}

}  // namespace

bool IsDeviceName(LPCSTR lpszName)
{
    return lpszName != nullptr && IsDeviceBase(lpszName, strlen(lpszName));
}

bool HasDeviceName(LPCSTR lpszPath)
{
    if (lpszPath == nullptr)
        return false;
    size_t nLength = strlen(lpszPath);
    size_t nStart = 0;
    // Runs one past the last character, so that the end of the text closes the last component.
    for (size_t i = 0; i <= nLength; ++i) {
        // The second byte of a double-byte character can equal a backslash, so both bytes are
        // skipped together.
        if (i < nLength && ::IsDBCSLeadByte((BYTE)lpszPath[i]) && i + 1 < nLength) {
            ++i;
            continue;
        }
        if (i < nLength && !IsSeparator(lpszPath[i]))
            continue;
        if (IsDeviceBase(lpszPath + nStart, i - nStart))
            return true;
        nStart = i + 1;
    }
    return false;
}
