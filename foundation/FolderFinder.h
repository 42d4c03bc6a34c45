// CFolderFinder: enumerates one folder and hands its caller "." and "..", every sub-folder (the
// caller descends into those itself) and the files whose names match a ";"-separated list of
// wildcard patterns (as MatchWildcardList matches them); other files are passed over. Any thread; no windows.
//
//   CFolderFinder finder;
//   finder.SetRoot("C:\\Data");
//   finder.SetPattern("*.doc;*.xls");
//   BOOL bMore = finder.StartFind();
//   while (bMore) {
//       bMore = finder.FindNext();   // FALSE: the entry reached is the folder's last one
//       if (!finder.HasEntry())      // the folder ended on a file passed over: nothing to handle
//           break;
//       ... finder.IsDots(), finder.IsDirectory(), finder.GetFilePath() ...
//   }
#pragma once

#include "mfc/FileFind.h"

class CFolderFinder : public CFileFind
{
public:
    CFolderFinder();

    void SetRoot(LPCSTR pszFolder) { m_strRoot = pszFolder; }
    // An empty list means "*.*".
    void SetPattern(LPCSTR pszPatterns);
    const CString& GetPattern() const { return m_strPattern; }
    const CString& GetSearchSpec() const { return m_strSearchSpec; }

    // Starts on the root, a backslash and "*.*": FALSE when nothing can be found there, and for a
    // root that does not fit a path (logged), which is never searched.
    BOOL StartFind();
    // Moves to the next entry to handle; the result is the file finder's: FALSE when the entry
    // reached is the last. A folder that ends on a file passed over leaves no current entry.
    BOOL FindNext();
    // Whether FindNext left an entry to handle.
    BOOL HasEntry() const { return !GetFileName().IsEmpty(); }

private:
    BOOL IsWanted() const;

    CString m_strRoot;
    CString m_strPattern;
    CString m_strSearchSpec;
};
