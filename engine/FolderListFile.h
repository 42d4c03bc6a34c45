// CFolderListFile: a folder list file (".zex"): a job's folders with their file patterns, kept
// apart from any job so that they can be passed on. The file holds one archive stream of a
// string-to-object map: the count, then per folder its text and its CWildCardFolder record, and
// nothing else.
//
// Loading is strict, since such files come from elsewhere: a record that the stream names twice
// (a back-reference), a null, a record of another class or schema, a folder twice, a stream cut
// short and bytes after the list are all refused, and nothing of the file is kept: each record
// read before the refusal is deleted once. Used on one thread at a time.
#pragma once

#include "engine/WildCardFolder.h"
#include "mfc/MapStringToOb.h"

#include <memory>
#include <utility>
#include <vector>

class COwnedObjectReader;

class CFolderListFile
{
public:
    enum LoadResult { loaded, notOpened, damaged };

    CFolderListFile() = default;
    CFolderListFile(const CFolderListFile&) = delete;
    CFolderListFile& operator=(const CFolderListFile&) = delete;

    // Writes the map in its walk order in place of the file, through a copy beside it, so that a
    // failed write leaves what was there. FALSE when it failed (the run log says why).
    static BOOL Save(LPCSTR pszPath, const CMapStringToOb& folders);

    // Reads the file in place of what was read before; a file that cannot be opened or is refused
    // leaves what was read before. Every failure writes a run-log line.
    LoadResult Load(LPCSTR pszPath);
    int GetCount() const { return (int)m_folders.size(); }
    const CString& GetFolder(int n) const { return m_folders[n].first; }
    const CWildCardFolder& GetRecord(int n) const { return *m_folders[n].second; }
    // Copies of the records of the map, in its walk order, in place of what was read before (the
    // folders of a saved job).
    void CopyFrom(const CMapStringToOb& folders);
    // Moves the records into the map (which owns its records; one of the same folder is replaced)
    // so that the walk of a map that was empty gives them in the order of the file (a map puts a
    // new pair at the head of its bucket's chain: they go in from the last).
    void MoveTo(CMapStringToOb& folders);

private:
    // The records of the folders, read whole, from the reader into this list.
    void TakeRecords(const std::vector<CString>& folders, COwnedObjectReader& records);

    std::vector<std::pair<CString, std::unique_ptr<CWildCardFolder>>> m_folders;
};
