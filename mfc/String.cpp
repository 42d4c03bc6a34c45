/*
 * Implements an 8-bit string on top of one std::string, reading the text as multibyte characters
 * of the code page. Helpers tell whether the character at a pointer takes one or two bytes, and
 * the searching, trimming and replacing methods step with them so that a trail byte is not
 * mistaken for a character. Indexes and lengths remain byte counts, so Mid, Left and Right cut
 * wherever they are told to. Formatting and resource loading build their result in a separate
 * buffer and then store it; the functions taking a resource ID load the format first and pass it
 * to the same worker as the text versions.
 */
#include "mfc/String.h"

#include <ctype.h>
#include <mbstring.h>
#include <stdio.h>
#include <string.h>
#include <vector>

namespace {

const unsigned char* U(LPCSTR p) { return reinterpret_cast<const unsigned char*>(p); }

// Length in bytes of the character at p: 2 for a lead byte followed by a trail byte.
int CharBytes(const char* p)
{
    // A lead byte right before the terminator counts as one byte, so stepping by this length
    // cannot jump over the end of the text.
    return (_ismbblead((unsigned char)p[0]) && p[1] != '\0') ? 2 : 1;
}

unsigned int AsciiLower(unsigned int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// Only bytes below 0x80 (which every code page reads alike); true for an empty string.
bool IsAscii(const std::string& str)
{
    for (char c : str)
        if ((unsigned char)c >= 0x80)
            return false;
    return true;
}

// The character at p as the multibyte functions take it.
unsigned int CharAt(const char* p)
{
    // A pair is packed with the lead byte on top: 0x82 0xA0 in code page 932 becomes 0x82A0.
    return CharBytes(p) == 2 ? (((unsigned char)p[0] << 8) | (unsigned char)p[1]) : (unsigned char)p[0];
}

bool InSet(const char* p, LPCSTR set)
{
    // A null set matches nothing. Callers stop at the terminator before asking, because _mbschr
    // would find a zero character at the end of the set.
    return set != nullptr && _mbschr(U(set), CharAt(p)) != nullptr;
}

bool IsSpace(const char* p)
{
    // strchr also finds the terminator of its list, hence the separate test for zero.
    return CharBytes(p) == 1 && strchr(" \t\n\v\f\r", *p) != nullptr && *p != '\0';
}

// Where the run of matching characters at the end of the text starts (its length when there is
// none). It walks forwards so that a trail byte is never taken for a character.
template <class Match>
size_t TrailingRunStart(const std::string& text, Match match)
{
    const char* start = text.c_str();
    const char* last = nullptr;  // first character of the trailing run
    // For "a b " with spaces matching, a run opens at 1, is dropped at "b" and opens again at 3,
    // so 3 is returned and a resize to 3 leaves "a b".
    for (const char* p = start; *p != '\0'; p += CharBytes(p)) {
        if (match(p)) {
            if (last == nullptr)
                last = p;
        } else {
            last = nullptr;
        }
    }
    return last != nullptr ? (size_t)(last - start) : text.size();
}

}  // namespace

CString::CString(LPCSTR psz)
{
    if (psz != nullptr)
        m_str = psz;
}

CString::CString(LPCSTR pch, int nLength)
{
    // Copies exactly nLength bytes, zero bytes included, so the caller must have that many
    // readable.
    if (pch != nullptr && nLength > 0)
        m_str.assign(pch, (size_t)nLength);
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}

CString::CString(LPCWSTR pwsz)
{
    *this = pwsz;
}

CString::CString(char ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign((size_t)nRepeat, ch);
}

CString& CString::operator=(LPCSTR psz)
{
    if (psz == nullptr)
        m_str.clear();
    else
        m_str = psz;  // std::string handles a source inside the current text
    return *this;
}

CString& CString::operator=(LPCWSTR pwsz)
{
    m_str.clear();
    if (pwsz == nullptr || *pwsz == 0)
        return *this;
    // Passing -1 makes the count include the terminator: "abc" gives 4, the text is sized to 4 for
    // the conversion and then cut to 3. As the string was cleared first, a failed count leaves it
    // empty.
    int n = WideCharToMultiByte(CP_ACP, 0, pwsz, -1, nullptr, 0, nullptr, nullptr);
    if (n > 1) {
        m_str.resize((size_t)n);
        WideCharToMultiByte(CP_ACP, 0, pwsz, -1, &m_str[0], n, nullptr, nullptr);
        m_str.resize((size_t)n - 1);
    }
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

char CString::GetAt(int nIndex) const
{
    // In builds where ASSERT does nothing, an index outside the text reads as zero; the index
    // equal to the length counts as outside.
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    return (nIndex >= 0 && nIndex < GetLength()) ? m_str[(size_t)nIndex] : '\0';
}

void CString::SetAt(int nIndex, char ch)
{
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    if (nIndex >= 0 && nIndex < GetLength())
        m_str[(size_t)nIndex] = ch;
}

CString& CString::operator+=(LPCSTR psz)
{
    if (psz != nullptr)
        m_str += psz;
    return *this;
}

CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, LPCSTR b) { CString r(a); r += b; return r; }
CString operator+(LPCSTR a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

int CString::Compare(LPCSTR psz) const { return _mbscmp(U(*this), U(psz ? psz : "")); }
// Letters of the ASCII range fold, everything else compares as unsigned bytes and double-byte
// characters compare whole, so that the order agrees with Compare for names above 127.
int CString::CompareNoCase(LPCSTR psz) const
{
    const char* a = *this;
    const char* b = psz != nullptr ? psz : "";
    for (;;) {
        // Bytes below 0x80 are never lead bytes and fold alike in every code page: the paths the
        // engine compares file by file go without asking the code page for each byte.
        unsigned int ua = (unsigned char)*a, ub = (unsigned char)*b;
        if (ua < 0x80 && ub < 0x80) {
            ua = AsciiLower(ua);
            ub = AsciiLower(ub);
            if (ua != ub)
                return ua < ub ? -1 : 1;
            if (ua == 0)
                return 0;
            ++a;
            ++b;
            continue;
        }
        // At least one side now has a byte of 0x80 or above, so both are taken as whole
        // characters.
        int na = CharBytes(a), nb = CharBytes(b);
        unsigned int ca = CharAt(a), cb = CharAt(b);
        // Only single bytes fold. A trail byte can have the value of an ASCII letter, and folding
        // it would turn the pair into another character.
        if (na == 1 && ca < 0x80)
            ca = AsciiLower(ca);
        if (nb == 1 && cb < 0x80)
            cb = AsciiLower(cb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
        a += na;
        b += nb;
    }
}
int CString::Collate(LPCSTR psz) const { return _mbscoll(U(*this), U(psz ? psz : "")); }
int CString::CollateNoCase(LPCSTR psz) const { return _mbsicoll(U(*this), U(psz ? psz : "")); }

CString CString::Mid(int nFirst) const
{
    // A negative start makes this count too large and a start past the end makes it negative; the
    // two-argument Mid clamps both. For "hello", Mid(-2) asks for 7 bytes from 0 and gets all 5.
    return Mid(nFirst, GetLength() - nFirst);
}

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst > GetLength())
        return CString();
    // Written as a subtraction because nFirst + nCount could overflow for a huge count. Mid(3, 10)
    // of "hello" is cut to 2 and gives "lo".
    if (nCount > GetLength() - nFirst)
        nCount = GetLength() - nFirst;
    return CString(m_str.c_str() + nFirst, nCount);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    if (nCount >= GetLength())
        return *this;
    // Right(2) of "hello" starts at byte 3 and gives "lo".
    return CString(m_str.c_str() + GetLength() - nCount, nCount);
}

CString CString::SpanIncluding(LPCSTR pszCharSet) const
{
    const char* p = m_str.c_str();
    // With a null set this stops at once and returns an empty string, whereas SpanExcluding
    // returns the text up to its first zero byte.
    while (*p != '\0' && InSet(p, pszCharSet))
        p += CharBytes(p);
    return Left((int)(p - m_str.c_str()));
}

CString CString::SpanExcluding(LPCSTR pszCharSet) const
{
    const char* p = m_str.c_str();
    while (*p != '\0' && !InSet(p, pszCharSet))
        p += CharBytes(p);
    return Left((int)(p - m_str.c_str()));
}

void CString::MakeUpper()
{
    // Pure ASCII text, the empty string included, is folded without consulting the code page;
    // other text is converted in place by the runtime.
    if (IsAscii(m_str)) {
        for (char& c : m_str)
            if (c >= 'a' && c <= 'z')
                c = (char)(c - 'a' + 'A');
    } else {
        _mbsupr(reinterpret_cast<unsigned char*>(&m_str[0]));
    }
}

void CString::MakeLower()
{
    if (IsAscii(m_str)) {
        for (char& c : m_str)
            c = (char)AsciiLower((unsigned char)c);
    } else {
        _mbslwr(reinterpret_cast<unsigned char*>(&m_str[0]));
    }
}

void CString::MakeReverse()
{
    // _mbsrev keeps the two bytes of a double-byte character in order, which a plain byte reversal
    // would not.
    if (!m_str.empty())
        _mbsrev(reinterpret_cast<unsigned char*>(&m_str[0]));
}

int CString::Replace(char chOld, char chNew)
{
    int n = 0;
    if (chOld == chNew)
        return 0;
    for (size_t i = 0; i < m_str.size(); i += (size_t)CharBytes(&m_str[i])) {
        // The length test keeps a lead byte from being replaced when its value equals chOld.
        if (CharBytes(&m_str[i]) == 1 && m_str[i] == chOld) {
            m_str[i] = chNew;
            ++n;
        }
    }
    return n;
}

int CString::Replace(LPCSTR pszOld, LPCSTR pszNew)
{
    // An empty pattern would match at every position without moving on, so it is refused.
    if (pszOld == nullptr || *pszOld == '\0')
        return 0;
    const std::string newText = pszNew ? pszNew : "";
    const int oldLen = (int)strlen(pszOld);
    std::string out;
    int n = 0;
    int pos = 0;
    // For "a-b-c" with "-" replaced by "+", the hits are 1 and 3 and pos becomes 2, then 4; the
    // tail "c" is added after the loop. The search runs over the old text, so inserted text is
    // never matched again and replacing "a" by "aa" ends.
    for (int hit = Find(pszOld, 0); hit >= 0; hit = Find(pszOld, pos)) {
        out.append(m_str, (size_t)pos, (size_t)(hit - pos));
        out += newText;
        pos = hit + oldLen;
        ++n;
    }
    if (n > 0) {
        out.append(m_str, (size_t)pos, std::string::npos);
        m_str.swap(out);
    }
    return n;
}

int CString::Remove(char ch)
{
    std::string out;
    int n = 0;
    for (size_t i = 0; i < m_str.size();) {
        // Characters are copied whole, so a trail byte equal to ch stays.
        int len = CharBytes(&m_str[i]);
        if (len == 1 && m_str[i] == ch)
            ++n;
        else
            out.append(m_str, i, (size_t)len);
        i += (size_t)len;
    }
    m_str.swap(out);
    return n;
}

int CString::Insert(int nIndex, char ch)
{
    // A zero ch makes this an empty text, and nothing is inserted.
    char text[2] = {ch, '\0'};
    return Insert(nIndex, text);
}

int CString::Insert(int nIndex, LPCSTR psz)
{
    // Positions are clamped rather than refused: a negative one inserts at the front, one past the
    // end appends.
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > GetLength())
        nIndex = GetLength();
    if (psz != nullptr)
        m_str.insert((size_t)nIndex, psz);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0)
        nIndex = 0;
    // erase throws for a start beyond the text, hence the index test; it cuts an excessive count
    // by itself.
    if (nCount > 0 && nIndex < GetLength())
        m_str.erase((size_t)nIndex, (size_t)nCount);
    return GetLength();
}

