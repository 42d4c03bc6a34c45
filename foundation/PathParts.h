// CPathParts: a path (or a command line) taken apart into drive, directory, name, extension
// and arguments, and the directory into its folder components, so that the path can be built
// up again one folder at a time.
#pragma once

#include "mfc/String.h"
#include "mfc/StringArray.h"

class CPathParts
{
public:
    // bNameIsFolder: the last part names a folder and joins the directory. bHasArguments: the
    // text is a command line whose arguments follow the program path (by the shell's rules: at
    // the first blank outside double quotes). Double quotes around the path are removed.
    explicit CPathParts(LPCSTR pszText, BOOL bNameIsFolder = FALSE, BOOL bHasArguments = FALSE);
    virtual ~CPathParts() = default;

    const CString& GetText() const { return m_strText; }
    const CString& GetDrive() const { return m_strDrive; }
    // With "\" in place of "/", ending in a separator unless empty.
    const CString& GetDirectory() const { return m_strDirectory; }
    const CString& GetName() const { return m_strName; }
    // Without the dot.
    const CString& GetExtension() const { return m_strExtension; }
    const CString& GetArguments() const { return m_strArguments; }
    // The directory does not start at a root.
    BOOL IsRelative() const { return m_bRelative; }
    BOOL HasName() const { return !m_strName.IsEmpty(); }
    BOOL IsAbsoluteWithDrive() const { return !m_strDrive.IsEmpty() && !m_strDirectory.IsEmpty() && !m_bRelative; }

    // The folders of the directory below its root: "\\server\share\x\" has server, share and x.
    int GetComponentCount() const { return (int)m_components.GetSize(); }
    // The path down to component n, without a separator at the end ("C:\a" for n = 0 of
    // "C:\a\b\"); the whole directory for n < 0; empty for n at or past the count.
    CString GetPathUpTo(int n) const;

private:
    // Fills drive, directory, name and extension; returns the name with its extension.
    CString Split(const CString& strPath);
    void CutComponents();

    CString m_strText;
    CString m_strDrive;
    CString m_strDirectory;
    BOOL m_bRelative = FALSE;
    CString m_strName;
    CString m_strExtension;
    CString m_strArguments;
    CString m_strRoot;   // drive and the separators the directory starts with
    CStringArray m_components;
};

// Appends "/" (bUseSlash) or "\" unless the path is empty or already ends in either.
void AddSeparator(CString& strPath, BOOL bUseSlash = FALSE);
