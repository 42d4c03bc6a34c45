/*
 * Carries out one write or erase against a drive's folder and reports the steps through the
 * callback given to the constructor. Write checks medium and capacity first, then announces the
 * phases, empties the folder unless earlier sessions are kept, copies the files in order and
 * finally stores the label. The first failure or abort posts its own event and ends the job, so
 * finished is posted only after everything before it succeeded. Erase shares the emptying and
 * abort checks. The abort handle is polled between steps and between blocks of a file.
 */
#include "platform/StandInWriteJob.h"

#include "platform/StandInDiscWriters.h"

#include <vector>

namespace {

const DWORD kCopyBlock = 65536;
// A progress event at least every so many bytes, and at the end of each file.
const ULONGLONG kProgressStep = 1024 * 1024;
// Sense codes of the device errors the stand-in reports itself.
const long kSenseWritingError = 1005;
const long kSensePastEnd = 1021;
const long kSenseNoDisc = 1033;

// Rounds up, so a partly filled block counts whole: 0 bytes give 0, 1 and 2048 give 1, 2049 gives
// 2.
long Blocks(ULONGLONG nBytes)
{
    return (long)((nBytes + CStandInDrive::kBlockSize - 1) / CStandInDrive::kBlockSize);
}

// A missing file or a directory counts as 0 bytes with bExists FALSE. Write goes on regardless,
// and the failure is reported when CopyFile tries to open the source.
ULONGLONG FileBytes(const CString& strPath, BOOL& bExists)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    bExists = ::GetFileAttributesExA(strPath, GetFileExInfoStandard, &data) &&
              (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return bExists ? ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow : 0;
}

// Creates the folders of a path below the root.
void CreateFoldersOf(const CString& strPath, int nRootLength)
{
    for (int i = nRootLength; i < strPath.GetLength(); i++) {
        if (strPath[i] == '\\')
            ::CreateDirectoryA(strPath.Left(i), nullptr);
    }
}

// Owns a file handle and closes it on every way out of a scope, which the many early returns below
// rely on. It accepts INVALID_HANDLE_VALUE, so a failed open can be wrapped first and tested
// afterwards. Copying is deleted because two owners would close the same handle twice.
class CFileCloser
{
public:
    explicit CFileCloser(HANDLE h) : m_h(h) {}
    ~CFileCloser()
    {
        if (m_h != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_h);
    }
    CFileCloser(const CFileCloser&) = delete;
    CFileCloser& operator=(const CFileCloser&) = delete;
    HANDLE Get() const { return m_h; }

private:
    HANDLE m_h;
};

}  // namespace

CStandInWriteJob::CStandInWriteJob(const CStandInDrive& drive, HANDLE hAbort, PostEvent post)
    : m_drive(drive), m_hAbort(hAbort), m_post(std::move(post))
{
}

// Not a pure query: when it finds the abort signalled it also posts the aborted event. A caller
// that gets TRUE must leave without asking again, or the event would be posted twice.
BOOL CStandInWriteJob::Aborted()
{
    if (::WaitForSingleObject(m_hAbort, 0) != WAIT_OBJECT_0)
        return FALSE;
    Post(CStandInEvent::aborted);
    return TRUE;
}

void CStandInWriteJob::Post(CStandInEvent::Kind kind, long n1, long n2, LPCSTR pszText, LPCSTR pszText2)
{
    m_post(CStandInEvent{kind, n1, n2, pszText, pszText2});
}

void CStandInWriteJob::PostWriteError(long nCode, long nSense)
{
    CString strSense;
    strSense.Format("Sense %ld", nSense);
    Post(CStandInEvent::writeError, nCode, nSense, "Write failed", strSense);
}

