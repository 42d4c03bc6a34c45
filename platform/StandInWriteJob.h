// CStandInWriteJob: one write or erase of a stand-in disc writer, run on the control's worker
// thread. It works on the drive's folder and reports what happens, in the order a real write
// reports it, through the queue the control drains on its window's thread. hAbort (manual
// reset) stops it between blocks; it then reports "aborted".
#pragma once

#include "platform/StandInDrive.h"
#include "platform/StandInEvent.h"

#include <functional>
#include <vector>

class CStandInWriteJob
{
public:
    struct File
    {
        CString strDiscPath;   // relative to the disc's root
        CString strSource;
    };
    // The control's codes of file errors: the source cannot be opened or read.
    struct FileErrorCodes
    {
        long nOpen;
        long nRead;
    };
    typedef std::function<void(const CStandInEvent&)> PostEvent;

    CStandInWriteJob(const CStandInDrive& drive, HANDLE hAbort, PostEvent post);

    // Writes the files onto the disc: without bImportSessions, what the disc held before is no
    // longer seen; the label goes into the folder's ".windows-label", which the system reads.
    void Write(const std::vector<File>& files, BOOL bImportSessions, BOOL bCacheImage, const CString& strLabel,
               const FileErrorCodes& codes);
    // Empties the disc.
    void Erase();

    // Bytes in and below the folder.
    static ULONGLONG FolderBytes(const CString& strFolder);
    // Removes everything in and below the folder, but not the folder.
    static BOOL EmptyFolder(const CString& strFolder);

private:
    BOOL Aborted();
    void Post(CStandInEvent::Kind kind, long n1 = 0, long n2 = 0, LPCSTR pszText = "", LPCSTR pszText2 = "");
    void PostWriteError(long nCode, long nSense);
    // Copies one file; FALSE when the write ended (its event has been posted).
    BOOL CopyFile(const File& file, const FileErrorCodes& codes, ULONGLONG& nDone, ULONGLONG nTotal, BOOL& bHeld);

    CStandInDrive m_drive;
    HANDLE m_hAbort;
    PostEvent m_post;
};
