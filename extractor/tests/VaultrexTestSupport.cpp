/*
 * Assembles containers in memory as byte strings and gathers what tests compare against: file
 * bytes, string resources and run folders on disk. Container builds on Record and CountAndMarker,
 * which take their numbers unchecked, so mismatched values can be written too.
 */
#include "extractor/tests/VaultrexTestSupport.h"

#include "extractor/RunFolder.h"
#include "mfc/testkit/TestFiles.h"

#include <algorithm>

namespace VaultrexTest
{

namespace {

std::string Dword(DWORD n)
{
    // Lowest byte first: 0x0102 becomes 02 01 00 00.
    return std::string{(char)(n & 0xFF), (char)((n >> 8) & 0xFF), (char)((n >> 16) & 0xFF), (char)(n >> 24)};
}

}  // namespace

std::string ProgramPath()
{
    return TestProgramFolder() + "\\Vaultrex.exe";
}

const std::string& ProgramBytes()
{
    static const std::string bytes = ReadWholeFile(ProgramPath());
    return bytes;
}

std::string ProgramText(UINT nId)
{
    // Mapped as data, so none of the program's code runs; the handle stays open for later calls.
    static HMODULE hProgram = ::LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    char szText[1024] = "";
    ::LoadStringA(hProgram, nId, szText, sizeof(szText));
    return szText;
}

std::string Fixture(const char* pszName)
{
    return ReadWholeFile(TestFixturePath(pszName));
}

std::string Record(DWORD nOffset, DWORD nSize, const std::string& name)
{
    return Dword(nOffset) + Dword(nSize) + name + Dword((DWORD)name.size());
}

std::string CountAndMarker(DWORD nCount)
{
    return Dword(nCount) + "!ZEXE_SFX_V2!";
}

std::string Container(const std::string& stub, const std::vector<Carried>& files)
{
    std::string body = stub;
    std::string records;
    for (const Carried& file : files) {
        // The offset is the body's length before this file is appended, stub included: after a
        // 100-byte stub, files of 10 and 5 bytes get 100 and 110.
        records += Record((DWORD)body.size(), (DWORD)file.second.size(), file.first);
        body += file.second;
    }
    return body + records + CountAndMarker((DWORD)files.size());
}

std::string RunBase()
{
    return std::string(CRunFolder::Base());
}

std::vector<std::string> RunFolders()
{
    std::vector<std::string> folders;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((RunBase() + "\\*").c_str(), &data);
    // A missing base folder gives an empty list, not an error.
    if (hFind == INVALID_HANDLE_VALUE)
        return folders;
    do {
        std::string name = data.cFileName;
        if (name != "." && name != ".." && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            folders.push_back(RunBase() + "\\" + name);
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    // The search guarantees no order, so sorting keeps lists comparable.
    std::sort(folders.begin(), folders.end());
    return folders;
}

}  // namespace VaultrexTest
