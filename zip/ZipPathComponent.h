// CZipPathComponent: a path split into its long-path or network prefix, drive, folder, file
// title and extension.
#pragma once

#include "mfc/String.h"

class CZipPathComponent
{
public:
    CZipPathComponent() = default;
    explicit CZipPathComponent(LPCSTR lpszFullPath) { SetFullPath(lpszFullPath); }

    void SetFullPath(LPCSTR lpszFullPath);

    CString GetFileTitle() const { return m_szFileTitle; }
    CString GetFileExt() const { return m_szFileExt; }     // without the dot
    CString GetFileDrive() const { return m_szDrive; }     // "C:" or empty
    CString GetFilePrefix() const { return m_szPrefix; }   // "\\", "\\?\" or "\\?\unc\" as given
    CString GetFileDir() const { return m_szDirectory; }   // no leading or trailing separator
    // Title, then "." and the extension when there is one.
    CString GetFileName() const;
    // Prefix, drive, a separator when both a drive and a folder are present, then the folder.
    CString GetFilePath() const;
    // The file path, a separator when both parts are present, and the file name.
    CString GetFullPath() const;
    // The folder and the file name, without prefix and drive.
    CString GetNoDrive() const;

    static bool IsSeparator(char c) { return c == '\\' || c == '/'; }
    // Cuts every trailing "\" and "/".
    static void RemoveSeparators(CString& szPath) { szPath.TrimRight("\\/"); }
    static void RemoveSeparatorsLeft(CString& szPath) { szPath.TrimLeft("\\/"); }
    // Adds one "\" unless the path already ends in a separator.
    static void AppendSeparator(CString& szPath);

private:
    CString m_szPrefix;
    CString m_szDrive;
    CString m_szDirectory;
    CString m_szFileTitle;
    CString m_szFileExt;
};
