/*
 * Keeps one current registry key and moves typed values in and out of it through the ANSI registry
 * calls. Opening or creating a key replaces the current one; reads then go through ReadAll,
 * ReadNumber or a fixed buffer, and writes through SetValue. These paths end in Result, which
 * stores error, type and length for the getters and turns the error into the returned BOOL. The
 * getters must therefore be read before the next call overwrites them.
 */
#include "classlib/Registry.h"

#include <stdlib.h>
#include <string.h>
#include <vector>

CRegistry::CRegistry(HKEY hKey)
    : m_lLastError(ERROR_SUCCESS), m_dwLastType(0), m_dwLastLength(0), m_hKey(hKey), m_bOwnsKey(false)
{
}

CRegistry::~CRegistry()
{
    Close();
}

BOOL CRegistry::Result(LONG lError, DWORD dwType, DWORD dwLength)
{
    m_lLastError = lError;
    m_dwLastType = dwType;
    m_dwLastLength = dwLength;
    return lError == ERROR_SUCCESS;
}

// The old key is dropped before the attempt, so after a failure the object has no key at all, not
// the previous one. For the same reason hRoot must not be a key this object opened itself: it
// would be closed before it is used.
BOOL CRegistry::OpenKey(HKEY hRoot, LPCSTR lpszSubKey, REGSAM samAccess)
{
    Close();
    HKEY hKey = nullptr;
    LONG lError = ::RegOpenKeyExA(hRoot, lpszSubKey, 0, samAccess, &hKey);
    if (lError == ERROR_SUCCESS) {
        m_hKey = hKey;
        m_bOwnsKey = true;
    }
    return Result(lError, 0, 0);
}

BOOL CRegistry::Open(HKEY hRoot, LPCSTR lpszSubKey, REGSAM samAccess)
{
    // Stored before the attempt, so the path is remembered even when the key can't be opened.
    m_strKeyPath = lpszSubKey;
    return OpenKey(hRoot, lpszSubKey, samAccess);
}

BOOL CRegistry::VerifyKey(HKEY hRoot, LPCSTR lpszSubKey, REGSAM samAccess)
{
    return OpenKey(hRoot, lpszSubKey, samAccess);
}

BOOL CRegistry::CreateKey(HKEY hRoot, LPCSTR lpszSubKey)
{
    Close();
    HKEY hKey = nullptr;
    DWORD dwDisposition = 0;
    LONG lError = ::RegCreateKeyExA(hRoot, lpszSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                    &hKey, &dwDisposition);
    if (lError == ERROR_SUCCESS) {
        m_hKey = hKey;
        m_bOwnsKey = true;
    }
    return Result(lError, 0, 0);
}

void CRegistry::Close()
{
    // A handle given to the constructor stays open, because it belongs to the caller; it is merely
    // forgotten here.
    if (m_hKey != nullptr && m_bOwnsKey)
        ::RegCloseKey(m_hKey);
    m_hKey = nullptr;
    m_bOwnsKey = false;
}

BOOL CRegistry::VerifyValue(LPCSTR lpszName)
{
    // With no buffers passed, the call tests whether the value exists, whatever its type or size.
    return Result(::RegQueryValueExA(m_hKey, lpszName, nullptr, nullptr, nullptr, nullptr), 0, 0);
}

BOOL CRegistry::ReadAll(LPCSTR lpszName, std::vector<BYTE>& data)
{
    DWORD dwType = 0;
    for (;;) {
        DWORD dwSize = 0;
        LONG lError = ::RegQueryValueExA(m_hKey, lpszName, nullptr, &dwType, nullptr, &dwSize);
        if (lError != ERROR_SUCCESS)
            return Result(lError, dwType, dwSize);
        data.assign(dwSize, 0);
        lError = ::RegQueryValueExA(m_hKey, lpszName, nullptr, &dwType, data.data(), &dwSize);
        // ERROR_MORE_DATA means the value grew between the two calls, so the size is asked for
        // again. Any other outcome ends the loop, and the buffer is cut to the bytes delivered.
        if (lError != ERROR_MORE_DATA) {
            data.resize(dwSize);
            return Result(lError, dwType, dwSize);
        }
    }
}

BOOL CRegistry::Read(LPCSTR lpszName, CString& strOut)
{
    std::vector<BYTE> data;
    if (!ReadAll(lpszName, data))
        return FALSE;
    const char* text = data.empty() ? "" : reinterpret_cast<const char*>(data.data());
    // Registry text may lack its terminator, so the search for the zero byte is bounded by the
    // data size.
    strOut = CString(text, (int)strnlen(text, data.size()));
    return TRUE;
}

BOOL CRegistry::Read(LPCSTR lpszName, CByteArray& arrOut)
{
    std::vector<BYTE> data;
    if (!ReadAll(lpszName, data))
        return FALSE;
    arrOut.SetSize((INT_PTR)data.size());
    if (!data.empty())
        memcpy(arrOut.GetData(), data.data(), data.size());
    return TRUE;
}

