// The encodings of mail texts: header words (RFC 2047), display names, MIME parameters
// (RFC 2231), quoted-printable bodies (RFC 2045), SMTP dot stuffing and the date line. Texts are
// bytes in the character set the caller names; no conversion is made.
#pragma once

#include "mfc/String.h"

// Unstructured header text (Subject, X-Mailer): returned as it stands when every byte is
// printable ASCII, else as "q" encoded words of at most 75 characters each, folded onto
// continuation lines. A UTF-8 character is never split between two words.
CString EncodeHeaderWord(LPCSTR pszValue, LPCSTR pszCharset);
// A display name: atoms as they stand, other printable ASCII as a quoted string, anything else as
// encoded words that use only the characters a phrase may hold.
CString EncodePhrase(LPCSTR pszName, LPCSTR pszCharset);
// name="value" for printable ASCII, else name*=charset''%XX... (RFC 2231).
CString EncodeParameter(LPCSTR pszName, LPCSTR pszValue, LPCSTR pszCharset);

// Quoted-printable text: lines end in CR LF, no encoded line is longer than 76 characters (soft
// breaks "=" CR LF never split an escape), blanks before a line end are escaped.
CString EncodeQuotedPrintable(const CString& strText);
// SMTP transparency: every line that begins with "." gets another "." in front.
CString StuffDots(const CString& strText);

// The zone of a mail date from a bias in minutes (UTC = local time + bias): -330 gives "+0530",
// 300 gives "-0500", 0 gives "+0000".
CString FormatZoneOffset(LONG nBias);
// "Wed, 05 Jun 2024 14:03:09 +0200": English day and month names, whatever the locale.
CString FormatMailDate(const SYSTEMTIME& local, LONG nBias);
