/*
 * Keeps a written journal of a backup run, so that a later run can recognise what an ended one
 * left on disk. The running side calls Begin, adds lines through the Note methods and deletes the
 * journal with End. The later side finds leftover journals in FindEnded, where Parse rebuilds the
 * same list, and SortOutEnded passes them, newest first, to its caller's function. Lines name a
 * thing by its position in m_noted, so the order of notes must not change. A journal is held open
 * without sharing, which is how others see that its run still lives.
 */
#include "engine/RunRecord.h"

#include "engine/BackupLock.h"
#include "engine/CatalogFiles.h"
#include "engine/PathChecks.h"
#include "engine/VolumeSetFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/FileHandle.h"
#include "foundation/FileLists.h"
#include "foundation/Formatting.h"
#include "foundation/RunLog.h"
#include "foundation/StepHold.h"
#include "resources/ResourceIds.h"
#include "zip/ZipArchive.h"

#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <sstream>
#include <string>

// These texts are written to disk and compared literally by a later run. With another mark name or
// step name, the folders and records already on disk would no longer be recognised.
const char CRunRecord::s_szFolderMark[] = "zelvo.run";
const char CRunRecord::s_szPlacedStep[] = "placed";
const char CRunRecord::s_szSupersededStep[] = "superseded";

namespace {

// Parse compares a record's first line with this text exactly, so a change here turns the records
// already on disk into ones that cannot be read.
const char kHeader[] = "Zelvo run record 2";
const char kExtension[] = ".zrun";
const char kMarkText[] = "Zelvo run ";
// What a print reads at each end of a file.
const DWORD kPrintBytes = 4096;

struct Info
{
    FileIdentity identity;
    ULONGLONG uSize = 0;
    BOOL bFolder = FALSE;
};

// A file opened to be read, or a folder (which opens only with backup semantics).
HANDLE OpenToRead(const CString& strPath, DWORD dwAccess)
{
    // Sharing reading, writing and deleting lets the open succeed beside other programs that hold
    // the file, as long as they share it too. An access of 0 is enough for InfoOf and asks for no
    // right to the contents.
    return ::CreateFileA(strPath, dwAccess, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

BOOL InfoOf(HANDLE hFile, Info& info)
{
    BY_HANDLE_FILE_INFORMATION data = {};
    if (!::GetFileInformationByHandle(hFile, &data))
        return FALSE;
    info.identity.dwVolume = data.dwVolumeSerialNumber;
    info.identity.dwIndexHigh = data.nFileIndexHigh;
    info.identity.dwIndexLow = data.nFileIndexLow;
    info.bFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // The shift binds tighter than the bitwise or: a high part of 1 and a low part of 5 give
    // 4294967301. A folder counts as size 0, so sizes of folders play no part in a comparison.
    info.uSize = info.bFolder ? 0 : (ULONGLONG)data.nFileSizeHigh << 32 | data.nFileSizeLow;
    return TRUE;
}

BOOL ReadInfo(const CString& strPath, Info& info)
{
    CFileHandle file(OpenToRead(strPath, 0));
    return file.IsOpen() && InfoOf(file.Get(), info);
}

ULONGLONG Fnv(ULONGLONG uHash, const void* pData, size_t nLength)
{
    const BYTE* p = static_cast<const BYTE*>(pData);
    // FNV-1a: the byte is mixed in first, then the product wraps at 64 bits. The running hash is
    // passed in, so several blocks can be chained into one print by feeding each result to the
    // next call.
    for (size_t i = 0; i < nLength; ++i)
        uHash = (uHash ^ p[i]) * 1099511628211ull;
    return uHash;
}

const ULONGLONG kFnvStart = 14695981039346656037ull;

// Reads up to nLength bytes at the offset; the bytes read.
DWORD ReadAt(HANDLE hFile, ULONGLONG uAt, char* pBuffer, DWORD nLength)
{
    LARGE_INTEGER at;
    at.QuadPart = (LONGLONG)uAt;
    DWORD nRead = 0;
    // A failed seek or read gives 0, and a read past the end gives fewer bytes than asked. Callers
    // therefore compare the result with the length they wanted.
    if (!::SetFilePointerEx(hFile, at, nullptr, FILE_BEGIN) || !::ReadFile(hFile, pBuffer, nLength, &nRead, nullptr))
        return 0;
    return nRead;
}

// The print of a file's bytes: its size, its first and its last bytes. 0 when it cannot be read.
ULONGLONG FilePrint(HANDLE hFile, ULONGLONG uSize)
{
    // The size goes into the hash first, so files with equal ends but different lengths differ. A
    // file of 5000 bytes is hashed from 0 to 4095 and again from 904 to 4999; one of 4096 bytes or
    // less is covered by the first read alone. In a file longer than two blocks, a change between
    // them does not show. An empty file still gets a print, that of its size.
    std::vector<char> bytes(kPrintBytes);
    ULONGLONG uHash = Fnv(kFnvStart, &uSize, sizeof(uSize));
    const DWORD nHead = (DWORD)std::min<ULONGLONG>(uSize, kPrintBytes);
    if (ReadAt(hFile, 0, bytes.data(), nHead) != nHead)
        return 0;
    uHash = Fnv(uHash, bytes.data(), nHead);
    if (uSize > kPrintBytes) {
        if (ReadAt(hFile, uSize - kPrintBytes, bytes.data(), kPrintBytes) != kPrintBytes)
            return 0;
        uHash = Fnv(uHash, bytes.data(), kPrintBytes);
    }
    return uHash;
}

ULONGLONG FilePrint(const CString& strPath)
{
    CFileHandle file(OpenToRead(strPath, GENERIC_READ));
    Info info;
    // A folder has no bytes to print and gives 0, the same answer as a file that cannot be opened;
    // FolderPrint is the one for folders.
    if (!file.IsOpen() || !InfoOf(file.Get(), info) || info.bFolder)
        return 0;
    return FilePrint(file.Get(), info.uSize);
}

// A set's folder is known by the print of its header (or of its index, when it has no header);
// 0 for a folder without either.
ULONGLONG FolderPrint(const CString& strFolder)
{
    // The table is walked from its end, so the last name in it that exists in the folder decides.
    // The order of the table is thus part of the print: with another order, a folder holding
    // several of these files would no longer match the print noted for it.
    for (size_t i = sizeof(g_volumeSetCatalogFiles) / sizeof(g_volumeSetCatalogFiles[0]); i-- > 0;) {
        CString strFile = JoinPath(strFolder, g_volumeSetCatalogFiles[i]);
        if (IsExistingFile(strFile))
            return FilePrint(strFile);
    }
    return 0;
}

// The run identity the folder's mark file names; empty when it has none.
CString ReadFolderMark(const CString& strFolder)
{
    CFileHandle file(OpenToRead(JoinPath(strFolder, CRunRecord::s_szFolderMark), GENERIC_READ));
    // One byte is kept back, so the buffer stays terminated and at most 63 characters are read.
    // The prefix takes 10 of them, which leaves 53 for the run's mark; a longer mark would come
    // back cut and not compare equal.
    char szText[64] = "";
    DWORD nRead = 0;
    if (!file.IsOpen() || !::ReadFile(file.Get(), szText, sizeof(szText) - 1, &nRead, nullptr))
        return CString();
    CString strText(szText, (int)nRead);
    const int nPrefix = (int)sizeof(kMarkText) - 1;
    return strText.Left(nPrefix) == kMarkText ? strText.Mid(nPrefix) : CString();
}

// The whole text of a small file (a lock's); empty when it cannot be read, also while a run holds
// it without sharing.
CString ReadSmallText(const CString& strPath)
{
    CFileHandle file(OpenToRead(strPath, GENERIC_READ));
    char szText[256] = "";
    DWORD nRead = 0;
    // A file that fills the buffer may go on beyond it, so it counts as unreadable rather than
    // being compared by its beginning. The longest text returned is 255 bytes.
    if (!file.IsOpen() || !::ReadFile(file.Get(), szText, sizeof(szText), &nRead, nullptr) || nRead == sizeof(szText))
        return CString();
    return CString(szText, (int)nRead);
}

CString Hex(ULONGLONG uValue)
{
    CString strHex;
    strHex.Format("%016llX", (unsigned long long)uValue);
    return strHex;
}

CString IdentityText(const FileIdentity& identity)
{
    CString strText;
    strText.Format("%lu\t%lu\t%lu", (unsigned long)identity.dwVolume, (unsigned long)identity.dwIndexHigh,
                   (unsigned long)identity.dwIndexLow);
    return strText;
}

FileIdentity ParseIdentity(const std::vector<std::string>& fields, size_t nFirst)
{
    // Reads three fields in the order IdentityText writes them. The caller has to make sure that
    // nFirst + 2 is a valid index; Parse does so by checking the field count first.
    FileIdentity identity;
    identity.dwVolume = strtoul(fields[nFirst].c_str(), nullptr, 10);
    identity.dwIndexHigh = strtoul(fields[nFirst + 1].c_str(), nullptr, 10);
    identity.dwIndexLow = strtoul(fields[nFirst + 2].c_str(), nullptr, 10);
    return identity;
}

// The letters of the kinds in a record, in the order of CRunRecord::Kind.
const char kKinds[] = "wpmd";

// The folder a backup file or set folder lies in; a drive's root itself.
CString PlaceOf(const CString& strTarget)
{
    // For "C:\Backups\a.zip" the result is "C:\Backups". For "C:\a.zip" the cut leaves "C:", which
    // Windows would take as the current folder of that drive, so the backslash is put back. A bare
    // file name has no folder and gives an empty string.
    CString strFolder = strTarget;
    strFolder.TrimRight('\\');
    int nSlash = strFolder.ReverseFind('\\');
    strFolder = nSlash > 0 ? strFolder.Left(nSlash) : CString();
    if (strFolder.GetLength() == 2 && strFolder[1] == ':')
        strFolder += '\\';
    return strFolder;
}

}  // namespace

CRunRecord::~CRunRecord()
{
    Close();
}

void CRunRecord::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

CString CRunRecord::FolderOf()
{
    CString strData = GetSpecialFolder(CSIDL_APPDATA);
    return strData.IsEmpty() ? CString() : strData + "\\Zelvo-Soft\\ZBMData\\Runs";
}

CString CRunRecord::KeyOf(const CString& strTarget)
{
    // The target's full path without regard to case: one backup named two ways is one.
    char szFull[MAX_PATH * 2] = "";
    DWORD nLength = ::GetFullPathNameA(strTarget, sizeof(szFull), szFull, nullptr);
    CString strFull = nLength > 0 && nLength < sizeof(szFull) ? CString(szFull) : strTarget;
    // A set folder may be named with or without its closing backslash; both must lead to one key.
    // When the full path cannot be had, the target is hashed as it was given.
    strFull.TrimRight('\\');
    strFull.MakeUpper();
    DWORD dwHash = 2166136261u;
    for (int i = 0; i < strFull.GetLength(); ++i)
        dwHash = (dwHash ^ (BYTE)strFull[i]) * 16777619u;
    CString strKey;
    // The key begins the record's file name. Its fixed eight digits followed by a dash let
    // FindEnded collect a backup's records with one search pattern.
    strKey.Format("%08lX", (unsigned long)dwHash);
    return strKey;
}

// Opens a new record and writes its head: header, target, time of beginning, then the place and
// the lock. FALSE means that no record is open; a record whose first lines could not be written is
// deleted again. A place that cannot be noted does not fail the call, it just leaves IsPlaceHere
// with less to go by.
BOOL CRunRecord::Begin(const CString& strTarget, const CBackupLock* pLock)
{
    // An object can be used for a second run. The notes have to be emptied for it, because their
    // numbers are positions in m_noted and must start from 0 in the new file, as Parse will count
    // them.
    Close();
    m_noted.clear();
    m_steps.clear();
    m_bPlaceNoted = FALSE;
    m_bRemovable = FALSE;
    m_strPlace.Empty();
    m_labels.clear();
    m_nMedium = 0;
    m_settledMedia.clear();
    CString strFolder = FolderOf();
    CreateFolderPath(strFolder);
    // The folder's presence decides, not the outcome of making it: it may have been there already.
    if (strFolder.IsEmpty() || !IsExistingFolder(strFolder)) {
        LogPrintf("No folder for the run's record: %s", (LPCSTR)strFolder);
        return FALSE;
    }
    // CREATE_NEW refuses a name already in use, for instance one left by an ended process whose
    // number Windows has given out again; the next number is tried then, as in "-0.zrun" and
    // "-1.zrun". Another kind of error would meet the next name as well, so it ends the loop. The
    // share mode of 0 holds for as long as the record is open and is what makes FindEnded count
    // the run as live.
    for (int n = 0; n < 1000 && m_hFile == INVALID_HANDLE_VALUE; ++n) {
        m_strPath.Format("%s\\%s-%lu-%d%s", (LPCSTR)strFolder, (LPCSTR)KeyOf(strTarget),
                         (unsigned long)::GetCurrentProcessId(), n, kExtension);
        m_hFile = ::CreateFileA(m_strPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_hFile == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS &&
            ::GetLastError() != ERROR_ALREADY_EXISTS && ::GetLastError() != ERROR_SHARING_VIOLATION)
            break;
    }
    if (m_hFile == INVALID_HANDLE_VALUE) {
        LogPrintf("Failed to make the run's record in %s (system error %lu)", (LPCSTR)strFolder, ::GetLastError());
        return FALSE;
    }
    // Runs of one process (a test's, say) begun within one tick of the clock still come in order.
    static std::atomic<ULONGLONG> s_uLastBegun(0);
    FILETIME now = {};
    ::GetSystemTimeAsFileTime(&now);
    // The time taken is the clock's, or one more than the last one given out, whichever is
    // greater: with clock and last both at 1000 it is 1001. When another thread stores its time in
    // between, the exchange fails, uLast is loaded afresh and the time is worked out again.
    ULONGLONG uLast = s_uLastBegun.load();
    do
        m_uBegun = std::max((ULONGLONG)now.dwHighDateTime << 32 | now.dwLowDateTime, uLast + 1);
    while (!s_uLastBegun.compare_exchange_weak(uLast, m_uBegun));
    m_strTarget = strTarget;
    if (!WriteLine(kHeader) || !WriteLine("target\t" + strTarget) || !WriteLine("begun\t" + Hex(m_uBegun))) {
        End();
        return FALSE;
    }
    NotePlace(strTarget);
    // Made before the record (its holder sorts out the records of ended runs first), the lock is
    // noted at once: only a disk taken out before this line could leave it unnoted.
    if (pLock != nullptr && pLock->IsHeld() && !pLock->Text().IsEmpty()) {
        // The lock's text becomes one field of the line. It must hold no tab, since Parse accepts
        // a lock line with exactly three fields and refuses the whole record otherwise.
        if (!WriteLine("lock\t" + pLock->Text() + "\t" + pLock->Path())) {
            End();
            return FALSE;
        }
        Noted noted;
        noted.nRole = roleLock;
        noted.nKind = kindLock;
        noted.strMark = pLock->Text();
        noted.paths.push_back(pLock->Path());
        m_noted.push_back(noted);
    }
    return TRUE;
}

// Notes the folder the target lies in, by identity and by name, and whether its drive takes
// removable media. Nothing is kept in memory unless the line was written, so the object knows no
// more than a later run will read. The label comes last, as NoteLabel needs the place and the kind
// of drive.
void CRunRecord::NotePlace(const CString& strTarget)
{
    // Every disk in a removable drive may report one volume serial, and two fresh disks may give
    // their folders one index: there only the things themselves tell the run's disk.
    Info info;
    const CString strPlace = PlaceOf(strTarget);
    if (strPlace.IsEmpty() || !ReadInfo(strPlace, info) || !info.bFolder)
        return;
    const UINT nDrive = ::GetDriveTypeA(strPlace.Left(3));
    const BOOL bRemovable = nDrive == DRIVE_REMOVABLE || nDrive == DRIVE_CDROM;
    if (!WriteLine("place\t" + IdentityText(info.identity) + (bRemovable ? "\tr\t" : "\tf\t") + strPlace))
        return;
    m_bPlaceNoted = TRUE;
    m_place = info.identity;
    m_strPlace = strPlace;
    m_bRemovable = bRemovable;
    NoteLabel();
}

void CRunRecord::NoteLabel()
{
    // The disk's label names it to the person while the record waits for it.
    char szLabel[MAX_PATH] = "";
    // The line carries no medium number: Parse files the label under the medium named last before
    // it. A disk without a label, or a failed write, just leaves the label out of the message in
    // Waiting.
    if (m_bRemovable && ::GetVolumeInformationA(m_strPlace.Left(3), szLabel, sizeof(szLabel), nullptr, nullptr, nullptr,
                                                nullptr, 0) &&
        szLabel[0] != '\0' && WriteLine(CString("label\t") + szLabel))
        m_labels[m_nMedium] = szLabel;
}

// Appends one line and, unless told otherwise, forces it to disk before returning, so that the
// step it announces cannot reach the disk ahead of it. The carriage return doubles as the sign of
// a complete line: Parse stops at a line that lacks it.
BOOL CRunRecord::WriteLine(const CString& strLine, BOOL bFlush)
{
    if (!IsOpen())
        return FALSE;
    CString strText = strLine + "\r\n";
    DWORD dwWritten = 0;
    if (!::WriteFile(m_hFile, (LPCSTR)strText, (DWORD)strText.GetLength(), &dwWritten, nullptr) ||
        dwWritten != (DWORD)strText.GetLength() || (bFlush && !::FlushFileBuffers(m_hFile))) {
        LogPrintf("Failed to write the run's record %s (system error %lu)", (LPCSTR)m_strPath, ::GetLastError());
        return FALSE;
    }
    return TRUE;
}

// Writes a line about a thing noted earlier, as in "move", 3 and the new path, parted by tabs. The
// range check here also serves NoteNotMade, NoteInside and NoteMove, which index m_noted without a
// check of their own once this has succeeded. With an empty rest the last tab is left out, since
// Parse expects two fields for "notmade".
BOOL CRunRecord::WriteAbout(int nNoted, LPCSTR pszKind, const CString& strRest, BOOL bFlush)
{
    if (nNoted < 0 || nNoted >= (int)m_noted.size())
        return FALSE;
    CString strLine;
    strLine.Format("%s\t%d", pszKind, nNoted);
    return WriteLine(strRest.IsEmpty() ? strLine : strLine + "\t" + strRest, bFlush);
}

// Announces a thing under its name, kind and mark and returns its number, or -1 when the line
// could not be written. Until NoteMade adds an identity, Confirm has just these to go by. The kind
// must be one of the letters after the first in kKinds: Parse refuses a "making" line with 'w'.
int CRunRecord::NoteMaking(const CString& strPath, Kind nKind, LPCSTR pszMark)
{
    Noted noted;
    noted.nRole = roleNew;
    noted.nKind = nKind;
    noted.bFolder = nKind == kindMarkedFolder || nKind == kindFolder;
    noted.strMark = pszMark;
    noted.paths.push_back(strPath);
    noted.nMedium = m_nMedium;
    CString strLine;
    strLine.Format("making\t%c\t%s\t%s", kKinds[nKind], pszMark, (LPCSTR)strPath);
    if (!WriteLine(strLine))
        return -1;
    // Added after the line is on disk, so that positions here and in the file agree; an entry
    // without a line would shift the numbers of the later ones.
    m_noted.push_back(noted);
    return (int)m_noted.size() - 1;
}

// Adds the identity of a thing that NoteMaking announced. With a handle the identity is read from
// the open file itself, without one from the newest path. Not to be called after NoteNotMade for
// the same number, which leaves no path to read.
BOOL CRunRecord::NoteMade(int nNoted, HANDLE hMade)
{
    if (nNoted < 0 || nNoted >= (int)m_noted.size())
        return FALSE;
    Noted& noted = m_noted[(size_t)nNoted];
    Info info;
    if (!(hMade != INVALID_HANDLE_VALUE ? InfoOf(hMade, info) : ReadInfo(noted.paths.back(), info))) {
        LogPrintf("Failed to note %s in the run's record (system error %lu)", (LPCSTR)noted.paths.back(),
                  ::GetLastError());
        return FALSE;
    }
    if (!WriteAbout(nNoted, "made", IdentityText(info.identity)))
        return FALSE;
    noted.bKnown = TRUE;
    noted.identity = info.identity;
    return TRUE;
}

BOOL CRunRecord::NoteNotMade(int nNoted)
{
    if (!WriteAbout(nNoted, "notmade", CString()))
        return FALSE;
    // The paths are emptied but the entry stays, because removing it would renumber the things
    // noted after it. Locate finds nothing for an entry without paths and does not count it as
    // missing.
    m_noted[(size_t)nNoted].paths.clear();
    return TRUE;
}

// Notes a thing that already exists, with the identity, size and print by which Confirm will know
// it again. Returns its number, or -1 when it could not be opened or the line not written.
int CRunRecord::Note(const CString& strPath, Role nRole)
{
    Noted noted;
    noted.nRole = nRole;
    noted.nKind = kindWhole;
    {
        // One open handle supplies identity, size and print, so they belong to the same file even
        // if the name is given to another one meanwhile.
        CFileHandle file(OpenToRead(strPath, GENERIC_READ));
        Info info;
        if (!file.IsOpen() || !InfoOf(file.Get(), info)) {
            LogPrintf("Failed to note %s in the run's record (system error %lu)", (LPCSTR)strPath, ::GetLastError());
            return -1;
        }
        noted.bKnown = TRUE;
        noted.identity = info.identity;
        noted.bFolder = info.bFolder;
        noted.uSize = info.uSize;
        noted.uPrint = info.bFolder ? 0 : FilePrint(file.Get(), info.uSize);
    }
    if (noted.bFolder)
        noted.uPrint = FolderPrint(strPath);
    noted.paths.push_back(strPath);
    noted.nMedium = m_nMedium;
    CString strLine;
    // The identity text brings two tabs of its own, so the line has nine fields: the kind, the
    // role, three of identity, file or folder, the size, the print and the path. Parse counts on
    // exactly these.
    strLine.Format("note\t%c\t%s\t%c\t%llu\t%s\t%s", nRole == roleOld ? 'o' : 'n', (LPCSTR)IdentityText(noted.identity),
                   noted.bFolder ? 'd' : 'f', (unsigned long long)noted.uSize, (LPCSTR)Hex(noted.uPrint),
                   (LPCSTR)strPath);
    if (!WriteLine(strLine))
        return -1;
    m_noted.push_back(noted);
    return (int)m_noted.size() - 1;
}

BOOL CRunRecord::NoteInside(int nFolder, const CString& strName)
{
    // Not forced to disk by itself; the next flushed line carries it along. Should it be lost,
    // RemoveFolderContents does not know the file and leaves it, and the folder with it.
    if (!WriteAbout(nFolder, "in", strName, FALSE))
        return FALSE;
    m_noted[(size_t)nFolder].inside.push_back(strName);
    return TRUE;
}

// Puts the mark file into a folder of the run, so that Confirm can tell it from a folder of the
// same name. The mark is noted as inside before it is made. An existing mark file is not
// overwritten: CREATE_NEW fails and so does the call.
BOOL CRunRecord::MarkFolder(int nFolder)
{
    if (nFolder < 0 || nFolder >= (int)m_noted.size() || !NoteInside(nFolder, s_szFolderMark))
        return FALSE;
    const Noted& noted = m_noted[(size_t)nFolder];
    const CString strMark = JoinPath(noted.paths.back(), s_szFolderMark);
    CFileHandle file(::CreateFileA(strMark, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    const CString strText = kMarkText + noted.strMark;
    DWORD nWritten = 0;
    if (!file.IsOpen() || !::WriteFile(file.Get(), (LPCSTR)strText, (DWORD)strText.GetLength(), &nWritten, nullptr) ||
        nWritten != (DWORD)strText.GetLength()) {
        LogPrintf("Failed to mark the folder %s as the run's (system error %lu)", (LPCSTR)noted.paths.back(),
                  ::GetLastError());
        return FALSE;
    }
    return TRUE;
}

BOOL CRunRecord::NoteMove(int nNoted, const CString& strTo)
{
    // The old path stays in the list and the new one is added behind it. Locate tries both, newest
    // first, so the thing is found whether its run ended before the move or after it.
    if (!WriteAbout(nNoted, "move", strTo))
        return FALSE;
    m_noted[(size_t)nNoted].paths.push_back(strTo);
    return TRUE;
}

BOOL CRunRecord::NoteMedium(int nMedium)
{
    CString strLine;
    strLine.Format("medium\t%d", nMedium);
    if (!WriteLine(strLine))
        return FALSE;
    // Things noted from here on belong to this medium. The label follows, since Parse assigns it
    // to the medium line before it.
    m_nMedium = nMedium;
    NoteLabel();
    return TRUE;
}

BOOL CRunRecord::NoteStep(LPCSTR pszStep)
{
    if (!WriteLine(CString("step\t") + pszStep))
        return FALSE;
    m_steps.push_back(pszStep);
    return TRUE;
}

void CRunRecord::End()
{
    if (!IsOpen())
        return;
    // The record is open without sharing, so Windows would refuse to delete it while the handle is
    // still there.
    Close();
    if (!::DeleteFileA(m_strPath))
        LogPrintf("Failed to remove the run's record %s (system error %lu)", (LPCSTR)m_strPath, ::GetLastError());
}

// Finishes the sort-out of this record. TRUE means that nothing is left to do and the record is
// closed; FALSE leaves the file on disk for a later run, with the reason told. The notices
// gathered on the way are handed over in both cases.
BOOL CRunRecord::EndIfSettled(CStringArray* pNotices)
{
    if (!IsOpen())
        return TRUE;
    if (pNotices != nullptr)
        pNotices->Append(m_notices);
    if (IsSettled()) {
        End();
        return TRUE;
    }
    // What this sort-out put right on the media it saw stays right while another is away.
    if (!m_bFailed) {
        for (int nMedium : m_seenMedia) {
            CString strLine;
            strLine.Format("settled\t%d", nMedium);
            if (m_settledMedia.count(nMedium) == 0 && WriteLine(strLine))
                m_settledMedia.insert(nMedium);
        }
    }
    const CString strWaiting = Waiting();
    if (pNotices != nullptr)
        pNotices->Add(strWaiting);
    // Said once, in the report's words: a run sorts out the records of its backup at more than one step.
    LogOnce("%s", (LPCSTR)strWaiting);
    Close();
    return FALSE;
}

BOOL CRunRecord::HasStep(LPCSTR pszStep) const
{
    for (const CString& strStep : m_steps) {
        if (strStep == pszStep)
            return TRUE;
    }
    return FALSE;
}

// Clears the attributes first, because Windows does not delete a read-only file. The system error
// is set again after the log line, as FailedToRemove reads it from there.
BOOL CRunRecord::Remove(const CString& strPath)
{
    ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_NORMAL);
    if (::DeleteFileA(strPath))
        return TRUE;
    const DWORD dwError = ::GetLastError();
    LogPrintf("Failed to remove %s (system error %lu)", (LPCSTR)strPath, dwError);
    ::SetLastError(dwError);
    return FALSE;
}

BOOL CRunRecord::RemoveFound(const CString& strPath)
{
    // A failure is also entered through Failed, which keeps the record on disk so that the removal
    // is tried again by a later sort-out.
    if (Remove(strPath))
        return TRUE;
    FailedToRemove(strPath);
    return FALSE;
}

void CRunRecord::FailedToRemove(const CString& strPath)
{
    CString strWhy;
    AfxFormatString2(strWhy, IDS_RECOVERY_NOT_REMOVED, strPath, SystemErrorText(::GetLastError(), false));
    Failed(strWhy);
}

// Gives a thing its first name back. The entry must still have a path. MoveFileA does not replace
// an existing file, so a name taken in the meantime is reported and neither file is touched.
BOOL CRunRecord::PutBack(const Noted& noted, const CString& strNow)
{
    const CString& strName = noted.paths[0];
    if (::MoveFileA(strNow, strName))
        return TRUE;
    // Why it failed is said once, by the record that stays for it.
    const DWORD dwError = ::GetLastError();
    CString strWhy;
    if (dwError == ERROR_ALREADY_EXISTS || dwError == ERROR_FILE_EXISTS) {
        AfxFormatString2(strWhy, IDS_RECOVERY_NAME_TAKEN, strNow, strName);
    } else {
        const CString strError = SystemErrorText(dwError, false);
        LPCSTR texts[] = {strNow, strName, strError};
        AfxFormatStrings(strWhy, LoadText(IDS_RECOVERY_NOT_PUT_BACK), texts, 3);
    }
    Failed(strWhy);
    return FALSE;
}

void CRunRecord::KeepAside(const Noted& noted, const CString& strNow)
{
    // Speaks up just for the thing that once bore the target's own name; a notice for other things
    // would name the wrong path as the backup. Nothing is moved here.
    if (noted.paths[0].CompareNoCase(m_strTarget) != 0)
        return;
    CString strNotice;
    AfxFormatString2(strNotice, IDS_RECOVERY_EARLIER_KEPT, m_strTarget, strNow);
    Tell(strNotice);
}

// Removes what the record says the run put into the folder, then the subfolders this leaves empty,
// then the mark, and on request the folder itself. Files the record does not name stay, and so
// does a folder that still holds some. The result is FALSE when something that should have gone is
// still there, not when foreign files keep the folder.
BOOL CRunRecord::RemoveFolderContents(const CRunRecord& record, const Noted& noted, const CString& strFolder,
                                      BOOL bFolderToo)
{
    BOOL bRemoved = TRUE;
    // The folders below it that the run's files lie in, the deepest first once they are gone.
    std::set<std::string, std::greater<std::string>> subFolders;
    // For "a\b\c.txt" this adds "a\b" and then "a". The descending order of the set puts "a\b"
    // ahead of "a", so an inner folder is gone before its parent is tested for being empty.
    auto addFolders = [&subFolders](const CString& strName) {
        for (int nSlash = strName.ReverseFind('\\'); nSlash > 0; nSlash = strName.Left(nSlash).ReverseFind('\\'))
            subFolders.insert((LPCSTR)strName.Left(nSlash));
    };
    for (const CString& strName : noted.inside) {
        if (strName.CompareNoCase(s_szFolderMark) == 0)
            continue;
        const CString strPath = JoinPath(strFolder, strName);
        const DWORD dwAttributes = ::GetFileAttributesA(strPath);
        // Remove stands on the left so that it runs even after an earlier file failed; the other
        // way round, the first failure would leave the rest in place. A file that is already gone
        // is no failure.
        if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            bRemoved = Remove(strPath) && bRemoved;
        addFolders(strName);
    }
    // Other things of the record may have been made inside this folder. Their paths were noted
    // under the folder's first name, so that name is cut off even when the folder now lies
    // elsewhere: with "C:\B\Set\" as the start, "C:\B\Set\x\f.dat" yields the subfolder "x".
    const CString strMade = noted.paths.empty() ? CString() : noted.paths[0] + "\\";
    for (const Noted& other : record.Files()) {
        for (const CString& strPath : other.paths) {
            if (!strMade.IsEmpty() && strPath.GetLength() > strMade.GetLength() &&
                strPath.Left(strMade.GetLength()).CompareNoCase(strMade) == 0)
                addFolders(strPath.Mid(strMade.GetLength()));
        }
    }
    for (const std::string& sub : subFolders) {
        const CString strSub = JoinPath(strFolder, sub.c_str());
        if (IsExistingFolder(strSub) && IsFolderEmpty(strSub))
            ::RemoveDirectoryA(strSub);
    }
    // The mark goes after the contents. Were the removal cut off before this line, Confirm could
    // still know the folder by its mark.
    bRemoved = RemoveFolderMark(noted, strFolder) && bRemoved;
    if (bFolderToo && bRemoved && IsFolderEmpty(strFolder) && !::RemoveDirectoryA(strFolder)) {
        LogPrintf("Failed to remove the folder %s (system error %lu)", (LPCSTR)strFolder, ::GetLastError());
        bRemoved = FALSE;
    }
    return bRemoved;
}

BOOL CRunRecord::RemoveFolderMark(const Noted& noted, const CString& strFolder)
{
    // A folder without a mark, or with the mark of another run, counts as done: there is nothing
    // of this run to remove.
    return noted.strMark.IsEmpty() || ReadFolderMark(strFolder) != noted.strMark ||
           Remove(JoinPath(strFolder, s_szFolderMark));
}

// Decides whether what lies at the path now is the noted thing. foundOwn means its contents prove
// it, foundEmpty that it fits but has nothing in it to prove anything, foundNone that it is absent
// or something else. A known identity must match first; a rename on an NTFS volume keeps the
// file's number, so this also works under a later name.
CRunRecord::Found CRunRecord::Confirm(const Noted& noted, const CString& strPath) const
{
    Info info;
    if (!ReadInfo(strPath, info) || (noted.bKnown && !IsSameNumber(info.identity, noted.identity)))
        return foundNone;
    if (info.bFolder != noted.bFolder)
        return foundNone;
    switch (noted.nKind) {
    case kindWhole:
        if (info.bFolder) {
            // A folder without a header or an index shows nothing of its own.
            const ULONGLONG uPrint = FolderPrint(strPath);
            // Differing prints mean another folder. Equal prints of 0 say only that neither has a
            // header or index, hence foundEmpty and not foundOwn.
            return uPrint != noted.uPrint ? foundNone : uPrint == 0 ? foundEmpty : foundOwn;
        }
        return info.uSize == noted.uSize && FilePrint(strPath) == noted.uPrint ? foundOwn : foundNone;
    case kindMarkedFile:
        // The file was made but its run ended before a byte was in it, so there is no mark to read
        // yet.
        if (info.uSize == 0)
            return foundEmpty;
        return CZipArchive::ReadHeadMark(strPath) == noted.strMark ? foundOwn : foundNone;
    case kindMarkedFolder:
        if (ReadFolderMark(strPath) == noted.strMark)
            return foundOwn;
        return IsFolderEmpty(strPath) ? foundEmpty : foundNone;
    case kindFolder:
        // This kind carries no mark. Once something lies in the folder it cannot be shown to be
        // the run's, so just an empty one is accepted.
        return IsFolderEmpty(strPath) ? foundEmpty : foundNone;
    case kindLock:
        return ReadSmallText(strPath) == noted.strMark ? foundOwn : foundNone;
    }
    return foundNone;
}

BOOL CRunRecord::IsSameNumber(const FileIdentity& found, const FileIdentity& noted) const
{
    // A removable drive's volume serial tells no disk from another, and a drive that has just
    // taken a disk reports none for a moment: there the file's number is what is compared.
    if (m_bRemovable)
        return found.dwIndexHigh == noted.dwIndexHigh && found.dwIndexLow == noted.dwIndexLow;
    return found == noted;
}

// Finds where a noted thing lies now and returns that path, or an empty string. It also records
// which media were seen and on which something was missing; IsPlaceHere and IsSettled rest on
// these sets, so the things must be looked for before either is asked.
CString CRunRecord::Locate(const Noted& noted)
{
    if (m_settledMedia.count(noted.nMedium) != 0)
        return CString();
    // The newest name comes first, as the thing most likely got there; the earlier ones cover a
    // move that was noted but not carried out.
    for (size_t i = noted.paths.size(); i-- > 0;) {
        const Found nFound = Confirm(noted, noted.paths[i]);
        if (nFound == foundNone)
            continue;
        // Something empty could lie on another disk just as well, so it is returned but does not
        // prove that this medium is in the drive.
        if (nFound == foundOwn)
            m_seenMedia.insert(noted.nMedium);
        return noted.paths[i];
    }
    // A thing the run never made was never anywhere, and a lock goes with its run. What is
    // missing is said once, by the record that stays (Waiting).
    if (!noted.paths.empty() && noted.nRole != roleLock)
        m_missingMedia.insert(noted.nMedium);
    return CString();
}

// Clears what one look at the disk found. The settled media stay, since they come from the record
// and hold for later sort-outs too.
void CRunRecord::ResetSortOut()
{
    m_bFailed = FALSE;
    m_missingMedia.clear();
    m_seenMedia.clear();
    m_strWhyFailed.Empty();
    m_notices.RemoveAll();
}

void CRunRecord::BeginSortOut()
{
    // The reset has to come first: a lock that cannot be removed counts as a failure of this
    // sort-out and must not be wiped out again.
    ResetSortOut();
    RemoveLeftLock();
}

void CRunRecord::RemoveLeftLock()
{
    for (const Noted& noted : m_noted) {
        if (noted.nRole != roleLock)
            continue;
        // Locate compares the lock's text with the noted one, so a lock that another run has since
        // made under the same name is left alone.
        const CString strNow = Locate(noted);
        if (strNow.IsEmpty())
            continue;
        LogPrintf("Removing the lock %s that the run of the backup %s left", (LPCSTR)strNow, (LPCSTR)m_strTarget);
        RemoveFound(strNow);
    }
}

void CRunRecord::Failed(const CString& strWhy)
{
    // The first reason is kept, and Waiting quotes it; later failures in the same sort-out do not
    // replace it.
    if (!m_bFailed)
        m_strWhyFailed = strWhy;
    m_bFailed = TRUE;
}

// Tells whether the place the run wrote to can be reached now. A thing recognised by its contents
// is proof enough. Without one, the folder's identity decides, but not on a removable drive, where
// a different disk may show the same one.
BOOL CRunRecord::IsPlaceHere() const
{
    if (!m_seenMedia.empty())
        return TRUE;
    Info info;
    return m_bPlaceNoted && !m_bRemovable && ReadInfo(m_strPlace, info) && info.bFolder && info.identity == m_place;
}

BOOL CRunRecord::IsSettled() const
{
    if (m_bFailed)
        return FALSE;
    // On a fixed drive whose folder is there, a missing thing is really gone and nothing is waited
    // for. Otherwise a medium with something missing must also have been seen: with 0 and 1
    // missing and 0 seen, medium 1 is away and the record stays.
    if (m_missingMedia.empty() || (!m_bRemovable && IsPlaceHere()))
        return TRUE;
    return MediumAway() < 0;
}

int CRunRecord::MediumAway() const
{
    for (int nMedium : m_missingMedia) {
        if (m_seenMedia.count(nMedium) == 0)
            return nMedium;
    }
    return -1;
}

// Runs Locate for the sake of the media sets alone and changes nothing on disk. Results of an
// earlier look are dropped first.
void CRunRecord::LookAround()
{
    ResetSortOut();
    for (const Noted& noted : m_noted)
        Locate(noted);
}

// Tells whether the run noted an older backup when it worked, not whether that backup is still
// there.
BOOL CRunRecord::FoundABackup() const
{
    for (const Noted& noted : m_noted) {
        if (noted.nRole == roleOld)
            return TRUE;
    }
    return FALSE;
}

// The path under which the older backup set aside by the run lies, for messages. It must have been
// moved, so two paths are needed, and the first one, the target's own name, is not considered.
// When no path can be confirmed, the last one noted is given, as the disk may just be away.
// Confirm is used rather than Locate, so the media sets stay as they are.
CString CRunRecord::EarlierBackup() const
{
    for (const Noted& noted : m_noted) {
        if (noted.nRole != roleOld || noted.paths.size() < 2 || noted.paths[0].CompareNoCase(m_strTarget) != 0)
            continue;
        for (size_t i = noted.paths.size(); i-- > 1;) {
            if (Confirm(noted, noted.paths[i]) != foundNone)
                return noted.paths[i];
        }
        return noted.paths.back();
    }
    return CString();
}

// Words the reason why the record stays: a failure first, then a disk that is away, then a folder
// that is away. Where an older backup was set aside, the text also says where it lies.
CString CRunRecord::Waiting() const
{
    CString strWhy;
    if (m_bFailed) {
        AfxFormatString2(strWhy, IDS_RECOVERY_FAILED, m_strTarget, m_strWhyFailed);
    } else if (m_bRemovable) {
        // MediumAway gives -1 when no medium is away; the label of medium 0 is looked up then.
        const auto label = m_labels.find(std::max(MediumAway(), 0));
        const CString strDisk = label == m_labels.end() ? CString() : " \"" + label->second + "\"";
        const CString strDrive = m_strPlace.Left(2);
        LPCSTR texts[] = {m_strTarget, strDisk, strDrive};
        // A run that completed on another medium waits only to remove the earlier backup there.
        AfxFormatStrings(strWhy, LoadText(HasStep(s_szPlacedStep) ? IDS_RECOVERY_PLACED_WAITS_DISK : IDS_RECOVERY_WAITS_DISK),
                         texts, 3);
    } else {
        AfxFormatString2(strWhy, IDS_RECOVERY_WAITS_FOLDER, m_strTarget, m_bPlaceNoted ? m_strPlace : m_strTarget);
    }
    const CString strEarlier = EarlierBackup();
    if (!strEarlier.IsEmpty()) {
        CString strLies;
        AfxFormatString1(strLies, IDS_RECOVERY_EARLIER_LIES, strEarlier);
        strWhy += " " + strLies;
    }
    return strWhy;
}

// Replays the lines into a fresh object, in the order they were written, so that the positions in
// m_noted match the numbers in the lines. An unknown kind or a wrong field count makes it return
// FALSE, and the caller then acts on nothing in the record. A last line cut short is dropped
// without failing.
BOOL CRunRecord::Parse(const CString& strText)
{
    std::istringstream lines((LPCSTR)strText);
    std::string line;
    // getline takes away the line feed but leaves the carriage return, which therefore belongs to
    // the comparison.
    if (!std::getline(lines, line) || line != std::string(kHeader) + "\r")
        return FALSE;
    while (std::getline(lines, line)) {
        // A line cut short by the end of its run was never acted on.
        if (line.empty() || line.back() != '\r')
            break;
        line.pop_back();
        std::vector<std::string> fields;
        for (size_t nStart = 0;;) {
            size_t nTab = line.find('\t', nStart);
            // Empty fields are kept: a "making" line of kind 'd' with no mark has two tabs in a
            // row and still yields its four fields.
            fields.push_back(line.substr(nStart, nTab == std::string::npos ? std::string::npos : nTab - nStart));
            if (nTab == std::string::npos)
                break;
            nStart = nTab + 1;
        }
        const std::string& kind = fields[0];
        // The lines that name a thing already noted.
        size_t nNoted = fields.size() > 1 ? (size_t)strtoul(fields[1].c_str(), nullptr, 10) : 0;
        const BOOL bOfNoted = kind == "made" || kind == "notmade" || kind == "in" || kind == "move";
        // A number beyond the list refers to a thing whose own line is not there, so the record
        // does not hold together and is refused before the number is used as an index.
        if (bOfNoted && nNoted >= m_noted.size())
            return FALSE;
        if (kind == "target" && fields.size() == 2) {
            m_strTarget = fields[1].c_str();
        } else if (kind == "begun" && fields.size() == 2) {
            m_uBegun = _strtoui64(fields[1].c_str(), nullptr, 16);
        } else if (kind == "label" && fields.size() == 2) {
            m_labels[m_nMedium] = fields[1].c_str();
        } else if (kind == "medium" && fields.size() == 2) {
            m_nMedium = atoi(fields[1].c_str());
        } else if (kind == "settled" && fields.size() == 2) {
            m_settledMedia.insert(atoi(fields[1].c_str()));
        } else if (kind == "place" && fields.size() == 6) {
            m_bPlaceNoted = TRUE;
            m_place = ParseIdentity(fields, 1);
            m_bRemovable = fields[4] == "r";
            m_strPlace = fields[5].c_str();
        } else if (kind == "lock" && fields.size() == 3) {
            Noted noted;
            noted.nRole = roleLock;
            noted.nKind = kindLock;
            noted.strMark = fields[1].c_str();
            noted.paths.push_back(fields[2].c_str());
            m_noted.push_back(noted);
        } else if (kind == "step" && fields.size() == 2) {
            m_steps.push_back(fields[1].c_str());
        } else if (kind == "move" && fields.size() == 3) {
            m_noted[nNoted].paths.push_back(fields[2].c_str());
        } else if (kind == "made" && fields.size() == 5) {
            m_noted[nNoted].bKnown = TRUE;
            m_noted[nNoted].identity = ParseIdentity(fields, 2);
        } else if (kind == "notmade" && fields.size() == 2) {
            m_noted[nNoted].paths.clear();
        } else if (kind == "in" && fields.size() == 3) {
            m_noted[nNoted].inside.push_back(fields[2].c_str());
        } else if (kind == "making" && fields.size() == 4 && fields[1].size() == 1 &&
                   strchr(kKinds + 1, fields[1][0]) != nullptr) {
            Noted noted;
            noted.nKind = (Kind)(strchr(kKinds, fields[1][0]) - kKinds);
            noted.bFolder = noted.nKind == kindMarkedFolder || noted.nKind == kindFolder;
            noted.strMark = fields[2].c_str();
            noted.paths.push_back(fields[3].c_str());
            // The medium is the one the last "medium" line named, or 0 before the first, as it was
            // when the thing was noted.
            noted.nMedium = m_nMedium;
            m_noted.push_back(noted);
        } else if (kind == "note" && fields.size() == 9 && (fields[1] == "n" || fields[1] == "o")) {
            Noted noted;
            noted.nRole = fields[1] == "o" ? roleOld : roleNew;
            noted.bKnown = TRUE;
            noted.identity = ParseIdentity(fields, 2);
            noted.bFolder = fields[5] == "d";
            noted.uSize = strtoull(fields[6].c_str(), nullptr, 10);
            noted.uPrint = _strtoui64(fields[7].c_str(), nullptr, 16);
            noted.paths.push_back(fields[8].c_str());
            noted.nMedium = m_nMedium;
            m_noted.push_back(noted);
        } else {
            return FALSE;
        }
    }
    return TRUE;
}

CString CRunRecord::UnreadNotice(const CString& strTarget, const CString& strRecord, const std::string& text)
{
    // Nothing of the record is acted on; what it names beside the backup under an earlier
    // backup's name is only told to the person.
    CString strNotice;
    AfxFormatString2(strNotice, IDS_RECOVERY_UNREADABLE, strTarget, strRecord);
    const CString strFolder = PlaceOf(strTarget);
    const CString strStem = RemoveExtension(GetFileNamePart(strTarget)) + ".";
    std::set<std::string> seen;
    CString strFiles;
    size_t nStart = 0;
    while (nStart < text.size()) {
        // The text is cut at tabs and line ends without regard to line kinds, so paths turn up
        // even in a record whose layout Parse did not accept.
        size_t nEnd = text.find_first_of("\t\r\n", nStart);
        if (nEnd == std::string::npos)
            nEnd = text.size();
        const CString strField(text.c_str() + nStart, (int)(nEnd - nStart));
        nStart = nEnd + 1;
        CString strName = GetFileNamePart(strField), strUpper = strName;
        strUpper.MakeUpper();
        // A field is listed when it lies in the target's folder, begins with the target's stem,
        // has ".OLD" in its name and exists. With the stem "docs.", "docs.old.zip" beside the
        // target passes and "music.old.zip" does not. A path may stand in several lines, so the
        // set lets each name through once.
        if (strField.CompareNoCase(strTarget) == 0 || PlaceOf(strField).CompareNoCase(strFolder) != 0 ||
            strName.Left(strStem.GetLength()).CompareNoCase(strStem) != 0 || strUpper.Find(".OLD") < 0 ||
            ::GetFileAttributesA(strField) == INVALID_FILE_ATTRIBUTES || !seen.insert((LPCSTR)strUpper).second)
            continue;
        strFiles += (strFiles.IsEmpty() ? "" : ", ") + strField;
    }
    if (!strFiles.IsEmpty()) {
        CString strMay;
        AfxFormatString1(strMay, IDS_RECOVERY_EARLIER_MAY_LIE, strFiles);
        strNotice += " " + strMay;
    }
    return strNotice;
}

// Collects the readable records of the target's ended runs, newest first, each still held open.
// bLive turns TRUE when one is held by a process that works on it. Records that cannot be read go
// to pUnread with their time and notice. strOwn names a record to pass over, which would otherwise
// look like that of a live run.
void CRunRecord::FindEnded(const CString& strTarget, const CString& strOwn,
                           std::vector<std::unique_ptr<CRunRecord>>& ended, BOOL& bLive, std::vector<Unread>* pUnread)
{
    ended.clear();
    bLive = FALSE;
    CString strFolder = FolderOf();
    if (strFolder.IsEmpty())
        return;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(strFolder + "\\" + KeyOf(strTarget) + "-*" + kExtension, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        std::unique_ptr<CRunRecord> pRecord(new CRunRecord);
        pRecord->m_strPath = strFolder + "\\" + data.cFileName;
        if (pRecord->m_strPath.CompareNoCase(strOwn) == 0)
            continue;
        // Opening without sharing claims the record: a second recovery gets a sharing violation
        // and sees it as live. Records put into the list stay claimed until the list goes; the
        // others are closed with pRecord at the end of the round.
        pRecord->m_hFile = ::CreateFileA(pRecord->m_strPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
        if (!pRecord->IsOpen()) {
            // Held by its run (or by another recovery of it).
            bLive = bLive || ::GetLastError() == ERROR_SHARING_VIOLATION;
            continue;
        }
        DWORD dwSize = ::GetFileSize(pRecord->m_hFile, nullptr);
        std::string text(dwSize == INVALID_FILE_SIZE ? 0 : dwSize, '\0');
        DWORD dwRead = 0;
        // An empty file passes as read and is then refused by Parse for want of a header, so it is
        // reported like other unreadable records.
        BOOL bRead = dwSize != INVALID_FILE_SIZE &&
                     (text.empty() || ::ReadFile(pRecord->m_hFile, &text[0], dwSize, &dwRead, nullptr)) &&
                     dwRead == dwSize;
        // A record without the time its run began (an earlier program's) is as old as its file.
        const ULONGLONG uMade = (ULONGLONG)data.ftCreationTime.dwHighDateTime << 32 | data.ftCreationTime.dwLowDateTime;
        if (!bRead || !pRecord->Parse(CString(text.c_str(), (int)text.size()))) {
            const CString strNotice = UnreadNotice(strTarget, pRecord->m_strPath, text);
            // A run meets its backup's records at several steps: the report's sentence is said once.
            LogOnce("%s", (LPCSTR)strNotice);
            if (pUnread != nullptr) {
                // The time is searched for in the raw text, since Parse gave up. The line feed
                // ahead of the word makes sure that it starts a line, and the 7 characters skipped
                // are the line feed, "begun" and the tab. Without a usable time the file's own
                // creation time stands in; both count in the same units.
                const size_t nBegun = text.find("\nbegun\t");
                const ULONGLONG uBegun = nBegun == std::string::npos ? 0 : _strtoui64(text.c_str() + nBegun + 7, nullptr, 16);
                pUnread->push_back({uBegun != 0 ? uBegun : uMade, strNotice});
            }
            continue;
        }
        if (pRecord->m_uBegun == 0)
            pRecord->m_uBegun = uMade;
        if (pRecord->m_strTarget.IsEmpty())
            pRecord->m_strTarget = strTarget;
        // Records are appended to: a later line goes to the record's end.
        ::SetFilePointer(pRecord->m_hFile, 0, nullptr, FILE_END);
        ended.push_back(std::move(pRecord));
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    std::stable_sort(ended.begin(), ended.end(),
                     [](const std::unique_ptr<CRunRecord>& a, const std::unique_ptr<CRunRecord>& b) {
                         return a->m_uBegun > b->m_uBegun;
                     });
}

void CRunRecord::MarkSuperseded()
{
    LogOnce("A later run of %s made what an earlier run that did not end set aside the older backup: it is not put back",
            (LPCSTR)m_strTarget);
    // Known from now on even when the line cannot be written: this sort-out puts nothing back.
    if (!HasStep(s_szSupersededStep) && !NoteStep(s_szSupersededStep))
        m_steps.push_back(s_szSupersededStep);
}

// Takes the ended runs of a backup from the newest to the oldest, lets sortOut treat each and
// closes those that are settled. An older backup set aside by a run is marked as not to be put
// back once a later run is known to have found or placed one. Returns the number of records met,
// readable or not, or -1 when a run is live.
int CRunRecord::SortOutEnded(const CString& strTarget, const CRunRecord* pCompleted,
                             const std::function<void(CRunRecord&)>& sortOut, CStringArray* pNotices)
{
    std::vector<std::unique_ptr<CRunRecord>> ended;
    std::vector<Unread> unread;
    BOOL bLive = FALSE;
    FindEnded(strTarget, pCompleted != nullptr ? pCompleted->GetPath() : CString(), ended, bLive, &unread);
    // Nothing has been changed up to here. The records that were opened are closed again as the
    // list goes.
    if (bLive)
        return -1;
    // A record that cannot be read may be of a later run that found a backup under the names:
    // an earlier run's backup is not put back in its stead.
    ULONGLONG uNewestUnread = 0;
    for (const Unread& record : unread) {
        uNewestUnread = std::max(uNewestUnread, record.uBegun);
        if (pNotices != nullptr)
            pNotices->Add(record.strNotice);
    }
    BOOL bLater = pCompleted != nullptr;
    for (const std::unique_ptr<CRunRecord>& pRecord : ended) {
        CRunRecord& record = *pRecord;
        // A completed run is later than the whole list. So is an unreadable record with a newer
        // time: if one began at 200, a run begun at 100 counts as older.
        const BOOL bOlder = bLater || pRecord->m_uBegun < uNewestUnread;
        if (bOlder && !record.HasStep(s_szPlacedStep) && !record.HasStep(s_szSupersededStep)) {
            // IsPlaceHere needs the sets this fills. With the place away, it cannot be known that
            // the later run worked on the same disk, so nothing is marked. A run with the step
            // "placed" had its own backup in place and is left out.
            record.LookAround();
            if (record.IsPlaceHere()) {
                record.MarkSuperseded();
                CStepHold::Reach("record-superseded");
            }
        }
        sortOut(record);
        // Asked after sortOut, with the media as it found them. From here on the remaining
        // records, being older, are treated as overtaken; the order FindEnded gives makes this one
        // flag sufficient.
        if (record.IsPlaceHere() && (record.HasStep(s_szPlacedStep) || record.FoundABackup()))
            bLater = TRUE;
        record.EndIfSettled(pNotices);
    }
    return (int)(ended.size() + unread.size());
}
