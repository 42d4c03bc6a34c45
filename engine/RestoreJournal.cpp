#include "engine/RestoreJournal.h"

#include "engine/CatalogFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/RunLog.h"

#include <atomic>
#include <string.h>
#include <vector>

namespace {

const char kRecordPattern[] = "*.zrun";
const DWORD kMagic = 0x324A525A;   // "ZRJ2"
// A record holds one path: anything longer is not recorded.
const DWORD kMostPath = 32768;
// The access time of a file being written: 1971-02-03 04:05:06, a moment no file is used at.
const FILETIME kWritingMark = {52200704, 27192001};

// The record file's head; the path of the file being written follows it.
struct RecordHead
{
    DWORD dwMagic;
    DWORD dwWriting;   // 1 while the file of the path is being written
    DWORD dwPathLength;
};

const DWORD kRecordSize = (DWORD)sizeof(RecordHead) + kMostPath;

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
    // The record is changed once per file: through a view of it, a store in memory rather than a
    // call to the system, which keeps the pages for the file even when the process is killed.
    if (m_hRecord != INVALID_HANDLE_VALUE) {
        m_hMapping = ::CreateFileMappingA(m_hRecord, nullptr, PAGE_READWRITE, 0, kRecordSize, nullptr);
        if (m_hMapping != nullptr)
            m_pHead = ::MapViewOfFile(m_hMapping, FILE_MAP_WRITE, 0, 0, kRecordSize);
    }
    if (m_pHead == nullptr) {
        LogPrintf("Cannot keep the record of the restore in %s (error %lu)", pszFolder, ::GetLastError());
        Close();
        return FALSE;
    }
    static_cast<RecordHead*>(m_pHead)->dwMagic = kMagic;
    return TRUE;
}

void CRestoreJournal::TargetCreated(LPCSTR lpszPath, HANDLE hFile)
{
    DWORD dwPathLength = (DWORD)strlen(lpszPath);
    if (m_pHead == nullptr || dwPathLength > kMostPath || !::SetFileTime(hFile, nullptr, &kWritingMark, nullptr))
        return;
    // The path is whole before the record says that it is being written.
    volatile RecordHead* pHead = static_cast<RecordHead*>(m_pHead);
    pHead->dwWriting = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    memcpy(static_cast<char*>(m_pHead) + sizeof(RecordHead), lpszPath, dwPathLength);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    pHead->dwPathLength = dwPathLength;
    pHead->dwWriting = 1;
    m_bWriting = TRUE;
    m_strWriting = lpszPath;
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
    static_cast<volatile RecordHead*>(m_pHead)->dwWriting = 0;
    m_bWriting = FALSE;
}

void CRestoreJournal::Close()
{
    if (m_bWriting) {
        RemoveIfMarked(m_strWriting);
        m_bWriting = FALSE;
    }
    if (m_pHead != nullptr) {
        ::UnmapViewOfFile(m_pHead);
        m_pHead = nullptr;
    }
    if (m_hMapping != nullptr) {
        ::CloseHandle(m_hMapping);
        m_hMapping = nullptr;
    }
    if (m_hRecord != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_hRecord);
        m_hRecord = INVALID_HANDLE_VALUE;
        ::DeleteFileA(m_strRecordPath);
    }
    m_strRecordPath.Empty();
}

int CRestoreJournal::RemoveLeftovers(LPCSTR pszFolder)
{
    CStringArray names;
    if (!ListFolderEntries(names, pszFolder, kRecordPattern, TRUE))
        return 0;
    int nRemoved = 0;
    std::vector<char> bytes(kRecordSize);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        CString strRecord = JoinPath(pszFolder, names[i]);
        // The run that holds its record lives: the open fails.
        HANDLE hRecord = ::CreateFileA(strRecord, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hRecord == INVALID_HANDLE_VALUE)
            continue;
        DWORD dwRead = 0;
        BOOL bRead = ::ReadFile(hRecord, bytes.data(), kRecordSize, &dwRead, nullptr);
        ::CloseHandle(hRecord);
        RecordHead head;
        if (!bRead || dwRead < sizeof(head))
            continue;
        memcpy(&head, bytes.data(), sizeof(head));
        // A file of that name that is no record of a run stays.
        if (head.dwMagic != kMagic || head.dwPathLength > dwRead - sizeof(head))
            continue;
        if (head.dwWriting == 1 &&
            RemoveIfMarked(CString(bytes.data() + sizeof(head), (int)head.dwPathLength)))
            ++nRemoved;
        ::DeleteFileA(strRecord);
    }
    return nRemoved;
}

BOOL CRestoreJournal::RemoveIfMarked(const CString& strPath)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(strPath, GetFileExInfoStandard, &data))
        return FALSE;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || ::CompareFileTime(&data.ftLastAccessTime, &kWritingMark) != 0) {
        LogPrintf("%s is whole, or no file an ended restore was writing: it stays", (LPCSTR)strPath);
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
