/*
 * Keeps the catalog of a volume set in memory, and writes it to and reads it from its data files.
 * An entry's number is not stored in it: it is the entry's place when the volumes are counted
 * through in order, so adding to an earlier volume or removing an entry shifts the numbers behind
 * it. The name map leads from a stored name to that number and has to follow such shifts, while
 * the CRC map goes by stored name alone. Loading takes the volumes, the name map and the CRC map
 * from separate files by separate calls.
 */
#include "engine/CDTOCItemManager.h"

#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/DiscCopy.h"
#include "engine/DiscServices.h"
#include "engine/DiscPathNames.h"
#include "engine/IndexArchiveSink.h"
#include "engine/ItemJobHost.h"
#include "engine/VolumeSetHeader.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/LogText.h"
#include "foundation/RunLog.h"
#include "mfc/ArchiveException.h"
#include "mfc/Exception.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "zip/ZipFileHeader.h"

#include <memory>


IMPLEMENT_SERIAL(CCDTOCItemManager, CObject, 0)

namespace {

const char g_szIndexName[] = "index.zdx";
const char g_szNameIndexName[] = "indexq.zdx";
const char g_szCrcIndexName[] = "indexcrc.zdx";
const char g_szHeaderName[] = "main.zbm";
// Stands before the run identity at the end of index.zdx: "ZRID".
const DWORD g_dwRunIdTag = 0x4449525A;

// index.zdx and indexq.zdx: the object's Serialize into a new data file; a failure is a run-log
// line and FALSE.
BOOL StoreDataFile(const CString& strPath, CObject& object)
{
    CFile file;
    if (!OpenDataFile(file, strPath, TRUE, g_szPlaylistOpenFailed))
        return FALSE;
    try {
        CArchive ar(&file, CArchive::store, 4096);
        object.Serialize(ar);
        // Both closes stand inside the try: the archive's last buffered bytes reach the file only
        // at its Close, and a write that fails there must still end as FALSE.
        ar.Close();
        file.Close();
    } catch (CException* e) {
        LogPrintf("Failed to write %s : %s", (LPCSTR)strPath, (LPCSTR)TakeExceptionMessage(e));
        return FALSE;
    }
    return TRUE;
}

// The object's Serialize from the open data file; a failure is a run-log line and FALSE.
BOOL LoadDataFile(CFile& file, const CString& strPath, CObject& object)
{
    try {
        CArchive ar(&file, CArchive::load, 4096);
        object.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        LogPrintf("Failed to read %s : %s", (LPCSTR)strPath, (LPCSTR)TakeExceptionMessage(e));
        return FALSE;
    }
    return TRUE;
}

}  // namespace

CCDTOCItemManager::CCDTOCItemManager()
{
    m_nameMap.KeepHashIndex();
    m_crcMap.KeepHashIndex();
}

void CCDTOCItemManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The volumes are streamed by direct calls, with no class information before them, so the
        // number of volumes written here is all that tells the loading side how many to read.
        ar << (DWORD)0 << m_nVolumeCount << m_nCurrentVolume << m_bBlowfishFolder << (int)m_volumes.GetSize();
        for (INT_PTR i = 0; i < m_volumes.GetSize(); ++i)
            GetVolume((int)i)->Serialize(ar);
        // Without a run identity nothing follows the volumes, and the loading side takes the end
        // of the stream as its absence.
        if (!m_strRunId.IsEmpty())
            ar << g_dwRunIdTag << m_strRunId;
        return;
    }
    DWORD nSchema = 0;
    int nVolumeCount = 0;
    int nCurrentVolume = 0;
    int bBlowfishFolder = 0;
    int nVolumes = 0;
    // nVolumeCount is read only to get past it; the member is set at the end from the volumes
    // really held.
    ar >> nSchema >> nVolumeCount >> nCurrentVolume >> bBlowfishFolder >> nVolumes;
    if (nVolumes < 0)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    // Read whole before anything changes: a damaged index leaves the catalog as it was.
    COwnedObArray volumes;
    for (int i = 0; i < nVolumes; ++i) {
        std::unique_ptr<CCDTOCItem> pVolume(new CCDTOCItem);
        // The flag is not in the stream, so a loaded volume takes it from the catalog, as a new
        // one does in NewVolume.
        pVolume->m_bDiscNames = m_bDiscNames;
        pVolume->Serialize(ar);
        volumes.Add(pVolume.get());
        pVolume.release();
    }
    // An index written before runs had an identity ends here.
    CString strRunId;
    DWORD dwTag = 0;
    // Read gives 0 at the end of the stream, which is a valid index. One to three bytes, or four
    // that are not the tag, mean damage and throw.
    UINT nTag = ar.Read(&dwTag, sizeof(dwTag));
    if (nTag != 0) {
        if (nTag != sizeof(dwTag) || dwTag != g_dwRunIdTag)
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
        ar >> strRunId;
    }
    // An index that carries no identity empties the one held before, and from then on PieceName
    // makes the names without it.
    m_strRunId = strRunId;
    // The loaded volumes go behind those already held: a catalog with 2 volumes that loads 3 ends
    // with 5. Call Reset first when only the loaded index is wanted.
    m_volumes.Append(volumes);
    volumes.CObArray::RemoveAll();   // the volumes belong to the catalog now
    m_nCurrentVolume = nCurrentVolume;
    m_bBlowfishFolder = bBlowfishFolder;
    m_nVolumeCount = (int)m_volumes.GetSize();
}

void CCDTOCItemManager::Reset()
{
    m_volumes.RemoveAll();
    m_nVolumeCount = 0;
    m_nCurrentVolume = 0;
    m_nameMap.RemoveAll();
    m_crcMap.RemoveAll();
    m_bBlowfishFolder = 0;
    m_strBlowfishFolder.Empty();
    // The flag goes back to 0 and has to be set again before NewVolume or a load, since volumes
    // copy it when they are made.
    m_bDiscNames = 0;
    m_writtenFiles.RemoveAll();
    m_strRunId.Empty();
    GetDiscPathNames().Reset();
}

void CCDTOCItemManager::NewVolume()
{
    CCDTOCItem* pVolume = new CCDTOCItem;
    int nIndex;
    try {
        nIndex = (int)m_volumes.Add(pVolume);
    } catch (...) {
        delete pVolume;
        throw;
    }
    m_nVolumeCount = (int)m_volumes.GetSize();
    m_nCurrentVolume = nIndex;
    // The index is known only after Add. AddFile copies it into the entries, so it must be set
    // before the volume gets its first one.
    pVolume->m_nVolume = nIndex;
    pVolume->m_bDiscNames = m_bDiscNames;
}

void CCDTOCItemManager::SetBlowfishFolder(int bFlag, LPCSTR pszFolder)
{
    // The flag is stored in index.zdx; the folder is not, and serves only BurnCurrentVolume, which
    // may delete it.
    m_bBlowfishFolder = bFlag;
    m_strBlowfishFolder = pszFolder;
}

int CCDTOCItemManager::FirstNumberOf(int nVolume) const
{
    // With volumes of 3, 2 and 4 entries the first numbers are 0, 3 and 5. nVolume may equal the
    // number of volumes, and the sum is then the total, 9, which GetCount relies on.
    int nFirst = 0;
    for (int v = 0; v < nVolume; ++v)
        nFirst += GetVolume(v)->GetFileCount();
    return nFirst;
}

int CCDTOCItemManager::GetCount() const
{
    return FirstNumberOf((int)m_volumes.GetSize());
}

BOOL CCDTOCItemManager::Locate(int nNumber, int& nVolume, int& nIndex) const
{
    if (nNumber < 0)
        return FALSE;
    // In volumes of 3, 2 and 4 entries, number 4 is past the first volume, leaves a rest of 1, and
    // is found in volume 1 at index 1. Empty volumes are stepped over. On FALSE the two results
    // are left untouched.
    int nRest = nNumber;
    for (int v = 0; v < (int)m_volumes.GetSize(); ++v) {
        int nFiles = GetVolume(v)->GetFileCount();
        if (nRest < nFiles) {
            nVolume = v;
            nIndex = nRest;
            return TRUE;
        }
        nRest -= nFiles;
    }
    return FALSE;
}

