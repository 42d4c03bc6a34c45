// Texts the pages show for sizes, durations and numbers, sizes read back from what the user typed,
// and the system's text of an error as reports give it.
#pragma once

#include "mfc/String.h"

// "%d Bytes" up to 1024 bytes, then "%.2f KB" up to 1 MB, "%.2f MB" up to 1 GB, else "%.2f GB";
// each limit belongs to the lower unit (1024 bytes is "1024 Bytes", 1 MB is "1024.00 KB").
CString FormatFileSize(ULONGLONG nBytes);

// A number of digits with at most one ".", blanks, then a unit compared without regard to case:
// "GB"/"gigabyte", "MB"/"megabyte", "KB"/"kilobyte", "bytes"/"byte" (1024-based). Gives the byte
// count cut to a whole number, or 0 when the text is anything else or the count passes 64 bits.
ULONGLONG ParseSizeText(LPCSTR pszText);

// Whole hours, minutes and seconds of a duration; fractions of a second are cut off. A negative
// or undefined duration counts as 0, one beyond INT_MAX hours as the longest that fits.
void SecondsToHMS(double dSeconds, int& nHours, int& nMinutes, int& nSeconds);

// A plain number text ("-1234567.5": digits, an optional leading "-" and "." as the decimal point)
// in the locale's number format with nDecimals decimals; -1 and -2 keep as many as the text has.
// Any other negative count, or a text the system cannot format, gives the text back unchanged.
CString FormatNumberLocale(LPCSTR pszDigits, int nDecimals, LCID lcid = LOCALE_USER_DEFAULT);

// The system's text of the error, its closing full stop and line break cut; empty when it has none.
CString SystemMessageText(DWORD dwError);

// The same, followed by " (system error N)" when bWithNumber; "system error N" alone when the
// system has no text for it.
CString SystemErrorText(DWORD dwError, bool bWithNumber);
