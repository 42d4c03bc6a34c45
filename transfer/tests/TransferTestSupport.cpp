/*
 * Builds test files whose bytes follow from position and seed alone, so a file can be checked
 * later without a second copy to compare it with. MakeFile and HoldsPattern both take their bytes
 * from Fill, a chunk at a time, which keeps writer and checker in step and memory small for files
 * of any size. The remaining helpers measure and count files and turn a mail server's report, an
 * ANSI text or raw bytes into strings a test can compare.
 */
#include "transfer/tests/TransferTestSupport.h"

#include "foundation/Md5.h"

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

// The four positions of a word share one n, and the low two bits of the position pick which of its
// low bytes is used. With seed 0, position 4 gives n = 2654435761 (0x9E3779B1); its lowest byte
// 0xB1 xor n >> 29 = 4 makes 0xB5.
char PatternByte(ULONGLONG nPosition, unsigned nSeed)
{
    // Differs from one 4-byte word to the next and between seeds, so that shifted or foreign
    // bytes show.
    ULONGLONG n = (nPosition >> 2) * 2654435761u + nSeed * 40503u;
    return (char)((n >> (8 * (nPosition & 3))) ^ (n >> 29));
}

// An existing file is replaced, and a failed write leaves the partial file behind. nDataFrom
// counts only with bSparse; the stretch before it is not written, so check such a file with an
// nFrom no lower than nDataFrom.
bool MakeFile(const std::string& path, ULONGLONG nSize, unsigned nSeed, bool bSparse, ULONGLONG nDataFrom)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool bOk = true;
    ULONGLONG nPosition = bSparse ? nDataFrom : 0;
    LARGE_INTEGER offset;
    offset.QuadPart = (LONGLONG)nSize;
    // SetEndOfFile cuts or extends at the file pointer, so the pointer goes to nSize first and
    // back to the start of the data afterwards.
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

// A missing file or a wrong size fails before any byte is compared. With nFrom equal to nSize only
// the size is checked. The share flags let the file be read while another handle still has it open
// for writing.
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

// A file that cannot be queried gives the largest ULONGLONG, which keeps it apart from an empty
// file's 0.
ULONGLONG FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return (ULONGLONG)-1;
    return ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

// Matching subfolders count as well. A folder that does not exist gives 0, just like one without a
// match.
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


// Each line is a field name, a blank and the value's bytes as hex pairs: "subject 4869" adds "Hi"
// under "subject". A repeated name collects its values in file order, and text after the last
// newline is ignored.
MailReport ReadMailReport(const std::string& path)
{
    MailReport report;
    std::string text = ReadWholeFile(path);
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        size_t blank = line.find(' ');
        std::string value;
        for (size_t i = blank + 1; i + 1 < line.size(); i += 2)
            value += (char)std::stoi(line.substr(i, 2), nullptr, 16);
        report[line.substr(0, blank)].push_back(value);
    }
    return report;
}

std::string Utf8(const std::string& ansi)
{
    std::wstring wide(ansi.size() + 1, L'\0');
    // The length -1 makes both conversions run up to and include the terminating null. A UTF-16
    // unit needs at most three UTF-8 bytes, hence n * 3; m - 1 then drops the null again.
    int n = ::MultiByteToWideChar(1252, 0, ansi.c_str(), -1, &wide[0], (int)wide.size());
    std::string utf8(n * 3 + 1, '\0');
    int m = ::WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &utf8[0], (int)utf8.size(), nullptr, nullptr);
    utf8.resize(m > 0 ? m - 1 : 0);
    return utf8;
}

std::string WithoutCarriageReturns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

std::string Md5Hex(const std::string& bytes)
{
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, (const BYTE*)bytes.data(), (UINT)bytes.size());
    BYTE digest[16];
    MD5Final(digest, &context);
    // Each sprintf puts a null after its two digits, which the next one overwrites; the last null
    // needs the 33rd place.
    char hex[33];
    for (int i = 0; i < 16; ++i)
        sprintf(hex + i * 2, "%02x", digest[i]);
    return hex;
}

}  // namespace TransferTest
