#include "foundation/FolderFinder.h"

#include "foundation/Wildcard.h"
#include "foundation/RunLog.h"

namespace {

const char kAllFiles[] = "*.*";

}  // namespace

CFolderFinder::CFolderFinder() : m_strPattern(kAllFiles) {}

void CFolderFinder::SetPattern(LPCSTR pszPatterns)
{
    m_strPattern = pszPatterns != nullptr && *pszPatterns != '\0' ? pszPatterns : kAllFiles;
}

BOOL CFolderFinder::StartFind()
{
    CString strFolder = m_strRoot;
    if (strFolder.IsEmpty() || strFolder[strFolder.GetLength() - 1] != '\\')
        strFolder += '\\';
    // The folder with its backslash must fit a path buffer; a longer one would be cut and another
    // folder searched.
    if (strFolder.GetLength() >= MAX_PATH) {
        LogPrintf("CFolderFinder: the folder is too long to search: %s", (LPCSTR)m_strRoot);
        m_strSearchSpec.Empty();
        Close();
        return FALSE;
    }
    m_strSearchSpec = strFolder + kAllFiles;
    return FindFile(m_strSearchSpec);
}

BOOL CFolderFinder::IsWanted() const
{
    // The entry's own attributes tell a file from a folder: no further look at the disk.
    return IsDots() || IsDirectory() || MatchFileNameList(GetFileName(), m_strPattern);
}

BOOL CFolderFinder::FindNext()
{
    for (;;) {
        BOOL bMore = FindNextFile();
        if (!HasEntry() || IsWanted())
            return bMore;
        if (!bMore) {
            // The folder ended on a file passed over: one more step leaves no current entry.
            FindNextFile();
            return FALSE;
        }
    }
}
