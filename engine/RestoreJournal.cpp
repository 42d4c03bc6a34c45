#include "engine/RestoreJournal.h"

#include "engine/CatalogFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Formatting.h"
#include "foundation/RunLog.h"
#include "foundation/StepHold.h"

#include <algorithm>
#include <atomic>
#include <string.h>
#include <winternl.h>

namespace {

const char kRecordPattern[] = "*.zrun";
// The magic number says the record's version: a record of another one is left as it is.
const DWORD kMagic = 0x354A525A;   // "ZRJ5"
// A record holds one path: anything longer is not recorded.
const DWORD kMostPath = 32768;
// What dwWriting says of the file of the path.
const DWORD kNotWriting = 0;
const DWORD kWriting = 1;     // made, and known by its identity
const DWORD kCreating = 2;    // about to be made new where nothing is: its identity is not known yet
// The run's start is kept in seconds from 1 January 2000; a file made by the run may show a time
// that far before it, as file systems keep their times coarser than the system's clock.
const ULONGLONG kSecondsTo2000 = 12591158400ull;
const DWORD kTimeSlack = 2;

DWORD SecondsOf(const FILETIME& time)
{
    ULONGLONG uSeconds = (((ULONGLONG)time.dwHighDateTime << 32) | time.dwLowDateTime) / 10000000ull;
    return uSeconds > kSecondsTo2000 ? (DWORD)(uSeconds - kSecondsTo2000) : 0;
}

// The record file's head; the path of the file being written follows it.
struct RecordHead
{
    DWORD dwMagic;
    DWORD dwWriting;       // kNotWriting, kWriting or kCreating
    DWORD dwVolume;        // the file's identity
    DWORD dwIndexHigh;
    DWORD dwIndexLow;
    DWORD dwReplacement;   // 1: a copy beside the file it is to replace
    ULONGLONG uWhole;      // the file's size once whole
    DWORD dwPathLength;
    DWORD dwRunStart;      // when the run's record was made (SecondsOf)
    // The count and the print (CBytePrint) of every byte the run wrote into the file: of those
    // written, and of those there once the write under way is done. Each pair is noted while the
    // other tells what the file holds, so that a kill at any point leaves one of them right.
    ULONGLONG uWritten;
    ULONGLONG uWrittenPrint;
    ULONGLONG uWriting;
    ULONGLONG uWritingPrint;
};
static_assert(sizeof(RecordHead) == 72, "the record is laid out alike in both builds");

const DWORD kRecordSize = (DWORD)sizeof(RecordHead) + kMostPath;

class ScopedHandle
{
public:
    explicit ScopedHandle(HANDLE h) : m_h(h) {}
    ~ScopedHandle()
    {
        if (IsOpen())
            ::CloseHandle(m_h);
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    BOOL IsOpen() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_h; }

private:
    HANDLE m_h;
};

// The file's index on its volume, asked of the file system alone: the volume's serial number,
// which GetFileInformationByHandle asks for each time, costs the platform milliseconds.
BOOL GetFileIndex(HANDLE hFile, ULARGE_INTEGER& index)
{
    typedef LONG(WINAPI * QueryFunction)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, int);
    const int kFileInternalInformation = 6;
    static const QueryFunction s_pQuery = reinterpret_cast<QueryFunction>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryInformationFile")));
    IO_STATUS_BLOCK status = {};
    LARGE_INTEGER value = {};
    if (s_pQuery == nullptr || s_pQuery(hFile, &status, &value, sizeof(value), kFileInternalInformation) < 0)
        return FALSE;
    index.QuadPart = (ULONGLONG)value.QuadPart;
    return TRUE;
}

// The root the path's volume is known by: "C:\", or "\\server\share\".
CString VolumeRootOf(LPCSTR pszPath)
{
    CString strPath = pszPath;
    int nEnd = 3;
    if (strPath.Left(2) == "\\\\") {
        nEnd = strPath.Find('\\', 2);
        nEnd = nEnd < 0 ? -1 : strPath.Find('\\', nEnd + 1);
        nEnd = nEnd < 0 ? strPath.GetLength() : nEnd + 1;
    }
    CString strRoot = strPath.Left(nEnd);
    strRoot.MakeUpper();
    return strRoot;
}

enum RecordRead { recordRead, recordLive, recordUnreadable, recordForeign, recordDamaged };

