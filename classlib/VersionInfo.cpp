/*
 * Reads a file's version resource into one memory block and answers queries from it. Load fills
 * the block and keeps pointers into it for the fixed information and the translation table, so the
 * block must not be resized while they are in use. The first translation selects the string table
 * that GetStringValue searches.
 */
#include "classlib/VersionInfo.h"

#include <string.h>

namespace {

const WORD kDefaultCodePage = 1252;

} // namespace

CVersionInfo::CVersionInfo()
    : m_wLanguage(0), m_wCodePage(kDefaultCodePage), m_pTranslations(nullptr), m_nTranslations(0),
      m_pFixedInfo(nullptr)
{
}

void CVersionInfo::Clear()
{
    m_wLanguage = 0;
    m_wCodePage = kDefaultCodePage;
    m_data.clear();
    m_pTranslations = nullptr;
    m_nTranslations = 0;
    m_pFixedInfo = nullptr;
}

BOOL CVersionInfo::Load(const CString& strFile)
{
    Clear();
    DWORD dwHandle = 0;
    DWORD dwSize = ::GetFileVersionInfoSizeA(strFile, &dwHandle);
    if (dwSize == 0)
        return FALSE;
    m_data.assign(dwSize, 0);
    LPVOID pFixed = nullptr;
    UINT nLength = 0;
    // A resource without complete fixed information counts as a failure, and Clear removes what
    // was read so far.
    if (!::GetFileVersionInfoA(strFile, 0, dwSize, m_data.data()) ||
        !::VerQueryValueA(m_data.data(), "\\", &pFixed, &nLength) || pFixed == nullptr ||
        nLength < sizeof(VS_FIXEDFILEINFO)) {
        Clear();
        return FALSE;
    }
    m_pFixedInfo = static_cast<const VS_FIXEDFILEINFO*>(pFixed);

    LPVOID pTranslations = nullptr;
    if (::VerQueryValueA(m_data.data(), "\\VarFileInfo\\Translation", &pTranslations, &nLength) &&
        pTranslations != nullptr && nLength >= sizeof(DWORD)) {
        m_pTranslations = static_cast<const DWORD*>(pTranslations);
        m_nTranslations = (int)(nLength / sizeof(DWORD));
        // Each entry is a language word followed by a code page word: 0x04E40409 gives language
        // 0x0409 and code page 0x04E4, which is 1252.
        m_wLanguage = LOWORD(m_pTranslations[0]);
        m_wCodePage = HIWORD(m_pTranslations[0]);
    }
    return TRUE;
}

CString CVersionInfo::GetStringValue(LPCSTR lpszName) const
{
    if (m_data.empty())
        return CString();
    CString subBlock;
    // The table name is both words in four-digit hex, for example
    // \StringFileInfo\040904e4\ProductVersion.
    subBlock.Format("\\StringFileInfo\\%04x%04x\\%s", m_wLanguage, m_wCodePage, lpszName);
    LPVOID pValue = nullptr;
    UINT nLength = 0;
    if (!::VerQueryValueA(m_data.data(), subBlock, &pValue, &nLength) || pValue == nullptr)
        return CString();
    const char* text = static_cast<const char*>(pValue);
    return CString(text, (int)strnlen(text, nLength));
}

CString CVersionInfo::GetProductVersionAsString() const
{
    return GetStringValue("ProductVersion");
}
