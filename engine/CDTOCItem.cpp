/*
 * Builds the entries of one volume from source files and streams the volume's index ahead of them.
 */
#include "engine/CDTOCItem.h"

#include "engine/DiscPathNames.h"
#include "engine/OwnedArrayStream.h"
#include "mfc/File.h"
#include "mfc/FileStatus.h"

IMPLEMENT_SERIAL(CCDTOCItem, CObject, 0)

void CCDTOCItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (DWORD)0 << m_nVolume;
    } else {
        DWORD nSchema = 0;
        ar >> nSchema >> m_nVolume;
    }
    SerializeOwnedArray(ar, m_files, RUNTIME_CLASS(CCDObject));
}

DWORD CCDTOCItem::GetFileTime32(LPCSTR pszPath)
{
    CFileStatus status;
    if (pszPath == nullptr || *pszPath == '\0' || !CFile::GetStatus(pszPath, status))
        return 0;
    __time64_t t = status.m_mtime.GetTime();
    return (t > 0 && t <= 0xFFFFFFFF) ? (DWORD)t : 0;
}

int CCDTOCItem::AddFile(LPCSTR pszSourcePath, LPCSTR pszStoredName, DWORD nSize, LPCSTR pszText, DWORD nTime)
{
    CCDObject* pObject = new CCDObject;
    pObject->m_strSourcePath = pszSourcePath;
    pObject->m_strStoredName = pszStoredName;
    pObject->m_nSize = nSize;
    pObject->m_strText = pszText;
    pObject->m_nVolume = m_nVolume;
    // A passed 0 is kept as an unknown time; only timeUnknown makes the source file be read.
    pObject->m_nTime = nTime != timeUnknown ? nTime : GetFileTime32(pszSourcePath);
    if (m_bDiscNames)
        MakeDiscPath(pszSourcePath, pObject->m_strDiscPath, pObject->m_strDiscPath2);
    // The array owns the entry only once Add has returned, so a throw from it must free the entry
    // here.
    try {
        return (int)m_files.Add(pObject);
    } catch (...) {
        delete pObject;
        throw;
    }
}
