// CRegFileItem: the own writer of REGEDIT4 text for the values of one key.
#include "items/RegFileItem.h"

#include "foundation/RunLog.h"
#include "items/RegText.h"

#include <vector>

namespace {

// Value names and texts are read as UTF-16, so that a character the ANSI code page lacks is seen
// (and the value left out) instead of arriving as "?".
const DWORD kFirstDataSize = 1024;
const DWORD kFirstNameChars = 256;
// Value names have at most 16383 characters; values may grow between two reads.
const DWORD kMaxNameChars = 16384;
const int kMaxAttempts = 16;

class CKeyHandle
{
public:
    CKeyHandle(HKEY hRoot, LPCSTR pszSubKey)
    {
        if (::RegOpenKeyExA(hRoot, pszSubKey, 0, KEY_QUERY_VALUE, &m_hKey) != ERROR_SUCCESS)
            m_hKey = nullptr;
    }
    ~CKeyHandle()
    {
        if (m_hKey != nullptr)
            ::RegCloseKey(m_hKey);
    }
    CKeyHandle(const CKeyHandle&) = delete;
    CKeyHandle& operator=(const CKeyHandle&) = delete;

    HKEY Get() const { return m_hKey; }

private:
    HKEY m_hKey = nullptr;
};

bool HasControlCharacter(const BYTE* pData, DWORD nSize)
{
    for (DWORD i = 0; i < nSize; ++i) {
        if (pData[i] < 0x20)
            return true;
    }
    return false;
}

// Backslashes and quotes escaped, as the registry editor reads quoted text.
CString Escaped(const BYTE* pText, DWORD nLength)
{
    CString strText;
    for (DWORD i = 0; i < nLength; ++i) {
        char ch = (char)pText[i];
        if (ch == '\\' || ch == '"')
            strText += '\\';
        strText += ch;
    }
    return strText;
}

CString HexText(LPCSTR pszPrefix, const BYTE* pData, DWORD nSize)
{
    CString strText = pszPrefix;
    std::vector<std::string> lines = CRegText::FormatHexLines(pData, nSize);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            strText += "\n";
        strText += lines[i].c_str();
    }
    return strText + "\n";
}

// Reads one value, growing the buffer while the value is larger. FALSE when it cannot be read.
bool QueryValue(HKEY hKey, const std::wstring& strName, DWORD& dwType, std::vector<BYTE>& data, DWORD& nSize)
{
    if (data.size() < kFirstDataSize)
        data.resize(kFirstDataSize);
    for (int nAttempt = 0; nAttempt < kMaxAttempts; ++nAttempt) {
        nSize = (DWORD)data.size();
        LONG lResult = ::RegQueryValueExW(hKey, strName.c_str(), nullptr, &dwType, data.data(), &nSize);
        if (lResult == ERROR_SUCCESS)
            return true;
        if (lResult != ERROR_MORE_DATA)
            return false;
        data.resize(nSize > data.size() ? (size_t)nSize + 2 : data.size() * 2);
    }
    return false;
}

}  // namespace

CString CRegFileItem::FormatValueName(LPCSTR pszName)
{
    if (pszName == nullptr || *pszName == '\0')
        return "@ = ";
    return "\"" + Escaped(reinterpret_cast<const BYTE*>(pszName), (DWORD)strlen(pszName)) + "\" = ";
}

BOOL CRegFileItem::FormatValue(DWORD dwType, const BYTE* pData, DWORD nSize, CString* pText)
{
    CString strType;
    switch (dwType) {
    case REG_LINK:
        return FALSE;
    case REG_SZ:
        // Quoted only when the text reads back the same: one terminating zero, no line break,
        // other control character or zero inside.
        if (nSize > 0 && pData[nSize - 1] == 0 && !HasControlCharacter(pData, nSize - 1)) {
            *pText = "\"" + Escaped(pData, nSize - 1) + "\"\n";
            return TRUE;
        }
        break;
    case REG_DWORD:
        if (nSize == sizeof(DWORD)) {
            DWORD dwValue = pData[0] | (pData[1] << 8) | (pData[2] << 16) | ((DWORD)pData[3] << 24);
            pText->Format("dword:%08x\n", (unsigned)dwValue);
            return TRUE;
        }
        break;
    case REG_BINARY:
        *pText = HexText("hex:", pData, nSize);
        return TRUE;
    default:
        break;
    }
    // The type number is read back as hexadecimal.
    strType.Format("hex(%x):", (unsigned)dwType);
    *pText = HexText(strType, pData, nSize);
    return TRUE;
}

