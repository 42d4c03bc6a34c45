/*
 * Sends each operation on a backup either to the ZIP base class or to the copies in a volume set's
 * folder. For a set, the catalog turns the entry number into a stored name and size, a second
 * lookup by that name gives the CRC-32 if there is one, and the base class then tests or unpacks
 * the copy as a plain file. Numbers are narrowed to 16 bits only after a range check. The
 * closed-size sum is kept between calls, so it depends on entries being appended.
 */
#include "engine/BackupArchive.h"

#include "engine/CDTOCItemManager.h"
#include "engine/CatalogFiles.h"
#include "engine/ItemJobHost.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/RunLog.h"
#include "mfc/WordArray.h"
#include "zip/Blowfish.h"
#include "zip/ZipException.h"

CBackupArchive::CBackupArchive(CCDTOCItemManager& catalog, const CString& strDiscFolder)
    : m_catalog(catalog), m_strDiscFolder(strDiscFolder)
{
}

BOOL CBackupArchive::AddFile(CZipAddNewFileInfo& info)
{
    switch (m_nMode) {
    case modeOneArchive:
        return AddNewFile(info);
    case modeVolumeSet:
        return AddNewFilePartial(info);
    default:
        return TRUE;
    }
}

BOOL CBackupArchive::GetFileInfo(CZipFileHeader& header, int nNumber)
{
    // The range is checked before the cast: 65536 as a WORD would be 0 and answer for the first
    // entry.
    if (m_nMode == modeOneArchive)
        return nNumber >= 0 && nNumber <= 0xFFFF && CZipArchive::GetFileInfo(header, (WORD)nNumber);
    if (!m_catalog.GetFileInfo(header, nNumber))
        return FALSE;
    // When the catalog has no CRC for the name, the header stays as the catalog filled it.
    DWORD nCrc = 0;
    if (m_catalog.GetEntryCrc(header.GetFileName(), nCrc))
        header.m_uCrc32 = nCrc;
    return TRUE;
}

CString CBackupArchive::GetSetFolder() const
{
    return m_strReadFolder.IsEmpty() ? GetDestinationPath() : m_strReadFolder;
}

BOOL CBackupArchive::TestFile(int nNumber, DWORD nBufSize)
{
    if (m_nMode == modeOneArchive)
        return nNumber >= 0 && nNumber <= 0xFFFF && CZipArchive::TestFile((WORD)nNumber, nBufSize);
    CZipFileHeader header;
    if (!m_catalog.GetFileInfo(header, nNumber))
        return FALSE;
    DWORD nCrc = 0;
    // Whether the CRC is known travels separately, because 0 is itself a valid CRC-32, that of an
    // empty file for one.
    BOOL bCrcKnown = m_catalog.GetEntryCrc(header.GetFileName(), nCrc);
    header.m_uCrc32 = nCrc;
    // A set written for a disc lies in its folder below the drive root; any other in the set folder.
    CString strFolder = m_strDiscFolder.IsEmpty() ? GetSetFolder() : m_strDiscFolder;
    return TestFolderFile(0, header, strFolder, 65536, bCrcKnown != FALSE);
}

BOOL CBackupArchive::ExtractFile(int nNumber, LPCSTR pszFolder, bool bFullPath, LPCSTR pszNewName, DWORD nBufSize,
                                 DWORD nOwnSize)
{
    if (m_nMode == modeOneArchive)
        return nNumber >= 0 && nNumber <= 0xFFFF &&
               CZipArchive::ExtractFile((WORD)nNumber, pszFolder, bFullPath, pszNewName, nBufSize, nOwnSize);
    ForgetLastTarget();
    CCDObject entry;
    if (!m_catalog.GetEntry(nNumber, entry))
        return FALSE;
    // The second name is passed on only for an entry whose m_strDiscPath2 is filled.
    CString strAltName = entry.m_strDiscPath2.IsEmpty() ? CString() : entry.m_strDiscPath;
    CString strCopy = GetItemJobHost().ExtractBackupFileToTemp(entry.m_strStoredName, strAltName, FALSE);
    if (strCopy.IsEmpty())
        return FALSE;
    CString strNewName = pszNewName != nullptr ? CString(pszNewName) : CString();
    // A name given by the caller wins. The source path steps in only under Blowfish and when
    // m_strDiscPath2 is empty.
    if (m_bBlowfish && entry.m_strDiscPath2.IsEmpty() && strNewName.IsEmpty())
        strNewName = entry.m_strSourcePath;
    // The copy must be the one the catalog describes: its size, and its CRC-32 when known.
    CZipFileHeader expected;
    // For a set the length comes from the catalog entry; nOwnSize matters only to the ZIP branch
    // above.
    expected.m_uUncomprSize = entry.m_nSize;
    DWORD nCrc = 0;
    bool bCrcKnown = m_catalog.GetEntryCrc(entry.m_strStoredName, nCrc) != FALSE;
    expected.m_uCrc32 = nCrc;
    return ExtractFolderFile(0, pszFolder, bFullPath, strNewName, nBufSize, strCopy, entry.m_nSize, &expected,
                             bCrcKnown);
}

