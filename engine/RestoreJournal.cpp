#include "engine/RestoreJournal.h"

#include "engine/CatalogFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/RunLog.h"

#include <winternl.h>

#include <stddef.h>
#include <string.h>
#include <vector>

namespace {

const char kRecordPattern[] = "*.zrun";
const DWORD kMagic = 0x314A525A;   // "ZRJ1"
// A record holds one path: anything longer is no record of ours.
const DWORD kMostPath = 32768;
// The access time of a file being written: 1971-02-03 04:05:06, a moment no file is used at.
const FILETIME kWritingMark = {52200704, 27192001};

// The record file's head; the path of the file being written follows it.
struct RecordHead
{
    DWORD dwMagic;
    DWORD dwWriting;   // 1 while the file is being written, 0 once it is done with
    DWORD dwIndexLow;
    DWORD dwIndexHigh;
    DWORD dwPathLength;
};

// The file's index on its volume. Asked of the system directly: the question through the path
// functions (GetFileInformationByHandle) also asks for the file's name, a round trip per file
// that a restore of many small files would feel.
BOOL GetFileIndex(HANDLE hFile, ULONGLONG& uIndex)
{
    FILE_INTERNAL_INFORMATION info = {};
    IO_STATUS_BLOCK status = {};
    if (::NtQueryInformationFile(hFile, &status, &info, sizeof(info), FileInternalInformation) < 0)
        return FALSE;
    uIndex = (ULONGLONG)info.IndexNumber.QuadPart;
    return TRUE;
}

// One write at the offset: the record is changed by a single system call per file.
BOOL WriteAt(HANDLE hFile, DWORD dwOffset, const void* pData, DWORD dwSize)
{
    OVERLAPPED at = {};
    at.Offset = dwOffset;
    DWORD dwWritten = 0;
    return ::WriteFile(hFile, pData, dwSize, &dwWritten, &at) && dwWritten == dwSize;
}

}  // namespace

CRestoreJournal::~CRestoreJournal()
{
    Close();
}

BOOL CRestoreJournal::Open(LPCSTR pszFolder)
{
    Close();
    RemoveLeftovers(pszFolder);
    CreateFolderPath(pszFolder);
    static LONG s_nRecord = 0;
    for (int nTry = 0; nTry < 100 && m_hRecord == INVALID_HANDLE_VALUE; ++nTry) {
        CString strName;
        strName.Format("%lx-%lx.zrun", (unsigned long)::GetCurrentProcessId(),
                       (unsigned long)::InterlockedIncrement(&s_nRecord));
        m_strRecordPath = JoinPath(pszFolder, strName);
        // No sharing: whoever can open the record knows that this run has ended.
        m_hRecord = ::CreateFileA(m_strRecordPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_hRecord == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (m_hRecord == INVALID_HANDLE_VALUE) {
        LogPrintf("Cannot keep the record of the restore in %s (error %lu)", pszFolder, ::GetLastError());
        m_strRecordPath.Empty();
        return FALSE;
    }
    return TRUE;
}

void CRestoreJournal::TargetCreated(LPCSTR lpszPath, HANDLE hFile)
{
    ULONGLONG uIndex = 0;
    DWORD dwPathLength = (DWORD)strlen(lpszPath);
    if (m_hRecord == INVALID_HANDLE_VALUE || dwPathLength > kMostPath ||
        !::SetFileTime(hFile, nullptr, &kWritingMark, nullptr) || !GetFileIndex(hFile, uIndex))
        return;
    RecordHead head = {kMagic, 1, (DWORD)uIndex, (DWORD)(uIndex >> 32), dwPathLength};
    std::vector<char> record(sizeof(head) + dwPathLength);
    memcpy(record.data(), &head, sizeof(head));
    memcpy(record.data() + sizeof(head), lpszPath, dwPathLength);
    if (!WriteAt(m_hRecord, 0, record.data(), (DWORD)record.size()))
        return;
    m_bWriting = TRUE;
    m_strWriting = lpszPath;
    m_uWritingIndex = uIndex;
}

void CRestoreJournal::FileContinues()
{
    if (!m_bWriting)
        return;
    HANDLE hFile = ::CreateFileA(m_strWriting, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    ::SetFileTime(hFile, nullptr, &kWritingMark, nullptr);
    ::CloseHandle(hFile);
}

void CRestoreJournal::FileEnded()
{
    if (!m_bWriting)
        return;
    const DWORD dwDone = 0;
    WriteAt(m_hRecord, offsetof(RecordHead, dwWriting), &dwDone, sizeof(dwDone));
    m_bWriting = FALSE;
}

void CRestoreJournal::Close()
{
    if (m_hRecord == INVALID_HANDLE_VALUE)
        return;
    if (m_bWriting) {
        RemoveIfSame(m_strWriting, m_uWritingIndex);
        m_bWriting = FALSE;
    }
    ::CloseHandle(m_hRecord);
    m_hRecord = INVALID_HANDLE_VALUE;
    ::DeleteFileA(m_strRecordPath);
    m_strRecordPath.Empty();
}

int CRestoreJournal::RemoveLeftovers(LPCSTR pszFolder)
{
    CStringArray names;
    if (!ListFolderEntries(names, pszFolder, kRecordPattern, TRUE))
        return 0;
    int nRemoved = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        CString strRecord = JoinPath(pszFolder, names[i]);
        // The run that holds its record lives: the open fails.
        HANDLE hRecord = ::CreateFileA(strRecord, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hRecord == INVALID_HANDLE_VALUE)
            continue;
        std::vector<char> bytes(sizeof(RecordHead) + kMostPath);
        DWORD dwRead = 0;
        BOOL bRead = ::ReadFile(hRecord, bytes.data(), (DWORD)bytes.size(), &dwRead, nullptr);
        ::CloseHandle(hRecord);
        RecordHead head;
        if (!bRead || dwRead < sizeof(head))
            continue;
        memcpy(&head, bytes.data(), sizeof(head));
        if (head.dwMagic != kMagic || head.dwPathLength > dwRead - sizeof(head))
            continue;
        if (head.dwWriting == 1) {
            CString strPath(bytes.data() + sizeof(head), (int)head.dwPathLength);
            if (RemoveIfSame(strPath, (ULONGLONG)head.dwIndexHigh << 32 | head.dwIndexLow))
                ++nRemoved;
        }
        ::DeleteFileA(strRecord);
    }
    return nRemoved;
}

BOOL CRestoreJournal::RemoveIfSame(const CString& strPath, ULONGLONG uIndex)
{
    HANDLE hFile = ::CreateFileA(strPath, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    ULONGLONG uFound = 0;
    BOOL bSame = ::GetFileInformationByHandle(hFile, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                 ::CompareFileTime(&info.ftLastAccessTime, &kWritingMark) == 0 && GetFileIndex(hFile, uFound) &&
                 uFound == uIndex;
    ::CloseHandle(hFile);
    if (!bSame) {
        LogPrintf("%s is not the file an ended restore was writing, or it is whole: it stays", (LPCSTR)strPath);
        return FALSE;
    }
    if (!::DeleteFileA(strPath)) {
        LogPrintf("Cannot remove %s, which an ended restore left half written (error %lu)", (LPCSTR)strPath,
                  ::GetLastError());
        return FALSE;
    }
    LogPrintf("Removed %s, which an ended restore left half written", (LPCSTR)strPath);
    return TRUE;
}