void CString::TrimLeft()
{
    const char* p = m_str.c_str();
    // One byte per step is enough, since IsSpace accepts only single-byte characters.
    while (*p != '\0' && IsSpace(p))
        ++p;
    m_str.erase(0, (size_t)(p - m_str.c_str()));
}

void CString::TrimLeft(char chTarget)
{
    size_t i = 0;
    while (i < m_str.size() && m_str[i] == chTarget && CharBytes(&m_str[i]) == 1)
        ++i;
    m_str.erase(0, i);
}

void CString::TrimLeft(LPCSTR pszTargets)
{
    const char* p = m_str.c_str();
    while (*p != '\0' && InSet(p, pszTargets))
        p += CharBytes(p);
    m_str.erase(0, (size_t)(p - m_str.c_str()));
}

void CString::TrimRight()
{
    m_str.resize(TrailingRunStart(m_str, IsSpace));
}

void CString::TrimRight(char chTarget)
{
    char set[2] = {chTarget, '\0'};
    if (chTarget != '\0')
        TrimRight(set);
}

void CString::TrimRight(LPCSTR pszTargets)
{
    m_str.resize(TrailingRunStart(m_str, [pszTargets](const char* p) { return InSet(p, pszTargets); }));
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    // Zero is refused because _mbschr would report the terminator as a hit.
    if (nStart >= GetLength() || ch == '\0')
        return -1;
    const unsigned char* base = U(m_str.c_str());
    const unsigned char* hit = _mbschr(base + nStart, (unsigned char)ch);
    return hit ? (int)(hit - base) : -1;
}

