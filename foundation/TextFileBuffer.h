// CTextFileBuffer: a whole text file in memory. Tells UTF-16 from ANSI text by the byte-order
// mark, converts between the two with the system's ANSI code page, writes the converted text,
// and replaces a text throughout a UTF-16 file (exported registry files) and writes it back.
#pragma once

#include "mfc/String.h"

#include <vector>

class CTextFileBuffer
{
public:
    enum Encoding { encodingUnknown = 0, encodingUnicode = 1, encodingAnsi = 2 };

    CTextFileBuffer() = default;
    virtual ~CTextFileBuffer() = default;
    CTextFileBuffer(const CTextFileBuffer&) = delete;
    CTextFileBuffer& operator=(const CTextFileBuffer&) = delete;

    // Reads the whole file (opened without sharing). "FF FE" starts UTF-16 little-endian text,
    // "FE FF" big-endian text, which is turned into little-endian here; the mark is not kept.
    // Anything else is ANSI. FALSE when the file cannot be opened or read or has 4 GB or more;
    // what was loaded before is gone then.
    BOOL Load(LPCSTR pszPath);
    BOOL IsUnicode() const { return m_nEncoding == encodingUnicode; }
    Encoding GetEncoding() const { return m_nEncoding; }

    // UTF-16 text into ANSI ("?" for characters the code page lacks, see GetDefaultCharUsed) or
    // ANSI text into UTF-16, kept zero-terminated as the converted text. FALSE when nothing is
    // loaded or the conversion fails.
    BOOL Convert();
    BOOL GetDefaultCharUsed() const { return m_bDefaultCharUsed; }
    // The converted text without its terminating zero; the zero (two for UTF-16) follows it.
    const BYTE* GetConverted() const { return reinterpret_cast<const BYTE*>(m_converted.data()); }
    DWORD GetConvertedLength() const { return m_nConvertedLength; }
    // Creates or replaces the file with the converted text; the path on success, NULL when
    // nothing was converted or writing fails.
    LPCSTR SaveRaw(LPCSTR pszPath);

    // Replaces every occurrence of pszFind by pszReplacement (both ANSI, compared as UTF-16 with
    // case) in a loaded UTF-16 text and writes the whole text over the loaded file, with the mark
    // "FF FE". When pszFind does not occur, nothing is written and the result is TRUE. FALSE,
    // with nothing written, for an empty pszFind or a text that is not UTF-16; FALSE when writing
    // fails.
    BOOL ReplaceAndSave(LPCSTR pszFind, LPCSTR pszReplacement);

    // The loaded text as ANSI (UTF-16 converted with the system code page); FALSE when nothing
    // is loaded.
    BOOL GetText(CString& strText) const;
    // Bytes of the loaded text, without the byte-order mark.
    DWORD GetTextLength() const { return m_nTextLength; }

private:
    void Reset();
    BYTE* GetBytes() { return reinterpret_cast<BYTE*>(m_text.data()); }
    UINT GetCharCount() const { return m_nTextLength / 2; }

    // The file's bytes without the mark, followed by at least two zero bytes; kept in
    // characters so that UTF-16 text is aligned.
    std::vector<WCHAR> m_text;
    DWORD m_nTextLength = 0;
    // Empty until a conversion succeeded.
    std::vector<WCHAR> m_converted;
    DWORD m_nConvertedLength = 0;
    Encoding m_nEncoding = encodingUnknown;
    BOOL m_bDefaultCharUsed = FALSE;
    CString m_strFileName;
};
