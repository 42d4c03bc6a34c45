#include "engine/ReportFiles.h"

#include "classlib/ArchiveFile.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "engine/WrittenFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/FileHandle.h"
#include "foundation/FileUtils.h"
#include "foundation/Formatting.h"
#include "foundation/Identifiers.h"
#include "foundation/RunLog.h"
#include "foundation/ShellUtils.h"

#include <stdio.h>
#include <string.h>

#include <functional>
#include <mutex>
#include <string>

namespace {

// The test log pages this process wrote: written by the validation's worker and by the test
// dialog's thread, removed when the program ends.
std::mutex g_testLogLock;
CWrittenFiles g_testLogs;

const char kSkinFailed[] = "Fail to genrate skin file";
const char kTestLogFailed[] = "Fail to Write Test log Html file";

// How many names beside a report are tried before its writing fails.
const int kWritingNames = 100;

const char kBackupReport[] = "backup.html";

BOOL ReadIdentity(HANDLE hFile, FileIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(hFile, &info))
        return FALSE;
    identity.dwVolume = info.dwVolumeSerialNumber;
    identity.dwIndexHigh = info.nFileIndexHigh;
    identity.dwIndexLow = info.nFileIndexLow;
    return TRUE;
}

// Writes the bytes into a file this call makes new, under the first of the names nameOf(0),
// nameOf(1), ... that no file has (another's file of a name is passed over, never written over).
// Its name, with its identity when pIdentity is given; empty when none could be made or written
// whole (what was made is removed).
CString WriteNew(const std::function<CString(int)>& nameOf, const CString& strBytes, FileIdentity* pIdentity = nullptr)
{
    for (int n = 0; n < kWritingNames; ++n) {
        const CString strName = nameOf(n);
        HANDLE hFile = ::CreateFileA(strName, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile == INVALID_HANDLE_VALUE) {
            if (PathExists(strName))
                continue;
            return CString();
        }
        const DWORD nLength = (DWORD)strBytes.GetLength();
        DWORD nWritten = 0;
        const BOOL bWritten =
            (nLength == 0 || (::WriteFile(hFile, (LPCSTR)strBytes, nLength, &nWritten, nullptr) && nWritten == nLength)) &&
            (pIdentity == nullptr || ReadIdentity(hFile, *pIdentity));
        if (::CloseHandle(hFile) && bWritten)
            return strName;
        ::DeleteFileA(strName);
        return CString();
    }
    return CString();
}

// Lines end in CRLF, a CRLF already there kept as it is.
CString WithCrLf(LPCSTR pszHtml)
{
    CString strText = pszHtml;
    strText.Replace("\r\n", "\n");
    strText.Replace("\n", "\r\n");
    return strText;
}

enum Replacing { replaced, notWritten, notReplaced };

Replacing ReplaceWith(const CString& strPath, const CString& strText)
{
    // A report is written again at each step of a run: it is written beside its place
    // ("<report>.writing", or ".writing1" and on) and then takes it, so that whoever reads it
    // meanwhile (a browser, the person) finds a whole one.
    const CString strWriting = WriteNew(
        [&strPath](int n) {
            CString strName = strPath + ".writing";
            if (n > 0)
                strName.Format("%s.writing%d", (LPCSTR)strPath, n);
            return strName;
        },
        strText);
    if (strWriting.IsEmpty())
        return notWritten;
    // A report someone reads (a browser showing the one before) is replaced once they let it go.
    if (MoveOverWhenFree(strWriting, strPath))
        return replaced;
    const CString strReason = SystemMessageText(::GetLastError());
    LogPrintf("%s was not replaced: %s", (LPCSTR)strPath, (LPCSTR)strReason);
    ::DeleteFileA(strWriting);
    return notReplaced;
}

BOOL WriteReport(const CString& strPath, LPCSTR pszHtml, LPCSTR pszFailure)
{
    if (ReplaceWith(strPath, WithCrLf(pszHtml)) == replaced)
        return TRUE;
    LogPrintf("%s", pszFailure);
    return FALSE;
}

