/*
 * Turns header texts, names, parameters, bodies and dates into the forms a mail may carry. The
 * header functions first test whether the bytes can stand as they are and escape them only if not;
 * EncodeHeaderWord and EncodePhrase share EncodeWords and differ in the test that says which bytes
 * it keeps. Bodies go through EncodeQuotedPrintable and then StuffDots, in that order, because a
 * soft break can move a dot to the start of a line. The functions share only constant tables.
 */
#include "transfer/MailEncoding.h"

#include <vector>

namespace {

const char kHex[] = "0123456789ABCDEF";
// RFC 5322 atext besides letters and digits.
const char kAtomSpecials[] = "!#$%&'*+-/=?^_`{|}~";
// Besides letters and digits: what an encoded word may hold in a phrase (RFC 2047, 5 (3)), and
// what a parameter value may hold unescaped (RFC 2231 attribute-char).
const char kPhraseKeep[] = "!*+-/";
const char kParameterKeep[] = "!#$&+-.^_`|~";
const int kMaxEncodedWord = 75;
const int kMaxQuotedPrintableLine = 76;

bool IsAlnum(BYTE ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

bool IsIn(BYTE ch, const char* pszSet)
{
    // strchr also finds the terminating zero of the set, so a zero byte has to be ruled out first.
    return ch != 0 && strchr(pszSet, ch) != nullptr;
}

bool IsPrintableAscii(LPCSTR psz)
{
    for (const BYTE* p = (const BYTE*)psz; *p != 0; ++p) {
        if ((*p < 32 && *p != '\t') || *p > 126)
            return false;
    }
    return true;
}

CString Escape(BYTE ch, char chLead)
{
    // The byte as two upper-case hex digits after the lead: 0xE9 with '=' gives "=E9".
    char text[4] = {chLead, kHex[ch >> 4], kHex[ch & 15], 0};
    return text;
}

// Encoded words of the value; keep says which bytes stand as themselves (a blank is "_").
CString EncodeWords(LPCSTR pszValue, LPCSTR pszCharset, bool (*keep)(BYTE))
{
    const CString strOpen = CString("=?") + pszCharset + "?q?";
    // What is left for the text after the opening and the closing "?=": with "utf-8" the opening
    // takes 10 characters, so 75 - 10 - 2 = 63.
    const int nRoom = kMaxEncodedWord - strOpen.GetLength() - 2;
    const bool bUtf8 = CString(pszCharset).CompareNoCase("utf-8") == 0;
    CString strResult;
    CString strWord;
    const BYTE* p = (const BYTE*)pszValue;
    while (*p != 0) {
        // One character: a UTF-8 lead byte takes its continuation bytes with it.
        CString strUnit;
        // The first byte is taken unconditionally, so the loop advances even on a stray
        // continuation byte. In UTF-8, C3 A9 becomes the single unit "=C3=A9", and the terminating
        // zero ends the unit.
        do {
            BYTE ch = *p++;
            strUnit += ch == ' ' ? CString("_") : keep(ch) ? CString((char)ch) : Escape(ch, '=');
        } while (bUtf8 && (*p & 0xC0) == 0x80);
        // Without the test for an empty word, a unit longer than the room would produce a word
        // without text.
        if (!strWord.IsEmpty() && strWord.GetLength() + strUnit.GetLength() > nRoom) {
            // Readers drop the white space between two encoded words, so this fold adds no blank
            // to the text; real blanks travel as "_" inside the words.
            strResult += strOpen + strWord + "?=\r\n ";
            strWord.Empty();
        }
        strWord += strUnit;
    }
    return strResult + strOpen + strWord + "?=";
}

bool KeepInText(BYTE ch)
{
    // "=", "?" and "_" have a meaning of their own inside an encoded word and must be escaped.
    return ch > 32 && ch < 127 && ch != '=' && ch != '?' && ch != '_';
}

bool KeepInPhrase(BYTE ch)
{
    return IsAlnum(ch) || IsIn(ch, kPhraseKeep);
}

bool IsAtomText(LPCSTR psz)
{
    // "=?" is refused because a reader could take it for the start of an encoded word. An empty
    // name is no atom either and ends up as a pair of quotes.
    if (*psz == '\0' || *psz == ' ' || strstr(psz, "=?") != nullptr)
        return false;
    BYTE chPrevious = 0;
    for (const BYTE* p = (const BYTE*)psz; *p != 0; chPrevious = *p++) {
        // Only single blanks between atoms pass, as a reader may collapse longer runs. "Ann Lee"
        // passes; "J. Lee" fails on the dot and gets quoted.
        if (*p == ' ' ? chPrevious == ' ' : !(IsAlnum(*p) || IsIn(*p, kAtomSpecials)))
            return false;
    }
    return chPrevious != ' ';
}

}  // namespace

CString EncodeHeaderWord(LPCSTR pszValue, LPCSTR pszCharset)
{
    // CR and LF do not count as printable, so a line break in the value is escaped and cannot end
    // the header line.
    if (IsPrintableAscii(pszValue))
        return pszValue;
    return EncodeWords(pszValue, pszCharset, KeepInText);
}

CString EncodePhrase(LPCSTR pszName, LPCSTR pszCharset)
{
    if (IsAtomText(pszName))
        return pszName;
    if (!IsPrintableAscii(pszName) || strchr(pszName, '\t') != nullptr)
        return EncodeWords(pszName, pszCharset, KeepInPhrase);
    CString strQuoted = "\"";
    for (const char* p = pszName; *p != '\0'; ++p) {
        // A quote or backslash needs a backslash in front, or it would end the quoted string or
        // swallow the next character.
        if (*p == '"' || *p == '\\')
            strQuoted += '\\';
        strQuoted += *p;
    }
    return strQuoted + "\"";
}

CString EncodeParameter(LPCSTR pszName, LPCSTR pszValue, LPCSTR pszCharset)
{
    if (IsPrintableAscii(pszValue) && strchr(pszValue, '\t') == nullptr) {
        CString strQuoted = CString(pszName) + "=\"";
        for (const char* p = pszValue; *p != '\0'; ++p) {
            if (*p == '"' || *p == '\\')
                strQuoted += '\\';
            strQuoted += *p;
        }
        return strQuoted + "\"";
    }
    // The language between the two apostrophes is left empty. For filename and the UTF-8 bytes of
    // "é.txt" the result is filename*=utf-8''%C3%A9.txt.
    CString strEncoded = CString(pszName) + "*=" + pszCharset + "''";
    for (const BYTE* p = (const BYTE*)pszValue; *p != 0; ++p)
        strEncoded += IsAlnum(*p) || IsIn(*p, kParameterKeep) ? CString((char)*p) : Escape(*p, '%');
    return strEncoded;
}

CString EncodeQuotedPrintable(const CString& strText)
{
    CString strResult;
    const int nLength = strText.GetLength();
    int nLineStart = 0;
    // The bound includes nLength so that a text ending in a line break gets a last, empty pass,
    // which leaves at the break below.
    while (nLineStart <= nLength) {
        // One line of the text, without its end (CR LF, CR or LF).
        int nLineEnd = nLineStart;
        while (nLineEnd < nLength && strText[nLineEnd] != '\r' && strText[nLineEnd] != '\n')
            ++nLineEnd;
        int nColumn = 0;
        for (int i = nLineStart; i < nLineEnd; ++i) {
            BYTE ch = (BYTE)strText[i];
            bool bBlank = ch == ' ' || ch == '\t';
            // A blank stands as itself unless it ends the line, where it could be stripped in
            // transit; before a soft break the "=" protects it.
            bool bLiteral = (ch >= 33 && ch <= 126 && ch != '=') || (bBlank && i + 1 < nLineEnd);
            CString strToken = bLiteral ? CString((char)ch) : Escape(ch, '=');
            // The last token may fill the line; any other leaves room for the soft break.
            int nLimit = i + 1 == nLineEnd ? kMaxQuotedPrintableLine : kMaxQuotedPrintableLine - 1;
            // 76 plain letters fit on one line, since the last may use column 76. With 77, the
            // 76th no longer fits the limit of 75, so the line becomes 75 letters and "=".
            if (nColumn > 0 && nColumn + strToken.GetLength() > nLimit) {
                strResult += "=\r\n";
                nColumn = 0;
            }
            strResult += strToken;
            nColumn += strToken.GetLength();
        }
        if (nLineEnd == nLength)
            break;
        strResult += "\r\n";
        // CR LF is skipped as one line end, a lone CR or LF as one each, so "a\r\rb" keeps its
        // empty line.
        nLineStart = nLineEnd + (strText[nLineEnd] == '\r' && nLineEnd + 1 < nLength && strText[nLineEnd + 1] == '\n' ? 2 : 1);
    }
    return strResult;
}

CString StuffDots(const CString& strText)
{
    CString strResult;
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength; ++i) {
        // The first character counts as a line start, so a text passed in pieces must be cut at
        // line ends.
        if (strText[i] == '.' && (i == 0 || strText[i - 1] == '\n'))
            strResult += '.';
        strResult += strText[i];
    }
    return strResult;
}

CString FormatZoneOffset(LONG nBias)
{
    // The sign is written separately, as division and remainder of a negative bias would be
    // negative: -330 gives 330 / 60 = 5 and 330 % 60 = 30.
    LONG nMagnitude = nBias < 0 ? -nBias : nBias;
    CString strZone;
    strZone.Format("%c%02ld%02ld", nBias <= 0 ? '+' : '-', nMagnitude / 60, nMagnitude % 60);
    return strZone;
}

CString FormatMailDate(const SYSTEMTIME& local, LONG nBias)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    CString strDate;
    // The weekday is taken from the structure, not computed from the date. June is (6 + 11) % 12 =
    // 5, and the remainders keep both indexes inside their tables for any input.
    strDate.Format("%s, %02u %s %04u %02u:%02u:%02u ", kDays[local.wDayOfWeek % 7], local.wDay,
                   kMonths[(local.wMonth + 11) % 12], local.wYear, local.wHour, local.wMinute, local.wSecond);
    return strDate + FormatZoneOffset(nBias);
}
