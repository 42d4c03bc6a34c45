/*
 * Splits a path once, in SetFullPath, and joins the pieces again in the getters. The split cuts
 * the prefix and then the drive off the front, and divides the rest at its last separator into
 * folder and name. So "\\?\C:\data\a.tar.gz" gives "\\?\", "C:", "data", "a.tar" and "gz".
 */
#include "zip/ZipPathComponent.h"

#include <string.h>

namespace {

const char s_longPrefix[] = "\\\\?\\unc\\";

// Index of the last separator, or -1; double-byte characters are stepped over whole.
int LastSeparator(const CString& sz)
{
    int iLast = -1;
    for (int i = 0; i < sz.GetLength(); ++i) {
        char c = sz[i];
        if (::IsDBCSLeadByte((BYTE)c) && i + 1 < sz.GetLength())
            ++i;
        else if (CZipPathComponent::IsSeparator(c))
            iLast = i;
    }
    return iLast;
}

}  // namespace

void CZipPathComponent::AppendSeparator(CString& szPath)
{
    RemoveSeparators(szPath);
    szPath += '\\';
}

void CZipPathComponent::SetFullPath(LPCSTR lpszFullPath)
{
    CString szPath(lpszFullPath);
    m_szPrefix.Empty();
    // Longest first, as the shorter prefixes begin the longer ones: tried first, "\\" would match
    // "\\?\C:\data" and leave "?\C:\data" as the path.
    for (int nLength : {8, 4, 2}) {
        if (szPath.GetLength() >= nLength && _strnicmp(szPath, s_longPrefix, (size_t)nLength) == 0) {
            m_szPrefix = szPath.Left(nLength);
            szPath = szPath.Mid(nLength);
            break;
        }
    }

    m_szDrive.Empty();
    if (szPath.GetLength() >= 2 && szPath[1] == ':' && !::IsDBCSLeadByte((BYTE)szPath[0])) {
        m_szDrive = szPath.Left(2);
        szPath = szPath.Mid(2);
    }

    int iSeparator = LastSeparator(szPath);
    // Without a separator the index is -1, so the folder is empty and the whole rest is the name.
    m_szDirectory = szPath.Left(iSeparator + 1);
    CString szName = szPath.Mid(iSeparator + 1);
    m_szDirectory.Trim("\\/");

    int iDot = szName.ReverseFind('.');
    if (iDot >= 0) {
        m_szFileTitle = szName.Left(iDot);
        m_szFileExt = szName.Mid(iDot + 1);
    } else {
        m_szFileTitle = szName;
        m_szFileExt.Empty();
    }
}

CString CZipPathComponent::GetFileName() const
{
    CString szName = m_szFileTitle;
    if (!m_szFileExt.IsEmpty())
        szName += "." + m_szFileExt;
    return szName;
}

CString CZipPathComponent::GetFilePath() const
{
    CString szPath = m_szPrefix + m_szDrive;
    // A prefix ends in its own separator, so none is added before a network folder: "\\" and
    // "srv\share" join as they are.
    if (!m_szDrive.IsEmpty() && !m_szDirectory.IsEmpty())
        szPath += '\\';
    return szPath + m_szDirectory;
}

CString CZipPathComponent::GetFullPath() const
{
    CString szPath = GetFilePath();
    CString szName = GetFileName();
    if (!szPath.IsEmpty() && !szName.IsEmpty())
        szPath += '\\';
    return szPath + szName;
}

CString CZipPathComponent::GetNoDrive() const
{
    CString szPath = m_szDirectory;
    CString szName = GetFileName();
    if (!szPath.IsEmpty() && !szName.IsEmpty())
        szPath += '\\';
    return szPath + szName;
}