void CBackupArchive::DeleteFiles(const CDWordArray& numbers)
{
    if (m_nMode == modeOneArchive) {
        CWordArray indexes;
        for (INT_PTR i = 0; i < numbers.GetSize(); ++i) {
            // Larger numbers are dropped, not cut: 65536 would turn into 0 and delete the first
            // entry.
            if (numbers[i] <= 0xFFFF)
                indexes.Add((WORD)numbers[i]);
        }
        CZipArchive::DeleteFiles(indexes);
        return;
    }
    CString strSetFolder = GetSetFolder();
    // Relies on the numbers being in ascending order. With 2 and 5, removing 2 first would move
    // entry 5 to 4, and the next removal would hit the wrong one.
    for (INT_PTR i = numbers.GetSize() - 1; i >= 0; --i) {
        CZipFileHeader header;
        if (!m_catalog.GetFileInfo(header, (int)numbers[i]))
            continue;
        // Built before RemoveEntry, after which the number no longer leads to this name.
        CString strPath = strSetFolder + "\\" + header.GetFileName();
        m_catalog.RemoveEntry((int)numbers[i]);
        // A Blowfish set keeps the copy as a .bf0 file.
        for (const CString& strFile : {strPath, strPath + ".bf0"}) {
            // Either name may be absent. The attributes are reset below because DeleteFileA
            // refuses a read-only file.
            if (!IsExistingFile(strFile))
                continue;
            ::SetFileAttributesA(strFile, FILE_ATTRIBUTE_NORMAL);
            LogPrintf("Delete File : %s", (LPCSTR)strFile);
            ::DeleteFileA(strFile);
        }
        CString strFolder = strPath.Left(strPath.ReverseFind('\\'));
        // The path begins with the set folder, so its folder compares equal or greater. For
        // C:\Set\a.txt it is C:\Set itself, which stays; for C:\Set\Sub\a.txt it is C:\Set\Sub,
        // which goes once empty. Folders further up are not tried.
        if (strFolder.CompareNoCase(strSetFolder) > 0 && IsFolderEmpty(strFolder)) {
            ::RemoveDirectoryA(strFolder);
            LogPrintf("Remove Directory : %s", (LPCSTR)strFolder);
        }
    }
}

BOOL CBackupArchive::AddCatalogFile(LPCSTR pszFilePath, LPCSTR pszNameInZip)
{
    CZipAddNewFileInfo info(pszFilePath, pszNameInZip);
    info.m_iComprLevel = -1;
    info.m_iSmartLevel = CZipAddNewFileInfo::smSafe;
    info.m_nBufSize = 65536;
    // An exception from the add becomes FALSE here, so callers have one kind of failure to handle.
    try {
        return AddNewFile(info);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

int CBackupArchive::FindEntryOf(CZipArchive& archive, LPCSTR pszName)
{
    int nIndex = archive.FindFile(pszName);
    if (nIndex >= 0 || !archive.IsBlowfishMode())
        return nIndex;
    // The lookup depends on the cipher mode, so it is switched off for the second search and on
    // again before returning.
    archive.SetBlowfishMode(false, "");
    nIndex = archive.FindFile(pszName);
    archive.SetBlowfishMode(true, "");
    return nIndex;
}

BOOL CBackupArchive::HoldsCatalogSize(CZipArchive& archive, int nIndex, DWORD nCatalogSize)
{
    CZipFileHeader header;
    if (nIndex < 0 || nIndex > 0xFFFF || !archive.CZipArchive::GetFileInfo(header, (WORD)nIndex))
        return FALSE;
    CString strName = header.GetFileName();
    BOOL bEnciphered = strName.GetLength() > 4 && strName.Right(4).CompareNoCase(".bf0") == 0;
    // Blowfish works on blocks of 8 bytes, so a piece of 10 bytes in the catalog matches a .bf0
    // entry of 16.
    return header.m_uUncomprSize == (bEnciphered ? CBlowfish::PaddedLength(nCatalogSize) : nCatalogSize);
}

BOOL CBackupArchive::ReadPartsCatalog(CCDTOCItemManager& catalog, LPCSTR pszTempBase)
{
    CString strFolder = CreateUniqueTempFolder(pszTempBase);
    if (strFolder.IsEmpty())
        return FALSE;
    BOOL bLoaded = FALSE;
    // Exceptions are caught here so that the clean-up below runs either way; the file goes first,
    // as only an empty folder can be removed.
    try {
        int nIndex = FindEntryOf(*this, "index.zdx");
        // The chain stops at the first failure, so the name map is rebuilt only from an index that
        // was loaded.
        bLoaded = nIndex >= 0 && CZipArchive::ExtractFile((WORD)nIndex, strFolder, false) && catalog.LoadIndex(strFolder) &&
                  catalog.RebuildNameMap();
    } catch (CException* e) {
        LogPrintf("The catalog of the backup cannot be read : %s", (LPCSTR)TakeExceptionMessage(e));
    }
    ::DeleteFileA(JoinPath(strFolder, "index.zdx"));
    ::RemoveDirectoryA(strFolder);
    return bLoaded;
}

ULONGLONG CBackupArchive::GetClosedSize() const
{
    if (IsClosed() || m_storage.m_pFile == nullptr)
        return 0;
    int nCount = m_centralDir.GetCount();
    // Another archive, or entries given up since: the sum starts anew.
    if (nCount < m_nDirectoryCounted || (nCount > 0 && m_centralDir.GetAt(0) != m_pDirectoryFirst)) {
        m_uDirectoryBytes = 0;
        m_nDirectoryCounted = 0;
    }
    m_pDirectoryFirst = nCount > 0 ? m_centralDir.GetAt(0) : nullptr;
    // With 100 records summed and one entry added, only record 100 is read, so asking after each
    // entry stays cheap.
    for (; m_nDirectoryCounted < nCount; ++m_nDirectoryCounted)
        m_uDirectoryBytes += m_centralDir.GetAt(m_nDirectoryCounted)->HeaderSize(false);
    return m_storage.GetPosition() + m_uDirectoryBytes + m_centralDir.GetSize(false) + GetPendingHeadMarkSize();
}