BOOL CRegistry::ReadNumber(LPCSTR lpszName, DWORD& dwOut)
{
    DWORD dwType = 0;
    DWORD dwValue = 0;
    DWORD dwSize = sizeof(dwValue);
    // A REG_SZ "123" fills exactly 4 bytes with its terminator, so the size alone can't tell it
    // from a number; the type check below rejects it. An 8-byte value already fails here with
    // ERROR_MORE_DATA.
    LONG lError = ::RegQueryValueExA(m_hKey, lpszName, nullptr, &dwType, reinterpret_cast<BYTE*>(&dwValue), &dwSize);
    // Any other type would give a number that was never stored.
    if (lError == ERROR_SUCCESS && (dwType != REG_DWORD || dwSize != sizeof(dwValue)))
        lError = ERROR_DATATYPE_MISMATCH;
    if (!Result(lError, dwType, dwSize))
        return FALSE;
    dwOut = dwValue;
    return TRUE;
}

BOOL CRegistry::Read(LPCSTR lpszName, DWORD& dwOut)
{
    return ReadNumber(lpszName, dwOut);
}

BOOL CRegistry::Read(LPCSTR lpszName, int& nOut)
{
    DWORD dwValue = 0;
    if (!ReadNumber(lpszName, dwValue))
        return FALSE;
    // The bits are kept: -1 is written as 0xFFFFFFFF and comes back as -1.
    nOut = (int)dwValue;
    return TRUE;
}

BYTE* CRegistry::ReadPtr(LPCSTR lpszName, DWORD& dwSize)
{
    const DWORD kMaxSize = 4096;
    BYTE* pData = static_cast<BYTE*>(calloc(kMaxSize + 2, 1));
    if (pData == nullptr) {
        Result(ERROR_NOT_ENOUGH_MEMORY, 0, 0);
        return nullptr;
    }
    DWORD dwType = 0;
    DWORD dwLength = kMaxSize;
    LONG lError = ::RegQueryValueExA(m_hKey, lpszName, nullptr, &dwType, pData, &dwLength);
    // A value over 4096 bytes fails here and the buffer is freed. dwSize is set on success only.
    if (!Result(lError, dwType, dwLength)) {
        free(pData);
        return nullptr;
    }
    dwSize = dwLength;
    return pData;
}

BOOL CRegistry::SetValue(LPCSTR lpszName, DWORD dwType, const void* pData, DWORD dwLength)
{
    return Result(::RegSetValueExA(m_hKey, lpszName, 0, dwType, static_cast<const BYTE*>(pData), dwLength), dwType,
                  dwLength);
}

BOOL CRegistry::Write(LPCSTR lpszName, LPCSTR lpszText)
{
    return SetValue(lpszName, REG_SZ, lpszText, (DWORD)strlen(lpszText) + 1);
}

BOOL CRegistry::Write(LPCSTR lpszName, LPCWSTR lpszWideText)
{
    DWORD dwChars = (DWORD)wcslen(lpszWideText);
    BOOL bOk = SetValue(lpszName, REG_BINARY, lpszWideText, (dwChars + 1) * (DWORD)sizeof(WCHAR));
    // Replaces the byte count that SetValue recorded: "abc" stores 8 bytes, but the last length
    // becomes 3.
    m_dwLastLength = dwChars;
    return bOk;
}

BOOL CRegistry::Write(LPCSTR lpszName, DWORD dwValue)
{
    return SetValue(lpszName, REG_DWORD, &dwValue, sizeof(dwValue));
}

BOOL CRegistry::Write(LPCSTR lpszName, int nValue)
{
    return Write(lpszName, (DWORD)nValue);
}

BOOL CRegistry::Write(LPCSTR lpszName, const CByteArray& arrValue)
{
    return SetValue(lpszName, REG_BINARY, arrValue.GetData(), (DWORD)arrValue.GetSize());
}

BOOL CRegistry::DeleteValue(LPCSTR lpszName)
{
    return Result(::RegDeleteValueA(m_hKey, lpszName), 0, 0);
}

BOOL CRegistry::EnumKeys(CStringArray* pKeys)
{
    for (DWORD dwIndex = 0;; ++dwIndex) {
        char szName[260];
        // Reset on each turn, because the call replaces the buffer size with the length of the
        // name it found.
        DWORD dwLength = sizeof(szName);
        LONG lError = ::RegEnumKeyExA(m_hKey, dwIndex, szName, &dwLength, nullptr, nullptr, nullptr, nullptr);
        // Any other failure would repeat at every index: it ends the walk as well.
        if (lError != ERROR_SUCCESS)
            break;
        pKeys->Add(CString(szName, (int)dwLength));
    }
    return TRUE;
}