// Reads a run's record. bEndedOnly: the open denies others writing, which fails while the run
// that holds the record lives.
RecordRead ReadRecord(const CString& strRecord, BOOL bEndedOnly, RecordHead& head, CString& strPath)
{
    const DWORD dwShare = bEndedOnly ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
    std::vector<char> bytes(kRecordSize);
    DWORD dwRead = 0;
    {
        ScopedHandle record(::CreateFileA(strRecord, GENERIC_READ, dwShare, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!record.IsOpen())
            return ::GetLastError() == ERROR_SHARING_VIOLATION ? recordLive : recordUnreadable;
        if (!::ReadFile(record.Get(), bytes.data(), kRecordSize, &dwRead, nullptr))
            return recordUnreadable;
    }
    if (dwRead < sizeof(head))
        return dwRead >= sizeof(DWORD) && memcmp(bytes.data(), &kMagic, sizeof(DWORD)) == 0 ? recordDamaged
                                                                                           : recordForeign;
    memcpy(&head, bytes.data(), sizeof(head));
    if (head.dwMagic != kMagic)
        return recordForeign;
    if (head.dwWriting > kCreating || head.dwReplacement > 1 || head.dwPathLength == 0 ||
        head.dwPathLength > dwRead - sizeof(head))
        return head.dwWriting == kNotWriting ? recordRead : recordDamaged;
    strPath = CString(bytes.data() + sizeof(head), (int)head.dwPathLength);
    return recordRead;
}

// leftoverHeld: another program holds the file open, not sharing its removal; leftoverNotRemoved:
// it could not be removed for another reason. Both keep the record for the next start.
enum Leftover { leftoverRemoved, leftoverStays, leftoverHeld, leftoverNotRemoved };

// What a failed removal of a file leaves for the next start.
Leftover NotRemoved(DWORD dwError)
{
    return dwError == ERROR_SHARING_VIOLATION ? leftoverHeld : leftoverNotRemoved;
}

// Why a leftover stays where it is, in words.
CString WhyNotRemoved(DWORD dwError)
{
    return dwError == ERROR_SHARING_VIOLATION ? CString("another program has it open") : SystemErrorText(dwError, false);
}

// Whether the file is no older than the run: made by it, or made since.
BOOL IsNoOlderThanRun(const BY_HANDLE_FILE_INFORMATION& info, const RecordHead& head)
{
    return (ULONGLONG)SecondsOf(info.ftCreationTime) + kTimeSlack >= head.dwRunStart;
}

// Whether the file holds the very bytes the run wrote into it, all of them read: those written, or
// those there once the write under way was done (ended before it, the file holds only the others).
BOOL HoldsAsWritten(HANDLE hFile, const RecordHead& head)
{
    std::vector<BYTE> chunk(CRestoreJournal::kChunk);
    CBytePrint print;
    for (DWORD dwRead = 1; dwRead != 0;) {
        if (!::ReadFile(hFile, chunk.data(), (DWORD)chunk.size(), &dwRead, nullptr))
            return FALSE;
        print.Add(chunk.data(), dwRead);
    }
    const ULONGLONG uPrint = print.Value();
    return (print.Count() == head.uWritten && uPrint == head.uWrittenPrint) ||
           (print.Count() == head.uWriting && uPrint == head.uWritingPrint);
}

// Removes the file the record names when it is still what the run left: the same file, holding
// the very bytes the run wrote into it (or, empty, no older than the run). A record names a file
// at its own place only until the run noted it whole and checked: one of its whole size whose
// check was not noted may hold damaged bytes, and goes as well.
Leftover RemoveLeftover(const RecordHead& head, const CString& strPath)
{
    {
        ScopedHandle file(::CreateFileA(strPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file.IsOpen() && ::GetLastError() == ERROR_SHARING_VIOLATION) {
            LogPrintf("%s, which an ended restore was writing, is held by another program: it is looked at again "
                      "at the next start",
                      (LPCSTR)strPath);
            return leftoverHeld;
        }
        BY_HANDLE_FILE_INFORMATION info = {};
        if (!file.IsOpen() || !::GetFileInformationByHandle(file.Get(), &info))
            return leftoverStays;
        const ULONGLONG uSize = ((ULONGLONG)info.nFileSizeHigh << 32) | info.nFileSizeLow;
        const BOOL bSameFile = info.dwVolumeSerialNumber == head.dwVolume && info.nFileIndexHigh == head.dwIndexHigh &&
                               info.nFileIndexLow == head.dwIndexLow &&
                               (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        // A file made in the place of one deleted may get its index: its size may tell it apart
        // before its bytes are read.
        const BOOL bAsLeft = uSize == head.uWritten || uSize == head.uWriting;
        if (!bSameFile || !bAsLeft) {
            LogPrintf("%s is no longer the file an ended restore was writing: it stays", (LPCSTR)strPath);
            return leftoverStays;
        }
        // A person's file of the same size copied over it keeps its index, and another version of
        // the file shares its first bytes: only all the bytes the run wrote tell the run's file.
        if (uSize == 0 ? !IsNoOlderThanRun(info, head) : !HoldsAsWritten(file.Get(), head)) {
            LogPrintf("%s does not hold what an ended restore wrote there: it stays", (LPCSTR)strPath);
            return leftoverStays;
        }
    }
    if (!::DeleteFileA(strPath)) {
        const DWORD dwError = ::GetLastError();
        LogPrintf("Cannot remove %s, which an ended restore left unfinished: %s", (LPCSTR)strPath,
                  (LPCSTR)WhyNotRemoved(dwError));
        return NotRemoved(dwError);
    }
    LogPrintf("Removed %s, which an ended restore left %s", (LPCSTR)strPath,
              head.dwReplacement != 0 ? "as a copy that was to replace a file" : "unfinished");
    return leftoverRemoved;
}

// Removes the file an ended run was about to make, known by its path alone, only while it is
// clearly the run's: a file made new there by the run is empty and no older than the run, as
// nothing was in its place when it was made. A whole file (of no bytes) or one with bytes stays.
Leftover RemoveCreated(const RecordHead& head, const CString& strPath)
{
    BY_HANDLE_FILE_INFORMATION info = {};
    {
        ScopedHandle file(::CreateFileA(strPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
        if (!file.IsOpen() || !::GetFileInformationByHandle(file.Get(), &info))
            return leftoverStays;
    }
    const BOOL bEmpty = info.nFileSizeHigh == 0 && info.nFileSizeLow == 0 &&
                        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    if (!bEmpty || head.uWhole == 0 || !IsNoOlderThanRun(info, head)) {
        LogPrintf("%s is not clearly the file an ended restore was making: it stays", (LPCSTR)strPath);
        return leftoverStays;
    }
    if (!::DeleteFileA(strPath)) {
        const DWORD dwError = ::GetLastError();
        LogPrintf("Cannot remove %s, which an ended restore left empty: %s", (LPCSTR)strPath, (LPCSTR)WhyNotRemoved(dwError));
        return NotRemoved(dwError);
    }
    LogPrintf("Removed %s, which an ended restore left empty", (LPCSTR)strPath);
    return leftoverRemoved;
}

}  // namespace

CRestoreJournal::~CRestoreJournal()
{
    Close();
}

BOOL CRestoreJournal::Open(LPCSTR pszFolder)
{
    Close();
    RemoveEndedRuns(pszFolder, &m_heldFiles);
    CreateFolderPath(pszFolder);
    static LONG s_nRecord = 0;
    for (int nTry = 0; nTry < 100 && m_hRecord == INVALID_HANDLE_VALUE; ++nTry) {
        CString strName;
        strName.Format("%lx-%lx.zrun", (unsigned long)::GetCurrentProcessId(),
                       (unsigned long)::InterlockedIncrement(&s_nRecord));
        m_strRecordPath = JoinPath(pszFolder, strName);
        // Others may read it (a backup looks for the copies a restore writes), never write it.
        m_hRecord = ::CreateFileA(m_strRecordPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_hRecord == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    // The record changes with each file and each chunk: through a view of it, a store in memory
    // rather than a call to the system, which keeps the pages for the file even when the process
    // is killed.
    if (m_hRecord != INVALID_HANDLE_VALUE) {
        m_hMapping = ::CreateFileMappingA(m_hRecord, nullptr, PAGE_READWRITE, 0, kRecordSize, nullptr);
        if (m_hMapping != nullptr)
            m_pHead = ::MapViewOfFile(m_hMapping, FILE_MAP_WRITE, 0, 0, kRecordSize);
    }
    if (m_pHead == nullptr) {
        LogPrintf("Cannot keep the record of the restore in %s (%s): what a restore ended from outside "
                  "leaves half written will stay",
                  pszFolder, (LPCSTR)SystemErrorText(::GetLastError(), false));
        Close();
        return FALSE;
    }
    FILETIME now = {};
    ::GetSystemTimeAsFileTime(&now);
    static_cast<RecordHead*>(m_pHead)->dwRunStart = SecondsOf(now);
    static_cast<RecordHead*>(m_pHead)->dwMagic = kMagic;
    return TRUE;
}

void CRestoreJournal::NextTarget(ULONGLONG uWholeSize, BOOL bReplacement)
{
    m_uNextWhole = uWholeSize;
    m_bNextReplacement = bReplacement;
}

void CRestoreJournal::TargetCreating(LPCSTR lpszPath)
{
    m_bWriting = FALSE;
    m_bCreating = NamePath(lpszPath);
}

BOOL CRestoreJournal::NamePath(LPCSTR lpszPath)
{
    if (m_pHead == nullptr)
        return FALSE;
    volatile RecordHead* pHead = static_cast<RecordHead*>(m_pHead);
    pHead->dwWriting = kNotWriting;
    const DWORD dwPathLength = (DWORD)strlen(lpszPath);
    if (dwPathLength > kMostPath)
        return FALSE;
    // All else is in place before the record says that the file is being made.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    memcpy(static_cast<char*>(m_pHead) + sizeof(RecordHead), lpszPath, dwPathLength);
    pHead->dwPathLength = dwPathLength;
    pHead->dwReplacement = m_bNextReplacement ? 1 : 0;
    pHead->uWhole = m_uNextWhole;
    m_print.Reset();
    const ULONGLONG uNothing = m_print.Value();
    pHead->uWritten = 0;
    pHead->uWrittenPrint = uNothing;
    pHead->uWriting = 0;
    pHead->uWritingPrint = uNothing;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    pHead->dwWriting = kCreating;
    return TRUE;
}

void CRestoreJournal::TargetNotCreated()
{
    if (m_bCreating)
        static_cast<volatile RecordHead*>(m_pHead)->dwWriting = kNotWriting;
    m_bCreating = FALSE;
}

void CRestoreJournal::TargetCreated(LPCSTR lpszPath, HANDLE hFile)
{
    CStepHold::Reach("restore-create");
    m_bWriting = FALSE;
    // A file made without its path named first is named now.
    const BOOL bNamed = m_bCreating || NamePath(lpszPath);
    m_bCreating = FALSE;
    if (!bNamed) {
        LogPrintf("Cannot record %s: should the restore be ended now, it stays half written", lpszPath);
        return;
    }
    volatile RecordHead* pHead = static_cast<RecordHead*>(m_pHead);
    // The volume's serial is asked once per volume the run writes to.
    const CString strRoot = VolumeRootOf(lpszPath);
    if (strRoot != m_strVolumeRoot) {
        BY_HANDLE_FILE_INFORMATION info = {};
        m_strVolumeRoot.Empty();
        if (::GetFileInformationByHandle(hFile, &info)) {
            m_strVolumeRoot = strRoot;
            m_dwVolume = info.dwVolumeSerialNumber;
        }
    }
    ULARGE_INTEGER index = {};
    if (m_strVolumeRoot.IsEmpty() || !GetFileIndex(hFile, index)) {
        // Known by its path alone, the file is removed after a kill only while still empty.
        LogPrintf("Cannot record %s: should the restore be ended now, it stays half written", lpszPath);
        return;
    }
    pHead->dwVolume = m_dwVolume;
    pHead->dwIndexHigh = index.HighPart;
    pHead->dwIndexLow = index.LowPart;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    pHead->dwWriting = kWriting;
    m_bWriting = TRUE;
}

void CRestoreJournal::TargetWriting(const void* pData, DWORD dwBytes)
{
    if (!m_bWriting || dwBytes == 0)
        return;
    m_print.Add(pData, dwBytes);
    volatile RecordHead* pHead = static_cast<RecordHead*>(m_pHead);
    pHead->uWriting = m_print.Count();
    pHead->uWritingPrint = m_print.Value();
    CStepHold::Reach("restore-write");
}

void CRestoreJournal::TargetWritten()
{
    if (!m_bWriting)
        return;
    CStepHold::Reach("restore-written");
    volatile RecordHead* pHead = static_cast<RecordHead*>(m_pHead);
    pHead->uWritten = pHead->uWriting;
    pHead->uWrittenPrint = pHead->uWritingPrint;
}

void CRestoreJournal::FileChecked()
{
    if (m_bWriting && static_cast<const RecordHead*>(m_pHead)->dwReplacement == 0)
        FileEnded();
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
        const RecordHead& head = *static_cast<const RecordHead*>(m_pHead);
        RemoveLeftover(head, CString(static_cast<const char*>(m_pHead) + sizeof(RecordHead), (int)head.dwPathLength));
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
    m_heldFiles.clear();
}

CRestoreJournal::EndedRunsFile CRestoreJournal::TakeEndedRunsFile(LPCSTR pszPath)
{
    auto held = std::find_if(m_heldFiles.begin(), m_heldFiles.end(),
                             [pszPath](const HeldFile& file) { return file.strPath.CompareNoCase(pszPath) == 0; });
    if (held == m_heldFiles.end())
        return notEndedRunsFile;
    RecordHead head = {};
    CString strPath;
    Leftover left = leftoverStays;
    if (ReadRecord(held->strRecord, TRUE, head, strPath) == recordRead && head.dwWriting == kWriting &&
        strPath == held->strPath)
        left = RemoveLeftover(head, strPath);
    if (left == leftoverHeld)
        return endedRunsFileOpen;
    if (left == leftoverNotRemoved)
        return endedRunsFileNotRemoved;
    ::DeleteFileA(held->strRecord);
    m_heldFiles.erase(held);
    return left == leftoverRemoved ? endedRunsFileRemoved : notEndedRunsFile;
}

int CRestoreJournal::RemoveLeftovers(LPCSTR pszFolder)
{
    return RemoveEndedRuns(pszFolder, nullptr);
}

int CRestoreJournal::RemoveEndedRuns(LPCSTR pszFolder, std::vector<HeldFile>* pHeld)
{
    CStringArray names;
    if (!ListFolderEntries(names, pszFolder, kRecordPattern, TRUE))
        return 0;
    int nRemoved = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString strRecord = JoinPath(pszFolder, names[i]);
        RecordHead head = {};
        CString strPath;
        switch (ReadRecord(strRecord, TRUE, head, strPath)) {
        case recordLive:
            continue;
        case recordUnreadable:
            LogPrintf("Cannot read the restore's record %s (%s): nothing it names is removed", (LPCSTR)strRecord,
                      (LPCSTR)SystemErrorText(::GetLastError(), false));
            continue;
        case recordForeign:
            LogPrintf("%s is no record this version of the restore writes: nothing it names is removed",
                      (LPCSTR)strRecord);
            continue;
        case recordDamaged:
            LogPrintf("The restore's record %s is damaged: nothing it names is removed", (LPCSTR)strRecord);
            continue;
        case recordRead:
            break;
        }
        Leftover left = head.dwWriting == kWriting    ? RemoveLeftover(head, strPath)
                        : head.dwWriting == kCreating ? RemoveCreated(head, strPath)
                                                      : leftoverStays;
        if (left == leftoverRemoved)
            ++nRemoved;
        // A file that could not be removed now is tried again at the next start, and by this run
        // when it meets the file in its way.
        if (left != leftoverHeld && left != leftoverNotRemoved)
            ::DeleteFileA(strRecord);
        else if (pHeld != nullptr && head.dwWriting == kWriting)
            pHeld->push_back({strRecord, strPath});
    }
    return nRemoved;
}

void CRestoreJournal::ListCopies(LPCSTR pszFolder, std::vector<RecordedCopy>& copies)
{
    CStringArray names;
    if (!ListFolderEntries(names, pszFolder, kRecordPattern, TRUE))
        return;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        RecordHead head = {};
        RecordedCopy copy;
        if (ReadRecord(JoinPath(pszFolder, names[i]), FALSE, head, copy.strPath) != recordRead || head.dwWriting != kWriting ||
            head.dwReplacement != 1)
            continue;
        copy.identity.dwVolume = head.dwVolume;
        copy.identity.dwIndexHigh = head.dwIndexHigh;
        copy.identity.dwIndexLow = head.dwIndexLow;
        copies.push_back(copy);
    }
}
