#include "engine/KeptReports.h"

#include "engine/PathChecks.h"
#include "engine/ReportWriting.h"
#include "foundation/FileHandle.h"
#include "foundation/FileLists.h"
#include "foundation/Formatting.h"
#include "foundation/Identifiers.h"
#include "foundation/RunLog.h"
#include "foundation/StepHold.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

namespace {

const char kReportKeptBeside[] = "backup.html";

// The kept reports this process wrote, each named once in its run log however often its run
// writes it.
std::mutex g_keptNamedLock;
std::set<std::string> g_keptNamed;

std::string KeptEntry(const CString& strPath, const CString& strKey)
{
    return std::string(strPath) + "|" + (LPCSTR)strKey;
}

void NameKeptInRunLog(const CString& strPath, const CString& strKey)
{
    std::lock_guard<std::mutex> guard(g_keptNamedLock);
    if (g_keptNamed.insert(KeptEntry(strPath, strKey)).second)
        LogPrintf("The report is kept as %s", (LPCSTR)strPath);
}

BOOL WrittenByThisProcess(const CString& strPath, const CString& strKey)
{
    std::lock_guard<std::mutex> guard(g_keptNamedLock);
    return g_keptNamed.count(KeptEntry(strPath, strKey)) != 0;
}

// Whether the file goes when its last handle is closed, its process ended included.
BOOL SetGoesWhenClosed(HANDLE hFile, BOOL bGoes)
{
    FILE_DISPOSITION_INFO info = {};
    info.DeleteFile = bGoes;
    return ::SetFileInformationByHandle(hFile, FileDispositionInfo, &info, sizeof(info));
}

enum KeptStanding { keptOwn, keptGone, keptUnknown };

// How a noted report that could not be opened stands: gone when nothing has its name.
KeptStanding KeptNotOpened(DWORD dwError)
{
    return dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND ? keptGone : keptUnknown;
}

// How the open file under a noted report's name stands: the program's while it has the noted
// identity and begins with the noted mark (its last writing then in pWritten), gone when it is
// another file. Reads from the file's start.
KeptStanding LookAtKept(HANDLE hFile, const CKeptReportNote::Kept& kept, FILETIME* pWritten)
{
    FileIdentity identity;
    if (!GetHandleIdentity(hFile, identity))
        return keptUnknown;
    if (!(identity == kept.identity))
        return keptGone;
    const CString strMark = KeptReportMark(kept.strKey);
    std::string start((size_t)strMark.GetLength(), '\0');
    DWORD nRead = 0;
    if (!::ReadFile(hFile, &start[0], (DWORD)start.size(), &nRead, nullptr))
        return keptUnknown;
    if (nRead != start.size() || start != (LPCSTR)strMark)
        return keptGone;
    return pWritten == nullptr || ::GetFileTime(hFile, nullptr, nullptr, pWritten) ? keptOwn : keptUnknown;
}

// The file's last writing when it begins with a kept report's mark.
BOOL BearsKeptMark(const CString& strPath, FILETIME& written)
{
    CFileHandle file(::CreateFileA(strPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
    std::string start((size_t)KeptReportMarkLength(), '\0');
    DWORD nRead = 0;
    if (!file.IsOpen() || !::GetFileTime(file.Get(), nullptr, nullptr, &written) ||
        !::ReadFile(file.Get(), &start[0], (DWORD)start.size(), &nRead, nullptr))
        return FALSE;
    start.resize(nRead);
    return BeginsWithKeptReportMark(start);
}

void LogKeptNoteDamaged(const CKeptReportNote& note)
{
    if (note.IsDamaged())
        LogPrintf("%s cannot be read whole: the kept reports it noted stay where they are", (LPCSTR)note.GetPath());
}

}  // namespace

CKeptReports::CKeptReports(const CString& strFolder) : m_strFolder(strFolder)
{
}

BOOL CKeptReports::Keep(const CString& strText)
{
    CKeptReportNote note(m_strFolder);
    note.Read();
    LogKeptNoteDamaged(note);
    std::vector<Kept>& reports = note.Reports();
    if (!reports.empty() && WriteAgain(reports.back(), strText)) {
        NameKeptInRunLog(PathOf(reports.back().strName), reports.back().strKey);
    } else if (!KeepNew(note, strText)) {
        return FALSE;
    }
    RemoveAllBut(note, reports.back().strName);
    return TRUE;
}

void CKeptReports::Settle()
{
    CKeptReportNote note(m_strFolder);
    if (!note.Read())
        return;
    LogKeptNoteDamaged(note);
    RemoveAllBut(note, CString());
}

BOOL CKeptReports::KeptByThisProcess() const
{
    CKeptReportNote note(m_strFolder);
    if (!note.Read() || note.IsDamaged() || note.Reports().empty())
        return FALSE;
    const Kept& newest = note.Reports().back();
    return WrittenByThisProcess(PathOf(newest.strName), newest.strKey);
}

CString CKeptReports::NewestReport() const
{
    CString strNewest = PathOf(kReportKeptBeside);
    FILETIME newest = {};
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (::GetFileAttributesExA(strNewest, GetFileExInfoStandard, &data))
        newest = data.ftLastWriteTime;
    // On the same time backup.html stands: a report is kept only after backup.html refused it.
    auto consider = [&](const CString& strPath, const FILETIME& written) {
        if (::CompareFileTime(&written, &newest) > 0) {
            newest = written;
            strNewest = strPath;
        }
    };
    CKeptReportNote note(m_strFolder);
    if (!note.Read())
        return strNewest;
    if (note.IsDamaged()) {
        CStringArray names;
        ListFolderEntries(names, m_strFolder, "backup.kept*.html", TRUE);
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            FILETIME written = {};
            if (IsKeptReportName(names[i]) && BearsKeptMark(PathOf(names[i]), written))
                consider(PathOf(names[i]), written);
        }
        return strNewest;
    }
    for (const Kept& kept : note.Reports()) {
        CFileHandle file(::CreateFileA(PathOf(kept.strName), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                       nullptr));
        FILETIME written = {};
        if (file.IsOpen() && LookAtKept(file.Get(), kept, &written) == keptOwn)
            consider(PathOf(kept.strName), written);
    }
    return strNewest;
}

// In place: at every moment the file keeps the noted identity and begins with the noted mark.
BOOL CKeptReports::WriteAgain(const Kept& kept, const CString& strText) const
{
    CFileHandle file(::CreateFileA(PathOf(kept.strName), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER start = {};
    return file.IsOpen() && LookAtKept(file.Get(), kept, nullptr) == keptOwn &&
           ::SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN) &&
           WriteAll(file.Get(), KeptReportMark(kept.strKey) + strText) && ::SetEndOfFile(file.Get());
}

// Made under the first free kept report's name and noted last in the note. Until it is noted, the
// file goes when it is closed, also when the program is ended meanwhile: nothing unnoted stays.
BOOL CKeptReports::KeepNew(CKeptReportNote& note, const CString& strText) const
{
    Kept kept;
    kept.strKey = NewGuidString(TRUE);
    if (kept.strKey.IsEmpty())
        return FALSE;
    CString strPath;
    BOOL bGoes = FALSE;
    BOOL bKept = FALSE;
    DWORD dwError = 0;
    {
        CFileHandle file(CreateUnderFreeName([this](int n) { return PathOf(KeptReportName(n)); },
                                             GENERIC_READ | GENERIC_WRITE | DELETE, strPath));
        if (!file.IsOpen())
            return FALSE;
        bGoes = SetGoesWhenClosed(file.Get(), TRUE);
        if (bGoes && WriteAll(file.Get(), KeptReportMark(kept.strKey) + strText) &&
            GetHandleIdentity(file.Get(), kept.identity)) {
            kept.strName = GetFileNamePart(strPath);
            CStepHold::Reach("kept-made");
            note.Reports().push_back(kept);
            bKept = note.Write() && SetGoesWhenClosed(file.Get(), FALSE);
        }
        dwError = ::GetLastError();
    }
    if (!bKept) {
        LogPrintf("%s was not kept: %s", (LPCSTR)strPath, (LPCSTR)SystemMessageText(dwError));
        if (!bGoes)
            ::DeleteFileA(strPath);
        return FALSE;
    }
    NameKeptInRunLog(strPath, kept.strKey);
    CStepHold::Reach("kept-noted");
    return TRUE;
}

// TRUE once the noted report is gone: removed now, or another file (or none) under its name.
BOOL CKeptReports::Remove(const Kept& kept) const
{
    const CString strPath = PathOf(kept.strName);
    KeptStanding standing = keptUnknown;
    DWORD dwError = 0;
    {
        // Removed through the handle that confirmed it: the very file confirmed goes.
        CFileHandle file(::CreateFileA(strPath, GENERIC_READ | DELETE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                       nullptr));
        standing = file.IsOpen() ? LookAtKept(file.Get(), kept, nullptr) : KeptNotOpened(::GetLastError());
        dwError = ::GetLastError();
        if (standing == keptOwn && !SetGoesWhenClosed(file.Get(), TRUE)) {
            standing = keptUnknown;
            dwError = ::GetLastError();
        }
    }
    if (standing == keptUnknown) {
        LogPrintf("%s was not removed: %s", (LPCSTR)strPath, (LPCSTR)SystemMessageText(dwError));
        return FALSE;
    }
    if (standing == keptOwn)
        CStepHold::Reach("kept-removed");
    else if (PathExists(strPath))
        LogPrintf("Not deleted, another file lies there now : %s", (LPCSTR)strPath);
    return TRUE;
}

// The noted reports other than the named one go; the note keeps those that cannot go yet.
void CKeptReports::RemoveAllBut(CKeptReportNote& note, const CString& strKept) const
{
    std::vector<Kept>& reports = note.Reports();
    const size_t nNoted = reports.size();
    reports.erase(std::remove_if(reports.begin(), reports.end(),
                                 [&](const Kept& kept) { return kept.strName.CompareNoCase(strKept) != 0 && Remove(kept); }),
                  reports.end());
    if (reports.size() != nNoted || note.IsDamaged())
        note.Write();
}