// Adds up the files of the whole tree by recursion. strFolder must end in a backslash, since the
// search pattern and the subfolder paths are appended directly.
ULONGLONG CStandInWriteJob::FolderBytes(const CString& strFolder)
{
    ULONGLONG nBytes = 0;
    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA(strFolder + "*", &data);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    do {
        CString strName = data.cFileName;
        // Without skipping these two entries the recursion would re-enter the same folder or climb
        // to its parent.
        if (strName == "." || strName == "..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            nBytes += FolderBytes(strFolder + strName + "\\");
        else
            nBytes += ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    } while (::FindNextFileA(h, &data));
    ::FindClose(h);
    return nBytes;
}

// Deletes the contents but keeps the folder itself. A failure does not stop the loop; the rest is
// still deleted and the result is FALSE.
BOOL CStandInWriteJob::EmptyFolder(const CString& strFolder)
{
    BOOL bOk = TRUE;
    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA(strFolder + "*", &data);
    // A drive's root has no dot entries, so an empty one finds nothing. That is success as long as
    // the folder exists.
    if (h == INVALID_HANDLE_VALUE)
        return ::GetFileAttributesA(strFolder) != INVALID_FILE_ATTRIBUTES;
    do {
        CString strName = data.cFileName;
        if (strName == "." || strName == "..")
            continue;
        // Attributes are cleared first because a read-only file cannot be deleted.
        CString strPath = strFolder + strName;
        ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_NORMAL);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            bOk = EmptyFolder(strPath + "\\") && ::RemoveDirectoryA(strPath) && bOk;
        else
            bOk = ::DeleteFileA(strPath) && bOk;
    } while (::FindNextFileA(h, &data));
    ::FindClose(h);
    return bOk;
}

