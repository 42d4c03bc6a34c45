#include "engine/FolderListFile.h"

#include "engine/CatalogFiles.h"
#include "foundation/RunLog.h"
#include "mfc/Archive.h"
#include "mfc/ArchiveException.h"
#include "mfc/Exception.h"
#include "mfc/File.h"
#include "mfc/OwnedObjectReader.h"

#include <string>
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
    CFile file;
    if (!OpenDataFile(file, pszPath, FALSE, OpenFailedLine(pszPath)))
        return notOpened;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        ar.m_strFileName = pszPath;
        // The records stay the reader's until the whole file has been read, so that a refusal
        // deletes each one read so far exactly once. The reader refuses a null, a record of another
        // class or schema and a record that the stream names again (a back-reference).
        COwnedObjectReader records(ar, RUNTIME_CLASS(CWildCardFolder));
        std::vector<CString> folders;
        std::unordered_set<std::string> seen;
        DWORD nCount = ar.ReadCount();
        for (DWORD i = 0; i < nCount; i++) {
            CString strFolder;
            ar >> strFolder;
            records.Read();
            if (!seen.insert((LPCSTR)strFolder).second)
                AfxThrowArchiveException(CArchiveException::genericException, pszPath);
            folders.push_back(strFolder);
        }
        BYTE byExtra = 0;
        if (ar.Read(&byExtra, 1) != 0)
            AfxThrowArchiveException(CArchiveException::genericException, pszPath);
        TakeRecords(folders, records);
    } catch (CException* e) {
        LogPrintf("The folder list %s was refused: %s", pszPath, (LPCSTR)TakeExceptionMessage(e));
        return damaged;
    }
    return loaded;
}

void CFolderListFile::TakeRecords(const std::vector<CString>& folders, COwnedObjectReader& records)
{
    // Room first; then each record leaves the reader, the last read first, for its folder's place.
    std::vector<std::pair<CString, std::unique_ptr<CWildCardFolder>>> taken(folders.size());
    for (size_t i = folders.size(); i-- > 0;) {
        taken[i].first = folders[i];
        taken[i].second.reset(static_cast<CWildCardFolder*>(records.TakeLast()));
    }
    m_folders = std::move(taken);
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
