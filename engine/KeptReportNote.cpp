/*
 * Stores the list of kept reports as a small text file, a header and then one tab-separated line
 * per report, and checks everything it reads back. Read rebuilds the list in memory, callers
 * change it through Reports(), and Write puts the whole list back. The free functions build and
 * recognise file names and marks from the same constants, so a change to one constant affects both
 * making and checking.
 */
#include "engine/KeptReportNote.h"

#include "engine/ReportWriting.h"
#include "foundation/FileHandle.h"
#include "foundation/Formatting.h"
#include "foundation/RunLog.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

const char kKeptNoteName[] = "KeptReport.dat";
const char kKeptNoteHeader[] = "Zelvo kept report 1\r\n";
const char kKeptNamePrefix[] = "backup.kept";
const char kKeptNameSuffix[] = ".html";
const char kKeptMarkStart[] = "<!-- Zelvo kept report ";
const char kKeptMarkEnd[] = " -->\r\n";
// A key is a GUID's 32 hexadecimal digits.
const size_t kKeptKeyLength = 32;
// A note names a few reports: a larger file is none of the program's.
const DWORD kLargestKeptNote = 64 * 1024;

bool IsKeptKey(const std::string& text)
{
    if (text.size() != kKeptKeyLength)
        return false;
    for (char c : text) {
        if (!isxdigit((unsigned char)c))
            return false;
    }
    return true;
}

// Digits only, as the note writes a DWORD.
bool ParseNoteNumber(const std::string& text, DWORD& nValue)
{
    // Ten digits are the length of 4294967295, the largest DWORD, so strtoull cannot overflow;
    // 9999999999 passes here and is refused by the range check below.
    if (text.empty() || text.size() > 10)
        return false;
    for (char c : text) {
        if (!isdigit((unsigned char)c))
            return false;
    }
    const unsigned long long nNumber = strtoull(text.c_str(), nullptr, 10);
    if (nNumber > 0xFFFFFFFFull)
        return false;
    nValue = (DWORD)nNumber;
    return true;
}

// "<name>\t<volume>\t<index high>\t<index low>\t<key>"
bool ParseNoteLine(const std::string& line, CKeptReportNote::Kept& kept)
{
    std::vector<std::string> fields;
    size_t nStart = 0;
    for (;;) {
        const size_t nTab = line.find('\t', nStart);
        // The piece after the last tab is stored before the loop ends, and two tabs in a row give
        // an empty field, so a missing value still counts towards the five and then fails its own
        // check.
        fields.push_back(line.substr(nStart, nTab == std::string::npos ? std::string::npos : nTab - nStart));
        if (nTab == std::string::npos)
            break;
        nStart = nTab + 1;
    }
    if (fields.size() != 5 || !IsKeptReportName(fields[0].c_str()) || !IsKeptKey(fields[4]))
        return false;
    kept.strName = fields[0].c_str();
    kept.strKey = fields[4].c_str();
    // On FALSE kept may already be partly filled, so the caller must discard it.
    return ParseNoteNumber(fields[1], kept.identity.dwVolume) && ParseNoteNumber(fields[2], kept.identity.dwIndexHigh) &&
           ParseNoteNumber(fields[3], kept.identity.dwIndexLow);
}

}  // namespace

CString KeptReportName(int n)
{
    CString strName = CString(kKeptNamePrefix) + kKeptNameSuffix;
    if (n > 0)
        strName.Format("%s%d%s", kKeptNamePrefix, n, kKeptNameSuffix);
    return strName;
}

// Only digits may stand between prefix and suffix, and letter case is ignored:
// "backup.kept12.html" passes, "backup.kept0.html" and "backup.kept01.html" do not.
BOOL IsKeptReportName(LPCSTR pszName)
{
    const size_t nPrefix = strlen(kKeptNamePrefix);
    if (_strnicmp(pszName, kKeptNamePrefix, nPrefix) != 0)
        return FALSE;
    const char* pszNumber = pszName + nPrefix;
    const char* pszRest = pszNumber;
    while (isdigit((unsigned char)*pszRest))
        ++pszRest;
    // The names made: no number, or one without a leading zero.
    return (pszRest == pszNumber || *pszNumber != '0') && _stricmp(pszRest, kKeptNameSuffix) == 0;
}

