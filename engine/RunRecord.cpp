#include "engine/RunRecord.h"

#include "engine/CatalogFiles.h"
#include "engine/PathChecks.h"
#include "engine/VolumeSetFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/FileHandle.h"
#include "foundation/FileLists.h"
#include "foundation/RunLog.h"
#include "zip/ZipArchive.h"

#include <shlobj.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

const char CRunRecord::s_szFolderMark[] = "zelvo.run";

namespace {

const char kHeader[] = "Zelvo run record 2";
const char kExtension[] = ".zrun";
const char kMarkText[] = "Zelvo run ";
// What a print reads at each end of a file.
const DWORD kPrintBytes = 4096;
// A local header's fixed part; what a head hash reads of a file that starts with none.
const DWORD kLocalHeaderBytes = 30;
const DWORD kPlainHeadBytes = 512;

struct Info
{
    FileIdentity identity;
    ULONGLONG uSize = 0;
    BOOL bFolder = FALSE;
};

// A file opened to be read, or a folder (which opens only with backup semantics).
HANDLE OpenToRead(const CString& strPath, DWORD dwAccess)
{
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
    if (!::SetFilePointerEx(hFile, at, nullptr, FILE_BEGIN) || !::ReadFile(hFile, pBuffer, nLength, &nRead, nullptr))
        return 0;
    return nRead;
}

// The print of a file's bytes: its size, its first and its last bytes. 0 when it cannot be read.
ULONGLONG FilePrint(HANDLE hFile, ULONGLONG uSize)
{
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
    if (!file.IsOpen() || !InfoOf(file.Get(), info) || info.bFolder)
        return 0;
    return FilePrint(file.Get(), info.uSize);
}

// A set's folder is known by the print of its header (or of its index, when it has no header);
// 0 for a folder without either.
ULONGLONG FolderPrint(const CString& strFolder)
{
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
    char szText[64] = "";
    DWORD nRead = 0;
    if (!file.IsOpen() || !::ReadFile(file.Get(), szText, sizeof(szText) - 1, &nRead, nullptr))
        return CString();
    CString strText(szText, (int)nRead);
    const int nPrefix = (int)sizeof(kMarkText) - 1;
    return strText.Left(nPrefix) == kMarkText ? strText.Mid(nPrefix) : CString();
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
    FileIdentity identity;
    identity.dwVolume = strtoul(fields[nFirst].c_str(), nullptr, 10);
    identity.dwIndexHigh = strtoul(fields[nFirst + 1].c_str(), nullptr, 10);
    identity.dwIndexLow = strtoul(fields[nFirst + 2].c_str(), nullptr, 10);
    return identity;
}

const char kKinds[] = "wpcmd";

// The folder a backup file or set folder lies in; a drive's root itself.
CString PlaceOf(const CString& strTarget)
{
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
    strFull.TrimRight('\\');
    strFull.MakeUpper();
    DWORD dwHash = 2166136261u;
    for (int i = 0; i < strFull.GetLength(); ++i)
        dwHash = (dwHash ^ (BYTE)strFull[i]) * 16777619u;
    CString strKey;
    strKey.Format("%08lX", (unsigned long)dwHash);
    return strKey;
}

BOOL CRunRecord::Begin(const CString& strTarget)
{
    Close();
    m_noted.clear();
    m_steps.clear();
    m_bPlaceNoted = FALSE;
    CString strFolder = FolderOf();
    CreateFolderPath(strFolder);
    if (strFolder.IsEmpty() || !IsExistingFolder(strFolder)) {
        LogPrintf("No folder for the run's record: %s", (LPCSTR)strFolder);
        return FALSE;
    }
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
    if (!WriteLine(kHeader) || !WriteLine("target\t" + strTarget)) {
        End();
        return FALSE;
    }
    NotePlace(strTarget);
    return TRUE;
}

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
}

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

