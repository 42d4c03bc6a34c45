/*
 * Records a file's path, table name and current length for later copying, without keeping the file
 * open. The offset is left to the builder or reader.
 */
#include "transfer/SfxFileEntry.h"

#include "transfer/SfxBuilder.h"
#include "transfer/SfxFile.h"

BOOL SfxFileEntry::SetFromFile(LPCSTR pszPath)
{
    CString strName = NameOfPath(pszPath);
    if (strName.GetLength() > CSfxBuilder::kMaxNameLength)
        return FALSE;
    CSfxFile file;
    ULONGLONG nSize = 0;
    if (!file.OpenRead(pszPath) || !file.GetLength(nSize))
        return FALSE;
    // Assigned after the last check, so that failure changes nothing.
    m_strPath = pszPath;
    m_strName = strName;
    m_nSize = nSize;
    return TRUE;
}

void SfxFileEntry::Reset()
{
    m_strName.Empty();
    m_strPath.Empty();
    m_nSize = 0;
    m_nOffset = 0;
}

CString SfxFileEntry::NameOfPath(LPCSTR pszPath)
{
    CString strPath(pszPath);
    int nCut = -1;
    for (int i = 0; i < strPath.GetLength(); i++) {
        char ch = strPath[i];
        if (ch == '\\' || ch == '/' || ch == ':')
            nCut = i;
    }
    // Without a separator nCut is -1 and the whole text is kept; "C:a.txt" gives "a.txt".
    return strPath.Mid(nCut + 1);
}
