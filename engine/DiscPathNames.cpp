/*
 * Rebuilds a path part by part, keeping plain parts and swapping the others for names remembered
 * in one map. Until Reset a replaced folder keeps its name, so its files stay together on the
 * disc. The lock covers a whole path or a whole reset.
 */
#include "engine/DiscPathNames.h"

#include "foundation/Identifiers.h"
#include "mfc/SingleLock.h"

BOOL CDiscPathNames::IsPlainPart(const CString& strPart)
{
    if (strPart.GetLength() > maxPlainLength)
        return FALSE;
    CString strOem = strPart;
    strOem.AnsiToOem();
    return strOem == strPart;
}

// Takes no lock itself: the caller must hold m_lock, as MakeDiscPath does, because the lookup and
// the insertion have to be one step.
CString CDiscPathNames::GeneratedName(const CString& strPart)
{
    CString strName;
    if (!m_names.Lookup(strPart, strName)) {
        strName = NewGuidString(TRUE);
        m_names.SetAt(strPart, strName);
    }
    return strName;
}

BOOL CDiscPathNames::MakeDiscPath(LPCSTR pszPath, CString& strDiscPath, CString& strDiscPath2)
{
    CSingleLock lock(&m_lock, TRUE);
    CString strPath = pszPath;
    CString strResult;
    CString strPart;
    int nStart = 0;
    for (;;) {
        // Empty parts count as plain, so the two leading backslashes of "\\srv\a" survive; a path
        // ending in a backslash leaves strDiscPath2 empty.
        int nEnd = strPath.Find('\\', nStart);
        BOOL bLast = nEnd < 0;
        CString strSource = bLast ? strPath.Mid(nStart) : strPath.Mid(nStart, nEnd - nStart);
        strPart = strSource;
        if (!IsPlainPart(strSource)) {
            strPart = GeneratedName(strSource);
            int nDot = strSource.ReverseFind('.');
            // A 70-character file name ending in ".txt" becomes 32 digits plus ".txt"; a replaced
            // folder part gets no extension.
            if (bLast && nDot >= 0) {
                CString strExtension = strSource.Mid(nDot + 1);
                if (IsPlainPart(strExtension))
                    strPart += "." + strExtension;
            }
        }
        strResult += strPart;
        if (bLast)
            break;
        strResult += '\\';
        nStart = nEnd + 1;
    }
    strDiscPath = strResult;
    strDiscPath2 = strPart;
    return TRUE;
}

void CDiscPathNames::Reset()
{
    CSingleLock lock(&m_lock, TRUE);
    m_names.RemoveAll();
}

CDiscPathNames& GetDiscPathNames()
{
    static CDiscPathNames s_names;
    return s_names;
}

BOOL MakeDiscPath(LPCSTR pszPath, CString& strDiscPath, CString& strDiscPath2)
{
    return GetDiscPathNames().MakeDiscPath(pszPath, strDiscPath, strDiscPath2);
}