CCDObject* CCDTOCItemManager::EntryAt(int nNumber) const
{
    // The pointer returned still belongs to the volume, and is good only until the entry is
    // removed.
    int nVolume = 0, nIndex = 0;
    if (!Locate(nNumber, nVolume, nIndex))
        return nullptr;
    return GetVolume(nVolume)->GetFile(nIndex);
}

BOOL CCDTOCItemManager::AddEntry(LPCSTR pszSourcePath, LPCSTR pszStoredName, DWORD nSize, int nVolume,
                                 LPCSTR pszText, DWORD nTime)
{
    int nTarget = nVolume == -1 ? m_nCurrentVolume : nVolume;
    if (nTarget < 0 || nTarget >= (int)m_volumes.GetSize())
        return FALSE;
    // A size of 0 asks for the size of the source file. The largest that fits the entry's 32-bit
    // field is 0xFFFFFFFF; one byte more is refused before the catalog changes.
    if (nSize == 0) {
        ULONGLONG uSize = GetFileSize64(pszSourcePath);
        if (uSize > 0xFFFFFFFFull) {
            LogPrintf("File too large for the backup (4 GB or more) : %s", pszSourcePath);
            if (CLogText* pReport = GetItemJobHost().GetReportLog())
                pReport->Printf("File too large for the backup (4 GB or more) : %s", pszSourcePath);
            return FALSE;
        }
        nSize = (DWORD)uSize;
    }
    // After RemoveEntry the map may hold numbers that now lead to another entry or to none, until
    // RebuildNameMap is called. The entry's own stored name is therefore compared before it is
    // overwritten.
    int nFound = -1;
    CCDObject* pExisting = m_nameMap.Lookup(pszStoredName, nFound) ? EntryAt(nFound) : nullptr;
    if (pExisting != nullptr && pExisting->m_strStoredName == pszStoredName) {
        // A changed file written again: the entry keeps its number, so that every number handed
        // out during an update stays valid, and points at the new copy.
        pExisting->m_strSourcePath = pszSourcePath;
        pExisting->m_nSize = nSize;
        pExisting->m_nTime = nTime != CCDTOCItem::timeUnknown ? nTime : CCDTOCItem::GetFileTime32(pszSourcePath);
        // The entry stays in the array of the volume it was first added to, which is what keeps
        // its number; only m_nVolume tells where the new copy lies. The two may differ from here
        // on.
        pExisting->m_nVolume = nTarget;
        pExisting->m_strText = pszText;
        if (m_bDiscNames)
            MakeDiscPath(pszSourcePath, pExisting->m_strDiscPath, pExisting->m_strDiscPath2);
        return TRUE;
    }
    int nIndex = GetVolume(nTarget)->AddFile(pszSourcePath, pszStoredName, nSize, pszText, nTime);
    // With volumes of 3 and 2 entries, one added to volume 1 gets 3 + 2 = 5, the last of 6
    // numbers, and a single map entry is enough. Added to volume 0 it gets 3, not 5, and the
    // numbers behind it have changed.
    if (FirstNumberOf(nTarget) + nIndex != GetCount() - 1)
        RebuildNameMap();   // entries of later volumes moved up by one
    else
        m_nameMap.SetAt(pszStoredName, GetCount() - 1);
    return TRUE;
}

BOOL CCDTOCItemManager::RebuildNameMap()
{
    // Numbers are handed out in the order Locate counts them: volume by volume, then by index. Any
    // other order would make the map lead to wrong entries.
    m_nameMap.RemoveAll();
    int nNumber = 0;
    for (int v = 0; v < (int)m_volumes.GetSize(); ++v) {
        CCDTOCItem* pVolume = GetVolume(v);
        for (int i = 0; i < pVolume->GetFileCount(); ++i)
            m_nameMap.SetAt(pVolume->GetFile(i)->m_strStoredName, nNumber++);
    }
    return TRUE;
}

