// What the zip tests share: the archives made at build time beside the test program (fixtures\)
// with zipinfo's account of their entries, raw file access, and the cause an action throws.
#pragma once

#include "mfc/Exception.h"
#include "mfc/testkit/TestFiles.h"
#include "zip/ZipActionCallback.h"
#include "zip/ZipException.h"
#include "zip/ZipMemFile.h"

#include <string>
#include <utility>
#include <vector>

namespace ZipTest
{

// One line of an <archive>.tsv table.
struct ExpectedEntry
{
    std::string name;       // as this platform shows it ("\" separators, ANSI)
    int system = 0;
    int method = 0;
    int flags = 0;          // bits 0 to 3 of the general-purpose flag
    DWORD crc = 0;
    DWORD compressedSize = 0;
    DWORD size = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    DWORD attributes = 0;   // the high word and the low byte of the external attributes
    std::string source;     // relative to fixtures\content; empty for a folder
    // The extended timestamp's modification time (seconds since 1970), -1 when the entry has none.
    long long modified = -1;
};

std::string ContentPath(const std::string& relative);
// Archives written by the tests for the host's tools to check (written\ beside the program,
// emptied of archives when the program starts, so that no earlier run's work passes for this one).
std::string WrittenPath(const std::string& name);
// Beside a written archive: the names it must hold, and the password of its entries.
void WriteExpectedNames(const std::string& archive, const std::vector<std::string>& names);
void WritePassword(const std::string& archive, const std::string& password);
typedef std::vector<std::pair<std::string, std::string>> Entries;
// Every entry of an archive: name and bytes, read with this engine.
Entries ReadEntries(const std::string& path, const char* lpszPassword = nullptr);
Entries ReadEntries(CZipMemFile& archive, const char* lpszPassword = nullptr);
std::vector<ExpectedEntry> ReadTable(const std::string& archive);

// A file of uSize bytes (past 4 GiB without the disk space: sparse), ending in tail.
bool MakeSparseFile(const std::string& path, ULONGLONG uSize, const std::string& tail = std::string());
DWORD ReadDword(const std::string& bytes, size_t offset);
WORD ReadWord(const std::string& bytes, size_t offset);
void PutDword(std::string& bytes, size_t offset, DWORD value);
// Where the data of the entry whose local header starts at uOffset begins.
size_t DataOffset(const std::string& bytes, size_t uOffset);
// Offsets of every central record in an archive's bytes.
std::vector<size_t> CentralRecords(const std::string& bytes);
// Replaces the memory file's contents by the bytes and rewinds it.
void Load(CZipMemFile& file, const std::string& bytes);

// Records every call; refuses the step numbered m_iRefuseAt (counted from 1).
class CRecordingCallback : public CZipActionCallback
{
public:
    bool Callback(int iProgress) override
    {
        m_steps.push_back(iProgress);
        return (int)m_steps.size() != m_iRefuseAt;
    }
    void Init(LPCSTR lpszFileInZip, LPCSTR lpszExternalFile) override
    {
        CZipActionCallback::Init(lpszFileInZip, lpszExternalFile);
        m_events.push_back("Init " + std::to_string(m_iType) + " " + std::string(m_szFileInZip) + " | " +
                           std::string(m_szExternalFile));
    }
    void SetTotal(ULONGLONG uTotal) override
    {
        CZipActionCallback::SetTotal(uTotal);
        m_events.push_back("Total " + std::to_string(uTotal));
    }
    void End() override { m_events.push_back("End " + std::to_string(m_uTotalSoFar)); }

    std::vector<std::string> m_events;
    std::vector<int> m_steps;
    int m_iRefuseAt = 0;
};

// The cause of the CZipException an action throws; 0 when it throws none, -1 for another exception.
template <class Action>
int CauseOf(Action action)
{
    try {
        action();
    } catch (CZipException* e) {
        int iCause = e->m_iCause;
        e->Delete();
        return iCause;
    } catch (CException* e) {
        e->Delete();
        return -1;
    }
    return 0;
}

}  // namespace ZipTest
