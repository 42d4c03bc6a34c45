/*
 * Takes a path apart in stages and joins its folders again. The constructor cuts off arguments and
 * quotes, Split fills drive, directory, name and extension, and CutComponents cuts the directory
 * into the folders that GetPathUpTo puts back behind m_strRoot. CutComponents must run last,
 * because it reads the final directory and m_bRelative. Separators are searched by whole
 * characters, since the second byte of a double-byte character can have the value of a backslash.
 */
#include "foundation/PathParts.h"

#include <string.h>

namespace {

// Bytes of the character at p: 2 for a whole double-byte character, else 1.
int CharSize(LPCSTR p, int nLeft)
{
    return IsDBCSLeadByte((BYTE)*p) && nLeft > 1 ? 2 : 1;
}

// Offset of the last single-byte character of the text found in pszSet, or -1; trail bytes of
// double-byte characters never count.
int FindLastOf(const CString& str, int nFrom, LPCSTR pszSet)
{
    LPCSTR p = str;
    int nLength = str.GetLength();
    int nFound = -1;
    for (int i = nFrom; i < nLength;) {
        int nSize = CharSize(p + i, nLength - i);
        if (nSize == 1 && strchr(pszSet, p[i]) != nullptr)
            nFound = i;
        i += nSize;
    }
    return nFound;
}

}  // namespace

void AddSeparator(CString& strPath, BOOL bUseSlash)
{
    int nLength = strPath.GetLength();
    // Looking at the last byte alone would take a trail byte of value 0x5C for a separator and
    // leave the real one out.
    if (nLength == 0 || FindLastOf(strPath, 0, "\\/") == nLength - 1)
        return;
    strPath += bUseSlash ? '/' : '\\';
}

CPathParts::CPathParts(LPCSTR pszText, BOOL bNameIsFolder, BOOL bHasArguments) : m_strText(pszText)
{
    CString strPath = m_strText;
    if (bHasArguments) {
        bool bQuoted = false;
        int i = 0;
        // A blank inside quotes does not end the path: "C:\My App\a.exe" /s, quoted as shown,
        // stops at the blank after the closing quote and leaves /s as the arguments.
        for (; i < strPath.GetLength(); ++i) {
            if (strPath[i] == '"')
                bQuoted = !bQuoted;
            else if (strPath[i] == ' ' && !bQuoted)
                break;
        }
        m_strArguments = strPath.Mid(i);
        m_strArguments.TrimLeft(' ');
        strPath = strPath.Left(i);
    }
    int nLength = strPath.GetLength();
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (nLength >= 2 && strPath[0] == '"' && strPath[nLength - 1] == '"')
        strPath = strPath.Mid(1, nLength - 2);

    CString strFolder = Split(strPath);
    if (bNameIsFolder) {
        if (!strFolder.IsEmpty()) {
            AddSeparator(m_strDirectory);
            m_strDirectory += strFolder;
            AddSeparator(m_strDirectory);
        }
        m_strName.Empty();
        m_strExtension.Empty();
    } else if (m_strName.IsEmpty()) {
        // A file such as ".cfg" has nothing before its dot; it ends up with neither name nor
        // extension.
        m_strExtension.Empty();
    }
    // Judged on the final directory, so that a folder name alone counts as relative.
    m_bRelative = !m_strDirectory.IsEmpty() && m_strDirectory[0] != '\\';
    CutComponents();
}

CString CPathParts::Split(const CString& strPath)
{
    int nFrom = 0;
    if (strPath.GetLength() >= 2 && strPath[1] == ':' && !IsDBCSLeadByte((BYTE)strPath[0])) {
        m_strDrive = strPath.Left(2);
        nFrom = 2;
    }
    int nLastSeparator = FindLastOf(strPath, nFrom, "\\/");
    int nNameStart = nFrom;
    if (nLastSeparator >= 0) {
        // The last separator stays in the directory: "C:\a\b.txt" has it at 4, so Mid(2, 3) gives
        // "\a\" and the name starts at 5.
        m_strDirectory = strPath.Mid(nFrom, nLastSeparator + 1 - nFrom);
        m_strDirectory.Replace('/', '\\');
        nNameStart = nLastSeparator + 1;
    }
    CString strFile = strPath.Mid(nNameStart);
    int nDot = FindLastOf(strFile, 0, ".");
    m_strName = nDot < 0 ? strFile : strFile.Left(nDot);
    m_strExtension = nDot < 0 ? CString() : strFile.Mid(nDot + 1);
    return strFile;
}

void CPathParts::CutComponents()
{
    m_strRoot = m_strDrive;
    int nFrom = 0;
    if (!m_bRelative && !m_strDirectory.IsEmpty()) {
        // Two leading separators without a drive are a network root, and both go into m_strRoot;
        // otherwise the root takes one.
        bool bNetwork = m_strDrive.IsEmpty() && m_strDirectory.GetLength() >= 2 && m_strDirectory[1] == '\\';
        nFrom = bNetwork ? 2 : 1;
        m_strRoot += m_strDirectory.Left(nFrom);
    }
    LPCSTR p = m_strDirectory;
    int nLength = m_strDirectory.GetLength();
    int nStart = nFrom;
    for (int i = nFrom; i <= nLength;) {
        if (i == nLength || p[i] == '\\') {
            // Empty pieces, from doubled separators or after the last one, are no components.
            if (i > nStart)
                m_components.Add(m_strDirectory.Mid(nStart, i - nStart));
            nStart = ++i;
            continue;
        }
        i += CharSize(p + i, nLength - i);
    }
}

CString CPathParts::GetPathUpTo(int n) const
{
    if (n < 0)
        return m_strDirectory;
    if (n >= GetComponentCount())
        return CString();
    CString strPath = m_strRoot;
    for (int i = 0; i <= n; ++i) {
        // The root brings its own separators, so one is added only between folders: "C:\", "a",
        // "\", "b".
        if (i > 0)
            strPath += '\\';
        strPath += m_components[i];
    }
    return strPath;
}
