// CZipTargetFolder: new files created by their names in a folder held open.
#include "zip/ZipTargetFolder.h"

#include <winternl.h>

#include <string.h>

namespace {

// A name the system takes as it stands: no separators, no stream or wildcard characters, no
// trailing dots or spaces (which the path functions would drop), nothing that is a folder.
bool IsPlainName(const char* pszName)
{
    size_t nLength = strlen(pszName);
    if (nLength == 0 || pszName[nLength - 1] == '.' || pszName[nLength - 1] == ' ')
        return false;
    for (const char* p = pszName; *p != '\0'; ++p) {
        unsigned char c = (unsigned char)*p;
        if (c < 32 || strchr("\\/:*?\"<>|", c) != nullptr)
            return false;
    }
    return true;
}

}  // namespace

HANDLE CZipTargetFolder::CreateNew(LPCSTR lpszFileName)
{
    size_t nLength = strlen(lpszFileName);
    const char* pszSlash = strrchr(lpszFileName, '\\');
    if (nLength >= MAX_PATH || pszSlash == nullptr || pszSlash == lpszFileName || pszSlash[-1] == ':' ||
        !IsPlainName(pszSlash + 1))
        return INVALID_HANDLE_VALUE;
    CString szFolder(lpszFileName, (int)(pszSlash - lpszFileName));
    if (m_hFolder == INVALID_HANDLE_VALUE || szFolder != m_szFolder) {
        Close();
        // Shared for everything, the folder stays free to be renamed or removed meanwhile.
        m_hFolder = ::CreateFileA(szFolder, FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (m_hFolder == INVALID_HANDLE_VALUE)
            return INVALID_HANDLE_VALUE;
        m_szFolder = szFolder;
    }
    WCHAR szName[MAX_PATH];
    int nChars = ::MultiByteToWideChar(::AreFileApisANSI() ? CP_ACP : CP_OEMCP, MB_ERR_INVALID_CHARS, pszSlash + 1, -1,
                                       szName, MAX_PATH);
    if (nChars <= 1)
        return INVALID_HANDLE_VALUE;
    UNICODE_STRING name;
    name.Buffer = szName;
    name.Length = (USHORT)((nChars - 1) * sizeof(WCHAR));
    name.MaximumLength = (USHORT)(nChars * sizeof(WCHAR));
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, m_hFolder, nullptr);
    IO_STATUS_BLOCK status = {};
    HANDLE hFile = INVALID_HANDLE_VALUE;
    // What a create of a new file for writing asks of the system through the path functions.
    NTSTATUS result = ::NtCreateFile(&hFile, GENERIC_WRITE | SYNCHRONIZE | FILE_READ_ATTRIBUTES, &attributes, &status,
                                     nullptr, FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ, FILE_CREATE,
                                     FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (result < 0) {
        // Unless the name is in use, the folder may be gone: the next file opens it again.
        if (result != (NTSTATUS)0xC0000035L)   // STATUS_OBJECT_NAME_COLLISION
            Close();
        return INVALID_HANDLE_VALUE;
    }
    return hFile;
}

void CZipTargetFolder::Close()
{
    if (m_hFolder != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFolder);
    m_hFolder = INVALID_HANDLE_VALUE;
    m_szFolder.Empty();
}
