/*
 * Moves a list of program definitions between memory and an archive. Loading from a path fills a
 * scratch list first and merges it into this one only after the archive is read to its end and
 * closed, so a failure part way leaves this list as it was.
 */
#include "engine/DataApplicationList.h"

#include "engine/CatalogFiles.h"
#include "foundation/RunLog.h"
#include "mfc/ArchiveException.h"
#include "mfc/Exception.h"

IMPLEMENT_SERIAL(CDataApplicationList, CObject, 0)

CDataApplicationList::CDataApplicationList() : m_nFormat(4), m_nVersion(400002), m_strVersion("4.0.2")
{
}

CDataApplicationObject* CDataApplicationList::GetAt(int nIndex) const
{
    return static_cast<CDataApplicationObject*>(m_definitions.GetAt(nIndex));
}

void CDataApplicationList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nFormat << m_nVersion << m_strVersion << (int)m_definitions.GetSize();
        for (int i = 0; i < GetCount(); ++i)
            GetAt(i)->Serialize(ar);
        return;
    }
    int nCount = 0;
    ar >> m_nFormat >> m_nVersion >> m_strVersion >> nCount;
    // Without this test a negative count would skip the loop and pass for an empty list.
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    for (int i = 0; i < nCount; ++i) {
        CDataApplicationObject* pDefinition = new CDataApplicationObject;
        // Added before it is read, so the list already holds the object if its Serialize throws.
        m_definitions.Add(pDefinition);
        pDefinition->Serialize(ar);
    }
}

BOOL CDataApplicationList::LoadZpcFile(LPCSTR pszPath)
{
    CFile file;
    if (!OpenDataFile(file, pszPath, FALSE, g_szTreeObjOpenFailed))
        return FALSE;
    CDataApplicationList loaded;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        loaded.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        LogPrintf("Failed to load program definitions %s : %s", pszPath, (LPCSTR)TakeExceptionMessage(e));
        return FALSE;
    }
    m_nFormat = loaded.m_nFormat;
    m_nVersion = loaded.m_nVersion;
    m_strVersion = loaded.m_strVersion;
    m_definitions.Append(loaded.m_definitions);
    // CObArray's RemoveAll only forgets the pointers. Left in place, they would be deleted along
    // with the scratch list.
    loaded.m_definitions.CObArray::RemoveAll();   // the definitions belong to this list now
    return TRUE;
}