CString KeptReportMark(const CString& strKey)
{
    return kKeptMarkStart + strKey + kKeptMarkEnd;
}

// With a 32-digit key this is 23 + 32 + 6 = 61 bytes, the final CRLF included.
int KeptReportMarkLength()
{
    return (int)(strlen(kKeptMarkStart) + kKeptKeyLength + strlen(kKeptMarkEnd));
}

BOOL BeginsWithKeptReportMark(const std::string& text)
{
    const size_t nStart = strlen(kKeptMarkStart);
    // The length test must come first: substr and compare throw when their start lies beyond the
    // end of the text.
    return text.size() >= (size_t)KeptReportMarkLength() && text.compare(0, nStart, kKeptMarkStart) == 0 &&
           IsKeptKey(text.substr(nStart, kKeptKeyLength)) && text.compare(nStart + kKeptKeyLength, strlen(kKeptMarkEnd), kKeptMarkEnd) == 0;
}

CKeptReportNote::CKeptReportNote(const CString& strFolder) : m_strPath(strFolder + "\\" + kKeptNoteName)
{
}

BOOL CKeptReportNote::Read()
{
    m_reports.clear();
    m_bDamaged = FALSE;
    CFileHandle note(::CreateFileA(m_strPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   0, nullptr));
    if (!note.IsOpen()) {
        const DWORD dwError = ::GetLastError();
        // Only a missing file or folder means there is no note. Any other failure, such as a
        // sharing violation, is reported as damage, so that callers do not take it for an empty
        // list.
        if (dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND)
            return FALSE;
        m_bDamaged = TRUE;
        return TRUE;
    }
    // One byte more than the limit is asked for, so a note of exactly 65536 bytes is accepted
    // while a longer one shows itself by filling the extra byte.
    std::string text((size_t)kLargestKeptNote + 1, '\0');
    DWORD nRead = 0;
    if (!::ReadFile(note.Get(), &text[0], kLargestKeptNote + 1, &nRead, nullptr) || nRead > kLargestKeptNote) {
        m_bDamaged = TRUE;
        return TRUE;
    }
    text.resize(nRead);
    const size_t nHeader = strlen(kKeptNoteHeader);
    if (text.compare(0, nHeader, kKeptNoteHeader) != 0) {
        m_bDamaged = TRUE;
        return TRUE;
    }
    // Every line ends in CRLF: a last line without one was cut short.
    for (size_t nStart = nHeader; nStart < text.size();) {
        const size_t nEnd = text.find("\r\n", nStart);
        Kept kept;
        if (nEnd == std::string::npos || !ParseNoteLine(text.substr(nStart, nEnd - nStart), kept)) {
            // A complete line that fails to parse is skipped and the lines after it are still
            // read. Without a line end the loop must stop, since npos + 2 wraps round to 1.
            m_bDamaged = TRUE;
            if (nEnd == std::string::npos)
                break;
        } else {
            m_reports.push_back(kept);
        }
        nStart = nEnd + 2;
    }
    return TRUE;
}

// Lines that Read could not parse are not in the list, so a successful Write drops them from the
// note and clears the damaged flag.
BOOL CKeptReportNote::Write()
{
    if (m_reports.empty()) {
        // A note that is already missing counts as removed.
        if (::DeleteFileA(m_strPath) || ::GetLastError() == ERROR_FILE_NOT_FOUND) {
            m_bDamaged = FALSE;
            return TRUE;
        }
        LogPrintf("%s was not removed: %s", (LPCSTR)m_strPath, (LPCSTR)SystemMessageText(::GetLastError()));
        return FALSE;
    }
    CString strText = kKeptNoteHeader;
    for (const Kept& kept : m_reports) {
        CString strLine;
        strLine.Format("%s\t%lu\t%lu\t%lu\t%s\r\n", (LPCSTR)kept.strName, (unsigned long)kept.identity.dwVolume,
                       (unsigned long)kept.identity.dwIndexHigh, (unsigned long)kept.identity.dwIndexLow,
                       (LPCSTR)kept.strKey);
        strText += strLine;
    }
    if (ReplaceReportFile(m_strPath, strText) != reportReplaced)
        return FALSE;
    m_bDamaged = FALSE;
    return TRUE;
}
