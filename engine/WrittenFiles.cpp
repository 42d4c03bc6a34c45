/*
 * Pairs each path with the identity its file had when added, and compares the two again before
 * deleting. Add must come after the file exists under its name, since it reads the identity at
 * once.
 */
#include "engine/WrittenFiles.h"

#include "foundation/RunLog.h"

void CWrittenFiles::Add(const CString& strPath)
{
    // An earlier entry for the path, in whatever case, goes first, so the identity of a file
    // written again replaces the old one.
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i].strPath.CompareNoCase(strPath) == 0) {
            m_files.erase(m_files.begin() + (ptrdiff_t)i);
            break;
        }
    }
    Noted noted;
    noted.strPath = strPath;
    noted.bKnown = GetFileIdentity(strPath, noted.identity);
    m_files.push_back(noted);
}

// The noted identity is kept, as a rename leaves the file itself the same.
void CWrittenFiles::Renamed(const CString& strFrom, const CString& strTo)
{
    for (Noted& noted : m_files) {
        if (noted.strPath.CompareNoCase(strFrom) == 0)
            noted.strPath = strTo;
    }
}

const CWrittenFiles::Noted* CWrittenFiles::Find(const CString& strPath) const
{
    for (const Noted& noted : m_files) {
        if (noted.strPath.CompareNoCase(strPath) == 0)
            return &noted;
    }
    return nullptr;
}

BOOL CWrittenFiles::IsOwn(const CString& strPath) const
{
    const Noted* pNoted = Find(strPath);
    if (pNoted == nullptr)
        return FALSE;
    if (!pNoted->bKnown)
        return ::GetFileAttributesA(strPath) != INVALID_FILE_ATTRIBUTES;
    FileIdentity now;
    // A file whose identity cannot be read now counts as foreign and stays.
    return GetFileIdentity(strPath, now) && now == pNoted->identity;
}

void CWrittenFiles::DeleteAll()
{
    for (const Noted& noted : m_files) {
        if (!IsOwn(noted.strPath)) {
            // A file already gone also fails IsOwn, so only one still present is logged.
            if (::GetFileAttributesA(noted.strPath) != INVALID_FILE_ATTRIBUTES)
                LogPrintf("Not deleted, another file lies there now : %s", (LPCSTR)noted.strPath);
            continue;
        }
        ::SetFileAttributesA(noted.strPath, FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(noted.strPath);
    }
    m_files.clear();
}