BOOL CRunRecord::WriteAbout(int nNoted, LPCSTR pszKind, const CString& strRest, BOOL bFlush)
{
    if (nNoted < 0 || nNoted >= (int)m_noted.size())
        return FALSE;
    CString strLine;
    strLine.Format("%s\t%d", pszKind, nNoted);
    return WriteLine(strRest.IsEmpty() ? strLine : strLine + "\t" + strRest, bFlush);
}

int CRunRecord::NoteMaking(const CString& strPath, Kind nKind, LPCSTR pszMark)
{
    Noted noted;
    noted.nRole = roleNew;
    noted.nKind = nKind;
    noted.bFolder = nKind == kindMarkedFolder || nKind == kindFolder;
    if (nKind == kindCopy)
        noted.heads.push_back(_strtoui64(pszMark, nullptr, 16));
    else
        noted.strMark = pszMark;
    noted.paths.push_back(strPath);
    CString strLine;
    strLine.Format("making\t%c\t%s\t%s", kKinds[nKind], pszMark, (LPCSTR)strPath);
    if (!WriteLine(strLine))
        return -1;
    m_noted.push_back(noted);
    return (int)m_noted.size() - 1;
}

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
    m_noted[(size_t)nNoted].paths.clear();
    return TRUE;
}

int CRunRecord::Note(const CString& strPath, Role nRole)
{
    Noted noted;
    noted.nRole = nRole;
    noted.nKind = kindWhole;
    {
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
    CString strLine;
    strLine.Format("note\t%c\t%s\t%c\t%llu\t%s\t%s", nRole == roleOld ? 'o' : 'n', (LPCSTR)IdentityText(noted.identity),
                   noted.bFolder ? 'd' : 'f', (unsigned long long)noted.uSize, (LPCSTR)Hex(noted.uPrint),
                   (LPCSTR)strPath);
    if (!WriteLine(strLine))
        return -1;
    m_noted.push_back(noted);
    return (int)m_noted.size() - 1;
}

BOOL CRunRecord::NoteHead(int nNoted, ULONGLONG uHead)
{
    if (!WriteAbout(nNoted, "head", Hex(uHead)))
        return FALSE;
    m_noted[(size_t)nNoted].heads.push_back(uHead);
    return TRUE;
}

BOOL CRunRecord::NoteInside(int nFolder, const CString& strName)
{
    if (!WriteAbout(nFolder, "in", strName, FALSE))
        return FALSE;
    m_noted[(size_t)nFolder].inside.push_back(strName);
    return TRUE;
}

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
    if (!WriteAbout(nNoted, "move", strTo))
        return FALSE;
    m_noted[(size_t)nNoted].paths.push_back(strTo);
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
    Close();
    if (!::DeleteFileA(m_strPath))
        LogPrintf("Failed to remove the run's record %s (system error %lu)", (LPCSTR)m_strPath, ::GetLastError());
}

BOOL CRunRecord::EndIfSettled()
{
    if (!IsOpen())
        return TRUE;
    if (IsSettled()) {
        End();
        return TRUE;
    }
    LogPrintf("The record %s stays for a later recovery: %s", (LPCSTR)m_strPath,
              m_bFailed ? "what it names could not all be put right"
                        : "what it names is not where it was, and the run's own place was not seen (another disk, "
                          "or a folder out of reach)");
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

BOOL CRunRecord::Remove(const CString& strPath)
{
    ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_NORMAL);
    if (::DeleteFileA(strPath))
        return TRUE;
    LogPrintf("Failed to remove %s (system error %lu)", (LPCSTR)strPath, ::GetLastError());
    return FALSE;
}

