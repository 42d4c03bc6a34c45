#include "mfc/testkit/TestFiles.h"

#include <fstream>
#include <sstream>

std::string TestProgramPath()
{
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, n < MAX_PATH ? n : 0);
}

std::string TestProgramFolder()
{
    std::string path = TestProgramPath();
    return path.substr(0, path.find_last_of('\\'));
}

std::string TestFixturePath(const std::string& relative)
{
    return TestProgramFolder() + "\\fixtures\\" + relative;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    bool ok = bytes.empty() || (::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &n, nullptr) && n == bytes.size());
    ::CloseHandle(h);
    return ok;
}