int CString::Find(LPCSTR pszSub, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    // A start equal to the length is allowed, unlike in the character version: Replace continues
    // there after a match at the very end, and an empty pattern is found there.
    if (pszSub == nullptr || nStart > GetLength())
        return -1;
    // Tried at each character start only (some runtimes' _mbsstr match inside a double-byte character).
    const size_t subLen = strlen(pszSub);
    const char* base = m_str.c_str();
    // Stepping begins at nStart, which must therefore be the start of a character. The comparison
    // comes before the end test so that an empty pattern can match at the terminator; strncmp
    // stops there too and does not read on.
    for (const char* p = base + nStart;; p += CharBytes(p)) {
        if (strncmp(p, pszSub, subLen) == 0)
            return (int)(p - base);
        if (*p == '\0')
            return -1;
    }
}

int CString::ReverseFind(char ch) const
{
    const unsigned char* base = U(m_str.c_str());
    const unsigned char* hit = _mbsrchr(base, (unsigned char)ch);
    // As in Find, a zero ch would otherwise match the terminator.
    return (hit && ch != '\0') ? (int)(hit - base) : -1;
}

int CString::FindOneOf(LPCSTR pszCharSet) const
{
    for (const char* p = m_str.c_str(); *p != '\0'; p += CharBytes(p))
        if (InSet(p, pszCharSet))
            return (int)(p - m_str.c_str());
    return -1;
}

