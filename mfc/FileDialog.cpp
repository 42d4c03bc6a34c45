#include "mfc/FileDialog.h"

#include "mfc/OpenFileName.h"

#include <string.h>

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, HWND hParentWnd)
    : m_ofn(), m_bOpenFileDialog(bOpenFileDialog), m_strFilter(lpszFilter), m_strDefExt(lpszDefExt),
      m_szFileName(), m_szFileTitle()
{
    m_strFilter.Replace('|', '\0');
    // The list ends in two NULs: one here, one that ends every CString.
    if (!m_strFilter.IsEmpty() && m_strFilter.GetAt(m_strFilter.GetLength() - 1) != '\0')
        m_strFilter += '\0';
    if (lpszFileName != nullptr)
        strncpy(m_szFileName, lpszFileName, sizeof(m_szFileName) - 1);
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hwndOwner = hParentWnd;
    m_ofn.lpstrFilter = m_strFilter.IsEmpty() ? nullptr : (LPCSTR)m_strFilter;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof(m_szFileName);
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
    m_ofn.lpstrDefExt = lpszDefExt != nullptr ? (LPCSTR)m_strDefExt : nullptr;
    // Several chosen files always come back NUL separated, the one form the walk reads.
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal()
{
    if (m_ofn.hwndOwner == nullptr)
        m_ofn.hwndOwner = ::GetActiveWindow();
    BOOL bChosen = m_bOpenFileDialog ? CPromptLayer::GetOpenFileName(m_ofn) : CPromptLayer::GetSaveFileName(m_ofn);
    return bChosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    POSITION pos = GetStartPosition();
    return pos != nullptr ? GetNextPathName(pos) : CString();
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    return path.Mid(COpenFileName::NameOffset(path));
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int nDot = name.ReverseFind('.');
    return nDot >= 0 ? name.Mid(nDot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int nDot = name.ReverseFind('.');
    return nDot >= 0 ? name.Left(nDot) : name;
}

POSITION CFileDialog::GetStartPosition() const
{
    if (m_ofn.lpstrFile == nullptr || m_ofn.lpstrFile[0] == '\0')
        return nullptr;
    return reinterpret_cast<POSITION>(m_ofn.lpstrFile);
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    LPCSTR p = reinterpret_cast<LPCSTR>(pos);
    LPCSTR end = m_ofn.lpstrFile + m_ofn.nMaxFile;
    // Strings are read up to the buffer's end at most, whatever the buffer holds.
    auto next = [end](LPCSTR s) { return s + strnlen(s, end - s) + 1; };
    const bool bList = (m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0 && next(m_ofn.lpstrFile) < end &&
                       *next(m_ofn.lpstrFile) != '\0';
    if (!bList) {
        pos = nullptr;
        return CString(m_ofn.lpstrFile, (int)strnlen(m_ofn.lpstrFile, m_ofn.nMaxFile));
    }
    // A list: the folder, then each name; the walk starts at the folder and goes on at the names.
    if (p == m_ofn.lpstrFile)
        p = next(p);
    CString path(m_ofn.lpstrFile);
    if (path.Right(1) != "\\")
        path += '\\';
    path += CString(p, (int)strnlen(p, end - p));
    LPCSTR pNext = next(p);
    pos = pNext < end && *pNext != '\0' ? reinterpret_cast<POSITION>(const_cast<LPSTR>(pNext)) : nullptr;
    return path;
}
