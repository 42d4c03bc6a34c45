/*
 * Turns the bytes of a .reg file into UTF-16 lines and back, and rewrites those lines in between.
 * Load reads the file and hands it to SetBytes, which picks the encoding and splits the lines;
 * ConvertTo, Replace and ReplaceInKeys then change m_lines, and GetBytes, which Save calls,
 * encodes them by m_nEncoding. The two members have to change together, because string data in hex
 * is read in the encoding that m_nEncoding names. The helpers at the top find, parse and rebuild
 * such values for ConvertTo.
 */
#include "items/RegText.h"

#include "engine/PathChecks.h"
#include "mfc/Exception.h"
#include "mfc/File.h"

#include <wchar.h>
#include <wctype.h>

namespace {

const wchar_t kRegedit4[] = L"REGEDIT4";
const wchar_t kRegedit5[] = L"Windows Registry Editor Version 5.00";
const wchar_t kRegedit5Prefix[] = L"Windows Registry Editor";

bool IsBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t';
}

// Where the data of a value line begins (after "=" and its blanks); npos for any other line.
size_t ValueDataStart(const std::wstring& strLine)
{
    size_t nPos = 0;
    if (strLine.empty())
        return std::wstring::npos;
    if (strLine[0] == L'@') {
        nPos = 1;
    } else if (strLine[0] == L'"') {
        // A backslash in a quoted name escapes the next character, so both are stepped over: in
        // "a\"b"=1 the quote behind the backslash does not end the name.
        for (nPos = 1; nPos < strLine.size() && strLine[nPos] != L'"'; ++nPos) {
            if (strLine[nPos] == L'\\')
                ++nPos;
        }
        if (nPos >= strLine.size())
            return std::wstring::npos;
        ++nPos;
    } else {
        return std::wstring::npos;
    }
    while (nPos < strLine.size() && IsBlank(strLine[nPos]))
        ++nPos;
    if (nPos >= strLine.size() || strLine[nPos] != L'=')
        return std::wstring::npos;
    ++nPos;
    while (nPos < strLine.size() && IsBlank(strLine[nPos]))
        ++nPos;
    // For a line that ends at its "=" this is the line's length, still a valid position for the
    // compare in ConvertTo.
    return nPos;
}

bool EndsWithContinuation(const std::wstring& strText)
{
    // Blanks behind the backslash do not count; an empty or all-blank line is no continuation.
    size_t nEnd = strText.find_last_not_of(L" \t");
    return nEnd != std::wstring::npos && strText[nEnd] == L'\\';
}

int HexDigit(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0';
    if (ch >= L'a' && ch <= L'f')
        return ch - L'a' + 10;
    if (ch >= L'A' && ch <= L'F')
        return ch - L'A' + 10;
    return -1;
}

// A value given in hex: its type and bytes. FALSE for any other data or a malformed list.
bool ParseHexData(const std::wstring& strData, DWORD& dwType, std::wstring& strTypeToken, std::vector<BYTE>& bytes)
{
    if (strData.compare(0, 4, L"hex:") == 0) {
        dwType = REG_BINARY;
        strTypeToken = L"hex:";
    } else if (strData.compare(0, 4, L"hex(") == 0) {
        // The type stands in hex between the brackets: in "hex(7):" the close is at 5 and the
        // single digit gives 7. The limit of 12 allows eight digits, as many as a DWORD holds.
        size_t nClose = strData.find(L"):", 4);
        if (nClose == std::wstring::npos || nClose == 4 || nClose > 12)
            return false;
        dwType = 0;
        for (size_t i = 4; i < nClose; ++i) {
            int nDigit = HexDigit(strData[i]);
            if (nDigit < 0)
                return false;
            dwType = dwType * 16 + (DWORD)nDigit;
        }
        strTypeToken = strData.substr(0, nClose + 2);
    } else {
        return false;
    }
    bytes.clear();
    // nHigh is the first digit of the current byte, or -1 before it; bDigits is set once the byte
    // is complete. A comma resets both, so "4,", "414" and ",," are refused.
    int nHigh = -1;
    bool bDigits = false;
    for (size_t i = strTypeToken.size(); i < strData.size(); ++i) {
        wchar_t ch = strData[i];
        if (IsBlank(ch))
            continue;
        if (ch == L',') {
            if (!bDigits)
                return false;
            bDigits = false;
            nHigh = -1;
            continue;
        }
        int nDigit = HexDigit(ch);
        if (nDigit < 0 || bDigits)
            return false;
        if (nHigh < 0) {
            nHigh = nDigit;
        } else {
            bytes.push_back((BYTE)(nHigh * 16 + nDigit));
            bDigits = true;
        }
    }
    // No byte may be left half read: an empty list passes, and so does a trailing comma, which
    // FormatHexLines leaves, but a lone last digit does not.
    return nHigh < 0 || bDigits;
}

