// CRegText: the text of a .reg file in memory, in either of its two forms: ANSI text of the system
// code page under the header "REGEDIT4", or UTF-16 under "Windows Registry Editor Version 5.00",
// as the registry editor exports it. Converting between the forms re-encodes the strings that
// stand in hex (hex(1), hex(2), hex(7)), which the registry editor reads in the file's own
// encoding, so that an expand or multi string keeps its text. Lines are kept as UTF-16 whatever
// the form; line ends are CR LF when written. No state is shared: any thread may use its own.
#pragma once

#include "mfc/String.h"

#include <string>
#include <vector>

class CRegText
{
public:
    enum Encoding { encodingAnsi, encodingUnicode };

    // The file's bytes: "FF FE" starts UTF-16 little-endian text, "FE FF" big-endian text,
    // anything else is ANSI text. FALSE when the file cannot be read (the text is then empty).
    BOOL Load(LPCSTR pszPath);
    void SetBytes(const std::string& bytes);

    Encoding GetEncoding() const { return m_nEncoding; }
    BOOL IsUnicode() const { return m_nEncoding == encodingUnicode; }
    const std::vector<std::wstring>& GetLines() const { return m_lines; }

    // Into the other form (nothing to do when the text has it already). The first line, when it
    // is a header, becomes the header of the new form; no other line is taken for one. Into ANSI
    // a key whose path, values or data the code page lacks is left out with its values, and its
    // path added to pDropped; with bWhole the conversion fails instead and nothing changes.
    BOOL ConvertTo(Encoding nEncoding, BOOL bWhole, std::vector<std::wstring>* pDropped);

    // Replaces every occurrence of the text (with case) inside the lines; the count.
    int Replace(const std::wstring& strFrom, const std::wstring& strTo);

    // Replaces every occurrence of the text in the key lines alone ("[...]" and "[-...]"), compared
    // without regard to case as key names are; the count.
    int ReplaceInKeys(const std::wstring& strFrom, const std::wstring& strTo);

    // The keys the text writes, in order (deletions, "[-...]", left out).
    std::vector<std::wstring> GetKeyPaths() const;

    // The file's bytes in its form: UTF-16 with its byte-order mark, or ANSI (characters the code
    // page lacks, which only a replacement can bring in, become its default character). Without
    // the header the first line is left out when it is one, and so is the byte-order mark.
    std::string GetBytes(BOOL bWithHeader) const;
    // Replaces the file through a temporary file in its folder, moved over it in one step; FALSE,
    // with the file unchanged, when that fails.
    BOOL Save(LPCSTR pszPath) const;

    // UTF-16 text in the ANSI code page; FALSE when a character has no exact form there.
    static BOOL ToAnsiExact(const WCHAR* pch, size_t nLength, std::string& strOut);
    static std::wstring FromAnsi(const char* pch, size_t nLength);
    // Bytes as "%02x," each, in lines: 22 bytes on the first, 21 on every further one, each line
    // but the last ending in the continuation backslash.
    static std::vector<std::string> FormatHexLines(const BYTE* pData, size_t nSize);
    // Whether the line is a header line, and the header of each form.
    static BOOL IsHeaderLine(const std::wstring& strLine);
    // REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ.
    static bool IsStringType(DWORD dwType);
    static const wchar_t* HeaderOf(Encoding nEncoding);

private:
    BOOL HasHeader() const { return !m_lines.empty() && IsHeaderLine(m_lines[0]); }

    std::vector<std::wstring> m_lines;
    Encoding m_nEncoding = encodingAnsi;
};
