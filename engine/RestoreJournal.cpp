#include "engine/RestoreJournal.h"

#include "engine/CatalogFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/RunLog.h"

#include <stddef.h>
#include <string.h>
#include <vector>

namespace {

const char kRecordPattern[] = "*.zrun";
const DWORD kMagic = 0x314A525A;   // "ZRJ1"
// A record holds one path: anything longer is no record of ours.
const DWORD kMostPath = 32768;

// The record file's head; the path of the file being written follows it.
struct RecordHead
{
    DWORD dwMagic;
    DWORD dwWriting;   // 1 while the file is being written, 0 once it is done with
    DWORD dwVolume;
    DWORD dwIndexHigh;
    DWORD dwIndexLow;
    DWORD dwPathLength;
};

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
    BY_HANDLE_FILE_INFORMATION info;
    if (m_hRecord == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(hFile, &info))
        return;
    DWORD dwPathLength = (DWORD)strlen(lpszPath);
    if (dwPathLength > kMostPath)
        return;
    RecordHead head = {kMagic, 1, info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow, dwPathLength};
    std::vector<char> record(sizeof(head) + dwPathLength);
    memcpy(record.data(), &head, sizeof(head));
    memcpy(record.data() + sizeof(head), lpszPath, dwPathLength);
    if (!WriteAt(m_hRecord, 0, record.data(), (DWORD)record.size()))
        return;
    m_bWriting = TRUE;
    m_strWriting = lpszPath;
    m_writing.dwVolume = head.dwVolume;
    m_writing.dwIndexHigh = head.dwIndexHigh;
    m_writing.dwIndexLow = head.dwIndexLow;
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
        RemoveIfSame(m_strWriting, m_writing);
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
            Identity identity;
            identity.dwVolume = head.dwVolume;
            identity.dwIndexHigh = head.dwIndexHigh;
            identity.dwIndexLow = head.dwIndexLow;
            if (RemoveIfSame(strPath, identity))
                ++nRemoved;
        }
        ::DeleteFileA(strRecord);
    }
    return nRemoved;
}

BOOL CRestoreJournal::RemoveIfSame(const CString& strPath, const Identity& identity)
{
    HANDLE hFile = ::CreateFileA(strPath, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    BOOL bSame = ::GetFileInformationByHandle(hFile, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                 info.dwVolumeSerialNumber == identity.dwVolume && info.nFileIndexHigh == identity.dwIndexHigh &&
                 info.nFileIndexLow == identity.dwIndexLow;
    ::CloseHandle(hFile);
    if (!bSame) {
        LogPrintf("%s is no longer the file an ended restore was writing: it stays", (LPCSTR)strPath);
        return FALSE;
    }
    // A file made read-only was whole already: the restore gives files their attributes last.
    if (!::DeleteFileA(strPath)) {
        LogPrintf("Cannot remove %s, which an ended restore left half written (error %lu)", (LPCSTR)strPath,
                  ::GetLastError());
        return FALSE;
    }
    LogPrintf("Removed %s, which an ended restore left half written", (LPCSTR)strPath);
    return TRUE;
}
