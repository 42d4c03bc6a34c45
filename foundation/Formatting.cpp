#include "foundation/Formatting.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const ULONGLONG KB = 1024;
const ULONGLONG MB = KB * 1024;
const ULONGLONG GB = MB * 1024;

const char BLANKS[] = " \t";

// Blanks are single bytes that no double-byte character contains, so a byte search is safe.
int LastBlank(const CString& text)
{
    for (int i = text.GetLength() - 1; i >= 0; --i) {
        if (text[i] == ' ' || text[i] == '\t')
            return i;
    }
    return -1;
}

ULONGLONG UnitFactor(const CString& unit)
{
    if (unit.CompareNoCase("GB") == 0 || unit.CompareNoCase("gigabyte") == 0)
        return GB;
    if (unit.CompareNoCase("MB") == 0 || unit.CompareNoCase("megabyte") == 0)
        return MB;
    if (unit.CompareNoCase("KB") == 0 || unit.CompareNoCase("kilobyte") == 0)
        return KB;
    if (unit.CompareNoCase("bytes") == 0 || unit.CompareNoCase("byte") == 0)
        return 1;
    return 0;
}

// The digits taken as a whole number and the count of those after the point, so that the product
// with the unit is rounded once (1.5 MB is exactly 1572864). FALSE when it is not one number.
BOOL ReadDecimal(const CString& text, double& mantissa, int& nFraction)
{
    mantissa = 0;
    nFraction = 0;
    BOOL bPoint = FALSE, bDigit = FALSE;
    for (int i = 0; i < text.GetLength(); ++i) {
        char ch = text[i];
        if (ch == '.') {
            if (bPoint)
                return FALSE;
            bPoint = TRUE;
            continue;
        }
        mantissa = mantissa * 10 + (ch - '0');
        bDigit = TRUE;
        if (bPoint)
            ++nFraction;
    }
    return bDigit;
}

// The locale's grouping "3;2;0" written the way NUMBERFMT wants it (32); a last group that does
// not end in ";0" is not repeated, which NUMBERFMT says with a trailing 0.
UINT GroupingFromLocale(LPCSTR pszGrouping)
{
    CString digits(pszGrouping);
    digits.Remove(';');
    const CString raw(pszGrouping);
    if (raw.GetLength() >= 2 && raw.Right(2) == ";0")
        digits = digits.Left(digits.GetLength() - 1);
    else
        digits += '0';
    UINT grouping = 0;
    for (int i = 0; i < digits.GetLength() && i < 9; ++i)
        grouping = grouping * 10 + (UINT)(digits[i] - '0');
    return grouping;
}

// Locale texts are short: separators hold at most three characters, grouping at most nine.
void LocaleText(LCID lcid, LCTYPE type, char (&buffer)[16])
{
    if (::GetLocaleInfoA(lcid, type, buffer, sizeof(buffer)) <= 0)
        buffer[0] = '\0';
}

UINT LocaleNumber(LCID lcid, LCTYPE type)
{
    char buffer[16];
    LocaleText(lcid, type, buffer);
    return (UINT)atoi(buffer);
}

}  // namespace

CString FormatFileSize(ULONGLONG nBytes)
{
    CString text;
    if (nBytes <= KB)
        text.Format("%d Bytes", (int)nBytes);
    else if (nBytes <= MB)
        text.Format("%.2f KB", (double)nBytes / KB);
    else if (nBytes <= GB)
        text.Format("%.2f MB", (double)nBytes / MB);
    else
        text.Format("%.2f GB", (double)nBytes / GB);
    return text;
}

ULONGLONG ParseSizeText(LPCSTR pszText)
{
    CString text(pszText);
    text.Trim(BLANKS);
    const CString number = text.SpanIncluding("1234567890.");
    const int lastBlank = LastBlank(text);
    if (number.IsEmpty() || lastBlank < number.GetLength())
        return 0;
    // Only blanks may stand between the number and the unit: "5 big MB" is not a size.
    CString between = text.Mid(number.GetLength(), lastBlank + 1 - number.GetLength());
    between.Trim(BLANKS);
    const ULONGLONG factor = UnitFactor(text.Mid(lastBlank + 1));
    double mantissa;
    int nFraction;
    if (!between.IsEmpty() || factor == 0 || !ReadDecimal(number, mantissa, nFraction))
        return 0;
    double bytes = mantissa * (double)factor;
    for (int i = 0; i < nFraction; ++i)
        bytes /= 10;
    // 2^64 and beyond cannot be a count; the cast would give garbage.
    if (!(bytes < 18446744073709551616.0))
        return 0;
    return (ULONGLONG)bytes;
}

void SecondsToHMS(double dSeconds, int& nHours, int& nMinutes, int& nSeconds)
{
    const double longest = (double)INT_MAX * 3600 + 3599;
    LONGLONG t = 0;
    if (dSeconds >= longest)
        t = (LONGLONG)longest;
    else if (dSeconds > 0)
        t = (LONGLONG)dSeconds;
    nHours = (int)(t / 3600);
    nMinutes = (int)(t / 60 - (LONGLONG)nHours * 60);
    nSeconds = (int)(t % 60);
}

CString FormatNumberLocale(LPCSTR pszDigits, int nDecimals, LCID lcid)
{
    const CString digits(pszDigits);
    if (nDecimals == -1 || nDecimals == -2) {
        // The text is a plain number, so its decimal point is "." whatever the locale writes.
        const int point = digits.Find('.');
        nDecimals = point < 0 ? 0 : digits.GetLength() - point - 1;
    }
    // An empty text is no number, though Wine would make "0" of it.
    if (nDecimals < 0 || digits.IsEmpty())
        return digits;

    char decimalSep[16], thousandSep[16], grouping[16];
    LocaleText(lcid, LOCALE_SDECIMAL, decimalSep);
    LocaleText(lcid, LOCALE_STHOUSAND, thousandSep);
    LocaleText(lcid, LOCALE_SGROUPING, grouping);
    NUMBERFMTA format = {};
    format.NumDigits = (UINT)nDecimals;
    format.LeadingZero = LocaleNumber(lcid, LOCALE_ILZERO);
    format.Grouping = GroupingFromLocale(grouping);
    format.lpDecimalSep = decimalSep;
    format.lpThousandSep = thousandSep;
    format.NegativeOrder = LocaleNumber(lcid, LOCALE_INEGNUMBER);

    // Room for a separator after every digit, the decimals and signs; no size query, since
    // Wine's answers a wrong size for it.
    const size_t size = (size_t)digits.GetLength() * (1 + strlen(thousandSep)) + (size_t)nDecimals +
                        strlen(decimalSep) + 99;
    std::vector<char> buffer(size);
    if (::GetNumberFormatA(lcid, 0, digits, &format, buffer.data(), (int)size) <= 0)
        return digits;
    return buffer.data();
}

CString SystemMessageText(DWORD dwError)
{
    char szText[512] = "";
    CString strText;
    if (::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, dwError, 0, szText,
                         sizeof(szText), nullptr) != 0)
        strText = szText;
    strText.TrimRight(" .\r\n");
    return strText;
}

CString SystemErrorText(DWORD dwError, bool bWithNumber)
{
    const CString strText = SystemMessageText(dwError);
    CString strNumber;
    strNumber.Format("system error %lu", dwError);
    if (strText.IsEmpty())
        return strNumber;
    return bWithNumber ? strText + " (" + strNumber + ")" : strText;
}