void CStandInWriteJob::Write(const std::vector<File>& files, BOOL bImportSessions, BOOL bCacheImage,
                             const CString& strLabel, const FileErrorCodes& codes)
{
    CStandInDiscWriters& writers = CStandInDiscWriters::Get();
    ULONGLONG nTotal = 0;
    for (const File& file : files) {
        BOOL bExists = FALSE;
        nTotal += FileBytes(file.strSource, bExists);
    }
    // Earlier contents take up room only if they are kept. With 300 MB on a 700 MB disc, 500 MB of
    // new files fit without import and fail with it. A file about to be replaced counts in both
    // sums.
    ULONGLONG nUsed = bImportSessions ? FolderBytes(m_drive.m_strFolder) : 0;
    // Both checks come before the first phase event and before the folder is emptied, so a refused
    // write leaves the disc as it was.
    if (m_drive.m_nMediaType == CStandInDrive::mediaNone || ::GetFileAttributesA(m_drive.m_strFolder) == INVALID_FILE_ATTRIBUTES)
        return PostWriteError(3, kSenseNoDisc);
    if (nUsed + nTotal > m_drive.m_nCapacity)
        return PostWriteError(3, kSensePastEnd);

    Post(CStandInEvent::phase1);
    Post(CStandInEvent::phase2);
    if (bCacheImage) {
        Post(CStandInEvent::cacheTotal, Blocks(nTotal));
        Post(CStandInEvent::cacheProgress, Blocks(nTotal) / 2, Blocks(nTotal));
        Post(CStandInEvent::cacheProgress, Blocks(nTotal), Blocks(nTotal));
    }
    // The last chance to abort with the old contents untouched.
    if (Aborted())
        return;
    Post(CStandInEvent::started, Blocks(nTotal));
    Post(CStandInEvent::creatingFolders);
    // Without the earlier sessions, only this one is seen on the disc.
    if (!bImportSessions && !EmptyFolder(m_drive.m_strFolder))
        return PostWriteError(3, kSenseWritingError);

    long nFileCode = 0;
    // The list is tested first so that a write without files does not use up an error. The failure
    // is pinned on the first file, which is announced but not copied.
    if (!files.empty() && writers.TakeFileError(nFileCode)) {
        Post(CStandInEvent::file, 1, Blocks(0), files[0].strDiscPath);
        Post(CStandInEvent::fileError, nFileCode, 0, files[0].strSource);
        return;
    }
    ULONGLONG nDone = 0;
    // Lives here rather than in CopyFile so that the hold applies once per write, not once per
    // file.
    BOOL bHeld = FALSE;
    for (size_t i = 0; i < files.size(); i++) {
        BOOL bExists = FALSE;
        Post(CStandInEvent::file, (long)i + 1, Blocks(FileBytes(files[i].strSource, bExists)), files[i].strDiscPath);
        if (!CopyFile(files[i], codes, nDone, nTotal, bHeld))
            return;
        long nCode = 0;
        long nSense = 0;
        // Asked for after the first file is completely copied, so a simulated device error leaves
        // that file on the disc. One write uses up at most one such error.
        if (i == 0 && writers.TakeWriteError(nCode, nSense))
            return PostWriteError(nCode, nSense);
    }
    Post(CStandInEvent::closing);
    if (!strLabel.IsEmpty()) {
        CFileCloser label(::CreateFileA(m_drive.m_strFolder + ".windows-label", GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD nWritten = 0;
        if (label.Get() == INVALID_HANDLE_VALUE ||
            !::WriteFile(label.Get(), (LPCSTR)strLabel, strLabel.GetLength(), &nWritten, nullptr))
            return PostWriteError(3, kSenseWritingError);
    }
    if (!Aborted())
        Post(CStandInEvent::finished);
}

// Returns FALSE once the job is over, having posted the reason itself, so Write just returns.
// nDone runs on across files, which keeps progress relative to the whole job.
BOOL CStandInWriteJob::CopyFile(const File& file, const FileErrorCodes& codes, ULONGLONG& nDone, ULONGLONG nTotal,
                                BOOL& bHeld)
{
    CFileCloser source(::CreateFileA(file.strSource, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
    if (source.Get() == INVALID_HANDLE_VALUE) {
        Post(CStandInEvent::fileError, codes.nOpen, 0, file.strSource);
        return FALSE;
    }
    CString strTarget = m_drive.m_strFolder + file.strDiscPath;
    CreateFoldersOf(strTarget, m_drive.m_strFolder.GetLength());
    CFileCloser target(::CreateFileA(strTarget, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (target.Get() == INVALID_HANDLE_VALUE) {
        PostWriteError(3, kSenseWritingError);
        return FALSE;
    }
    std::vector<BYTE> buffer(kCopyBlock);
    ULONGLONG nReported = nDone;
    for (;;) {
        if (Aborted())
            return FALSE;
        DWORD nRead = 0;
        if (!::ReadFile(source.Get(), buffer.data(), kCopyBlock, &nRead, nullptr)) {
            Post(CStandInEvent::fileError, codes.nRead, 0, file.strSource);
            return FALSE;
        }
        DWORD nWritten = 0;
        if (nRead > 0 && (!::WriteFile(target.Get(), buffer.data(), nRead, &nWritten, nullptr) || nWritten != nRead)) {
            PostWriteError(3, kSenseWritingError);
            return FALSE;
        }
        nDone += nRead;
        // With 64 KB reads, 16 full blocks reach the 1 MB step. The zero-length read at the end of
        // a file reports too, so even an empty file posts one progress event.
        if (nRead == 0 || nDone - nReported >= kProgressStep) {
            Post(CStandInEvent::progress, Blocks(nDone), Blocks(nTotal));
            nReported = nDone;
            if (!bHeld) {
                // A test may hold the write here, once, to look at it.
                bHeld = TRUE;
                // A wait broken off by an abort goes through Aborted so that the event is posted
                // before FALSE ends the write.
                if (!CStandInDiscWriters::Get().WaitWhileHeld(m_hAbort))
                    return !Aborted();
            }
        }
        if (nRead == 0)
            return TRUE;
    }
}

void CStandInWriteJob::Erase()
{
    Post(CStandInEvent::eraseProgress, 0);
    // A test may hold the erase here to look at it.
    CStandInDiscWriters::Get().WaitWhileHeld(m_hAbort);
    // Covers an abort during the hold as well as one after it, which is why the result of the wait
    // is not needed. Nothing has been deleted yet at this point.
    if (Aborted())
        return;
    EmptyFolder(m_drive.m_strFolder);
    Post(CStandInEvent::eraseProgress, 100);
    Post(CStandInEvent::eraseDone);
}