BOOL CCDTOCItemManager::NameMapFitsVolumes() const
{
    // Builds the map the volumes call for, numbered as RebuildNameMap does, and changes nothing in
    // the catalog.
    CNameMap expected;
    expected.KeepHashIndex();
    int nNumber = 0;
    for (int v = 0; v < (int)m_volumes.GetSize(); ++v) {
        const CCDTOCItem* pVolume = GetVolume(v);
        for (int i = 0; i < pVolume->GetFileCount(); ++i)
            expected.SetAt(pVolume->GetFile(i)->m_strStoredName, nNumber++);
    }
    // With equal counts, it is enough to look up the held pairs in the expected map: a name
    // missing on one side would need an extra one on the other, which the loop finds.
    if (expected.GetCount() != m_nameMap.GetCount())
        return FALSE;
    // GetNextAssoc moves pos on and makes it null after the last pair, so the loop has no step of
    // its own.
    for (POSITION pos = m_nameMap.GetStartPosition(); pos != nullptr;) {
        CString strName;
        int nMapped = -1, nExpected = -1;
        m_nameMap.GetNextAssoc(pos, strName, nMapped);
        if (!expected.Lookup(strName, nExpected) || nExpected != nMapped)
            return FALSE;
    }
    return TRUE;
}

BOOL CCDTOCItemManager::GetEntry(int nNumber, CCDObject& entry) const
{
    CCDObject* pEntry = EntryAt(nNumber);
    if (pEntry == nullptr)
        return FALSE;
    // The caller gets a copy, which later changes to the catalog do not touch.
    entry = *pEntry;
    return TRUE;
}

DWORD CCDTOCItemManager::GetEntrySize(int nNumber) const
{
    CCDObject* pEntry = EntryAt(nNumber);
    // 0 stands both for an empty entry and for a number outside the catalog; GetEntry tells them
    // apart.
    return pEntry != nullptr ? pEntry->m_nSize : 0;
}

BOOL CCDTOCItemManager::GetFileInfo(CZipFileHeader& header, int nNumber) const
{
    CCDObject* pEntry = EntryAt(nNumber);
    if (pEntry == nullptr)
        return FALSE;
    header.m_uUncomprSize = pEntry->m_nSize;
    header.SetFileName(pEntry->m_strStoredName);
    header.SetTime((time_t)pEntry->m_nTime);
    header.m_uDiskStart = (WORD)pEntry->m_nVolume;
    return TRUE;
}

BOOL CCDTOCItemManager::FindByName(LPCSTR pszName, int& nNumber, int& nVolume) const
{
    // Set first, so that a failed search leaves -1 in both and never a number from an earlier
    // call.
    nNumber = -1;
    nVolume = -1;
    int nFound = -1;
    if (!m_nameMap.Lookup(pszName != nullptr ? pszName : "", nFound))
        return FALSE;
    CCDObject* pEntry = EntryAt(nFound);
    if (pEntry == nullptr)
        return FALSE;
    nNumber = nFound;
    // This is the volume that holds the data, not the array the entry sits in; after AddEntry has
    // renewed an entry the two can differ.
    nVolume = pEntry->m_nVolume;
    return TRUE;
}

BOOL CCDTOCItemManager::RemoveEntry(int nNumber)
{
    int nVolume = 0, nIndex = 0;
    if (!Locate(nNumber, nVolume, nIndex))
        return FALSE;
    CCDTOCItem* pVolume = GetVolume(nVolume);
    CString strName = pVolume->GetFile(nIndex)->m_strStoredName;
    int nMapped = -1;
    // Only the entry the map leads to takes its name and CRC along. When another entry of the same
    // name is the mapped one, both stay for it.
    if (m_nameMap.Lookup(strName, nMapped) && nMapped == nNumber) {
        m_nameMap.RemoveKey(strName);
        m_crcMap.RemoveKey(strName);
    }
    // The entries behind move down by one while the map keeps their old numbers: with number 4
    // gone, the former 5 is 4. Remove several from the highest number down, which keeps the lower
    // ones right, and call RebuildNameMap afterwards.
    pVolume->RemoveFile(nIndex);
    return TRUE;
}

