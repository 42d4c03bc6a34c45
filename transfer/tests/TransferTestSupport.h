// What the transfer tests share: files of a given size and content made quickly and compared in
// pieces, sparse files, folder listings, a run log a test can read, and polling without windows.
#pragma once

#include "foundation/RunLog.h"
#include "mfc/Afx.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/tests/TempFolder.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace TransferTest
{

// The byte at a position of the files MakeFile writes with a seed.
char PatternByte(ULONGLONG nPosition, unsigned nSeed);
// A file of nSize bytes of the seed's pattern; with bSparse only the bytes from nDataFrom on are
// written (the file is extended over the rest).
bool MakeFile(const std::string& path, ULONGLONG nSize, unsigned nSeed, bool bSparse = false, ULONGLONG nDataFrom = 0);
// Whether the file holds the seed's pattern from nFrom to its end, and has nSize bytes.
bool HoldsPattern(const std::string& path, ULONGLONG nSize, unsigned nSeed, ULONGLONG nFrom = 0);
ULONGLONG FileSize(const std::string& path);
// The names in the folder that match the wildcard.
int CountFiles(const std::string& folder, const std::string& wildcard);

// The mail server's reading of one message it accepted (transfer/tests/servers/smtp_server.py):
// field name to its values, as UTF-8.
typedef std::map<std::string, std::vector<std::string>> MailReport;
MailReport ReadMailReport(const std::string& path);
// An ANSI (code page 1252) text as UTF-8.
std::string Utf8(const std::string& ansi);
std::string WithoutCarriageReturns(std::string text);
// The MD5 digest of the bytes in lower-case hexadecimal.
std::string Md5Hex(const std::string& bytes);

}  // namespace TransferTest

// While it lives, the run log is on and writes into a file of its own, which Text() reads.
class RunLogCapture
{
public:
    RunLogCapture() : m_path(m_folder.PathOf("run.log"))
    {
        GetRunLog().InitFullPath(m_path.c_str());
        GetRunLog().Enable(TRUE);
    }
    ~RunLogCapture()
    {
        GetRunLog().Enable(FALSE);
        GetRunLog().InitFullPath("");
    }
    RunLogCapture(const RunLogCapture&) = delete;
    RunLogCapture& operator=(const RunLogCapture&) = delete;

    std::string Text() const { return ReadWholeFile(m_path); }
    bool Holds(const std::string& part) const { return Text().find(part) != std::string::npos; }

private:
    TempFolder m_folder;
    std::string m_path;
};

// A file of nSize bytes whose content is zeros and takes (almost) no disk space.
inline bool MakeSparseFile(const std::string& path, ULONGLONG nSize, const std::string& tail = "")
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER at;
    at.QuadPart = (LONGLONG)(nSize - tail.size());
    DWORD nWritten = 0;
    bool bOk = ::SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && ::SetEndOfFile(h) &&
               ::WriteFile(h, tail.data(), (DWORD)tail.size(), &nWritten, nullptr) && nWritten == tail.size();
    ::CloseHandle(h);
    return bOk;
}

inline bool FileExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names in a folder (no "." and ".."), sorted, separated by blanks.
inline std::string FolderListing(const std::string& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            if (name != "." && name != "..")
                names.insert(name);
        } while (::FindNextFileA(h, &data));
        ::FindClose(h);
    }
    std::string listing;
    for (const std::string& name : names)
        listing += (listing.empty() ? "" : " ") + name;
    return listing;
}
