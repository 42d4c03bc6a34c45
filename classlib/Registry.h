// CRegistry: one open registry key with typed reads and writes of its values, sub-key
// enumeration and the result of the last call (nothing throws).
#pragma once

#include "mfc/ByteArray.h"
#include "mfc/Object.h"
#include "mfc/String.h"
#include "mfc/StringArray.h"

#include <vector>

class CRegistry : public CObject
{
public:
    // The given handle, normally a predefined root, is the key until one is opened.
    explicit CRegistry(HKEY hKey = HKEY_CURRENT_USER);
    ~CRegistry() override;

    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Each of the three closes a key this object opened earlier before it opens the next.
    BOOL Open(HKEY hRoot, LPCSTR lpszSubKey, REGSAM samAccess);
    // Opens the key the same way without remembering its path.
    BOOL VerifyKey(HKEY hRoot, LPCSTR lpszSubKey, REGSAM samAccess);
    // Creates the key, or opens it when it exists, with full access.
    BOOL CreateKey(HKEY hRoot, LPCSTR lpszSubKey);
    void Close();

    BOOL VerifyValue(LPCSTR lpszName);
    // The value's text up to its first zero byte, however long; a failure leaves strOut unchanged.
    BOOL Read(LPCSTR lpszName, CString& strOut);
    BOOL Read(LPCSTR lpszName, int& nOut);
    BOOL Read(LPCSTR lpszName, DWORD& dwOut);
    BOOL Read(LPCSTR lpszName, CByteArray& arrOut);
    // A value of at most 4096 bytes in a zero-filled buffer the caller frees with free(); the
    // buffer has two more zero bytes, so a value read as text always ends. NULL on failure.
    BYTE* ReadPtr(LPCSTR lpszName, DWORD& dwSize);

    // REG_SZ with its terminator.
    BOOL Write(LPCSTR lpszName, LPCSTR lpszText);
    // REG_BINARY: the UTF-16 text and its 2-byte terminator; the last length is its characters.
    BOOL Write(LPCSTR lpszName, LPCWSTR lpszWideText);
    BOOL Write(LPCSTR lpszName, int nValue);
    BOOL Write(LPCSTR lpszName, DWORD dwValue);
    BOOL Write(LPCSTR lpszName, const CByteArray& arrValue);
    BOOL DeleteValue(LPCSTR lpszName);

    // Appends the sub-key names in the registry's order; TRUE also when there are none.
    BOOL EnumKeys(CStringArray* pKeys);

    HKEY GetKey() const { return m_hKey; }
    CString GetKeyPath() const { return m_strKeyPath; }
    // The Win32 result, value type and data length of the last call.
    LONG GetLastResult() const { return m_lLastError; }
    DWORD GetLastType() const { return m_dwLastType; }
    DWORD GetLastLength() const { return m_dwLastLength; }

private:
    BOOL OpenKey(HKEY hRoot, LPCSTR lpszSubKey, REGSAM samAccess);
    BOOL Result(LONG lError, DWORD dwType, DWORD dwLength);
    BOOL SetValue(LPCSTR lpszName, DWORD dwType, const void* pData, DWORD dwLength);
    BOOL ReadNumber(LPCSTR lpszName, DWORD& dwOut);
    // The whole value; the size is asked first, and asked again should it grow meanwhile.
    BOOL ReadAll(LPCSTR lpszName, std::vector<BYTE>& data);

    LONG m_lLastError;
    DWORD m_dwLastType;
    DWORD m_dwLastLength;
    HKEY m_hKey;
    CString m_strKeyPath;
    bool m_bOwnsKey;   // the key was opened here, not handed in
};
