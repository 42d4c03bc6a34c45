/*
 * Assembles one executable from a stub resource and a list of files. AddFile collects entries;
 * Build then checks sizes and paths, writes everything to a temporary file and moves that over the
 * target. The copying step records in each entry the offset at which its data landed, so the table
 * can be written only after the last file. Position, running total and number of progress calls
 * are passed by reference through the copying, so they carry on from file to file. A result other
 * than sfxSuccess ends the build.
 */
#include "transfer/SfxBuilder.h"

#include "foundation/RunLog.h"
#include "transfer/SfxFile.h"

#include <vector>

namespace {

// Big blocks keep the system calls few; the progress rule below does not depend on their size.
const DWORD kCopyBlock = 65536;
const ULONGLONG kProgressStep = 150000;
// The greatest value that the table's 32-bit fields can hold.
const ULONGLONG kMax32 = 0xFFFFFFFFull;
const char kStubType[] = "SFX_EXE";

// Falls back to the path as given when the call fails or the buffer is too small; in the latter
// case the call returns the size it needs, which is not below the buffer's size.
CString FullPath(LPCSTR pszPath)
{
    char szFull[MAX_PATH * 2];
    char* pszName = nullptr;
    DWORD n = ::GetFullPathNameA(pszPath, sizeof(szFull), szFull, &pszName);
    return n > 0 && n < sizeof(szFull) ? CString(szFull) : CString(pszPath);
}

// The volume and index of an existing file; FALSE when it cannot be opened.
BOOL GetFileIdentity(LPCSTR pszPath, BY_HANDLE_FILE_INFORMATION& info)
{
    // Access 0 asks for no reading or writing, only for the file's information, so another
    // program's share mode does not get in the way.
    HANDLE h = ::CreateFileA(pszPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    BOOL bOk = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    return bOk;
}

// Appends the lowest byte first: 0x00012345 becomes 45 23 01 00. The reader puts the bytes
// together in the same order.
void PutDword(std::vector<BYTE>& bytes, DWORD n)
{
    for (int i = 0; i < 4; i++)
        bytes.push_back((BYTE)(n >> (8 * i)));
}

}  // namespace

const char CSfxBuilder::kMarkerV2[] = "!ZEXE_SFX_V2!";

CSfxBuilder::CSfxBuilder() : m_nCount(0), m_nTrailerLength(0), m_pfnProgress(nullptr)
{
}

BOOL CSfxBuilder::AddFile(LPCSTR pszPath)
{
    // The next slot is filled in place and counted only on success, so after a failure the same
    // slot is used again.
    if (m_nCount >= kMaxEntries || !m_entries[m_nCount].SetFromFile(pszPath))
        return FALSE;
    m_nCount++;
    return TRUE;
}

BOOL CSfxBuilder::SetProgressCallback(SFX_PROGRESS_CALLBACK pfnProgress)
{
    m_pfnProgress = pfnProgress;
    return TRUE;
}

BOOL CSfxBuilder::FindStub(UINT nResourceId, const void*& pStub, DWORD& nStubSize)
{
    // The handle is looked up first because the resource may lie in another module than the
    // executable. The later calls must use that same handle.
    HINSTANCE hModule = AfxFindResourceHandle(MAKEINTRESOURCEA(nResourceId), kStubType);
    HRSRC hResource = ::FindResourceA(hModule, MAKEINTRESOURCEA(nResourceId), kStubType);
    HGLOBAL hLoaded = hResource != nullptr ? ::LoadResource(hModule, hResource) : nullptr;
    pStub = hLoaded != nullptr ? ::LockResource(hLoaded) : nullptr;
    nStubSize = hResource != nullptr ? ::SizeofResource(hModule, hResource) : 0;
    return pStub != nullptr;
}

int CSfxBuilder::CheckSizes(ULONGLONG nStubSize) const
{
    // Starts with the count field and the marker, 17 bytes together. A stub of 100000 bytes and
    // one file "a.txt" of 500 bytes give 100000 + 17 + 500 + 12 + 5 = 100534.
    ULONGLONG nTotal = nStubSize + 4 + kMarkerLength;
    for (int i = 0; i < m_nCount; i++) {
        const SfxFileEntry& entry = m_entries[i];
        if (entry.m_nSize > kMax32) {
            LogPrintf("Self-extractor: the file %s is 4 GB or larger", (LPCSTR)entry.m_strPath);
            return sfxTooLarge;
        }
        // The 12 bytes are the record's offset, size and name length. The sum is 64 bits wide, so
        // it passes the limit instead of wrapping.
        nTotal += entry.m_nSize + 12 + entry.m_strName.GetLength();
    }
    if (nTotal > kMax32) {
        LogPrintf("Self-extractor: the program would be 4 GB or larger (%I64u bytes)", nTotal);
        return sfxTooLarge;
    }
    return sfxSuccess;
}

BOOL CSfxBuilder::OutputIsInput(LPCSTR pszOutput) const
{
    CString strOutput = FullPath(pszOutput);
    BY_HANDLE_FILE_INFORMATION output;
    BOOL bOutputExists = GetFileIdentity(pszOutput, output);
    for (int i = 0; i < m_nCount; i++) {
        // Comparing text finds the same path even when it cannot be opened. The volume and file
        // index below find one file reached under two spellings, such as a short name or a hard
        // link.
        if (FullPath(m_entries[i].m_strPath).CompareNoCase(strOutput) == 0)
            return TRUE;
        BY_HANDLE_FILE_INFORMATION input;
        if (bOutputExists && GetFileIdentity(m_entries[i].m_strPath, input) &&
            input.dwVolumeSerialNumber == output.dwVolumeSerialNumber &&
            input.nFileIndexHigh == output.nFileIndexHigh && input.nFileIndexLow == output.nFileIndexLow)
            return TRUE;
    }
    return FALSE;
}

int CSfxBuilder::Build(UINT nResourceId, LPCSTR pszOutput, SFX_FILE_CALLBACK pfnFileDone, void* pContext)
{
    if (m_nCount < 1)
        return sfxNoEntries;
    const void* pStub = nullptr;
    DWORD nStubSize = 0;
    if (!FindStub(nResourceId, pStub, nStubSize)) {
        LogPrintf("Self-extractor: no SFX_EXE resource %u", nResourceId);
        return sfxNoStub;
    }
    int nResult = CheckSizes(nStubSize);
    if (nResult != sfxSuccess)
        return nResult;
    // Must come before anything is written: the final move would replace the added file with the
    // program.
    if (OutputIsInput(pszOutput)) {
        LogPrintf("Self-extractor: the output %s is one of the files to add", pszOutput);
        return sfxCannotCreate;
    }

    CString strOutput = FullPath(pszOutput);
    // Keeps the closing backslash. Without any backslash ReverseFind gives -1, the folder is empty
    // and the build stops below.
    CString strFolder = strOutput.Left(strOutput.ReverseFind('\\') + 1);
    char szTemp[MAX_PATH];
    // With a unique number of 0 the call also creates the file, which is why it is opened with
    // CreateAlways below; CreateNew would fail on it.
    if (strFolder.IsEmpty() || ::GetTempFileNameA(strFolder, "ZBM", 0, szTemp) == 0) {
        LogPrintf("Self-extractor: cannot create a file in the folder of %s", pszOutput);
        return sfxCannotCreate;
    }
    CSfxFile output;
    if (!output.CreateAlways(szTemp) || !output.Write(pStub, nStubSize)) {
        nResult = sfxCannotCreate;
    } else {
        nResult = WriteFilesAndTable(output, nStubSize, pfnFileDone, pContext);
        if (nResult == sfxSuccess && !output.Flush())
            nResult = sfxCannotCreate;
    }
    // The handle shares nothing, so it has to be closed before the file can be moved or deleted.
    output.Close();
    // Source and target are in one folder, so this is a rename and copies no data.
    if (nResult == sfxSuccess && !::MoveFileExA(szTemp, strOutput, MOVEFILE_REPLACE_EXISTING))
        nResult = sfxCannotCreate;
    if (nResult != sfxSuccess) {
        ::DeleteFileA(szTemp);
        LogPrintf("Self-extractor: building %s failed with %d", pszOutput, nResult);
    }
    return nResult;
}

int CSfxBuilder::WriteFilesAndTable(CSfxFile& output, ULONGLONG nStart, SFX_FILE_CALLBACK pfnFileDone,
                                    void* pContext)
{
    ULONGLONG nPosition = nStart;
    ULONGLONG nTotal = 0;
    int nCalls = 0;
    for (int i = 0; i < m_nCount; i++) {
        int nResult = CopyEntry(output, m_entries[i], nPosition, nTotal, nCalls, pContext);
        if (nResult != sfxSuccess)
            return nResult;
        if (pfnFileDone != nullptr)
            pfnFileDone(&m_entries[i], pContext);
    }

    std::vector<BYTE> table;
    for (int i = 0; i < m_nCount; i++) {
        const SfxFileEntry& entry = m_entries[i];
        PutDword(table, entry.m_nOffset);
        PutDword(table, (DWORD)entry.m_nSize);
        table.insert(table.end(), (LPCSTR)entry.m_strName, (LPCSTR)entry.m_strName + entry.m_strName.GetLength());
        PutDword(table, (DWORD)entry.m_strName.GetLength());
    }
    // The count and marker come last, at a fixed distance from the end, where the reader starts.
    // The marker goes in without its closing NUL.
    PutDword(table, (DWORD)m_nCount);
    table.insert(table.end(), kMarkerV2, kMarkerV2 + kMarkerLength);
    return output.Write(table.data(), (DWORD)table.size()) ? sfxSuccess : sfxCannotCreate;
}

int CSfxBuilder::CopyEntry(CSfxFile& output, SfxFileEntry& entry, ULONGLONG& nPosition, ULONGLONG& nTotal,
                           int& nCalls, void* pContext)
{
    CSfxFile input;
    if (!input.OpenRead(entry.m_strPath)) {
        LogPrintf("Self-extractor: cannot open %s", (LPCSTR)entry.m_strPath);
        return sfxCannotRead;
    }
    // Build has run CheckSizes by now, which keeps the end of the program, and so each offset,
    // within 32 bits.
    entry.m_nOffset = (DWORD)nPosition;
    std::vector<BYTE> buffer(kCopyBlock);
    // Copies the size recorded by AddFile, so bytes added to the file since then are left out. An
    // empty file skips the loop but still gets its offset and table record.
    for (ULONGLONG nCopied = 0; nCopied < entry.m_nSize;) {
        DWORD nWanted = (DWORD)std::min<ULONGLONG>(kCopyBlock, entry.m_nSize - nCopied);
        DWORD nRead = 0;
        if (!input.Read(buffer.data(), nWanted, nRead) || nRead == 0) {
            // The file shrank since it was added: its recorded size can never be reached.
            LogPrintf("Self-extractor: %s ends before its %I64u bytes", (LPCSTR)entry.m_strPath, entry.m_nSize);
            return sfxCannotRead;
        }
        if (!output.Write(buffer.data(), nRead)) {
            LogPrintf("Self-extractor: writing failed (%lu)", ::GetLastError());
            return sfxCannotCreate;
        }
        nCopied += nRead;
        nPosition += nRead;
        nTotal += nRead;
        // One block makes at most one call. With full blocks the first call comes at 65536 bytes
        // (above 0), none at 131072 (not above 150000), the next at 196608.
        if (m_pfnProgress != nullptr && nTotal > kProgressStep * (ULONGLONG)nCalls) {
            nCalls++;
            m_pfnProgress((DWORD)nTotal, (DWORD)(nTotal >> 32), pContext);
        }
    }
    return sfxSuccess;
}
