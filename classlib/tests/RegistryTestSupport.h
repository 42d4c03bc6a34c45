// Registry helpers of the tests: a key of the test's own that is removed at the end, and the
// values of the files that the registry editor exports.
#pragma once

#include "mfc/Afx.h"
#include "mfc/tests/RegeditSupport.h"

#include <atomic>
#include <map>
#include <stdio.h>
#include <string>

// A uniquely named key under HKEY_CURRENT_USER\Software\Zelvo-Test, removed with its sub-keys.
class TestRegistryKey
{
public:
    explicit TestRegistryKey(const char* prefix)
    {
        static std::atomic<unsigned> s_counter{0};
        char name[128];
        snprintf(name, sizeof(name), "Software\\Zelvo-Test\\%s-%lu-%lu-%u", prefix, (unsigned long)::GetCurrentProcessId(),
                 (unsigned long)::GetTickCount(), s_counter++);
        m_subKey = name;
    }
    ~TestRegistryKey()
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, m_subKey.c_str());
        // Stays while other tests still have keys there.
        ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Zelvo-Test");
    }
    TestRegistryKey(const TestRegistryKey&) = delete;
    TestRegistryKey& operator=(const TestRegistryKey&) = delete;

    const std::string& SubKey() const { return m_subKey; }
    std::string FullName() const { return "HKEY_CURRENT_USER\\" + m_subKey; }

private:
    std::string m_subKey;
};

// An exported file (UTF-16 with a byte-order mark) as 8-bit text; characters beyond ASCII become '?'.
inline std::string ExportedText(const std::string& bytes)
{
    std::string text;
    if (bytes.size() < 2 || (BYTE)bytes[0] != 0xFF || (BYTE)bytes[1] != 0xFE)
        return "<not UTF-16>";
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        unsigned ch = (BYTE)bytes[i] | ((BYTE)bytes[i + 1] << 8);
        text += ch < 0x80 ? (char)ch : '?';
    }
    return text;
}

// The values of one key of an exported text: each name (without quotes, "@" for the default value)
// with the text after "=" as it stands ("dword:0000001e", "\"C:\\\\x\"").
inline std::map<std::string, std::string> ExportedValues(const std::string& text, const std::string& keyName)
{
    std::map<std::string, std::string> values;
    size_t pos = text.find("[" + keyName + "]\r\n");
    if (pos == std::string::npos)
        return values;
    pos = text.find("\r\n", pos) + 2;
    while (pos < text.size() && text[pos] != '[' && text.compare(pos, 2, "\r\n") != 0) {
        size_t end = text.find("\r\n", pos);
        std::string line = text.substr(pos, end - pos);
        // Names here hold no quote, so the first '"=' ends the name.
        size_t split = line[0] == '@' ? 1 : line.find("\"=");
        std::string name = line[0] == '@' ? "@" : line.substr(1, split - 1);
        values[name] = line.substr(line[0] == '@' ? 2 : split + 2);
        pos = end + 2;
    }
    return values;
}
