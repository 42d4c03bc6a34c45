// CWrittenFiles: the files a run wrote or set aside, each noted with its identity (FileIdentity),
// so that its undo or the end of its swap deletes exactly those: a file that someone else moved
// under one of their names meanwhile (an earlier backup put back by another process) stays. A
// file whose identity could not be read when it was noted is deleted by its name. Used by the one
// thread of a run.
#pragma once

#include "foundation/FileUtils.h"
#include "mfc/String.h"

#include <vector>

class CWrittenFiles
{
public:
    // The file now under the path is the run's.
    void Add(const CString& strPath);
    // The run renamed one of its files.
    void Renamed(const CString& strFrom, const CString& strTo);
    // Whether the file now under the path is the one noted under it.
    BOOL IsOwn(const CString& strPath) const;
    // Deletes every noted file that is still the one noted (its read-only attribute cleared),
    // and forgets them all.
    void DeleteAll();
    void RemoveAll() { m_files.clear(); }
    INT_PTR GetSize() const { return (INT_PTR)m_files.size(); }
    const CString& GetPath(INT_PTR nIndex) const { return m_files[(size_t)nIndex].strPath; }

private:
    struct Noted
    {
        CString strPath;
        FileIdentity identity;
        BOOL bKnown;
    };
    const Noted* Find(const CString& strPath) const;

    std::vector<Noted> m_files;
};