BOOL CRunRecord::RemoveFolderContents(const CRunRecord& record, const Noted& noted, const CString& strFolder,
                                      BOOL bFolderToo)
{
    BOOL bRemoved = TRUE;
    // The folders below it that the run's files lie in, the deepest first once they are gone.
    std::set<std::string, std::greater<std::string>> subFolders;
    auto addFolders = [&subFolders](const CString& strName) {
        for (int nSlash = strName.ReverseFind('\\'); nSlash > 0; nSlash = strName.Left(nSlash).ReverseFind('\\'))
            subFolders.insert((LPCSTR)strName.Left(nSlash));
    };
    for (const CString& strName : noted.inside) {
        if (strName.CompareNoCase(s_szFolderMark) == 0)
            continue;
        const CString strPath = JoinPath(strFolder, strName);
        const DWORD dwAttributes = ::GetFileAttributesA(strPath);
        if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            bRemoved = Remove(strPath) && bRemoved;
        addFolders(strName);
    }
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
    bRemoved = RemoveFolderMark(noted, strFolder) && bRemoved;
    if (bFolderToo && bRemoved && IsFolderEmpty(strFolder) && !::RemoveDirectoryA(strFolder)) {
        LogPrintf("Failed to remove the folder %s (system error %lu)", (LPCSTR)strFolder, ::GetLastError());
        bRemoved = FALSE;
    }
    return bRemoved;
}

BOOL CRunRecord::RemoveFolderMark(const Noted& noted, const CString& strFolder)
{
    return noted.strMark.IsEmpty() || ReadFolderMark(strFolder) != noted.strMark ||
           Remove(JoinPath(strFolder, s_szFolderMark));
}

ULONGLONG CRunRecord::HeadHash(const CString& strPath, ULONGLONG uAt)
{
    CFileHandle file(OpenToRead(strPath, GENERIC_READ));
    if (!file.IsOpen())
        return 0;
    std::vector<char> bytes(kLocalHeaderBytes + 2 * 0xFFFF);
    const DWORD nRead = ReadAt(file.Get(), uAt, bytes.data(), (DWORD)bytes.size());
    if (nRead == 0)
        return 0;
    DWORD nHead = std::min(nRead, kPlainHeadBytes);
    if (nRead >= kLocalHeaderBytes && memcmp(bytes.data(), "PK\x03\x04", 4) == 0) {
        const BYTE* p = reinterpret_cast<const BYTE*>(bytes.data());
        const DWORD nLocal = kLocalHeaderBytes + (p[26] | p[27] << 8) + (p[28] | p[29] << 8);
        if (nLocal <= nRead)
            nHead = nLocal;
    }
    return Fnv(kFnvStart, bytes.data(), nHead);
}

CRunRecord::Found CRunRecord::Confirm(const Noted& noted, const CString& strPath) const
{
    Info info;
    if (!ReadInfo(strPath, info) || (noted.bKnown && !(info.identity == noted.identity)))
        return foundNone;
    if (info.bFolder != noted.bFolder)
        return foundNone;
    switch (noted.nKind) {
    case kindWhole:
        if (info.bFolder) {
            // A folder without a header or an index shows nothing of its own.
            const ULONGLONG uPrint = FolderPrint(strPath);
            return uPrint != noted.uPrint ? foundNone : uPrint == 0 ? foundEmpty : foundOwn;
        }
        return info.uSize == noted.uSize && FilePrint(strPath) == noted.uPrint ? foundOwn : foundNone;
    case kindPart:
        if (info.uSize == 0)
            return foundEmpty;
        return CZipArchive::ReadHeadMark(strPath) == noted.strMark ? foundOwn : foundNone;
    case kindCopy:
        if (info.uSize == 0)
            return foundEmpty;
        return std::find(noted.heads.begin(), noted.heads.end(), HeadHash(strPath)) != noted.heads.end() ? foundOwn
                                                                                                     : foundNone;
    case kindMarkedFolder:
        if (ReadFolderMark(strPath) == noted.strMark)
            return foundOwn;
        return IsFolderEmpty(strPath) ? foundEmpty : foundNone;
    case kindFolder:
        return IsFolderEmpty(strPath) ? foundEmpty : foundNone;
    }
    return foundNone;
}

CString CRunRecord::Locate(const Noted& noted)
{
    for (size_t i = noted.paths.size(); i-- > 0;) {
        const Found nFound = Confirm(noted, noted.paths[i]);
        if (nFound == foundNone)
            continue;
        m_bPlaceSeen = m_bPlaceSeen || nFound == foundOwn;
        return noted.paths[i];
    }
    // A thing the run never made was never anywhere.
    if (!noted.paths.empty()) {
        m_bMissing = TRUE;
        LogPrintf("%s, named in the run's record %s, is not where the run left it", (LPCSTR)noted.paths.back(),
                  (LPCSTR)m_strPath);
    }
    return CString();
}

