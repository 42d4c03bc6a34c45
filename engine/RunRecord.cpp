#include "engine/RunRecord.h"

#include "foundation/AppPaths.h"
#include "foundation/RunLog.h"

#include <shlobj.h>

#include <sstream>
#include <string>

namespace {

const char kHeader[] = "Zelvo run record 1";
const char kExtension[] = ".zrun";

// The identity of a file or a folder (a folder opens only with backup semantics), and its size.
BOOL ReadIdentity(const CString& strPath, FileIdentity& identity, ULONGLONG& uSize)
{
    HANDLE hFile = ::CreateFileA(strPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info = {};
    BOOL bRead = ::GetFileInformationByHandle(hFile, &info);
    ::CloseHandle(hFile);
    if (!bRead)
        return FALSE;
    identity.dwVolume = info.dwVolumeSerialNumber;
    identity.dwIndexHigh = info.nFileIndexHigh;
    identity.dwIndexLow = info.nFileIndexLow;
    uSize = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                ? 0
                : (ULONGLONG)info.nFileSizeHigh << 32 | info.nFileSizeLow;
    return TRUE;
}

BOOL IsFolder(const CString& strPath)
{
    DWORD dwAttributes = ::GetFileAttributesA(strPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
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
    CString strFolder = FolderOf();
    CreateFolderPath(strFolder);
    if (strFolder.IsEmpty() || !IsFolder(strFolder)) {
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
    return TRUE;
}

BOOL CRunRecord::WriteLine(const CString& strLine)
{
    if (!IsOpen())
        return FALSE;
    CString strText = strLine + "\r\n";
    DWORD dwWritten = 0;
    if (!::WriteFile(m_hFile, (LPCSTR)strText, (DWORD)strText.GetLength(), &dwWritten, nullptr) ||
        dwWritten != (DWORD)strText.GetLength() || !::FlushFileBuffers(m_hFile)) {
        LogPrintf("Failed to write the run's record %s (system error %lu)", (LPCSTR)m_strPath, ::GetLastError());
        return FALSE;
    }
    return TRUE;
}

int CRunRecord::Note(const CString& strPath, Role nRole)
{
    Noted noted;
    noted.nRole = nRole;
    ULONGLONG uSize = 0;
    if (!ReadIdentity(strPath, noted.identity, uSize)) {
        LogPrintf("Failed to note %s in the run's record (system error %lu)", (LPCSTR)strPath, ::GetLastError());
        return -1;
    }
    noted.uSize = nRole == roleOld ? uSize : 0;
    noted.paths.push_back(strPath);
    CString strLine;
    strLine.Format("note\t%c\t%lu\t%lu\t%lu\t%llu\t%s", nRole == roleOld ? 'o' : 'n',
                   (unsigned long)noted.identity.dwVolume, (unsigned long)noted.identity.dwIndexHigh,
                   (unsigned long)noted.identity.dwIndexLow, (unsigned long long)noted.uSize, (LPCSTR)strPath);
    if (!WriteLine(strLine))
        return -1;
    m_noted.push_back(noted);
    return (int)m_noted.size() - 1;
}

BOOL CRunRecord::NoteMove(int nNoted, const CString& strTo)
{
    if (nNoted < 0 || nNoted >= (int)m_noted.size())
        return FALSE;
    CString strLine;
    strLine.Format("move\t%d\t%s", nNoted, (LPCSTR)strTo);
    if (!WriteLine(strLine))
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

BOOL CRunRecord::HasStep(LPCSTR pszStep) const
{
    for (const CString& strStep : m_steps) {
        if (strStep == pszStep)
            return TRUE;
    }
    return FALSE;
}

void CRunRecord::Remove(const CString& strPath)
{
    ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_NORMAL);
    if (!::DeleteFileA(strPath))
        LogPrintf("Failed to remove %s (system error %lu)", (LPCSTR)strPath, ::GetLastError());
}

CString CRunRecord::Locate(const Noted& noted)
{
    for (size_t i = noted.paths.size(); i-- > 0;) {
        FileIdentity identity;
        ULONGLONG uSize = 0;
        if (ReadIdentity(noted.paths[i], identity, uSize) && identity == noted.identity &&
            (noted.uSize == 0 || uSize == noted.uSize))
            return noted.paths[i];
    }
    return CString();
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
        if (fields[0] == "target" && fields.size() == 2)
            continue;
        if (fields[0] == "step" && fields.size() == 2) {
            m_steps.push_back(fields[1].c_str());
            continue;
        }
        if (fields[0] == "move" && fields.size() == 3) {
            size_t nNoted = (size_t)strtoul(fields[1].c_str(), nullptr, 10);
            if (nNoted >= m_noted.size())
                return FALSE;
            m_noted[nNoted].paths.push_back(fields[2].c_str());
            continue;
        }
        if (fields[0] != "note" || fields.size() != 7 || (fields[1] != "n" && fields[1] != "o"))
            return FALSE;
        Noted noted;
        noted.nRole = fields[1] == "o" ? roleOld : roleNew;
        noted.identity.dwVolume = strtoul(fields[2].c_str(), nullptr, 10);
        noted.identity.dwIndexHigh = strtoul(fields[3].c_str(), nullptr, 10);
        noted.identity.dwIndexLow = strtoul(fields[4].c_str(), nullptr, 10);
        noted.uSize = strtoull(fields[5].c_str(), nullptr, 10);
        noted.paths.push_back(fields[6].c_str());
        m_noted.push_back(noted);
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
        ended.push_back(std::move(pRecord));
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
}
