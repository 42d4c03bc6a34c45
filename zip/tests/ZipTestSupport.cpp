/*
 * Supplies the zip tests with their inputs and with ways to look inside archives. Build-time
 * fixtures come in as tables of expected entries, while archives the tests write go to a separate
 * folder that is emptied before the first test runs. Both ReadEntries overloads open an archive
 * and pass it to one shared reader. The remaining helpers work on an archive held as a plain
 * string of bytes, so that a test can find and alter single fields and load the result into a
 * memory file.
 */
#include "zip/tests/ZipTestSupport.h"

#include "zip/ZipArchive.h"
#include "zip/ZipBytes.h"
#include "zip/ZipPlatform.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ZipTest
{

namespace {

// Turns each pair of digits into one byte, "5c" into a backslash for example; an odd digit at the
// end is ignored, and a non-hex pair makes std::stoi throw.
std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += (char)std::stoi(hex.substr(i, 2), nullptr, 16);
    return bytes;
}

}  // namespace

// An empty name gives the folder itself with a trailing separator, which the cleaner below relies
// on.
std::string WrittenPath(const std::string& name)
{
    return TestProgramFolder() + "\\written\\" + name;
}

namespace {

// Registered while statics are initialised, so Google Test runs SetUp once before the first test;
// the framework owns and deletes the object.
class WrittenFolderCleaner : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ZipPlatform::ForceDirectory(WrittenPath("").c_str());
        WIN32_FIND_DATAA data;
        // The second asterisk also catches companions such as a.zip.names and a.zip.password.
        HANDLE h = ::FindFirstFileA(WrittenPath("*.zip*").c_str(), &data);
        if (h == INVALID_HANDLE_VALUE)
            return;
        do
            ::DeleteFileA(WrittenPath(data.cFileName).c_str());
        while (::FindNextFileA(h, &data));
        ::FindClose(h);
    }
};

::testing::Environment* const s_cleaner = ::testing::AddGlobalTestEnvironment(new WrittenFolderCleaner);

}  // namespace

// Replaces any file at the path. The length comes from moving the file pointer and then writing
// the tail, or setting the end of file when there is none. The tail may not be longer than uSize,
// since the subtraction is unsigned.
bool MakeSparseFile(const std::string& path, ULONGLONG uSize, const std::string& tail)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    ::DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &n, nullptr);
    LARGE_INTEGER at;
    // For a size of 0x100000005 and a 5-byte tail, writing starts at 0x100000000.
    at.QuadPart = (LONGLONG)(uSize - tail.size());
    bool bOk = ::SetFilePointerEx(h, at, nullptr, FILE_BEGIN) &&
               (tail.empty() ? ::SetEndOfFile(h) : ::WriteFile(h, tail.data(), (DWORD)tail.size(), &n, nullptr));
    ::CloseHandle(h);
    return bOk;
}

void WriteExpectedNames(const std::string& archive, const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + "\n";
    WriteWholeFile(WrittenPath(archive + ".names"), text);
}

void WritePassword(const std::string& archive, const std::string& password)
{
    WriteWholeFile(WrittenPath(archive + ".password"), password);
}

namespace {

// Expects an archive already open and closes it before returning. Entries keep the archive's
// order, and duplicate names stay separate, because the result is a list and not a map.
Entries ReadOpenArchive(CZipArchive& zip, const char* lpszPassword)
{
    Entries entries;
    zip.SetPassword(lpszPassword);
    for (WORD i = 0; i < zip.GetCount(); ++i) {
        CZipFileHeader header;
        zip.GetFileInfo(header, i);
        std::string bytes(header.m_uUncomprSize, '\0');
        if (zip.OpenFile(i)) {
            // ReadFile writes straight into the string, which was sized from the header; the
            // resize then keeps only the bytes delivered.
            bytes.resize(zip.ReadFile(&bytes[0], (DWORD)bytes.size()));
            if (zip.CloseFile() != CZipArchive::closeOk)
                bytes = "<not read>";
        }
        entries.emplace_back(std::string(header.GetFileName()), bytes);
    }
    zip.Close();
    return entries;
}

}  // namespace

// An archive for which Open returns false yields an empty list, just as one without entries does.
Entries ReadEntries(const std::string& path, const char* lpszPassword)
{
    CZipArchive zip;
    if (!zip.Open(path.c_str(), CZipArchive::zipOpenReadOnly))
        return Entries();
    return ReadOpenArchive(zip, lpszPassword);
}

Entries ReadEntries(CZipMemFile& archive, const char* lpszPassword)
{
    CZipArchive zip;
    if (!zip.Open(archive, CZipArchive::zipOpenReadOnly))
        return Entries();
    return ReadOpenArchive(zip, lpszPassword);
}

std::string ContentPath(const std::string& relative)
{
    return TestFixturePath("content\\" + relative);
}

// Fields are separated by white space, so the name is stored in hex to let it contain spaces.
std::vector<ExpectedEntry> ReadTable(const std::string& archive)
{
    std::vector<ExpectedEntry> table;
    std::istringstream lines(ReadWholeFile(TestFixturePath(archive + ".tsv")));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, crc, date, time, attributes, source, modified;
        ExpectedEntry e;
        // Extraction skips white space, so an empty column would shift all those after it; "-"
        // holds the place of a missing source or time.
        fields >> name >> e.system >> e.method >> e.flags >> crc >> e.compressedSize >> e.size >> date >> time >>
            attributes >> source >> modified;
        e.name = FromHex(name);
        e.crc = (DWORD)std::stoul(crc, nullptr, 16);
        sscanf(date.c_str(), "%d-%d-%d", &e.year, &e.month, &e.day);
        sscanf(time.c_str(), "%d:%d:%d", &e.hour, &e.minute, &e.second);
        e.attributes = (DWORD)std::stoul(attributes, nullptr, 16);
        e.source = source == "-" ? std::string() : source;
        if (!modified.empty() && modified != "-")
            e.modified = std::stoll(modified);
        table.push_back(e);
    }
    return table;
}

// The offset is not checked here: four bytes must exist from it onwards.
DWORD ReadDword(const std::string& bytes, size_t offset)
{
    return ZipBytes::ReadDword(bytes.data() + offset);
}

WORD ReadWord(const std::string& bytes, size_t offset)
{
    return ZipBytes::ReadWord(bytes.data() + offset);
}

// Overwrites four existing bytes; the string does not grow.
void PutDword(std::string& bytes, size_t offset, DWORD value)
{
    ZipBytes::WriteDword(&bytes[offset], value);
}

// A local header has 30 fixed bytes, with the name length at 26 and the extra field length at 28.
// A 5-letter name without extra field at offset 0 puts the data at 35.
size_t DataOffset(const std::string& bytes, size_t uOffset)
{
    return uOffset + 30 + ReadWord(bytes, uOffset + 26) + ReadWord(bytes, uOffset + 28);
}

// Searches for the signature instead of following the end record, so the entries' data must not
// contain the same four bytes.
std::vector<size_t> CentralRecords(const std::string& bytes)
{
    std::vector<size_t> records;
    for (size_t at = bytes.find("PK\1\2"); at != std::string::npos; at = bytes.find("PK\1\2", at + 1))
        records.push_back(at);
    return records;
}

void Load(CZipMemFile& file, const std::string& bytes)
{
    // Emptied first, or a shorter replacement would leave the end of the old contents behind.
    file.SetLength(0);
    file.Write(bytes.data(), (UINT)bytes.size());
    file.SeekToBegin();
}

}  // namespace ZipTest
