// Entry names that come back as they went in. The archive stores names in the OEM code page, so a
// character of the ANSI code page that has no OEM form would come back as another one ("€"
// becomes "?", "Š" becomes "S"): the entry would not be found again, or two files would share a
// name. Such characters are written "%XX" (their ANSI byte in hexadecimal), and "%" itself "%25",
// which keeps every name distinct. The record's path keeps the true name.
#pragma once

#include "mfc/String.h"

CString EscapeEntryName(LPCSTR pszName);
// The name EscapeEntryName was given: every "%XX" becomes its byte again.
CString UnescapeEntryName(LPCSTR pszName);
