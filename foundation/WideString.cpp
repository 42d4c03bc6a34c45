/*
 * Keeps text as UTF-16 and accepts and returns ANSI through the system code page. Append and Find
 * convert their ANSI argument with FromAnsi; GetAnsi converts the whole text into a second member
 * and returns a pointer into it.
 */
#include "foundation/WideString.h"

#include <string.h>

namespace {

std::wstring FromAnsi(LPCSTR pszAnsi)
{
    std::wstring text;
    int nBytes = pszAnsi == nullptr ? 0 : (int)strlen(pszAnsi);
    if (nBytes == 0)
        return text;
    // The first call only measures, the second fills. A failed measurement gives an empty text,
    // just as null does.
    int nChars = ::MultiByteToWideChar(CP_ACP, 0, pszAnsi, nBytes, nullptr, 0);
    if (nChars <= 0)
        return text;
    text.resize((size_t)nChars);
    ::MultiByteToWideChar(CP_ACP, 0, pszAnsi, nBytes, &text[0], nChars);
    return text;
}

}  // namespace

CWideString::CWideString(LPCWSTR pwsz)
{
    if (pwsz != nullptr)
        m_text = pwsz;
}

CWideString::CWideString(LPCWSTR pwch, UINT nLength)
{
    if (pwch != nullptr)
        m_text.assign(pwch, nLength);
}

// The ANSI copy is left out, since GetAnsi rebuilds it on each call.
CWideString::CWideString(const CWideString& other) : m_text(other.m_text) {}

CWideString& CWideString::operator=(const CWideString& other)
{
    m_text = other.m_text;
    m_ansi.clear();
    return *this;
}

void CWideString::Append(const CWideString& other)
{
    m_text += other.m_text;
}

void CWideString::Append(LPCSTR pszAnsi)
{
    m_text += FromAnsi(pszAnsi);
}

void CWideString::Append(WCHAR ch)
{
    m_text += ch;
}

CWideString CWideString::Mid(UINT nStart, UINT nCount) const
{
    CWideString result;
    // substr throws for a start beyond the end; here that gives an empty text.
    if (nStart < m_text.size())
        result.m_text = m_text.substr(nStart, nCount);
    return result;
}

CWideString CWideString::Mid(UINT nStart) const
{
    return Mid(nStart, GetLength());
}

int CWideString::Find(LPCSTR pszAnsi, UINT nStart) const
{
    std::wstring needle = FromAnsi(pszAnsi);
    // An empty needle counts as not found, where std::wstring would report a hit at nStart.
    if (needle.empty() || nStart >= m_text.size())
        return -1;
    size_t nHit = m_text.find(needle, nStart);
    return nHit == std::wstring::npos ? -1 : (int)nHit;
}

// The pointer holds until the next GetAnsi, Empty, assignment or the object's end; a later Append
// does not show in it.
LPCSTR CWideString::GetAnsi()
{
    m_ansi.clear();
    int nChars = (int)m_text.size();
    int nBytes = nChars == 0 ? 0 : ::WideCharToMultiByte(CP_ACP, 0, m_text.data(), nChars, nullptr, 0, nullptr, nullptr);
    if (nBytes > 0) {
        m_ansi.resize((size_t)nBytes);
        ::WideCharToMultiByte(CP_ACP, 0, m_text.data(), nChars, &m_ansi[0], nBytes, nullptr, nullptr);
    }
    return m_ansi.c_str();
}

void CWideString::Empty()
{
    m_text.clear();
    m_ansi.clear();
}