void CString::FormatV(LPCSTR pszFormat, va_list args)
{
    // Measuring uses up a va_list, so it works on a copy and args stays fresh for the real
    // formatting.
    va_list count;
    va_copy(count, args);
    int n = _vscprintf(pszFormat, count);
    va_end(count);
    // Covers both an empty result and the negative value returned for a formatting error.
    if (n <= 0) {
        m_str.clear();
        return;
    }
    // One extra byte holds the terminator. Formatting into a separate buffer lets an argument
    // point into this string, as in s.Format("%s!", (LPCSTR)s), since the old text is replaced
    // only afterwards.
    std::vector<char> buf((size_t)n + 1);
    _vsnprintf(buf.data(), buf.size(), pszFormat, args);
    m_str.assign(buf.data(), (size_t)n);
}

void CString::Format(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::Format(UINT nFormatID, ...)
{
    CString format;
    // When the resource is missing the format is empty, and so is the result.
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(format, args);
    va_end(args);
}

static void FormatMessageV(std::string& out, LPCSTR pszFormat, va_list* args)
{
    LPSTR buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through this parameter, hence the cast of a pointer to the pointer. The block must be
    // released with LocalFree; on failure buffer stays null and the result is empty.
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, pszFormat, 0, 0,
                               reinterpret_cast<LPSTR>(&buffer), 0, args);
    out.assign(buffer != nullptr ? buffer : "", buffer != nullptr ? n : 0);
    if (buffer != nullptr)
        LocalFree(buffer);
}

void CString::FormatMessage(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatMessageV(m_str, pszFormat, &args);
    va_end(args);
}

void CString::FormatMessage(UINT nFormatID, ...)
{
    CString format;
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatMessageV(m_str, format, &args);
    va_end(args);
}

BOOL CString::LoadString(UINT nID)
{
    // The resource module first, then the program's own strings.
    if (LoadString(AfxGetResourceHandle(), nID))
        return TRUE;
    // The second lookup is skipped when both handles name the same module. A failed lookup also
    // clears the text, so nothing old remains.
    return AfxGetResourceHandle() != AfxGetInstanceHandle() && LoadString(AfxGetInstanceHandle(), nID);
}