// A job's report that cannot take the place of backup.html (a reader holds the one before longer
// than the move waits) is kept beside it, so that the run's outcome is not lost behind the report
// before: under a name made new ("backup.kept.html", "backup.kept1.html", ...) with a mark of its
// own as its first line, and noted in the job's folder with its identity and mark. It is the
// program's only while both are still the noted ones: a person's file of such a name, or one put
// in its place, is never shown as the job's report, nor removed.
const char kKeptNote[] = "KeptReport.dat";
const char kKeptNoteHeader[] = "Zelvo kept report 1";

struct KeptReport
{
    CString strName;   // in the job's folder
    FileIdentity identity;
    CString strKey;    // of its mark
};

CString KeptMark(const CString& strKey)
{
    return "<!-- Zelvo kept report " + strKey + " -->\r\n";
}

// The kept report the job's folder notes; FALSE when it notes none, or the note cannot be read.
BOOL ReadKeptNote(const CString& strFolder, KeptReport& kept)
{
    CFileHandle note(::CreateFileA(strFolder + "\\" + kKeptNote, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
    char szText[1024] = "";
    DWORD nRead = 0;
    if (!note.IsOpen() || !::ReadFile(note.Get(), szText, sizeof(szText) - 1, &nRead, nullptr))
        return FALSE;
    szText[nRead] = '\0';
    const CString strHeader = CString(kKeptNoteHeader) + "\r\n";
    char szName[MAX_PATH] = "";
    char szKey[64] = "";
    unsigned long ulVolume = 0, ulHigh = 0, ulLow = 0;
    if (strncmp(szText, strHeader, (size_t)strHeader.GetLength()) != 0 ||
        sscanf(szText + strHeader.GetLength(), "%259[^\t]\t%lu\t%lu\t%lu\t%63[^\r\n]", szName, &ulVolume, &ulHigh,
               &ulLow, szKey) != 5 ||
        !IsValidFileName(szName))
        return FALSE;
    kept.strName = szName;
    kept.identity.dwVolume = ulVolume;
    kept.identity.dwIndexHigh = ulHigh;
    kept.identity.dwIndexLow = ulLow;
    kept.strKey = szKey;
    return TRUE;
}

// Whether the noted kept report is still the file the program made: its identity and its mark.
BOOL IsOwnKept(const CString& strFolder, const KeptReport& kept)
{
    CFileHandle file(::CreateFileA(strFolder + "\\" + kept.strName, GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                   nullptr));
    FileIdentity identity;
    if (!file.IsOpen() || !ReadIdentity(file.Get(), identity) || !(identity == kept.identity))
        return FALSE;
    const CString strMark = KeptMark(kept.strKey);
    std::string start((size_t)strMark.GetLength(), '\0');
    DWORD nRead = 0;
    return ::ReadFile(file.Get(), &start[0], (DWORD)start.size(), &nRead, nullptr) && nRead == start.size() &&
           start == (LPCSTR)strMark;
}

void RemoveKept(const CString& strFolder, const KeptReport& kept)
{
    const CString strPath = strFolder + "\\" + kept.strName;
    if (!IsOwnKept(strFolder, kept)) {
        if (PathExists(strPath))
            LogPrintf("Not deleted, another file lies there now : %s", (LPCSTR)strPath);
        return;
    }
    if (!::DeleteFileA(strPath))
        LogPrintf("%s was not removed: %s", (LPCSTR)strPath, (LPCSTR)SystemMessageText(::GetLastError()));
}

// Keeps the report's text beside backup.html, which it could not replace, and notes it in place
// of the kept report before (removed). FALSE when it cannot be kept and noted.
BOOL KeepReport(const CString& strFolder, const CString& strText)
{
    KeptReport earlier;
    const BOOL bEarlier = ReadKeptNote(strFolder, earlier);
    KeptReport kept;
    kept.strKey = NewGuidString(TRUE);
    if (kept.strKey.IsEmpty())
        return FALSE;
    const CString strPath = WriteNew(
        [&strFolder](int n) {
            CString strName = strFolder + "\\backup.kept.html";
            if (n > 0)
                strName.Format("%s\\backup.kept%d.html", (LPCSTR)strFolder, n);
            return strName;
        },
        KeptMark(kept.strKey) + strText, &kept.identity);
    if (strPath.IsEmpty())
        return FALSE;
    kept.strName = GetFileNamePart(strPath);
    CString strNote;
    strNote.Format("%s\r\n%s\t%lu\t%lu\t%lu\t%s\r\n", kKeptNoteHeader, (LPCSTR)kept.strName,
                   (unsigned long)kept.identity.dwVolume, (unsigned long)kept.identity.dwIndexHigh,
                   (unsigned long)kept.identity.dwIndexLow, (LPCSTR)kept.strKey);
    if (ReplaceWith(strFolder + "\\" + kKeptNote, strNote) != replaced) {
        // Not noted, it would be nobody's: it goes, as this call made it.
        ::DeleteFileA(strPath);
        return FALSE;
    }
    LogPrintf("The report is kept as %s", (LPCSTR)strPath);
    if (bEarlier && earlier.strName.CompareNoCase(kept.strName) != 0)
        RemoveKept(strFolder, earlier);
    return TRUE;
}

// backup.html took the new report: the report kept beside it before is out of date.
void SettleKept(const CString& strFolder)
{
    KeptReport kept;
    if (!ReadKeptNote(strFolder, kept))
        return;
    RemoveKept(strFolder, kept);
    ::DeleteFileA(strFolder + "\\" + kKeptNote);
}

// The job's last report: the one kept beside backup.html while it is the program's, else
// backup.html.
CString LastReportIn(const CString& strFolder)
{
    KeptReport kept;
    if (ReadKeptNote(strFolder, kept) && IsOwnKept(strFolder, kept))
        return strFolder + "\\" + kept.strName;
    return strFolder + "\\" + kBackupReport;
}

BOOL OpenIfExists(const CString& strPath)
{
    if (!IsExistingFile(strPath))
        return FALSE;
    OpenWebPage(strPath, FALSE);
    return TRUE;
}

}  // namespace

CString GetBackupSkinPath(const CProjectData& project)
{
    return LastReportIn(GetAppDataProductFolder(project.m_strName));
}

CString GetTestLogPath()
{
    return GetTempFilePath("testlog.html");
}

CString GetRestoreReportPath()
{
    return GetAppDataProductFolder("Restore.html");
}

BOOL WriteBackupSkinFile(const CProjectData& project, LPCSTR pszHtml)
{
    const CString strFolder = GetAppDataProductFolder(project.m_strName);
    const CString strText = WithCrLf(pszHtml);
    const Replacing nResult = ReplaceWith(strFolder + "\\" + kBackupReport, strText);
    if (nResult == replaced) {
        SettleKept(strFolder);
        return TRUE;
    }
    if (nResult == notReplaced && KeepReport(strFolder, strText))
        return TRUE;
    LogPrintf("%s", kSkinFailed);
    return FALSE;
}

BOOL WriteTestLogHtml(LPCSTR pszHtml)
{
    std::lock_guard<std::mutex> guard(g_testLogLock);
    const CString strPath = GetTestLogPath();
    if (!WriteReport(strPath, pszHtml, kTestLogFailed))
        return FALSE;
    g_testLogs.Add(strPath);
    return TRUE;
}

void RemoveWrittenTestLog()
{
    std::lock_guard<std::mutex> guard(g_testLogLock);
    g_testLogs.DeleteAll();
}

BOOL WriteRestoreSkinFile(LPCSTR pszHtml)
{
    return WriteReport(GetRestoreReportPath(), pszHtml, kSkinFailed);
}

BOOL HasBackupSkin(const CProjectData& project)
{
    return IsExistingFile(GetBackupSkinPath(project));
}

void OpenBackupSkinIfExists(const CProjectData& project)
{
    OpenIfExists(GetBackupSkinPath(project));
}

BOOL OpenJobReport(LPCSTR pszJobName)
{
    return OpenIfExists(LastReportIn(GetAppDataProductFolder(pszJobName)));
}

void OpenTestLog()
{
    OpenIfExists(GetTestLogPath());
}

void ShowRestoreReport()
{
    OpenIfExists(GetRestoreReportPath());
}