CString CCDTOCItemManager::GetPartName(CString& strOut, LPCSTR pszBasePath, int nVolume) const
{
    CString strBase = pszBasePath;
    int nDot = strBase.ReverseFind('.');
    // A dot counts as the start of an extension only behind the last backslash: "D:\sets\my.zbm"
    // is cut to "D:\sets\my", while "D:\set.1\my" stays whole.
    if (nDot > strBase.ReverseFind('\\'))
        strBase = strBase.Left(nDot);
    CString strExtension;
    // Three volumes give ".000", ".001" and ".zbm". The name of a volume thus depends on the
    // volume count, and changes for the last one when another is added.
    if (nVolume == m_nVolumeCount - 1)
        strExtension = ".zbm";
    else
        strExtension.Format(".%.3d", nVolume);
    strOut = strBase + strExtension;
    return strOut;
}

BOOL CCDTOCItemManager::WriteHeaderFile(const CString& strPath)
{
    // The header is built before the file is opened, so a password that does not fit leaves no
    // file behind.
    BYTE header[volumeSetHeaderSize];
    if (!BuildVolumeSetHeader(GetItemJobHost().GetHeaderPassword(), header)) {
        LogPrintf("The password is too long for the volume set header : %s", (LPCSTR)strPath);
        return FALSE;
    }
    CFile file;
    if (!OpenDataFile(file, strPath, TRUE, g_szPlaylistOpenFailed))
        return FALSE;
    try {
        file.Write(header, sizeof(header));
        file.Close();
    } catch (CException* e) {
        LogPrintf("Failed to write %s : %s", (LPCSTR)strPath, (LPCSTR)TakeExceptionMessage(e));
        return FALSE;
    }
    return TRUE;
}

void CCDTOCItemManager::Written(const CString& strPath, BOOL bAddToCatalog, LPCSTR pszName)
{
    // Call it only once the file is closed: AddEntry is given size 0 and no time, and reads both
    // from the disc. The list goes to the burn as the extra files.
    m_writtenFiles.Add(strPath);
    if (bAddToCatalog)
        AddEntry(strPath, pszName, 0, -1, "");
}

BOOL CCDTOCItemManager::WriteVolumeSetCatalog(LPCSTR pszFolder, BOOL bUseTemp, BOOL bAddToCatalog)
{
    m_writtenFiles.RemoveAll();
    CString strFolder = pszFolder;
    // With bUseTemp the caller's folder is not used: the job's temp folder is taken, or a new one
    // when the job has none.
    if (bUseTemp) {
        strFolder = GetItemJobHost().GetBackupTempDir();
        if (strFolder.IsEmpty())
            strFolder = CreateUniqueTempFolder("");
        if (strFolder.IsEmpty()) {
            LogPrintf("%s", g_szPlaylistOpenFailed);
            return FALSE;
        }
    }
    CString strIndex = JoinPath(strFolder, g_szIndexName);
    // The index is written before Written can add an entry for it, so it shows the catalog as it
    // was before this call's additions.
    if (!StoreDataFile(strIndex, *this))
        return FALSE;
    Written(strIndex, bAddToCatalog, g_szIndexName);
    CString strNames = JoinPath(strFolder, g_szNameIndexName);
    if (!StoreDataFile(strNames, m_nameMap))
        return FALSE;
    Written(strNames, bAddToCatalog, g_szNameIndexName);
    CString strCrcs = JoinPath(strFolder, g_szCrcIndexName);
    if (!StoreDataFile(strCrcs, m_crcMap))
        return FALSE;
    Written(strCrcs, bAddToCatalog, g_szCrcIndexName);
    // The header last: a set folder with it has every catalog file.
    CString strHeader = JoinPath(strFolder, g_szHeaderName);
    if (!WriteHeaderFile(strHeader))
        return FALSE;
    Written(strHeader, bAddToCatalog, g_szHeaderName);
    return TRUE;
}