BOOL CRunRecord::IsSettled() const
{
    if (m_bFailed)
        return FALSE;
    if (!m_bMissing || m_bPlaceSeen)
        return TRUE;
    Info info;
    return m_bPlaceNoted && !m_bRemovable && ReadInfo(m_strPlace, info) && info.bFolder && info.identity == m_place;
}

BOOL CRunRecord::Parse(const CString& strText)
{
    std::istringstream lines((LPCSTR)strText);
    std::string line;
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
            fields.push_back(line.substr(nStart, nTab == std::string::npos ? std::string::npos : nTab - nStart));
            if (nTab == std::string::npos)
                break;
            nStart = nTab + 1;
        }
        const std::string& kind = fields[0];
        // The lines that name a thing already noted.
        size_t nNoted = fields.size() > 1 ? (size_t)strtoul(fields[1].c_str(), nullptr, 10) : 0;
        const BOOL bOfNoted = kind == "made" || kind == "notmade" || kind == "head" || kind == "in" || kind == "move";
        if (bOfNoted && nNoted >= m_noted.size())
            return FALSE;
        if (kind == "target" && fields.size() == 2) {
        } else if (kind == "place" && fields.size() == 6) {
            m_bPlaceNoted = TRUE;
            m_place = ParseIdentity(fields, 1);
            m_bRemovable = fields[4] == "r";
            m_strPlace = fields[5].c_str();
        } else if (kind == "step" && fields.size() == 2) {
            m_steps.push_back(fields[1].c_str());
        } else if (kind == "move" && fields.size() == 3) {
            m_noted[nNoted].paths.push_back(fields[2].c_str());
        } else if (kind == "made" && fields.size() == 5) {
            m_noted[nNoted].bKnown = TRUE;
            m_noted[nNoted].identity = ParseIdentity(fields, 2);
        } else if (kind == "notmade" && fields.size() == 2) {
            m_noted[nNoted].paths.clear();
        } else if (kind == "head" && fields.size() == 3) {
            m_noted[nNoted].heads.push_back(_strtoui64(fields[2].c_str(), nullptr, 16));
        } else if (kind == "in" && fields.size() == 3) {
            m_noted[nNoted].inside.push_back(fields[2].c_str());
        } else if (kind == "making" && fields.size() == 4 && fields[1].size() == 1 &&
                   strchr(kKinds + 1, fields[1][0]) != nullptr) {
            Noted noted;
            noted.nKind = (Kind)(strchr(kKinds, fields[1][0]) - kKinds);
            noted.bFolder = noted.nKind == kindMarkedFolder || noted.nKind == kindFolder;
            if (noted.nKind == kindCopy)
                noted.heads.push_back(_strtoui64(fields[2].c_str(), nullptr, 16));
            else
                noted.strMark = fields[2].c_str();
            noted.paths.push_back(fields[3].c_str());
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
            m_noted.push_back(noted);
        } else {
            return FALSE;
        }
    }
    return TRUE;
}

void CRunRecord::FindEnded(const CString& strTarget, std::vector<std::unique_ptr<CRunRecord>>& ended, BOOL& bLive)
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
        BOOL bRead = dwSize != INVALID_FILE_SIZE &&
                     (text.empty() || ::ReadFile(pRecord->m_hFile, &text[0], dwSize, &dwRead, nullptr)) &&
                     dwRead == dwSize;
        if (!bRead || !pRecord->Parse(CString(text.c_str(), (int)text.size()))) {
            LogPrintf("The record %s of an ended run cannot be read: nothing of that run is sorted out",
                      (LPCSTR)pRecord->m_strPath);
            continue;
        }
        // Records are appended to: a later line goes to the record's end.
        ::SetFilePointer(pRecord->m_hFile, 0, nullptr, FILE_END);
        ended.push_back(std::move(pRecord));
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
}
