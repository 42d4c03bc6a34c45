// CFileFind: walks the entries of a folder that match a pattern.
//
//   CFileFind finder;
//   BOOL bWorking = finder.FindFile("C:\\data\\*.txt");
//   while (bWorking) {
//       bWorking = finder.FindNextFile();   // FALSE: the entry just reached is the last one
//       ... finder.GetFilePath() ...
//   }
//
// FindFile only starts the search; FindNextFile reaches each entry, the first one included.
// The accessors describe the entry FindNextFile reached last.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"
#include "mfc/Time.h"

class CFileFind : public CObject
{
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind();
    ~CFileFind() override;

    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // NULL searches "*.*" in the current folder. On failure GetLastError tells why.
    virtual BOOL FindFile(LPCSTR pstrName = nullptr, DWORD dwUnused = 0);
    // Makes the next entry current; FALSE when that entry is the last (or there is none left).
    virtual BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    // The pattern's folder part followed by the name.
    CString GetFilePath() const;
    // The name without its extension.
    CString GetFileTitle() const;
    // The pattern's folder part with its trailing separator ("C:\a\" for "C:\a\*.txt", "C:" for
    // "C:*.txt"), empty for a pattern without one. A pattern ending in "." or ".." finds a folder
    // itself: its root is the folder above, from the full path ("C:\" for "C:\a\.").
    CString GetRoot() const;
    ULONGLONG GetLength() const;

    BOOL GetLastWriteTime(FILETIME* pTimeStamp) const;
    BOOL GetLastWriteTime(CTime& refTime) const;
    BOOL GetCreationTime(FILETIME* pTimeStamp) const;
    BOOL GetCreationTime(CTime& refTime) const;
    BOOL GetLastAccessTime(FILETIME* pTimeStamp) const;
    BOOL GetLastAccessTime(CTime& refTime) const;

    // "." or "..": the folder itself and its parent.
    BOOL IsDots() const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
    BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
    BOOL IsCompressed() const { return MatchesMask(FILE_ATTRIBUTE_COMPRESSED); }
    // TRUE when the current entry has any of the FILE_ATTRIBUTE_* bits in dwMask.
    BOOL MatchesMask(DWORD dwMask) const;
    DWORD GetAttributes() const;

private:
    HANDLE m_hContext;
    CString m_strRoot;
    WIN32_FIND_DATAA m_found;   // the current entry
    WIN32_FIND_DATAA m_next;    // read ahead: tells whether the current entry is the last
    BOOL m_bHasFound;
    BOOL m_bHasNext;
};
