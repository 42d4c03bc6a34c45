#include "transfer/tests/TransferTestSupport.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace TransferTest
{

namespace {

const DWORD kChunk = 1 << 20;

void Fill(std::vector<char>& buffer, ULONGLONG nPosition, DWORD nCount, unsigned nSeed)
{
    buffer.resize(nCount);
    for (DWORD i = 0; i < nCount; ++i)
        buffer[i] = PatternByte(nPosition + i, nSeed);
}

}  // namespace

char PatternByte(ULONGLONG nPosition, unsigned nSeed)
{
    // Differs from one 4-byte word to the next and between seeds, so that shifted or foreign
    // bytes show.
    ULONGLONG n = (nPosition >> 2) * 2654435761u + nSeed * 40503u;
    return (char)((n >> (8 * (nPosition & 3))) ^ (n >> 29));
}

bool MakeFile(const std::string& path, ULONGLONG nSize, unsigned nSeed, bool bSparse, ULONGLONG nDataFrom)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool bOk = true;
    ULONGLONG nPosition = bSparse ? nDataFrom : 0;
    LARGE_INTEGER offset;
    offset.QuadPart = (LONGLONG)nSize;
    if (bSparse)
        bOk = ::SetFilePointerEx(h, offset, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
    offset.QuadPart = (LONGLONG)nPosition;
    bOk = bOk && ::SetFilePointerEx(h, offset, nullptr, FILE_BEGIN);
    std::vector<char> buffer;
    while (bOk && nPosition < nSize) {
        DWORD nCount = (DWORD)std::min<ULONGLONG>(kChunk, nSize - nPosition);
        Fill(buffer, nPosition, nCount, nSeed);
        DWORD nWritten = 0;
        bOk = ::WriteFile(h, buffer.data(), nCount, &nWritten, nullptr) && nWritten == nCount;
        nPosition += nCount;
    }
    ::CloseHandle(h);
    return bOk;
}

bool HoldsPattern(const std::string& path, ULONGLONG nSize, unsigned nSeed, ULONGLONG nFrom)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    LARGE_INTEGER offset;
    offset.QuadPart = (LONGLONG)nFrom;
    bool bOk = ::GetFileSizeEx(h, &size) && (ULONGLONG)size.QuadPart == nSize &&
               ::SetFilePointerEx(h, offset, nullptr, FILE_BEGIN);
    std::vector<char> expected;
    std::vector<char> actual(kChunk);
    for (ULONGLONG nPosition = nFrom; bOk && nPosition < nSize;) {
        DWORD nCount = (DWORD)std::min<ULONGLONG>(kChunk, nSize - nPosition);
        DWORD nRead = 0;
        bOk = ::ReadFile(h, actual.data(), nCount, &nRead, nullptr) && nRead == nCount;
        Fill(expected, nPosition, nCount, nSeed);
        bOk = bOk && memcmp(expected.data(), actual.data(), nCount) == 0;
        nPosition += nCount;
    }
    ::CloseHandle(h);
    return bOk;
}

ULONGLONG FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return (ULONGLONG)-1;
    return ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

int CountFiles(const std::string& folder, const std::string& wildcard)
{
    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA((folder + "\\" + wildcard).c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    int n = 0;
    do {
        std::string name = data.cFileName;
        n += name != "." && name != "..";
    } while (::FindNextFileA(h, &data));
    ::FindClose(h);
    return n;
}

}  // namespace TransferTest
