/*
 * Lists one folder through a wide-character find handle and turns each entry into two paths, one
 * wide and one in the ANSI code page. Open starts the search and already receives the first entry,
 * and Next hands that one out before it asks for more. The find handle is the shared state: Open
 * closes an earlier search first, and the end of the listing or the destructor closes the current
 * one.
 */
#include "items/WideFolderWalk.h"

#include "mfc/Time.h"

#include <wchar.h>

namespace {

// The name in the ANSI code page; bLost when a character had no place in it.
CString ToAnsi(const wchar_t* pszName, BOOL& bLost)
{
    // The first call only measures. With length -1 the count includes the terminating null, so 1
    // means an empty name and 0 a failed call, and both leave strName empty.
    BOOL bDefault = FALSE;
    int nBytes = ::WideCharToMultiByte(CP_ACP, 0, pszName, -1, nullptr, 0, nullptr, &bDefault);
    CString strName;
    if (nBytes > 1) {
        ::WideCharToMultiByte(CP_ACP, 0, pszName, -1, strName.GetBuffer(nBytes), nBytes, nullptr, &bDefault);
        strName.ReleaseBuffer();
    }
    bLost = bDefault;
    return strName;
}

// A path past MAX_PATH with the prefix the wide calls need for it ("\\?\C:\..." or
// "\\?\UNC\server\..."); a shorter one as it is.
std::wstring LongForm(const std::wstring& wstrPath)
{
    // MAX_PATH is 260, so a path of 258 characters passes unchanged and one of 259 gets the
    // prefix. A path that already has the prefix must not get it twice.
    if (wstrPath.size() < MAX_PATH - 1 || wstrPath.compare(0, 4, L"\\\\?\\") == 0)
        return wstrPath;
    if (wstrPath.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + wstrPath.substr(2);
    return L"\\\\?\\" + wstrPath;
}

}  // namespace

CWideFolderWalk::~CWideFolderWalk()
{
    Close();
}

void CWideFolderWalk::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE)
        ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
}

BOOL CWideFolderWalk::Open(const CString& strFolder)
{
    int nChars = ::MultiByteToWideChar(CP_ACP, 0, strFolder, -1, nullptr, 0);
    std::wstring wstrFolder(nChars > 0 ? (size_t)nChars : 1, L'\0');
    if (nChars > 0)
        ::MultiByteToWideChar(CP_ACP, 0, strFolder, -1, &wstrFolder[0], nChars);
    wstrFolder.resize(wcslen(wstrFolder.c_str()));
    return Open(strFolder, wstrFolder, TRUE);
}

BOOL CWideFolderWalk::Open(const CString& strFolder, const std::wstring& wstrFolder, BOOL bAnsiPathFits)
{
    Close();
    m_strFolder = strFolder;
    m_strFolder.TrimRight('\\');
    m_wstrFolder = wstrFolder;
    // The separator is added again with the pattern, so "C:\" becomes "C:" here and "C:\*" in the
    // search.
    while (!m_wstrFolder.empty() && m_wstrFolder.back() == L'\\')
        m_wstrFolder.pop_back();
    m_bFolderFits = bAnsiPathFits;
    // FindExInfoBasic: the short name is never asked for, which spares the file system a look-up.
    m_hFind = ::FindFirstFileExW(LongForm(m_wstrFolder + L"\\*").c_str(), FindExInfoBasic, &m_data,
                                 FindExSearchNameMatch, nullptr, 0);
    // The first entry is already in m_data. Without this flag Next would step past it and lose it.
    m_bFirst = m_hFind != INVALID_HANDLE_VALUE;
    return m_bFirst;
}

BOOL CWideFolderWalk::Next()
{
    for (;;) {
        if (m_hFind == INVALID_HANDLE_VALUE)
            return FALSE;
        if (!m_bFirst && !::FindNextFileW(m_hFind, &m_data)) {
            Close();
            return FALSE;
        }
        m_bFirst = FALSE;
        const wchar_t* pszName = m_data.cFileName;
        if (wcscmp(pszName, L".") == 0 || wcscmp(pszName, L"..") == 0)
            continue;
        CString strName = ToAnsi(pszName, m_bNameLost);
        m_strPath = m_strFolder + "\\" + strName;
        m_wstrPath = m_wstrFolder + L"\\" + pszName;
        // The folder's own flag is part of the result, so a walk opened on a subfolder with these
        // values keeps the loss of a folder name above it.
        m_bFits = m_bFolderFits && !m_bNameLost && m_strPath.GetLength() < MAX_PATH;
        return TRUE;
    }
}

LONGLONG CWideFolderWalk::GetWriteTime() const
{
    return CTime(m_data.ftLastWriteTime).GetTime();
}