void CRegFileItem::WriteValueLine(CStdioFile* pFile, LPCSTR pszFullKey, const std::wstring& strName, DWORD dwType,
                                  const BYTE* pData, DWORD nSize)
{
    std::string strAnsiName;
    bool bNameFits = CRegText::ToAnsiExact(strName.data(), strName.size(), strAnsiName) &&
                     strAnsiName.find_first_of(std::string("\0\r\n", 3)) == std::string::npos;
    std::string strAnsiData;
    bool bDataFits = true;
    if (CRegText::IsStringType(dwType)) {
        bDataFits = CRegText::ToAnsiExact(reinterpret_cast<const WCHAR*>(pData), nSize / sizeof(WCHAR), strAnsiData);
        pData = reinterpret_cast<const BYTE*>(strAnsiData.data());
        nSize = (DWORD)strAnsiData.size();
    }
    if (!bNameFits || !bDataFits) {
        LogPrintf("Value left out of the registry file, the ANSI code page lacks its text : [%s] %s", pszFullKey,
                  (LPCSTR)CString(strName.c_str()));
        return;
    }
    CString strText;
    if (FormatValue(dwType, pData, nSize, &strText))
        pFile->WriteString(FormatValueName(strAnsiName.c_str()) + strText);
}

void CRegFileItem::WriteAllValues(HKEY hRoot, LPCSTR pszSubKey, CStdioFile* pFile, LPCSTR pszFullKey)
{
    CKeyHandle key(hRoot, pszSubKey);
    if (key.Get() == nullptr)
        return;
    pFile->WriteString(CString("\n[") + pszFullKey + "]\n");
    std::vector<WCHAR> name(kFirstNameChars);
    std::vector<BYTE> data(kFirstDataSize);
    int nAttempt = 0;
    for (DWORD dwIndex = 0;;) {
        DWORD nName = (DWORD)name.size();
        DWORD nSize = (DWORD)data.size();
        DWORD dwType = 0;
        LONG lResult = ::RegEnumValueW(key.Get(), dwIndex, name.data(), &nName, nullptr, &dwType, data.data(), &nSize);
        if (lResult == ERROR_NO_MORE_ITEMS)
            break;
        if (lResult == ERROR_MORE_DATA && ++nAttempt < kMaxAttempts) {
            // The name or the data is larger than the buffers (or grew since): larger ones, again.
            if (nSize > data.size())
                data.resize((size_t)nSize + 2);
            else
                data.resize(data.size() * 2);
            if (name.size() < kMaxNameChars)
                name.resize(name.size() * 2);
            continue;
        }
        if (lResult != ERROR_SUCCESS) {
            LogPrintf("Failed to read value %lu of the registry key : %s", (unsigned long)dwIndex, pszFullKey);
            // A value that keeps growing is skipped; any other failure ends the key.
            if (lResult != ERROR_MORE_DATA)
                break;
            ++dwIndex;
            nAttempt = 0;
            continue;
        }
        WriteValueLine(pFile, pszFullKey, std::wstring(name.data(), nName), dwType, data.data(), nSize);
        ++dwIndex;
        nAttempt = 0;
    }
}

void CRegFileItem::WriteListedValues(HKEY hRoot, LPCSTR pszSubKey, CStdioFile* pFile, LPCSTR pszFullKey,
                                     CStringArray* pValueNames)
{
    CKeyHandle key(hRoot, pszSubKey);
    if (key.Get() == nullptr)
        return;
    pFile->WriteString(CString("\n[") + pszFullKey + "]\n");
    std::vector<BYTE> data;
    for (INT_PTR i = 0; i < pValueNames->GetSize(); ++i) {
        const CString& strName = pValueNames->GetAt(i);
        std::wstring strWideName = CRegText::FromAnsi(strName, (size_t)strName.GetLength());
        DWORD dwType = 0;
        DWORD nSize = 0;
        if (QueryValue(key.Get(), strWideName, dwType, data, nSize))
            WriteValueLine(pFile, pszFullKey, strWideName, dwType, data.data(), nSize);
    }
}