// The lines of a value given in hex, the name part and type token first.
void AppendHexValueLines(std::vector<std::wstring>& lines, const std::wstring& strPrefix, const std::vector<BYTE>& bytes)
{
    std::vector<std::string> hexLines = CRegText::FormatHexLines(bytes.data(), bytes.size());
    // A value without bytes still needs its line, with nothing after the type token.
    if (hexLines.empty()) {
        lines.push_back(strPrefix);
        return;
    }
    for (size_t i = 0; i < hexLines.size(); ++i) {
        std::wstring strHex(hexLines[i].begin(), hexLines[i].end());
        lines.push_back(i == 0 ? strPrefix + strHex : strHex);
    }
}

// The string data in the other encoding; FALSE when it has no form there.
bool ReencodeString(const std::vector<BYTE>& bytes, CRegText::Encoding nFrom, std::vector<BYTE>& out)
{
    std::wstring strText;
    if (nFrom == CRegText::encodingAnsi) {
        // Each UTF-16 unit becomes two bytes, low byte first: 41 00 turns into 41 00 00 00.
        // Lengths are passed instead of relying on a terminator, so the zeros between the strings
        // of a multi string survive.
        strText = CRegText::FromAnsi(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        out.clear();
        for (wchar_t ch : strText) {
            out.push_back((BYTE)(ch & 0xFF));
            out.push_back((BYTE)(ch >> 8));
        }
        return true;
    }
    // UTF-16 needs pairs of bytes; an odd count cannot be converted, and ConvertTo then gives up
    // the whole section.
    if (bytes.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < bytes.size(); i += 2)
        strText += (wchar_t)(bytes[i] | (bytes[i + 1] << 8));
    std::string strAnsi;
    if (!CRegText::ToAnsiExact(strText.data(), strText.size(), strAnsi))
        return false;
    out.assign(strAnsi.begin(), strAnsi.end());
    return true;
}

// One section of the text: a key line with its values (or what stands before the first key).
struct Section
{
    std::vector<std::wstring> lines;
    // Once false it stays so, and ConvertTo leaves out the section with every line in it.
    bool bConvertible = true;
};

}  // namespace

