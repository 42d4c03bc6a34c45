// CWideFolderWalk: the entries of one folder read with the wide-character calls, so that neither
// the ANSI code page nor the 260-character limit of the ANSI calls hides a file. Each entry comes
// with its path in the ANSI code page (characters it cannot hold become "?") and whether that
// path names the file to the ANSI calls, with the attributes, size and write time the walk saw.
//
//   CWideFolderWalk walk;
//   if (walk.Open(strFolderA, wstrFolder))
//       while (walk.Next()) ... walk.GetPath() ...
//
// "." and ".." are never returned. One thread at a time.
#pragma once

#include "mfc/String.h"

#include <string>

class CWideFolderWalk
{
public:
    CWideFolderWalk() = default;
    ~CWideFolderWalk();
    CWideFolderWalk(const CWideFolderWalk&) = delete;
    CWideFolderWalk& operator=(const CWideFolderWalk&) = delete;

    // The folder as the ANSI calls name it (for the paths of its entries), the same folder in
    // wide characters, and whether the ANSI path names it. FALSE (GetLastError tells why) when the
    // folder cannot be listed.
    BOOL Open(const CString& strFolder, const std::wstring& wstrFolder, BOOL bAnsiPathFits);
    // The folder given as an ANSI path that names it.
    BOOL Open(const CString& strFolder);
    // Makes the next entry current; FALSE when there is none left.
    BOOL Next();

    const CString& GetPath() const { return m_strPath; }
    const std::wstring& GetWidePath() const { return m_wstrPath; }
    // The ANSI path names this entry: its own name and every folder above it convert to the code
    // page and back unchanged, and the whole path is shorter than MAX_PATH.
    BOOL AnsiPathFits() const { return m_bFits; }
    // Its name holds characters that the code page cannot write (the ANSI path shows "?").
    BOOL NameOutsideCodePage() const { return m_bNameLost; }
    BOOL IsDirectory() const { return (m_data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    BOOL IsReparsePoint() const { return (m_data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    DWORD GetAttributes() const { return m_data.dwFileAttributes; }
    ULONGLONG GetLength() const { return ((ULONGLONG)m_data.nFileSizeHigh << 32) | m_data.nFileSizeLow; }
    // Seconds since 1970 (UTC) of the last write.
    LONGLONG GetWriteTime() const;

private:
    void Close();

    HANDLE m_hFind = INVALID_HANDLE_VALUE;
    BOOL m_bFirst = FALSE;
    CString m_strFolder;
    std::wstring m_wstrFolder;
    BOOL m_bFolderFits = FALSE;
    WIN32_FIND_DATAW m_data = {};
    CString m_strPath;
    std::wstring m_wstrPath;
    BOOL m_bFits = FALSE;
    BOOL m_bNameLost = FALSE;
};
