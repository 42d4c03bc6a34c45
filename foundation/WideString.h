// CWideString: the small UTF-16 string of the text-file operations, with an ANSI copy made on
// request. Lengths are 32-bit: exported registry files pass 65535 characters easily.
#pragma once

#include "mfc/Afx.h"

#include <string>

class CWideString
{
public:
    CWideString() = default;
    // NULL gives an empty string.
    CWideString(LPCWSTR pwsz);
    CWideString(LPCWSTR pwch, UINT nLength);
    CWideString(const CWideString& other);
    CWideString& operator=(const CWideString& other);
    virtual ~CWideString() = default;

    void Append(const CWideString& other);
    // Converted with the system's ANSI code page; NULL appends nothing.
    void Append(LPCSTR pszAnsi);
    void Append(WCHAR ch);

    // At most nCount characters from nStart on; empty when nStart is past the end.
    CWideString Mid(UINT nStart, UINT nCount) const;
    CWideString Mid(UINT nStart) const;
    // Index of the first occurrence of the ANSI text (converted to UTF-16) at or after nStart; -1
    // when there is none, when nStart is past the end, and for an empty text, which would
    // otherwise be found everywhere.
    int Find(LPCSTR pszAnsi, UINT nStart = 0) const;

    UINT GetLength() const { return (UINT)m_text.size(); }
    BOOL IsEmpty() const { return m_text.empty(); }
    // Zero-terminated.
    LPCWSTR GetBuffer() const { return m_text.c_str(); }
    // The text converted with the system's ANSI code page, valid until the string changes.
    LPCSTR GetAnsi();
    void Empty();

private:
    std::wstring m_text;
    std::string m_ansi;
};
