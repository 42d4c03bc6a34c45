/*
 * Writes the stream to a sibling of the target, the same path with ".new" added, and then renames
 * it over the target, so a failed write leaves the old contents alone. The rename is tried again
 * while others hold the target open.
 */
#include "classlib/ArchiveFile.h"

#include "mfc/File.h"

namespace {

// How long a replacement waits for the target's readers to let it go, and how often it looks.
const DWORD kReaderPatienceMs = 3000;
const DWORD kReaderRetryMs = 15;

}  // namespace

ArchiveFileResult SaveArchiveFile(LPCSTR pszPath, const std::function<void(CArchive&)>& write, CException** ppError)
{
    if (ppError != nullptr)
        *ppError = nullptr;
    CString strTemp = CString(pszPath) + ".new";
    CFile file;
    if (!file.Open(strTemp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return archiveFileNotCreated;
    BOOL bWritten = FALSE;
    try {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // Closing the archive flushes its buffer, and the file must be closed too, because its
        // exclusive sharing would block the move.
        ar.Close();
        file.Close();
        bWritten = TRUE;
    } catch (CException* e) {
        file.Abort();
        if (ppError != nullptr)
            *ppError = e;
        else
            e->Delete();
    }
    if (bWritten && MoveOverWhenFree(strTemp, pszPath, MOVEFILE_WRITE_THROUGH))
        return archiveFileSaved;
    ::DeleteFileA(strTemp);
    return archiveFileNotWritten;
}

BOOL MoveOverWhenFree(LPCSTR pszFrom, LPCSTR pszTo, DWORD dwFlags)
{
    const DWORD dwStart = ::GetTickCount();
    for (;;) {
        if (::MoveFileExA(pszFrom, pszTo, dwFlags | MOVEFILE_REPLACE_EXISTING))
            return TRUE;
        const DWORD dwError = ::GetLastError();
        // Other errors fail at once. The unsigned subtraction stays right when the tick count
        // wraps.
        if ((dwError != ERROR_ACCESS_DENIED && dwError != ERROR_SHARING_VIOLATION) ||
            ::GetTickCount() - dwStart >= kReaderPatienceMs) {
            ::SetLastError(dwError);
            return FALSE;
        }
        ::Sleep(kReaderRetryMs);
    }
}
