// The main program's preferences in the test prefix: removed before and after each test that runs
// the program, so that every run starts as a first run; and the values of a key, read back.
#pragma once

#include "mfc/Afx.h"

#include <map>
#include <string>

const char kVaultraKey[] = "SOFTWARE\\Zelvo-Soft\\Vaultra4";
const char kVaultraMainKey[] = "SOFTWARE\\Zelvo-Soft\\Vaultra4\\Main";

class FreshPreferences
{
public:
    FreshPreferences() { Remove(); }
    ~FreshPreferences() { Remove(); }
    FreshPreferences(const FreshPreferences&) = delete;
    FreshPreferences& operator=(const FreshPreferences&) = delete;

private:
    static void Remove() { ::RegDeleteTreeA(HKEY_CURRENT_USER, kVaultraKey); }
};

// Each value of the key under HKEY_CURRENT_USER: its type and bytes, as one text.
inline std::map<std::string, std::string> ReadValues(const std::string& subKey)
{
    std::map<std::string, std::string> values;
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return values;
    for (DWORD i = 0;; i++) {
        char name[256];
        DWORD nameSize = sizeof(name);
        BYTE data[2048];
        DWORD dataSize = sizeof(data);
        DWORD type = 0;
        if (::RegEnumValueA(hKey, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        values[name] = std::to_string(type) + ":" + std::string((const char*)data, dataSize);
    }
    ::RegCloseKey(hKey);
    return values;
}

// A number value of the program's Main key; -1 when it is missing.
inline long ReadMainNumber(const char* name)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (::RegGetValueA(HKEY_CURRENT_USER, kVaultraMainKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return -1;
    return (long)value;
}
