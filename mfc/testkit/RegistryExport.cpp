/*
 * Exports a registry key by running reg.exe and turns the bytes of such a file into ANSI text.
 */
#include "mfc/testkit/RegistryExport.h"

#include "mfc/SystemActions.h"

bool ExportRegistryKey(const std::string& key, const std::string& path)
{
    CSystemActions system;
    std::string command = "reg.exe export \"" + key + "\" \"" + path + "\" /y";
    // Starts as a failure, so only a reported 0 counts as success.
    DWORD dwExit = 1;
    return system.RunAndWait(command.c_str(), &dwExit) && dwExit == 0;
}

std::string RegFileText(const std::string& bytes)
{
    if (bytes.compare(0, 2, "\xFF\xFE") != 0)
        return bytes;
    const wchar_t* pWide = reinterpret_cast<const wchar_t*>(bytes.data() + 2);
    // Ten bytes are the mark and four UTF-16 units.
    int nWide = (int)((bytes.size() - 2) / 2);
    if (nWide == 0)
        return std::string();
    // The first call only measures; with an explicit length no terminator is counted.
    int n = ::WideCharToMultiByte(CP_ACP, 0, pWide, nWide, nullptr, 0, nullptr, nullptr);
    std::string text((size_t)n, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, pWide, nWide, &text[0], n, nullptr, nullptr);
    return text;
}
