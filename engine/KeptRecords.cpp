#include "engine/KeptRecords.h"

#include "engine/AddInfo.h"
#include "engine/CatalogFiles.h"
#include "engine/OwnedArrayStream.h"
#include "foundation/RunLog.h"
#include "mfc/Archive.h"
#include "mfc/File.h"
#include "mfc/FileStatus.h"

#include <memory>
#include <set>
#include <string>

const char g_szStoredDataCopy[] = "storedlist.tmp";

namespace {

// Entry names compare without letter case, as the archive's lookups do.
std::string NameKey(CString (*pfnEntryName)(const CAddInfo&), const CAddInfo& record)
{
    CString strName = pfnEntryName(record);
    strName.MakeUpper();
    return (LPCSTR)strName;
}

BOOL LoadRecords(const CString& strPath, COwnedObArray& records)
{
    try {
        CFile file(strPath, CFile::modeRead | CFile::shareDenyWrite);
        CArchive ar(&file, CArchive::load, 4096);
        SerializeOwnedArray(ar, records, RUNTIME_CLASS(CAddInfo));
        ar.Close();
    } catch (CException* e) {
        // The job's other data files (its settings, the trees) are no lists of records: the
        // archive's own text of a bad format would tell the person nothing.
        e->Delete();
        LogPrintf("%s is not a list of records: it is kept as written", (LPCSTR)strPath);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL KeepStoredRecords(const CString& strStoredCopy, CAddInfo& dataFile, CString (*pfnEntryName)(const CAddInfo&),
                       const std::function<BOOL(const CAddInfo&)>& isKept)
{
    const CString strDataFile = dataFile.m_strPath;
    COwnedObArray current, stored;
    if (!LoadRecords(strDataFile, current) || !LoadRecords(strStoredCopy, stored))
        return FALSE;
    std::set<std::string> names;
    for (INT_PTR i = 0; i < current.GetSize(); ++i)
        names.insert(NameKey(pfnEntryName, *static_cast<CAddInfo*>(current[i])));
    INT_PTR nKept = 0;
    for (INT_PTR i = 0; i < stored.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<CAddInfo*>(stored[i]);
        if (names.count(NameKey(pfnEntryName, record)) != 0 || !isKept(record))
            continue;
        std::unique_ptr<CAddInfo> pCopy(record.Clone());
        current.Add(pCopy.get());
        pCopy.release();
        names.insert(NameKey(pfnEntryName, record));
        ++nKept;
    }
    if (nKept == 0)
        return TRUE;
    // A failed write leaves the file the run wrote.
    if (!SaveDataFile(strDataFile, g_szPlaylistOpenFailed,
                      [&current](CArchive& ar) { SerializeOwnedArray(ar, current, RUNTIME_CLASS(CAddInfo)); }))
        return FALSE;
    CFileStatus status;
    if (CFile::GetStatus(strDataFile, status))
        dataFile.m_nSize = (DWORD)status.m_size;
    return TRUE;
}
