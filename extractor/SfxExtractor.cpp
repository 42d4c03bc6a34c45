/*
 * Copies the files carried at the end of an executable out into a folder. ExtractAllFrom loads the
 * table through ReadTable, then opens the executable once and hands it to ExtractEntry for each
 * entry, which seeks to the entry's data and copies it in blocks. The first result other than
 * sfxSuccess ends the run; files copied before it stay, and clearing them is left to the caller.
 */
#include "extractor/SfxExtractor.h"

#include "foundation/PathParts.h"
#include "foundation/RunLog.h"
#include "transfer/SfxFile.h"

#include <algorithm>

namespace {

const DWORD kCopyBlock = 1000;
// The progress callback comes about once per this many bytes, so the window is not flooded.
const ULONGLONG kProgressStep = 150000;

}  // namespace

int CSfxExtractor::ExtractAll(LPCSTR pszFolder, SFX_FILE_CALLBACK pfnFileStart, void* pCookie)
{
    return ExtractAllFrom(GetModulePath(), pszFolder, pfnFileStart, pCookie);
}

int CSfxExtractor::ExtractAllFrom(LPCSTR pszExePath, LPCSTR pszFolder, SFX_FILE_CALLBACK pfnFileStart, void* pCookie)
{
    // Reset first, so that the count and the error read afterwards belong to this run even when
    // the table cannot be read.
    m_nExtracted = 0;
    m_dwWriteError = 0;
    CString strFolder = pszFolder;
    AddSeparator(strFolder);
    int nResult = ReadTable(pszExePath);
    if (nResult != sfxSuccess)
        return nResult;
    CSfxFile source;
    if (!source.OpenRead(pszExePath)) {
        LogPrintf("Cannot open %s to copy its files", pszExePath);
        return sfxCannotRead;
    }
    for (int nIndex = GetCount() - 1; nIndex >= 0; nIndex--) {
        if (pfnFileStart != nullptr)
            pfnFileStart(const_cast<SfxFileEntry*>(&GetEntry(nIndex)), pCookie);
        nResult = ExtractEntry(source, nIndex, strFolder, pCookie);
        if (nResult != sfxSuccess)
            return nResult;
        m_nExtracted++;
    }
    return sfxSuccess;
}

int CSfxExtractor::ExtractEntry(CSfxFile& source, int nIndex, LPCSTR pszFolder, void* pCookie)
{
    const SfxFileEntry& entry = GetEntry(nIndex);
    CString strTarget = CString(pszFolder) + entry.m_strName;
    CSfxFile target;
    if (!target.CreateAlways(strTarget)) {
        // Saved before logging, which could change the thread's last error.
        m_dwWriteError = ::GetLastError();
        LogPrintf("Cannot create %s (error %lu)", (LPCSTR)strTarget, m_dwWriteError);
        return sfxCannotCreate;
    }
    SFX_PROGRESS_CALLBACK pfnProgress = GetProgressCallback();
    BYTE buffer[kCopyBlock];
    ULONGLONG nDone = 0;
    ULONGLONG nNext = 0;
    ULONGLONG nReported = 0;
    // A failed seek skips the loop but still goes through the close and delete below, since the
    // target already exists.
    int nResult = source.Seek(entry.m_nOffset) ? sfxSuccess : (int)sfxShortSource;
    while (nResult == sfxSuccess && nDone < entry.m_nSize) {
        // The last block takes only what is left: 2500 bytes go as 1000, 1000 and 500, so the read
        // does not run past the entry's data.
        DWORD nWanted = (DWORD)std::min<ULONGLONG>(kCopyBlock, entry.m_nSize - nDone);
        DWORD nRead = 0;
        if (!source.Read(buffer, nWanted, nRead) || nRead != nWanted) {
            nResult = sfxShortSource;
            break;
        }
        // A write that takes fewer bytes than given sets no error: that is a disk filling up.
        ::SetLastError(0);
        if (!target.Write(buffer, nRead)) {
            m_dwWriteError = ::GetLastError() != 0 ? ::GetLastError() : (DWORD)ERROR_DISK_FULL;
            nResult = sfxCannotCreate;
            break;
        }
        nDone += nRead;
        // With 1000-byte blocks the reports come at 1000, 151000 and 301000 bytes: at 150000 the
        // count only equals nNext, which is not enough.
        if (pfnProgress != nullptr && nDone > nNext) {
            nNext += kProgressStep;
            nReported = nDone;
            pfnProgress((DWORD)nDone, (DWORD)(nDone >> 32), pCookie);
        }
    }
    // The file's last bytes are reported too, so a bar of the file ends full.
    if (nResult == sfxSuccess && pfnProgress != nullptr && nDone > 0 && nDone != nReported)
        pfnProgress((DWORD)nDone, (DWORD)(nDone >> 32), pCookie);
    // A failed flush counts as a failed write: the copy is deleted below although its blocks were
    // all accepted.
    if (nResult == sfxSuccess && !target.Flush()) {
        m_dwWriteError = ::GetLastError();
        nResult = sfxCannotCreate;
    }
    target.Close();
    if (nResult != sfxSuccess) {
        LogPrintf("Failed to copy %s out of the program (code %d, error %lu)", (LPCSTR)entry.m_strName, nResult,
                  m_dwWriteError);
        ::DeleteFileA(strTarget);
    }
    return nResult;
}