BOOL CCDTOCItemManager::StoreIndexFiles(LPCSTR pszFolder, CStringArray& files, CStringArray& names)
{
    // The two lists run in parallel, a path and its stored name at the same index, and both stay
    // empty on FALSE.
    files.RemoveAll();
    names.RemoveAll();
    CString strIndex = JoinPath(pszFolder, g_szIndexName);
    CString strNames = JoinPath(pszFolder, g_szNameIndexName);
    // Both files or neither: when the second fails, the first is deleted too, so that no index is
    // left without its name map.
    if (!StoreDataFile(strIndex, *this) || !StoreDataFile(strNames, m_nameMap)) {
        ::DeleteFileA(strIndex);
        ::DeleteFileA(strNames);
        return FALSE;
    }
    files.Add(strIndex);
    names.Add(g_szIndexName);
    files.Add(strNames);
    names.Add(g_szNameIndexName);
    return TRUE;
}

CString CCDTOCItemManager::PieceName(LPCSTR pszName, int nPiece) const
{
    CString strPiece = pszName;
    // With the run identity "R7", pieces 0 and 2 of "a.txt" are "a.txt.R7.000" and "a.txt.R7.002".
    // Without one they are "a.txt" and "a.txt.002". FileNameOf undoes this and must be changed
    // along with it.
    if (!m_strRunId.IsEmpty())
        strPiece.Format("%s.%s.%.3d", pszName, (LPCSTR)m_strRunId, nPiece);
    else if (nPiece > 0)
        strPiece.Format("%s.%.3d", pszName, nPiece);
    return strPiece;
}

BOOL CCDTOCItemManager::FindPiece(LPCSTR pszName, int nPiece, int& nNumber, int& nVolume) const
{
    // The plain name is tried first, as a file that was not cut has no piece number; only then the
    // name a cut file's first piece carries under a run identity.
    if (nPiece == 0)
        return FindByName(pszName, nNumber, nVolume) ||
               (!m_strRunId.IsEmpty() && FindByName(PieceName(pszName, 0), nNumber, nVolume));
    if (!FindByName(PieceName(pszName, nPiece), nNumber, nVolume))
        return FALSE;
    if (!m_strRunId.IsEmpty())
        return TRUE;
    // Without a run identity, "a.txt.001" may be a file really called that. It counts as a piece
    // of "a.txt" only when both entries come from the same source path.
    int nFirst = -1, nFirstVolume = -1;
    const CCDObject* pPiece = EntryAt(nNumber);
    const CCDObject* pFirst = FindByName(pszName, nFirst, nFirstVolume) ? EntryAt(nFirst) : nullptr;
    if (pFirst != nullptr && pFirst->m_strSourcePath.CompareNoCase(pPiece->m_strSourcePath) == 0)
        return TRUE;
    // FindByName has already filled these in, and a refused piece must look like one not found.
    nNumber = -1;
    nVolume = -1;
    return FALSE;
}

CString CCDTOCItemManager::FileNameOf(const CCDObject& entry) const
{
    const CString& strName = entry.m_strStoredName;
    int nDot = strName.ReverseFind('.');
    // A piece number is a last dot with exactly three digits: in "a.txt.002" the length is 9 and
    // the dot at 5, which leaves 4. Any other name is the file's own.
    if (nDot < 0 || strName.GetLength() - nDot != 4 || strName.Mid(nDot + 1).SpanIncluding("0123456789").GetLength() != 3)
        return strName;
    CString strFile = strName.Left(nDot);
    if (!m_strRunId.IsEmpty()) {
        // "a.txt.R7.002" has become "a.txt.R7" and now loses ".R7". A name that only happens to
        // end in three digits lacks the identity and is given back whole.
        CString strSuffix = "." + m_strRunId;
        if (strFile.GetLength() > strSuffix.GetLength() && strFile.Right(strSuffix.GetLength()) == strSuffix)
            return strFile.Left(strFile.GetLength() - strSuffix.GetLength());
        return strName;
    }
    // Without an identity the shorter name is believed only on the proof FindPiece asks for: an
    // entry of that name from the same source path.
    int nNumber = -1, nVolume = -1;
    CCDObject first;
    if (FindByName(strFile, nNumber, nVolume) && GetEntry(nNumber, first) &&
        first.m_strSourcePath.CompareNoCase(entry.m_strSourcePath) == 0)
        return strFile;
    return strName;
}