CString LoadText(UINT nID)
{
    CString strText;
    strText.LoadString(nID);
    return strText;
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID)
{
    // A string resource holds at most 65535 characters; grow until the text fits.
    for (int size = 256;; size *= 2) {
        std::vector<char> buf((size_t)size);
        int n = ::LoadStringA(hInstance, nID, buf.data(), size);
        // LoadStringA cuts a long text to size - 1 characters, so exactly that count may mean
        // truncation and the size is doubled. A 300-character text returns 255 at size 256, then
        // 300 at size 512, which is accepted. The second test ends the loop at 131072.
        if (n < size - 1 || size >= 65536 * 2) {
            m_str.assign(buf.data(), (size_t)(n > 0 ? n : 0));
            return n > 0;
        }
    }
}

void CString::AnsiToOem()
{
    // The Buff variant goes by length, so zero bytes inside the text do not stop the conversion,
    // which is done in place.
    if (!m_str.empty())
        ::CharToOemBuffA(m_str.c_str(), &m_str[0], (DWORD)m_str.size());
}

void CString::OemToAnsi()
{
    if (!m_str.empty())
        ::OemToCharBuffA(m_str.c_str(), &m_str[0], (DWORD)m_str.size());
}

LPSTR CString::GetBuffer(int nMinBufLength)
{
    // Growing changes the length itself, padding with zero bytes, so GetLength reports the larger
    // size until ReleaseBuffer cuts it. The existing text is kept.
    if (nMinBufLength > GetLength())
        m_str.resize((size_t)nMinBufLength);
    return &m_str[0];
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    m_str.resize((size_t)(nNewLength > 0 ? nNewLength : 0));
    return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    // After GetBuffer(260) and a copy of "abc", the first zero byte is at 3 and the length becomes
    // 3. This method only shortens: a length above the current one is ignored.
    if (nNewLength < 0)
        nNewLength = (int)strlen(m_str.c_str());
    if ((size_t)nNewLength < m_str.size())
        m_str.resize((size_t)nNewLength);
}

void AfxFormatStrings(CString& rString, LPCSTR pszFormat, LPCSTR const* rgpsz, int nString)
{
    // Collected separately, so the format and the texts may point into rString.
    CString out;
    for (const char* p = pszFormat; *p != '\0';) {
        // "%1" takes rgpsz[0]. When no text matches the digit, the "%" is copied below as an
        // ordinary character and the digit follows on the next pass. Inserted text is not scanned
        // again, so a "%2" inside the first text stays.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            int i = p[1] - '1';
            if (i < nString) {
                out += rgpsz[i];
                p += 2;
                continue;
            }
        }
        int len = CharBytes(p);
        out += CString(p, len);
        p += len;
    }
    rString = out;
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR psz1)
{
    CString format;
    format.LoadString(nIDS);
    AfxFormatStrings(rString, format, &psz1, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR psz1, LPCSTR psz2)
{
    CString format;
    format.LoadString(nIDS);
    LPCSTR texts[2] = {psz1, psz2};
    AfxFormatStrings(rString, format, texts, 2);
}

BOOL AfxExtractSubString(CString& rString, LPCSTR pszFullString, int nSubString, char chSep)
{
    // Cleared before the source is read, so pszFullString must not point into rString.
    rString.Empty();
    if (pszFullString == nullptr)
        return FALSE;
    // Each pass moves beyond one separator. For "a\nb\nc" and index 1, one pass leads to "b\nc"
    // and the field ends at the next separator, giving "b". An index of zero or below takes the
    // first field.
    while (nSubString-- > 0) {
        pszFullString = reinterpret_cast<const char*>(_mbschr(U(pszFullString), (unsigned char)chSep));
        if (pszFullString == nullptr)
            return FALSE;
        ++pszFullString;
    }
    // The last field has no separator after it and runs to the end. "a\n" with index 1 gives an
    // empty field and TRUE, so only the return value tells it from a missing one.
    const char* end = reinterpret_cast<const char*>(_mbschr(U(pszFullString), (unsigned char)chSep));
    rString = end ? CString(pszFullString, (int)(end - pszFullString)) : CString(pszFullString);
    return TRUE;
}
