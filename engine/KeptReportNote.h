// CKeptReportNote: the note in a job's folder (KeptReport.dat) of the reports the program kept
// beside backup.html, in the order it made them: each one's name, its identity, and the key of the
// mark that is its first line. A kept report is the program's only while both are still the noted
// ones. A line the note cannot read makes it damaged: what that line named is known to nobody.
#pragma once

#include "foundation/FileUtils.h"
#include "mfc/String.h"

#include <string>
#include <vector>

// The names kept reports take: "backup.kept.html", then "backup.kept1.html" and on.
CString KeptReportName(int n);
BOOL IsKeptReportName(LPCSTR pszName);
// A kept report's first line, its mark, with the key noted for it.
CString KeptReportMark(const CString& strKey);
// Whether the text begins with a kept report's mark, of any key.
BOOL BeginsWithKeptReportMark(const std::string& text);
// How many bytes a mark takes.
int KeptReportMarkLength();

class CKeptReportNote
{
public:
    struct Kept
    {
        CString strName;   // in the job's folder
        FileIdentity identity;
        CString strKey;    // of its mark
    };

    explicit CKeptReportNote(const CString& strFolder);

    // Reads the note; FALSE when there is none. A note that cannot be opened or read is damaged.
    BOOL Read();
    BOOL IsDamaged() const { return m_bDamaged; }
    const CString& GetPath() const { return m_strPath; }
    std::vector<Kept>& Reports() { return m_reports; }
    // Writes the reports now noted in the note's place, or removes the note when none are left.
    // FALSE when it cannot (the run log says why).
    BOOL Write();

private:
    CString m_strPath;
    std::vector<Kept> m_reports;
    BOOL m_bDamaged = FALSE;
};