BOOL CCDTOCItemManager::LoadNameIndex(LPCSTR pszFolder)
{
    CString strPath = JoinPath(pszFolder, g_szNameIndexName);
    if (::GetFileAttributesA(strPath) == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    CFile file;
    if (!OpenDataFile(file, strPath, FALSE, g_szPlaylistOpenFailed))
        return FALSE;
    return LoadDataFile(file, strPath, m_nameMap);
}

BOOL CCDTOCItemManager::LoadCrcIndex(LPCSTR pszFolder)
{
    CString strPath = JoinPath(pszFolder, g_szCrcIndexName);
    // Emptied before the load and again when it fails, so that GetEntryCrc finds nothing rather
    // than values of another set or of a half-read file.
    m_crcMap.RemoveAll();
    if (::GetFileAttributesA(strPath) == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    CFile file;
    if (!OpenDataFile(file, strPath, FALSE, g_szPlaylistOpenFailed))
        return FALSE;
    if (LoadDataFile(file, strPath, m_crcMap))
        return TRUE;
    m_crcMap.RemoveAll();
    return FALSE;
}

void CCDTOCItemManager::SetEntryCrc(LPCSTR pszStoredName, DWORD nCrc)
{
    // The map holds int, and the casts keep all 32 bits: 0xFFFFFFFF is held as -1 and comes back
    // as 0xFFFFFFFF.
    m_crcMap.SetAt(pszStoredName, (int)nCrc);
}

BOOL CCDTOCItemManager::GetEntryCrc(LPCSTR pszStoredName, DWORD& nCrc) const
{
    int nValue = 0;
    // Only the lookup tells whether a CRC is known, as 0 is a possible CRC too.
    if (!m_crcMap.Lookup(pszStoredName, nValue))
        return FALSE;
    nCrc = (DWORD)nValue;
    return TRUE;
}

BOOL CCDTOCItemManager::BurnCurrentVolume(LPCSTR pszDiscPath, int nFlag)
{
    CBurnRequest request;
    request.strDiscPath = pszDiscPath;
    request.nDrive = GetCurrentJob().m_nDiscDrive;
    request.bBf0 = m_bBlowfishFolder;
    // The request points at the catalog's own arrays, so they must not change until Burn returns.
    if (m_nCurrentVolume >= 0 && m_nCurrentVolume < (int)m_volumes.GetSize())
        request.pEntries = &GetVolume(m_nCurrentVolume)->m_files;
    request.pExtraFiles = &m_writtenFiles;
    request.nFlag = nFlag;
    CString strMessage;
    BOOL bBurned = GetDiscServices().Burn(request, strMessage) != IDCANCEL;
    if (!bBurned) {
        ReportDiscMessage(strMessage);
        CString strText;
        strText.LoadString(IDS_BURN_FAILED);
        CPromptLayer::MessageBox(strText, nullptr, MB_OK | MB_ICONSTOP);
    }
    CString strTemp = GetItemJobHost().GetBackupTempDir();
    // This runs after a failed burn as well, and spares a folder whose path does not begin with
    // the temp folder's. An empty temp path would match any folder, hence the check for it.
    if (!m_strBlowfishFolder.IsEmpty() && !strTemp.IsEmpty() &&
        m_strBlowfishFolder.Left(strTemp.GetLength()).CompareNoCase(strTemp) == 0) {
        DeleteTree(m_strBlowfishFolder, TRUE, TRUE);
        ::RemoveDirectoryA(m_strBlowfishFolder);
    }
    return bBurned;
}

BOOL CCDTOCItemManager::LoadIndex(LPCSTR pszFolder)
{
    CString strPath = JoinPath(pszFolder, g_szIndexName);
    CFile file;
    if (!OpenDataFile(file, strPath, FALSE, g_szPlaylistOpenFailed))
        return FALSE;
    BOOL bResult = LoadDataFile(file, strPath, *this);
    // Set after a failed load too, so that both members fit the volumes held. The last volume
    // becomes the current one in place of the stored choice; with no volumes it is -1, and
    // AddEntry refuses entries for the current volume until NewVolume is called.
    m_nVolumeCount = (int)m_volumes.GetSize();
    m_nCurrentVolume = m_nVolumeCount - 1;
    return bResult;
}
