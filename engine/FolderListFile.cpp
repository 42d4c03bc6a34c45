#include "engine/FolderListFile.h"

#include "engine/CatalogFiles.h"
#include "foundation/RunLog.h"
#include "mfc/Archive.h"
#include "mfc/ArchiveException.h"
#include "mfc/Exception.h"
#include "mfc/File.h"

#include <unordered_set>

namespace {

CString OpenFailedLine(LPCSTR pszPath)
{
    CString strLine;
    strLine.Format("Fail to create or open %s file", pszPath);
    return strLine;
}

}  // namespace

BOOL CFolderListFile::Save(LPCSTR pszPath, const CMapStringToOb& folders)
{
    return SaveDataFile(pszPath, OpenFailedLine(pszPath), [&folders](CArchive& ar) {
        // A map stores itself without changing; its Serialize is not const.
        const_cast<CMapStringToOb&>(folders).Serialize(ar);
    });
}

CFolderListFile::LoadResult CFolderListFile::Load(LPCSTR pszPath)
{
    m_folders.clear();
    CFile file;
    if (!OpenDataFile(file, pszPath, FALSE, OpenFailedLine(pszPath)))
        return notOpened;
    std::vector<std::pair<CString, std::unique_ptr<CWildCardFolder>>> folders;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        ar.m_strFileName = pszPath;
        DWORD nCount = ar.ReadCount();
        std::unordered_set<const CObject*> records;
        std::unordered_set<std::string> keys;
        for (DWORD i = 0; i < nCount; i++) {
            CString strFolder;
            ar >> strFolder;
            CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CWildCardFolder));
            if (pObject == nullptr)
                AfxThrowArchiveException(CArchiveException::genericException, pszPath);
            // A record read before comes back from a back-reference: it is held once already.
            if (!records.insert(pObject).second)
                AfxThrowArchiveException(CArchiveException::badIndex, pszPath);
            folders.emplace_back(strFolder, std::unique_ptr<CWildCardFolder>(static_cast<CWildCardFolder*>(pObject)));
            if (!keys.insert((LPCSTR)strFolder).second)
                AfxThrowArchiveException(CArchiveException::genericException, pszPath);
        }
        BYTE byExtra = 0;
        if (ar.Read(&byExtra, 1) != 0)
            AfxThrowArchiveException(CArchiveException::genericException, pszPath);
    } catch (CException* e) {
        LogPrintf("The folder list %s was refused: %s", pszPath, (LPCSTR)TakeExceptionMessage(e));
        return damaged;
    }
    m_folders = std::move(folders);
    return loaded;
}

void CFolderListFile::MoveTo(CMapStringToOb& folders)
{
    for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) {
        CObject* pOld = nullptr;
        if (folders.Lookup(it->first, pOld))
            delete pOld;
        folders.SetAt(it->first, it->second.release());
    }
    m_folders.clear();
}

void CFolderListFile::CopyFrom(const CMapStringToOb& folders)
{
    m_folders.clear();
    POSITION pos = folders.GetStartPosition();
    while (pos != nullptr) {
        CString strFolder;
        CObject* pObject = nullptr;
        folders.GetNextAssoc(pos, strFolder, pObject);
        const CWildCardFolder* pRecord = dynamic_cast<const CWildCardFolder*>(pObject);
        if (pRecord != nullptr)
            m_folders.emplace_back(strFolder, std::make_unique<CWildCardFolder>(*pRecord));
    }
}