BOOL CRegText::Load(LPCSTR pszPath)
{
    // Emptied before the open, so that a failure below does not leave the text of an earlier load
    // behind.
    m_lines.clear();
    m_nEncoding = encodingAnsi;
    CFile file;
    if (!file.Open(pszPath, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    std::string bytes;
    try {
        ULONGLONG nLength = file.GetLength();
        // Keeps the length within the int that the code page functions take and the UINT that Read
        // takes.
        if (nLength > 0x7FFFFFFF)
            return FALSE;
        bytes.resize((size_t)nLength);
        if (nLength > 0 && file.Read(&bytes[0], (UINT)nLength) != (UINT)nLength)
            return FALSE;
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return FALSE;
    }
    SetBytes(bytes);
    return TRUE;
}

void CRegText::SetBytes(const std::string& bytes)
{
    m_lines.clear();
    std::wstring strText;
    const BYTE* p = reinterpret_cast<const BYTE*>(bytes.data());
    bool bLittle = bytes.size() >= 2 && p[0] == 0xFF && p[1] == 0xFE;
    bool bBig = bytes.size() >= 2 && p[0] == 0xFE && p[1] == 0xFF;
    if (bLittle || bBig) {
        m_nEncoding = encodingUnicode;
        // Starts behind the mark and drops an odd last byte. Little-endian 41 00 and big-endian 00
        // 41 both give the unit 0x0041.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            strText += bLittle ? (wchar_t)(p[i] | (p[i + 1] << 8)) : (wchar_t)((p[i] << 8) | p[i + 1]);
    } else {
        m_nEncoding = encodingAnsi;
        strText = FromAnsi(bytes.data(), bytes.size());
    }
    // A line end closes a line and opens none: "a\r\nb\r\n" gives two lines, an empty text gives
    // none. The nEnd > nStart test keeps an empty line from looking at the character before its
    // own start.
    size_t nStart = 0;
    while (nStart < strText.size()) {
        size_t nEnd = strText.find(L'\n', nStart);
        if (nEnd == std::wstring::npos)
            nEnd = strText.size();
        size_t nLineEnd = nEnd > nStart && strText[nEnd - 1] == L'\r' ? nEnd - 1 : nEnd;
        m_lines.push_back(strText.substr(nStart, nLineEnd - nStart));
        nStart = nEnd + 1;
    }
}

BOOL CRegText::ConvertTo(Encoding nEncoding, BOOL bWhole, std::vector<std::wstring>* pDropped)
{
    if (nEncoding == m_nEncoding)
        return TRUE;
    bool bToAnsi = nEncoding == encodingAnsi;
    // The two vectors run in parallel: index 0 is what stands before the first key, with an empty
    // path, and each "[" line adds one element to both.
    std::vector<Section> sections(1);
    std::vector<std::wstring> keyPaths(1);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        std::wstring strLine = m_lines[i];
        if (i == 0 && IsHeaderLine(strLine)) {
            sections.back().lines.push_back(HeaderOf(nEncoding));
            continue;
        }
        if (!strLine.empty() && strLine[0] == L'[') {
            sections.emplace_back();
            // The last "]" is taken as the close, since a key name may hold one itself. The path
            // of a deletion line keeps its leading "-".
            size_t nClose = strLine.rfind(L']');
            keyPaths.push_back(strLine.substr(1, nClose != std::wstring::npos ? nClose - 1 : std::wstring::npos));
        }
        Section& section = sections.back();
        size_t nData = ValueDataStart(strLine);
        // The line goes over unchanged unless it turns out below to be string data in hex that
        // parses.
        std::vector<std::wstring> valueLines{strLine};
        if (nData != std::wstring::npos && strLine.compare(nData, 3, L"hex") == 0) {
            // The continuation lines of a value in hex belong to it.
            std::wstring strJoined = strLine;
            // Joins the value into one line for parsing: the backslash and what follows it go, as
            // do the blanks before the next line's bytes. The originals are collected in
            // valueLines in case the value is kept as it is. Advancing i here keeps the outer loop
            // from reading these lines again on their own.
            while (EndsWithContinuation(strJoined) && i + 1 < m_lines.size()) {
                strJoined.erase(strJoined.find_last_not_of(L" \t"));
                const std::wstring& strNext = m_lines[++i];
                valueLines.push_back(strNext);
                size_t nFirst = strNext.find_first_not_of(L" \t");
                strJoined += nFirst != std::wstring::npos ? strNext.substr(nFirst) : std::wstring();
            }
            DWORD dwType = 0;
            std::wstring strTypeToken;
            std::vector<BYTE> bytes;
            // The bytes of other types do not depend on the file's encoding, so such values keep
            // their lines, and so does a list that does not parse.
            if (ParseHexData(strJoined.substr(nData), dwType, strTypeToken, bytes) && CRegText::IsStringType(dwType)) {
                std::vector<BYTE> converted;
                if (!ReencodeString(bytes, m_nEncoding, converted)) {
                    section.bConvertible = false;
                    continue;
                }
                valueLines.clear();
                // The number of bytes may have changed, so the value is broken into lines anew.
                AppendHexValueLines(valueLines, strJoined.substr(0, nData) + strTypeToken, converted);
            }
        }
        for (const std::wstring& strValueLine : valueLines) {
            std::string strAnsi;
            // Only the way to ANSI can fail here, and ReencodeString refuses nothing that comes
            // from ANSI, so a conversion to UTF-16 keeps every section.
            if (bToAnsi && !ToAnsiExact(strValueLine.data(), strValueLine.size(), strAnsi))
                section.bConvertible = false;
            section.lines.push_back(strValueLine);
        }
    }
    std::vector<std::wstring> lines;
    for (size_t n = 0; n < sections.size(); ++n) {
        if (!sections[n].bConvertible) {
            if (bWhole)
                return FALSE;
            if (pDropped != nullptr)
                pDropped->push_back(keyPaths[n]);
            continue;
        }
        lines.insert(lines.end(), sections[n].lines.begin(), sections[n].lines.end());
    }
    // The members are first touched here; a refusal above has returned with the old lines and
    // encoding in place.
    m_lines.swap(lines);
    m_nEncoding = nEncoding;
    return TRUE;
}

int CRegText::Replace(const std::wstring& strFrom, const std::wstring& strTo)
{
    if (strFrom.empty())
        return 0;
    int nCount = 0;
    for (std::wstring& strLine : m_lines) {
        // The search goes on behind the inserted text, so replacing "a" by "aa" ends instead of
        // finding its own result. It sees the line as written: text encoded in hex data is not
        // found.
        for (size_t nPos = strLine.find(strFrom); nPos != std::wstring::npos;
             nPos = strLine.find(strFrom, nPos + strTo.size())) {
            strLine.replace(nPos, strFrom.size(), strTo);
            ++nCount;
        }
    }
    return nCount;
}

int CRegText::ReplaceInKeys(const std::wstring& strFrom, const std::wstring& strTo)
{
    if (strFrom.empty())
        return 0;
    // towupper turns one character into one, so a position found in the upper-case copy is the
    // same position in the line.
    auto upper = [](std::wstring strText) {
        for (wchar_t& ch : strText)
            ch = (wchar_t)towupper(ch);
        return strText;
    };
    const std::wstring strFind = upper(strFrom);
    int nCount = 0;
    for (std::wstring& strLine : m_lines) {
        if (strLine.empty() || strLine[0] != L'[')
            continue;
        std::wstring strUpper = upper(strLine);
        for (size_t nPos = strUpper.find(strFind); nPos != std::wstring::npos; nPos = strUpper.find(strFind, nPos + strTo.size())) {
            strLine.replace(nPos, strFrom.size(), strTo);
            // The copy gets the same change, or its positions would drift from the line's when
            // strTo is longer or shorter than strFrom.
            strUpper.replace(nPos, strFrom.size(), upper(strTo));
            ++nCount;
        }
    }
    return nCount;
}

std::vector<std::wstring> CRegText::GetKeyPaths() const
{
    std::vector<std::wstring> keys;
    for (const std::wstring& strLine : m_lines) {
        if (strLine.size() < 2 || strLine[0] != L'[' || strLine[1] == L'-')
            continue;
        size_t nClose = strLine.rfind(L']');
        // "[]" has its close at 1 and is passed over; "[x]" is the shortest line that yields a
        // path. A key with two lines is returned twice.
        if (nClose != std::wstring::npos && nClose > 1)
            keys.push_back(strLine.substr(1, nClose - 1));
    }
    return keys;
}

std::string CRegText::GetBytes(BOOL bWithHeader) const
{
    std::string bytes;
    if (m_nEncoding == encodingUnicode && bWithHeader)
        bytes = "\xFF\xFE";
    for (size_t i = bWithHeader || !HasHeader() ? 0 : 1; i < m_lines.size(); ++i) {
        // Every line gets its end, so a text loaded without a last line end is written with one.
        std::wstring strLine = m_lines[i] + L"\r\n";
        if (m_nEncoding == encodingUnicode) {
            for (wchar_t ch : strLine) {
                bytes += (char)(ch & 0xFF);
                bytes += (char)(ch >> 8);
            }
        } else {
            std::string strAnsi;
            if (!ToAnsiExact(strLine.data(), strLine.size(), strAnsi)) {
                // The line has no exact form, so it is converted again with the losses accepted;
                // this first call only asks for the length.
                int nLength = ::WideCharToMultiByte(CP_ACP, 0, strLine.data(), (int)strLine.size(), nullptr, 0, nullptr, nullptr);
                strAnsi.assign((size_t)nLength, '\0');
                ::WideCharToMultiByte(CP_ACP, 0, strLine.data(), (int)strLine.size(), &strAnsi[0], nLength, nullptr, nullptr);
            }
            bytes += strAnsi;
        }
    }
    return bytes;
}

BOOL CRegText::Save(LPCSTR pszPath) const
{
    CString strFolder = pszPath;
    int nSlash = strFolder.ReverseFind('\\');
    // A bare file name means the current folder. The temporary file stands beside the target so
    // that the move stays on one volume.
    strFolder = nSlash >= 0 ? strFolder.Left(nSlash) : CString(".");
    char szTemp[MAX_PATH];
    // With 0 as its number the call also creates the file, which is why each failure after it
    // deletes the file.
    if (::GetTempFileNameA(strFolder, "ZBM", 0, szTemp) == 0)
        return FALSE;
    std::string bytes = GetBytes(TRUE);
    CFile file;
    if (!file.Open(szTemp, CFile::modeCreate | CFile::modeWrite)) {
        ::DeleteFileA(szTemp);
        return FALSE;
    }
    try {
        if (!bytes.empty())
            file.Write(bytes.data(), (UINT)bytes.size());
        // Closed inside the try because closing can throw too, and before the move, which the open
        // handle would block.
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        ::DeleteFileA(szTemp);
        return FALSE;
    }
    if (!MoveReplacing(szTemp, pszPath)) {
        ::DeleteFileA(szTemp);
        return FALSE;
    }
    return TRUE;
}

BOOL CRegText::ToAnsiExact(const WCHAR* pch, size_t nLength, std::string& strOut)
{
    strOut.clear();
    // The conversion functions fail on a length of zero, yet an empty text is exact.
    if (nLength == 0)
        return TRUE;
    int nAnsi = ::WideCharToMultiByte(CP_ACP, 0, pch, (int)nLength, nullptr, 0, nullptr, nullptr);
    if (nAnsi <= 0)
        return FALSE;
    // From here on strOut is filled even when the result is FALSE, so a caller may use it only
    // after TRUE.
    strOut.assign((size_t)nAnsi, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, pch, (int)nLength, &strOut[0], nAnsi, nullptr, nullptr);
    // Back again: a character replaced by the default one or by a look-alike does not come back.
    return FromAnsi(strOut.data(), strOut.size()) == std::wstring(pch, nLength);
}

std::wstring CRegText::FromAnsi(const char* pch, size_t nLength)
{
    if (nLength == 0)
        return std::wstring();
    int nWide = ::MultiByteToWideChar(CP_ACP, 0, pch, (int)nLength, nullptr, 0);
    if (nWide <= 0)
        return std::wstring();
    std::wstring strText((size_t)nWide, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, pch, (int)nLength, &strText[0], nWide);
    return strText;
}

std::vector<std::string> CRegText::FormatHexLines(const BYTE* pData, size_t nSize)
{
    std::vector<std::string> lines;
    std::string strLine;
    // 43 bytes give two lines: the break after i = 21 leaves 22 on the first and 21 on the second,
    // and none follows i = 42, the last byte. The last line keeps its trailing comma.
    for (size_t i = 0; i < nSize; ++i) {
        char szByte[4];
        snprintf(szByte, sizeof(szByte), "%02x,", pData[i]);
        strLine += szByte;
        // Never a continuation after the last byte: the registry editor would take the next line
        // for more bytes of this value.
        if (i != 0 && i % 21 == 0 && i + 1 < nSize) {
            lines.push_back(strLine + "\\");
            strLine.clear();
        }
    }
    if (!strLine.empty())
        lines.push_back(strLine);
    return lines;
}

BOOL CRegText::IsHeaderLine(const std::wstring& strLine)
{
    // "REGEDIT4" must be the whole line, in upper or lower case; the other header is matched by
    // its prefix alone, with case, so the version behind it does not matter.
    return _wcsicmp(strLine.c_str(), kRegedit4) == 0 ||
           strLine.compare(0, wcslen(kRegedit5Prefix), kRegedit5Prefix) == 0;
}

const wchar_t* CRegText::HeaderOf(Encoding nEncoding)
{
    return nEncoding == encodingAnsi ? kRegedit4 : kRegedit5;
}

bool CRegText::IsStringType(DWORD dwType)
{
    return dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_MULTI_SZ;
}
